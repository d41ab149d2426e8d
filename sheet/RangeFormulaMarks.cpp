// The formula marks of the cells, and the index of where the range formulas
// lie that keeps marking a growing table proportional to what it gains.
#include <algorithm>
#include <cstring>
#include <new>

#include "sheet/CellStore.h"
#include "sheet/RangeFormula.h"
#include "sheet/RangeFormulaIndex.h"
#include "win/kernel/DataLock.h"

namespace {

// False, with `range` untouched, when the record's block cannot be locked.
bool ReadRange(HGLOBAL record, CellRange* range) {
  DataLock<const RangeFormula> rf(record);
  if (!rf) return false;
  *range = rf->range;
  return true;
}

// The worksheet's index, built on first use and rebuilt from the list whenever it is marked stale.
// The const_cast lets read-only queries trigger that build too.
RangeFormulaIndex& Index(const Worksheet* ws) {
  auto* sheet = const_cast<Worksheet*>(ws);
  if (sheet->formula_index && !sheet->formula_index_stale) return *sheet->formula_index;
  if (!sheet->formula_index) sheet->formula_index = std::make_unique<RangeFormulaIndex>();
  RangeFormulaIndex& index = *sheet->formula_index;
  index.Clear();
  for (HGLOBAL item : ws->range_formulas) {
    CellRange range;
    // A record that cannot be read gets no span, so a later SpanOf for it answers null.
    if (ReadRange(item, &range)) index.Add(item, range);
  }
  sheet->formula_index_stale = false;
  return index;
}

// Sets the mark on rows r0..r1, columns c0..c1 of table t, clipped to the
// cells that exist.
void MarkBlock(Worksheet* ws, int t, int32_t r0, int32_t r1, int c0, int c1) {
  const SheetTable& table = ws->tables[t];
  r0 = std::max(r0, 0);
  c0 = std::max(c0, 0);
  // Spans of open ranges run to the sheet's limits; this cuts them to the rows both in use and
  // allocated, so that no slot outside the table's storage is touched.
  r1 = std::min({r1, table.rows - 1, table.row_capacity - 1});
  c1 = std::min({c1, table.columns - 1, table.stride - 1});
  if (r0 > r1 || c0 > c1) return;
  TableLock lock(table);
  if (!lock) return;
  // The mark is ORed in, which keeps the cell's other flags and makes marking a cell twice
  // harmless.
  for (int32_t r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) lock.flags[lock.Slot(r, c)] |= kCellInRangeFormula;
}

// Marks what the formulas of the index have of one block of table t.
void MarkFormulasInBlock(Worksheet* ws, int t, int32_t r0, int32_t r1, int c0, int c1) {
  if (r0 > r1 || c0 > c1) return;
  RangeFormulaIndex& index = Index(ws);
  std::vector<HGLOBAL> found;
  index.Find(t, r0, r1, c0, c1, &found);
  // Find may report a record more than once; repeating it only sets the same marks. SpanOf cannot
  // be null here, since Find reports only records that have a span.
  for (HGLOBAL record : found) {
    const FormulaSpan* s = index.SpanOf(record);
    MarkBlock(ws, t, std::max(r0, s->first_row), std::min(r1, s->last_row), std::max(c0, s->first_column),
              std::min(c1, s->last_column));
  }
}

}  // namespace

HGLOBAL NewRangeFormulaRecord(const CellRange& range, const uint8_t* code, uint16_t length) {
  HGLOBAL record = GlobalAlloc(GHND, static_cast<DWORD>(sizeof(RangeFormula) + length));
  DataLock<RangeFormula> rf(record);
  // The lock fails both when the allocation gave no handle and when a block exists but cannot be
  // locked; only the second leaves something to free.
  if (!rf) {
    if (record) GlobalFree(record);
    return HGLOBAL();
  }
  rf->range = range;
  rf->code_length = length;
  // With a length of 0, `code` is not read and may be null.
  if (length) std::memcpy(rf.get() + 1, code, length);
  return record;
}

// `code` must not point into the record's own block, because the reallocation may move it. The
// range at the front of the block survives the resize.
bool SetRangeFormulaCode(HGLOBAL record, const uint8_t* code, uint16_t length) {
  if (!GlobalReAlloc(record, static_cast<DWORD>(sizeof(RangeFormula) + length), GMEM_MOVEABLE)) return false;
  DataLock<RangeFormula> rf(record);
  if (!rf) return false;
  rf->code_length = length;
  if (length) std::memcpy(rf.get() + 1, code, length);
  return true;
}

bool AppendRangeFormula(Worksheet* ws, HGLOBAL record) {
  if (!ws) return false;
  CellRange range;
  // The range is read before the list changes, so a record that cannot be read is never appended.
  if (!ReadRange(record, &range)) return false;
  try {
    ws->range_formulas.push_back(record);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ws->formula_cache.reset();
  // If the index was stale, Index has just rebuilt it with this record included; Add replaces an
  // existing span, so the record is still filed once. The cells are not marked here.
  Index(ws).Add(record, range);
  return true;
}

// Takes the record off the list and out of the index, but neither frees its block nor clears the
// marks on its cells.
void UnlinkRangeFormula(Worksheet* ws, HGLOBAL record) {
  if (!ws) return;
  std::vector<HGLOBAL>& list = ws->range_formulas;
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
  ws->formula_cache.reset();
  Index(ws).Remove(record);
}

void SetRangeFormulaRange(Worksheet* ws, HGLOBAL record, const CellRange& range) {
  if (!ws) return;
  {
    // The inner scope releases the lock before Index runs, as a rebuild locks the records itself
    // and must read the new range.
    DataLock<RangeFormula> rf(record);
    if (!rf) return;
    rf->range = range;
  }
  ws->formula_cache.reset();
  Index(ws).Add(record, range);
}

std::vector<HGLOBAL> FindOverlappingRangeFormulas(const Worksheet* ws, const CellRange& range) {
  std::vector<HGLOBAL> found;
  if (!ws) return found;
  const RangeFormulaIndex& index = Index(ws);
  FormulaSpan s = SpanOfRange(range);
  for (int t = s.first_table; t <= s.last_table; ++t)
    index.Find(t, s.first_row, s.last_row, s.first_column, s.last_column, &found);
  // A record can turn up several times, within one table or once for each table it spans. Sorting
  // by handle puts the repeats side by side, where unique can drop them.
  std::sort(found.begin(), found.end(), [](HGLOBAL a, HGLOBAL b) { return a.Word() < b.Word(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void MarkRangeFormulaCells(Worksheet* ws) {
  if (!ws) return;
  // The list may have been filled without AppendRangeFormula, so the index is rebuilt whatever its
  // state.
  ws->formula_index_stale = true;
  ws->formula_cache.reset();
  const RangeFormulaIndex& index = Index(ws);
  for (HGLOBAL item : ws->range_formulas) {
    const FormulaSpan* s = index.SpanOf(item);
    if (!s) continue;
    // An open table count reaches past the tables that exist, so the loop stops at the last real
    // one.
    int last = std::min(s->last_table, ws->table_count - 1);
    for (int t = s->first_table; t <= last; ++t)
      MarkBlock(ws, t, s->first_row, s->last_row, s->first_column, s->last_column);
  }
}

void MarkNewRangeFormulaCells(Worksheet* ws, int table, int32_t old_rows, int old_columns) {
  if (!ws || table < 0 || table >= ws->table_count || ws->range_formulas.empty()) return;
  const SheetTable& t = ws->tables[table];
  int32_t rows = std::min(t.rows, t.row_capacity);
  int columns = std::min<int>(t.columns, t.stride);
  // Growing from 10 x 4 to 12 x 6 marks rows 10..11 over columns 0..5, then rows 0..9 over columns
  // 4..5. For a table that shrank, the clamps make both blocks empty and nothing is marked.
  old_rows = std::clamp(old_rows, 0, rows);
  old_columns = std::clamp(old_columns, 0, columns);
  // The new rows across every column, then the new columns of the old rows.
  MarkFormulasInBlock(ws, table, old_rows, rows - 1, 0, columns - 1);
  MarkFormulasInBlock(ws, table, 0, old_rows - 1, old_columns, columns - 1);
}
