// The pages of the Axis dialog: each loads its controls from the working
// copy when it is shown, stores them back when it is left (or refuses, with
// the control to go back to), and ties its controls together as the user
// works them.
#pragma once

#include <map>
#include <string>

#include "dialogs/AxisDialog.h"
#include "win/user.h"

struct AxisPageContext {
  AxisDialogState* state;
  HGLOBAL colors;  // the colour list of the colour boxes
  bool loading;    // controls are being filled: their notifications are not the user's
  HWND refocus;    // where a refused leave sends the focus
  // The texts the page's fields were given: a field whose text is still the
  // same is not read back, so that OK without edits changes no byte.
  std::map<int, std::string> shown;
  void* numbers;  // the Number Format page's state; null: the dialog has no such page
};

// Axes of types 5 and 6 have no choice of type, scaling, order or tick place.
inline bool FixedScaling(const AxisRecord& a) { return a.axisType == 5 || a.axisType == 6; }

// The limits page's template for the copy's value type and scaling.
uint16_t LimitsTemplate(const AxisRecord& axis);
void EnterAxisPage(HWND dialog, uint16_t page, AxisPageContext* c);
// False when the page keeps the dialog on it; the warning has been shown.
bool LeaveAxisPage(HWND dialog, uint16_t page, AxisPageContext* c);
void AxisPageCommand(HWND dialog, uint16_t page, UINT id, UINT code, AxisPageContext* c);

// The Date Scale Limits page.
void EnterDatePage(HWND dialog, AxisPageContext* c);
bool LeaveDatePage(HWND dialog, AxisPageContext* c);
void DatePageCommand(HWND dialog, UINT id, UINT code, AxisPageContext* c);

// The Labels page.
void EnterLabelsPage(HWND dialog, AxisPageContext* c);
void LeaveLabelsPage(HWND dialog, AxisPageContext* c);
void LabelsPageCommand(HWND dialog, UINT id, UINT code, AxisPageContext* c);

// The Number Format page: the worksheet's Number Format dialog's page, by
// its slots.
void EnterNumbersPage(HWND dialog, AxisPageContext* c);
// False when the typed template was refused; the page keeps the focus on it.
bool LeaveNumbersPage(HWND dialog, AxisPageContext* c);
void NumbersPageCommand(UINT id, UINT code, AxisPageContext* c);

// The pages of lines: Grid Lines and Tick Marks.
void EnterLinePage(HWND dialog, uint16_t page, AxisPageContext* c);
void LeaveLinePage(HWND dialog, uint16_t page, AxisPageContext* c);
void LinePageCommand(HWND dialog, uint16_t page, UINT id, UINT code);
