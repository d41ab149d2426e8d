// Cells on the clipboard and coming in from outside: the tab-separated text
// of a range's display texts (which other desktop programs read, and which
// DDE requests are answered with), the private "ZGSpreadsheet" block of the
// range formulas and links of a copied range, and the one paste routine that
// stores such text, from the clipboard or from a block, into a range.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;

constexpr char kPrivateSheetFormatName[] = "ZGSpreadsheet";

// The rows of every table of the range, each row's cell texts joined by
// tabs, rows separated by one line feed, the text ending in a NUL, in a new
// shared block; 0 after "Insufficient memory". `tables` holds the first
// table in its low byte and the table count (255: to the last) in its high
// byte. Open counts (-1) reach the cells in use, never the sheet's limits.
HGLOBAL RangeToClipboardText(const Worksheet* ws, int32_t columns, int32_t rows, int32_t first_column,
                             int32_t first_row, uint16_t tables);

// Rows and columns of tab-separated text of `size` bytes (up to a NUL): a
// tab ends a field; a line feed, a carriage return or the pair ends a row.
// Both counts are at least 1.
void CountTextGrid(const char* text, size_t size, int32_t* rows, int32_t* columns);

// How a paste stores its cells.
constexpr unsigned kPasteFromClipboard = 1;  // through the cell entry's guards
constexpr unsigned kPasteDdeData = 2;        // the data is a block to copy
constexpr unsigned kPasteLinkUpdate = 4;     // linked cells are no obstacle, links stay
constexpr unsigned kPasteTextBlock = 8;      // the data is a block of text, freed here

// Stores the text's fields into the cells from (table, first_row,
// first_column), fields at or past the row or column limit skipped: numeric
// text as its number, else as text, an empty field clearing its cell.
// False when a cell cannot be stored (after the message).
bool ParseTextGridIntoRange(const char* text, size_t size, Worksheet* ws, int32_t column_limit, int32_t row_limit,
                            int32_t first_column, int32_t first_row, int table, unsigned mode);

// The range formulas and links overlapping the range, with the range, in a
// new shared block; 0 when there are none (or memory runs out).
HGLOBAL WritePrivateSheetFormat(const CellRange& range, const Worksheet* ws);
// Lays the block's formulas, moved from its range to the destination's first
// cell, over the destination, each cut to it (relative references following
// what is cut), and the links wholly inside it. A block whose counts or
// lengths do not fit its size is ignored: false.
bool ReadPrivateSheetFormat(HGLOBAL block, Worksheet* ws, const CellRange& destination);

// Resolves a destination for data of rows x columns: open counts take the
// data's, a single cell grows to the data's size. 0 when the data fits, else
// the id of the message that says why not.
UINT FitPasteRange(CellRange* destination, int32_t rows, int32_t columns);

// Stores text into the range, tiled when the range is larger than the data;
// 1 when stored. Refusals ("Data to be pasted will not fit in selected
// range!", "Cannot overwrite another Link!") change no cell.
int PasteIntoRange(Worksheet* ws, HGLOBAL data, const CellRange& range, unsigned mode);

// Puts the range on the clipboard as the private block, a picture and text,
// and remembers it as the copy's source; false when the text cannot be made.
bool CopyRangeToClipboard(const Worksheet* ws, const CellRange& range, bool no_link);

// What the clipboard asks of rooms above this one, filled at start-up: the
// picture of a range of cells (0 when it cannot be made).
struct SheetClipboardSlots {
  HGLOBAL (*rangePicture)(const Worksheet* ws, const CellRange& range) = nullptr;
};
SheetClipboardSlots& AppSheetClipboardSlots();

// Fills the cell entry's link slot with this room's link removal.
void RegisterSheetClipboard();
