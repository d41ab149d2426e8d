// The worksheet a graph reads: picked from the document's list, made anew,
// and shown in its spreadsheet window.
#pragma once

#include "win/kernel.h"
#include "win/user.h"

class ChartDoc;
class Worksheet;

// "Select Spreadsheet Resource": 1 with the chosen worksheet (null when New
// was chosen or nothing was picked), 0 when cancelled.
int ChooseSpreadsheetResource(HWND owner, ChartDoc* doc, Worksheet** inout);
// The chosen worksheet of the document and its index, or a new worksheet
// added to it; 0 when cancelled or when the document takes no more.
int ChooseOrNewSheet(HWND owner, ChartDoc* doc, Worksheet** inout, int* index);
// A data file chosen in the data-file Open dialog, read into a new worksheet
// of the document; the user decides whether it stays linked to the file.
int ImportSheetFile(HWND owner, Worksheet** out, int* index);
// 1 when a spreadsheet window shows the worksheet or a curve reads it.
int DocIsSheetInUse(ChartDoc* doc, int index);
// Shows the worksheet in its window bound to the curve, opening one if needed.
int ShowSheetWindow(HWND page_window, Worksheet* sheet, HGLOBAL curve);
// A new worksheet of the document in a spreadsheet window of its own.
HWND OpenNewSheetWindow(ChartDoc* doc);
// View > Spreadsheet: the worksheet's window, bound to the curve's side and
// showing its range, brought to the top or opened.
HWND ShowSheetForCurve(ChartDoc* doc, Worksheet* sheet, HGLOBAL curve, int side);
