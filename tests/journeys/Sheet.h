// Journeys in a worksheet window: cells found on the screen from the lines
// between the column and row headers (the window must show A1 at its top
// left), the entry bar's reference field and text as the user reads them,
// and, after the fact, the numbers the cells hold.
#pragma once

#include <string>

#include "win/windows.h"

namespace journey {

// File > New..., Spreadsheet, OK: the new worksheet window, once shown.
HWND NewSpreadsheet();
// The worksheet window with this caption ("Spreadsheet1"), or null.
HWND SheetWindow(const std::string& caption);
// The screen rectangle of a cell ("B3") of the window's first pane (all -1
// when it is not shown), its centre, and whether it shows as selected.
RECT CellRect(HWND sheet_window, const std::string& cell);
POINT CellCentre(HWND sheet_window, const std::string& cell);
bool CellShownSelected(HWND sheet_window, const std::string& cell);
// Whether the cell wears the current cell's black frame.
bool CellFramed(HWND sheet_window, const std::string& cell);
// The entry bar's reference field ("T1A1", "10R x 2C") and its entry text.
std::string ReferenceField();
// Whether the reference field shows its text on the screen.
bool ReferenceFieldShown();
// Whether the entry bar is on the screen at all.
bool EntryBarShown();
std::string EntryText();
// What the cell holds, read from the window's worksheet.
bool CellNumber(HWND sheet_window, const std::string& cell, double* out);
std::string CellText(HWND sheet_window, const std::string& cell);

}  // namespace journey
