// Format records follow inserted and deleted rows, columns and tables.
#include <algorithm>

#include "sheet/CellFormat.h"
#include "sheet/FormatLevels.h"

namespace {

struct Edit {
  int dim;            // 0 tables, 1 rows, 2 columns
  bool insert;
  int64_t at, count;  // the block [at, at + count - 1]
  int64_t limit;      // the last place of the dimension
  Span tables;        // the tables whose records follow (row and column edits)
};

// Moves a span; false when the record falls past the limit or wholly inside
// a deleted block.
bool AdjustSpan(Span* s, const Edit& e) {
  const int64_t p = e.at, n = e.count, end = p + n - 1;
  const bool to_limit = s->last >= e.limit;
  if (e.insert) {
    if (s->first >= p) {
      s->first += n;
      s->last += n;
    } else if (s->last >= p) {
      s->last += n;
    }
    if (s->first > e.limit) return false;
  } else {
    if (s->first >= p && s->last <= end) return false;
    if (s->first > end) {
      s->first -= n;
      s->last -= n;
    } else if (s->first >= p) {
      s->first = p;
      s->last -= n;
    } else if (s->last >= p && s->last <= end) {
      s->last = p - 1;
    } else if (s->last > end) {
      s->last -= n;
    }
  }
  // A record that reached the end of the dimension (whole columns, say) still does.
  if (to_limit || s->last > e.limit) s->last = e.limit;
  return true;
}

bool AdjustLevel(Worksheet* ws, Level level, const Edit& e) {
  bool changed = false;
  BlockListHead* head = LevelList(ws, level);
  for (BlockNode* n = *head; n;) {
    Box box = RecordBox(level, n);
    if (e.dim != 0 && !box.tables.Meets(e.tables)) {
      n = n->next;
      continue;
    }
    Box moved = box;
    if (!AdjustSpan(&moved[e.dim], e)) {
      n = BlockListRemove(head, n);
      changed = true;
      continue;
    }
    if (moved[e.dim].first != box[e.dim].first || moved[e.dim].last != box[e.dim].last) {
      SetRecordBox(level, n, moved);
      changed = true;
    }
    n = n->next;
  }
  return changed;
}

}  // namespace

bool AdjustFormatRecords(Worksheet* ws, const CellRange& r, int operation) {
  if (!ws || operation < kDeleteRows || operation > kInsertTables) return false;
  Edit e{};
  e.insert = operation >= kInsertRows;
  e.tables = Span{r.first_table, RangeLastTable(r)};
  switch (operation) {
    case kDeleteRows:
    case kInsertRows:
      e.dim = 1;
      e.at = r.first_row;
      e.count = int64_t(RangeLastRow(r)) - r.first_row + 1;
      e.limit = kMaxRow;
      break;
    case kDeleteColumns:
    case kInsertColumns:
      e.dim = 2;
      e.at = r.first_column;
      e.count = int64_t(RangeLastColumn(r)) - r.first_column + 1;
      e.limit = kMaxColumn;
      break;
    default:
      e.dim = 0;
      e.at = r.first_table;
      e.count = int64_t(RangeLastTable(r)) - r.first_table + 1;
      e.limit = kMaxTable;
      break;
  }
  if (e.count <= 0) return false;
  bool changed = false;
  if (e.dim == 0) changed |= AdjustLevel(ws, Level::Table, e);
  if (e.dim != 1) changed |= AdjustLevel(ws, Level::Column, e);
  changed |= AdjustLevel(ws, Level::Cell, e);
  if (changed) PruneStyles(ws);
  return changed;
}
