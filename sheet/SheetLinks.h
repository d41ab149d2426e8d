// What the spreadsheet side reads of a worksheet's links: each link record
// in the sub-heap carries the linked cells' range at offset 4.
#pragma once

#include "sheet/CellRange.h"

class Worksheet;

// The worksheet is read from a data file (its type is not "none").
bool WorksheetHasDataFile(const Worksheet* ws);
// An entry typed into the cell goes to its overlay, over the file's or the
// link's value: the worksheet has a data file, or the cell is linked.
bool CellTakesOverlay(const Worksheet* ws, int table, int32_t row, int column);
// A worksheet bound to a data file counts as linked throughout. A single
// cell is tested by its link mark; any larger range (open counts included)
// by the links' ranges.
bool SelectionHasLinks(const Worksheet* ws, const CellRange& range);
