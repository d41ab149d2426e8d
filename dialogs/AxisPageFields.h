// The field helpers the Axis dialog's pages share: check boxes, texts
// remembered as shown, numbers read only when the user changed them and
// kept to their field's range.
#pragma once

#include <cstdint>

#include "dialogs/AxisPages.h"
#include "gfx/StyleRecords.h"
#include "ui/DialogFields.h"

// Radio `index` of the run first .. first + count - 1.
void CheckRadioIndex(HWND dialog, int first, int count, int index);
int CheckedRadioIndex(HWND dialog, int first, int count, int had);

void ShowDouble(HWND dialog, int id, double value, AxisPageContext* c);
void ShowText(HWND dialog, int id, const char* text, AxisPageContext* c);
void ShowLineWidth(HWND dialog, int id, int twips, AxisPageContext* c);
void ShowMeasure(HWND dialog, int id, int twips, AxisPageContext* c);
// Whether the user changed the field since it was shown.
bool FieldEdited(HWND dialog, int id, const AxisPageContext* c);
// The field's number when edited and finite, else `had`.
double ReadDouble(HWND dialog, int id, double had, const AxisPageContext* c);
// The field's whole number held to lo .. hi when edited, else `had`.
int ReadInt(HWND dialog, int id, int lo, int hi, int had, const AxisPageContext* c);
int ReadLineWidth(HWND dialog, int id, int had, const AxisPageContext* c);
int ReadMeasure(HWND dialog, int id, int lo, int hi, int had, const AxisPageContext* c);

// A colour box filled from the colour list with `color` chosen, and read.
void ShowColor(HWND dialog, int id, COLORREF color, AxisPageContext* c);
COLORREF ReadColor(HWND dialog, int id, COLORREF had, const AxisPageContext* c);

// Width and colour of a line shown in a pair of fields and read back,
// marking what changed.
void ShowLine(HWND dialog, int width_id, int color_id, const AxisDialogLineEdit& line, AxisPageContext* c);
void ReadLine(HWND dialog, int width_id, int color_id, AxisDialogLineEdit* line, const AxisPageContext* c);
