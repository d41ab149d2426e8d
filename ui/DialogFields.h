// Numbers, measurements and radio groups in dialog controls, read and
// written with the local signs. Every routine answers 0 (or a 0 value) when
// the dialog has no control of that id.
#pragma once

#include "win/base.h"

// A check box's state, read and set.
bool Checked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool on);

// Index of the first checked button among ids first .. end - 1; end - first
// when none is checked.
int GetCheckedRadioIndex(HWND dialog, int first, int end);

// The leading number of the control's text; 1 when a number was read.
int GetDlgItemDouble(HWND dialog, int id, double* value);
// The leading decimal number of the text, held to the range of a LONG.
LONG GetDlgItemLong(HWND dialog, int id);
int SetDlgItemDouble(HWND dialog, int id, double value);
int SetDlgItemLong(HWND dialog, int id, LONG value);

// Page lengths and line widths in twips, as their measurement texts.
int GetDlgItemMeasure(HWND dialog, int id);
int SetDlgItemMeasure(HWND dialog, int id, int twips);
int GetDlgItemLineWidth(HWND dialog, int id);
int SetDlgItemLineWidth(HWND dialog, int id, int twips);
