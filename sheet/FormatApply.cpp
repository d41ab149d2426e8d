// Applying a format property or a record field to a range: split the records
// that cross its ends, make sure every place has a record of the level, then
// change the records inside.
#include <algorithm>
#include <cstring>
#include <vector>

#include "sheet/CellStyles.h"
#include "sheet/FormatLevels.h"

namespace {

// The dimensions in which records of `level` are split for a range of `range_level`.
std::vector<int> SplitDims(Level range_level, Level level) {
  // The numbers index a Box: 0 tables, 1 rows, 2 columns. A column range takes in all rows, so
  // cell records are cut only at its column ends.
  if (level == Level::Table) return {0};
  if (range_level == Level::Cell) return {1, 2};
  return {2};
}

// Splits each record of `level` meeting the range where it crosses an end of
// the range; the piece beyond an end follows its record in the list, so the
// first record holding any place stays the same.
bool SplitLevel(Worksheet* ws, Level range_level, Level level, const Box& range) {
  // A new piece goes right after its record, so the loop visits it next and cuts it again if
  // needed. With rows 0-9 and the range 3-5, the first visit leaves 0-2 and 3-9, and the second
  // cuts 3-9 into 3-5 and 6-9.
  const std::vector<int> dims = SplitDims(range_level, level);
  for (BlockNode* n = *LevelList(ws, level); n; n = n->next) {
    Box box = RecordBox(level, n);
    if (!box.Meets(range)) continue;
    for (int d : dims) {
      const Span r = range[d];
      int64_t cut = 0;
      if (box[d].first < r.first && box[d].last >= r.first) cut = r.first;
      else if (box[d].first <= r.last && box[d].last > r.last) cut = r.last + 1;
      else continue;
      Box near = box, far = box;
      near[d].last = cut - 1;
      far[d].first = cut;
      // The piece starts as a full copy of the record, style index included; only its box is
      // changed, so a split alone alters no format.
      BlockNode* piece = BlockListInsertAfter(LevelList(ws, level), n, n->Data(), n->size);
      if (!piece) {
        ShowFormatNoMemory();
        return false;
      }
      SetRecordBox(level, n, near);
      SetRecordBox(level, piece, far);
      box = near;
      // The part before the range needs no more cuts; its other half gets a visit of its own. A
      // part inside goes on to the next dimension.
      if (!box.Meets(range)) break;
    }
  }
  return true;
}

bool Split(Worksheet* ws, Level level, const Box& range) {
  // Goes down to the cell records, because ApplyProperty() changes the finer levels inside the
  // range as well.
  for (int l = int(level); l <= int(Level::Cell); ++l) {
    // Table records alone cross table ends; the other levels lie in one table.
    if (level == Level::Table && l != int(Level::Table)) break;
    if (!SplitLevel(ws, level, Level(l), range)) return false;
  }
  return true;
}

// Whether the records of the level cover every place of the range.
bool Covered(const Worksheet* ws, Level level, const Box& range) {
  std::vector<Box> boxes;
  for (const BlockNode* n = LevelFirst(ws, level); n; n = n->next) {
    Box b = RecordBox(level, n);
    if (b.Meets(range)) boxes.push_back(b);
  }
  if (boxes.empty()) return false;
  // Tables and columns are checked along their one dimension, cells by rows first and then across
  // the columns.
  const int d1 = level == Level::Table ? 0 : level == Level::Column ? 2 : 1;
  // Along d1 the range splits into slabs at every record end; each slab must be
  // covered along the other dimension (columns) by the records spanning it.
  std::vector<int64_t> cuts{range[d1].first, range[d1].last + 1};
  // With range rows 0-9 and a record on rows 3-5 the cuts are 0, 3, 6 and 10, giving the slabs
  // 0-2, 3-5 and 6-9. No record ends inside a slab, so each one spans a slab or misses it.
  for (const Box& b : boxes) {
    if (b[d1].first > range[d1].first) cuts.push_back(b[d1].first);
    if (b[d1].last < range[d1].last) cuts.push_back(b[d1].last + 1);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    Span slab{cuts[i], cuts[i + 1] - 1};
    std::vector<Span> across;
    for (const Box& b : boxes)
      if (slab.Within(b[d1])) across.push_back(level == Level::Cell ? b[2] : Span{0, 0});
    if (across.empty()) return false;
    if (level != Level::Cell) continue;
    std::sort(across.begin(), across.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    // reach is the first column not yet known to be covered. For columns 2-8, records on 2-4 and
    // 5-8 move it to 5 and then 9, past the end; records on 2-4 and 6-8 stop at 5, a gap.
    int64_t reach = range[2].first;
    for (const Span& s : across) {
      if (s.first > reach) break;
      reach = std::max(reach, s.last + 1);
    }
    if (reach <= range[2].last) return false;
  }
  return true;
}

// The default record is made for the whole range even when only part of it lacks one.
bool Ensure(Worksheet* ws, Level level, const Box& range) {
  if (Covered(ws, level, range)) return true;
  if (AppendDefaultRecord(ws, level, range)) return true;
  ShowFormatNoMemory();
  return false;
}

// Splitting comes first, so that each record met later lies inside the range and can be changed as
// a whole. On failure, splits and changes already made stay.
bool ApplyProperty(Worksheet* ws, Level level, const Box& range, int value, int property,
                   const CellStyle* source, bool ensure) {
  if (!Split(ws, level, range) || (ensure && !Ensure(ws, level, range))) return false;
  bool failed = false;
  // Style for the records that have the default one (-1): a zeroed style with just this property
  // set. Clearing borders needs none, since those records are left alone.
  int fresh = -1;
  if (property != kPropClearBorders) {
    CellStyle style{};
    SetStyleProperty(&style, value, property, source);
    fresh = FindOrAddCellStyle(ws, style, &failed);
    if (failed) return false;
  }
  // Records of the finer levels inside the range take the property too, so a table format also
  // reaches its column and cell records.
  for (int l = int(level); l <= int(Level::Cell) && !failed; ++l) {
    Level each = Level(l);
    for (BlockNode* n = *LevelList(ws, each); n && !failed; n = n->next) {
      if (!RecordBox(each, n).Meets(range)) continue;
      int s = RecordStyle(each, n);
      if (s < 0) {
        if (property != kPropClearBorders) SetRecordStyle(each, n, fresh);
      } else if (s != fresh) {
        SetRecordStyle(each, n, ModifyCellStyle(ws, s, value, property, source, &failed));
      }
    }
  }
  // Run after failures too, as styles may have been added or changed by then. The style indexes
  // held above must not be used after this point.
  PruneStyles(ws);
  MergeDuplicateStyles(ws);
  return !failed;
}

// Unlike ApplyProperty(), this splits and changes records of the one level only. A field that the
// level does not have changes no record value, yet the answer is still true.
bool SetField(Worksheet* ws, Level level, const Box& range, int value, int field, const char* name) {
  if (!SplitLevel(ws, level, level, range) || !Ensure(ws, level, range)) return false;
  for (BlockNode* n = *LevelList(ws, level); n; n = n->next) {
    if (!RecordBox(level, n).Meets(range)) continue;
    switch (field) {
      case kFieldRowHeight:
        if (level == Level::Table) n->As<TableFormatRecord>()->row_height = static_cast<int16_t>(value);
        if (level == Level::Cell) n->As<CellFormatRecord>()->row_height = static_cast<int16_t>(value);
        break;
      case kFieldColumnWidth:
        if (level == Level::Table) n->As<TableFormatRecord>()->column_width = static_cast<int16_t>(value);
        if (level == Level::Column) n->As<ColumnFormatRecord>()->width = static_cast<int16_t>(value);
        break;
      // Replaces the record's whole style, where ApplyProperty() changes one property of it.
      case kFieldStyle: SetRecordStyle(level, n, value); break;
      case kFieldName:
        if (level == Level::Table) {
          auto* r = n->As<TableFormatRecord>();
          // A null name clears the name, and a long one is cut to kTableNameMax. The stored length
          // counts one extra: "Sales" gives 6, no name gives 0.
          size_t length = name ? std::min(std::strlen(name), size_t(kTableNameMax)) : 0;
          std::memset(r->name, 0, sizeof r->name);
          if (length) std::memcpy(r->name, name, length);
          r->name_length = static_cast<uint16_t>(length ? length + 1 : 0);
        }
        break;
    }
  }
  // Only this field changes which styles are in use.
  if (field == kFieldStyle) {
    PruneStyles(ws);
    MergeDuplicateStyles(ws);
  }
  return true;
}

// An open count runs to the last table, and a count that goes past it is clipped: first table 2
// with count 3 gives 2 to 4. A count of 0 is refused.
bool TablesBox(int first_table, int table_count, Box* out) {
  if (first_table < 0 || first_table > kMaxTable || table_count == 0) return false;
  int64_t last = table_count == kOpenTables ? kMaxTable : int64_t(first_table) + table_count - 1;
  *out = Box{{first_table, std::min<int64_t>(last, kMaxTable)}, {0, kMaxRow}, {0, kMaxColumn}};
  return true;
}

bool ColumnsBox(int table, int first_column, int column_count, Box* out) {
  if (table < 0 || table > kMaxTable || first_column < 0 || first_column > kMaxColumn || column_count == 0)
    return false;
  int64_t last = column_count == kOpenColumns ? kMaxColumn : int64_t(first_column) + column_count - 1;
  *out = Box{{table, table}, {0, kMaxRow}, {first_column, std::min<int64_t>(last, kMaxColumn)}};
  return true;
}

bool CellsBox(int table, int32_t first_row, int32_t row_count, int first_column, int column_count, Box* out) {
  // ColumnsBox() must run first: it fills the box with all rows, which are narrowed below. The box
  // may therefore be written even when the answer is false.
  if (!ColumnsBox(table, first_column, column_count, out) || first_row < 0 || first_row > kMaxRow ||
      row_count == 0)
    return false;
  // Added in 64 bits, as a large first row and count could overflow 32 before the clipping.
  int64_t last = row_count == kOpenRows ? kMaxRow : int64_t(first_row) + row_count - 1;
  out->rows = Span{first_row, std::min<int64_t>(last, kMaxRow)};
  return true;
}

}  // namespace

bool ApplyTableFormat(Worksheet* ws, int first_table, int table_count, int value, int property,
                      const CellStyle* source) {
  Box box;
  if (!ws || !TablesBox(first_table, table_count, &box)) return false;
  return ApplyProperty(ws, Level::Table, box, value, property, source, true);
}

bool ApplyColumnFormat(Worksheet* ws, int table, int first_column, int column_count, int value, int property,
                       const CellStyle* source) {
  Box box;
  if (!ws || !ColumnsBox(table, first_column, column_count, &box)) return false;
  return ApplyProperty(ws, Level::Column, box, value, property, source, true);
}

bool ApplyCellFormat(Worksheet* ws, int table, int32_t first_row, int32_t row_count, int first_column,
                     int column_count, int value, int property, const CellStyle* source) {
  Box box;
  if (!ws || !CellsBox(table, first_row, row_count, first_column, column_count, &box)) return false;
  return ApplyProperty(ws, Level::Cell, box, value, property, source, true);
}

// Takes inclusive last places instead of counts, so there is no open form here.
bool ClearCellFormat(Worksheet* ws, int first_table, int last_table, int first_column, int last_column,
                     int32_t first_row, int32_t last_row, int property) {
  if (!ws || last_table < first_table || last_column < first_column || last_row < first_row) return false;
  Box box{{first_table, last_table}, {first_row, last_row}, {first_column, last_column}};
  // Passing false for ensure keeps places without a cell record as they are; clearing should not
  // create records.
  return ApplyProperty(ws, Level::Cell, box, 0, property, nullptr, false);
}

bool SetTableFormatField(Worksheet* ws, int first_table, int table_count, int value, int field,
                         const char* name) {
  Box box;
  if (!ws || !TablesBox(first_table, table_count, &box)) return false;
  return SetField(ws, Level::Table, box, value, field, name);
}

bool SetColumnFormatField(Worksheet* ws, int table, int first_column, int column_count, int value, int field) {
  Box box;
  if (!ws || !ColumnsBox(table, first_column, column_count, &box)) return false;
  return SetField(ws, Level::Column, box, value, field, nullptr);
}

bool SetCellFormatField(Worksheet* ws, int table, int32_t first_row, int32_t row_count, int first_column,
                        int column_count, int value, int field) {
  Box box;
  if (!ws || !CellsBox(table, first_row, row_count, first_column, column_count, &box)) return false;
  return SetField(ws, Level::Cell, box, value, field, nullptr);
}
