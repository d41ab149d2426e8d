// The worksheet's side of the clipboard: the remembered source of the last
// cell copy and the tests that enable Paste and Paste Link.
#pragma once

#include "sheet/CellRange.h"

class Worksheet;

// The worksheet and range of the last copy to the clipboard; the worksheet
// is cleared when that worksheet is destroyed.
extern Worksheet* ClipboardSourceSheet;
extern CellRange ClipboardSourceRange;

bool SheetClipboardHasText();
// Paste Link: the range holds no links and the clipboard holds text and link data.
bool SheetCanPasteLink(const Worksheet* ws, const CellRange& range);
