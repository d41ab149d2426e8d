/*
 * Manages the formulas that cover ranges of worksheet cells: compiling their text, storing them,
 * finding them and removing them. CompileRangeFormula parses text and passes the code to
 * DefineRangeFormula, which replaces a formula or appends a new record to the sheet's list. Ranges
 * of two formulas must not overlap, which lets the cell lookups stop at the first hit. Covered
 * cells carry a mark that has to change together with the list.
 */
#include "calc/RangeFormulas.h"

#include <algorithm>
#include <cstring>

#include "calc/FormulaMessages.h"
#include "calc/FormulaParser.h"
#include "calc/FormulaPass.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// Visits only cells in use, so cells that do not exist yet get no mark. A cell that cannot be read
// is skipped and the walk goes on.
void SetMarkOverRange(Worksheet* ws, const CellRange& range, CellFlags mark, bool on) {
  ForEachCellInUse(ws, range, [&](int t, int32_t r, int c) {
    CellFlags f = 0;
    if (!WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr)) return true;
    CellFlags g = on ? (f | mark) : (f & ~mark);
    // Taking away the range-formula mark also drops the evaluation states, which would otherwise
    // outlive the formula they came from. Clearing another mark, such as kCellLinked, leaves them.
    if (!on && mark == kCellInRangeFormula) g &= ~(kCellEvaluated | kCellEvaluating | kCellError);
    if (g != f) WorksheetSetCellFlags(ws, t, r, c, g);
    return true;
  });
}

// The caller owns the copy. Empty code still gets one byte, since a movable allocation of zero
// bytes yields a discarded block that cannot be locked.
HGLOBAL CopyCode(const uint8_t* code, uint16_t length) {
  HGLOBAL h = GlobalAlloc(GHND, length ? length : 1);
  if (!h) return h;
  if (length) std::memcpy(DataLock<uint8_t>(h).get(), code, length);
  return h;
}

// Makes the cells of the range exist, so that they can carry the mark. Open
// counts reach only the extent in use, never the sheet's limits.
void GrowTablesToRange(Worksheet* ws, const CellRange& range) {
  int lastTable = range.table_count == kOpenTables ? std::max<int>(range.first_table, ws->table_count - 1)
                                                   : RangeLastTable(range);
  lastTable = std::min(lastTable, kMaxTable - 1);
  // The loop starts at table 0, not at the range's first table: earlier tables get at least their
  // cell at row 0, column 0.
  for (int t = 0; t <= lastTable; ++t) {
    int32_t row = 0;
    int column = 0;
    if (t >= range.first_table) {
      int32_t rowsInUse = t < ws->table_count ? ws->tables[t].rows : 0;
      int columnsInUse = t < ws->table_count ? ws->tables[t].columns : 0;
      // With an open row count, a range from row 1 reaches row 49 in a table of 50 rows and stays
      // at row 1 in an empty one.
      row = range.row_count == kOpenRows ? std::max(range.first_row, rowsInUse - 1) : RangeLastRow(range);
      column = range.column_count == kOpenColumns ? std::max<int>(range.first_column, columnsInUse - 1)
                                                  : RangeLastColumn(range);
      row = std::min(row, kMaxRow - 1);
      column = std::min(column, kMaxColumn - 1);
    }
    // Only the far corner is probed and, if absent, written as an empty cell. An existing corner
    // keeps its content.
    if (WorksheetGetCell(ws, t, row, column, nullptr, nullptr, nullptr)) continue;
    if (!WorksheetSetCell(ws, t, row, column, nullptr, nullptr, nullptr)) return;
  }
}

}  // namespace

// Returns 1 once the formula is stored and 0 otherwise.
int DefineRangeFormula(Worksheet* ws, const CellRange& range, const uint8_t* code, uint16_t codeLength) {
  if (!ws || !code || codeLength == 0) return 0;
  // Every formula the new range overlaps must share its first cell (and so be
  // the one it replaces); ranges of two formulas never overlap.
  HGLOBAL existing = HGLOBAL();
  for (HGLOBAL item : FindOverlappingRangeFormulas(ws, range)) {
    bool sameFirst;
    {
      DataLock<const RangeFormula> rf(item);
      if (!rf) continue;
      sameFirst = rf->range.first_table == range.first_table && rf->range.first_row == range.first_row &&
                  rf->range.first_column == range.first_column;
    }
    // With a formula over rows 1 to 10, a new range over rows 1 to 5 of the same column replaces
    // it, while rows 3 to 5 are refused. A second overlap is refused too. The loop has changed
    // nothing yet, so a refusal leaves the sheet as it was.
    if (!sameFirst || existing) {
      FormulaWarning(HWND(), kMsgOverlapping);
      return 0;
    }
    existing = item;
  }
  if (existing) {
    // The old range is copied out because the record's own is overwritten below, and its marks
    // still have to be cleared.
    CellRange old;
    {
      DataLock<const RangeFormula> rf(existing);
      if (!rf) return 0;
      old = rf->range;
    }
    // The code goes in first: if that fails, range and marks have not been touched.
    if (!SetRangeFormulaCode(existing, code, codeLength)) return 0;
    // The old range loses its marks before the new one is marked, so that
    // no cell keeps a mark without a formula over it.
    SetMarkOverRange(ws, old, kCellInRangeFormula, false);
    SetRangeFormulaRange(ws, existing, range);
  } else {
    HGLOBAL record = NewRangeFormulaRecord(range, code, codeLength);
    if (!record) return 0;
    if (!AppendRangeFormula(ws, record)) {
      // The record belongs to this function until the list has accepted it.
      GlobalFree(record);
      return 0;
    }
  }
  // Growing must come before marking, because the marking reaches only cells that are in use.
  GrowTablesToRange(ws, range);
  SetFormulaFlagOverRange(ws, range, true);
  return 1;
}

int CompileRangeFormula(Worksheet* ws, const CellRange* defaultTarget, const char* text) {
  CellRange target{};
  bool haveTarget = false;
  if (defaultTarget) {
    target = *defaultTarget;
    haveTarget = true;
  }
  CellRange parsed{};
  // A table count of 0 stands for no target; if the parser fills in a range, it wins over the
  // default target.
  parsed.table_count = 0;
  uint16_t length = 0;
  HGLOBAL code = ParseFormula(ws, nullptr, text, 0, &parsed, &length, nullptr);
  if (!code) return 0;
  if (parsed.table_count != 0) {
    target = parsed;
    haveTarget = true;
  }
  int ok = 0;
  if (haveTarget) {
    // The lock ends with this block, before the code is freed. With no target from either side
    // nothing is defined and the result is 0.
    DataLock<const uint8_t> p(code);
    ok = DefineRangeFormula(ws, target, p.get(), length);
  }
  GlobalFree(code);
  return ok;
}

namespace {

// Whether the record overlaps the range, with the offsets of the range's
// first cell from the record's.
bool OverlapsWithOffsets(HGLOBAL item, const CellRange& range, int* tableOffset, int32_t* rowOffset,
                         int* columnOffset) {
  DataLock<const RangeFormula> rf(item);
  if (!rf) return false;
  bool hit = RangesOverlap(rf->range, range);
  if (hit) {
    // Offsets count from the record's first cell: a record from row 5 and a range from row 8 give
    // 3. They are negative when the range starts before the record.
    if (tableOffset) *tableOffset = range.first_table - rf->range.first_table;
    if (rowOffset) *rowOffset = range.first_row - rf->range.first_row;
    if (columnOffset) *columnOffset = range.first_column - rf->range.first_column;
  }
  return hit;
}

}  // namespace

// The offsets are zeroed first, so a miss reports zeros. The handle returned is the one in the
// sheet's list, not a copy, and the caller must not free it.
HGLOBAL FindRangeFormula(const Worksheet* ws, const CellRange& range, int* tableOffset, int32_t* rowOffset,
                         int* columnOffset) {
  if (tableOffset) *tableOffset = 0;
  if (rowOffset) *rowOffset = 0;
  if (columnOffset) *columnOffset = 0;
  if (!ws) return HGLOBAL();
  // Formulas do not overlap one another, so a lone overlapping one is the
  // first in the list; only several need the list's order.
  std::vector<HGLOBAL> found = FindOverlappingRangeFormulas(ws, range);
  if (found.empty()) return HGLOBAL();
  if (found.size() == 1)
    return OverlapsWithOffsets(found[0], range, tableOffset, rowOffset, columnOffset) ? found[0] : HGLOBAL();
  for (HGLOBAL item : ws->range_formulas)
    if (OverlapsWithOffsets(item, range, tableOffset, rowOffset, columnOffset)) return item;
  return HGLOBAL();
}

// Gives the caller its own copy of the code, to be freed by the caller. Position and length are
// filled only if that copy could be made; otherwise they stay cleared.
HGLOBAL GetCellFormula(const Worksheet* ws, int table, int32_t row, int column, FormulaPosition* position,
                       uint16_t* codeLength) {
  if (position) *position = FormulaPosition{};
  if (codeLength) *codeLength = 0;
  if (!ws) return HGLOBAL();
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<const RangeFormula> rf(item);
    if (!rf || !RangeContains(table, row, column, rf->range)) continue;
    HGLOBAL copy = CopyCode(RangeFormulaCode(rf.get()), rf->code_length);
    if (copy) {
      if (position)
        *position = FormulaPosition{static_cast<uint8_t>(table - rf->range.first_table), row - rf->range.first_row,
                                    static_cast<int16_t>(column - rf->range.first_column)};
      if (codeLength) *codeLength = rf->code_length;
    }
    return copy;
  }
  return HGLOBAL();
}

// Works like GetCellFormula but copies no code; range may be null when only the yes or no matters.
int GetCellFormulaRange(const Worksheet* ws, int table, int32_t row, int column, CellRange* range) {
  if (!ws) return 0;
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<const RangeFormula> rf(item);
    if (rf && RangeContains(table, row, column, rf->range)) {
      if (range) *range = rf->range;
      return 1;
    }
  }
  return 0;
}

// Removes at most one formula per call, even if the range touches several; the result 1 lets a
// caller repeat until 0.
int RemoveRangeFormulaInRange(Worksheet* ws, const CellRange& range) {
  HGLOBAL record = FindRangeFormula(ws, range, nullptr, nullptr, nullptr);
  if (!record) return 0;
  CellRange r;
  {
    DataLock<const RangeFormula> rf(record);
    r = rf->range;
  }
  // Marks are cleared while the range is known, and the record leaves the list before it is freed,
  // so the list never holds a dead handle.
  SetMarkOverRange(ws, r, kCellInRangeFormula, false);
  UnlinkRangeFormula(ws, record);
  GlobalFree(record);
  return 1;
}

// Switching the mark off also resets the cells' evaluation states.
void SetFormulaFlagOverRange(Worksheet* ws, const CellRange& range, bool on) {
  SetMarkOverRange(ws, range, kCellInRangeFormula, on);
}

// The link mark is independent of formulas: switching it off leaves the evaluation states in
// place.
void SetLinkFlagOverRange(Worksheet* ws, const CellRange& range, bool on) {
  SetMarkOverRange(ws, range, kCellLinked, on);
}
