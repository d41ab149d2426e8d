// The structural edits of a worksheet: rows, columns and tables inserted and
// deleted, a block or a table transposed, a range's contents and overlays
// cleared. Whatever names cells by position follows each edit: the format
// records, the role ranges of every curve of the document that reads the
// worksheet, the variables, links and range formulas with their code.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"

class Worksheet;

// Each answers 1 when the worksheet changed, 0 when nothing was done (after
// the message that says why, where there is one).
int InsertRows(Worksheet* ws, int table, int32_t row, int32_t count);
int DeleteRows(Worksheet* ws, int table, int32_t row, int32_t count);
int InsertColumns(Worksheet* ws, int table, int column, int count);
int DeleteColumns(Worksheet* ws, int table, int column, int count);
int InsertTable(Worksheet* ws, int index);
// The only table deleted leaves one empty table.
int DeleteTable(Worksheet* ws, int index);
// A block of m rows by k columns turned in place: the max(m, k) square at its
// first cell is transposed. A block that is not square must reach the last
// used column (m > k) or row (k > m): else "Invalid transpose range.".
int TransposeRange(const CellRange& range, Worksheet* ws);
int TransposeTable(Worksheet* ws, int table);
// The square a transpose of the block rewrites.
CellRange TransposeSquare(const CellRange& range);

// Removes the range formulas, variables and links touching the range, then
// clears its cells' values.
int ClearRangeContents(Worksheet* ws, const CellRange& range);
// Drops the overlays of the range (of the whole worksheet for null); stops
// at a user abort.
bool ClearRangeOverlays(Worksheet* ws, const CellRange* range);

// Edit operations (those of the format records).
// The role ranges of the document's curves that read the worksheet follow
// an edit of `edited` by operation `op`.
void AdjustCurveRanges(Worksheet* ws, const CellRange& edited, int op);
// One range's change by the edit; false when it is unchanged.
bool AdjustRangeForEdit(const Worksheet* ws, const CellRange& edited, CellRange* range, int op);

// The role ranges of the document's curves that read the worksheet, packed,
// so that undoing an edit puts back what AdjustCurveRanges moved; a role
// that has gone since is skipped.
std::string SaveCurveRanges(Worksheet* ws);
void RestoreCurveRanges(Worksheet* ws, const std::string& saved);
