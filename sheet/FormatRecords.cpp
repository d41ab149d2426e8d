// Format records: their boxes, lookups by level, widths, heights and names.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "res/misc.h"
#include "sheet/FormatLevels.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"

BlockListHead* LevelList(Worksheet* ws, Level level) {
  switch (level) {
    case Level::Table: return &ws->table_formats;
    case Level::Column: return &ws->column_formats;
    default: return &ws->cell_formats;
  }
}

BlockNode* LevelFirst(const Worksheet* ws, Level level) {
  return *LevelList(const_cast<Worksheet*>(ws), level);
}

// What a level does not limit gets the full range: a table record holds all rows and columns, a
// column record all rows. That lets boxes of different levels be compared with each other.
Box RecordBox(Level level, const BlockNode* node) {
  const Span all_rows{0, kMaxRow}, all_columns{0, kMaxColumn};
  switch (level) {
    case Level::Table: {
      auto* r = node->As<TableFormatRecord>();
      return Box{{r->first_table, r->last_table}, all_rows, all_columns};
    }
    case Level::Column: {
      auto* r = node->As<ColumnFormatRecord>();
      return Box{{r->table, r->table}, all_rows, {r->first_column, r->last_column}};
    }
    default: {
      auto* r = node->As<CellFormatRecord>();
      // end_column is one past the last, unlike the inclusive last_column of a column record:
      // first_column 2 and end_column 5 cover columns 2 to 4. SetRecordBox adds the 1 back.
      return Box{{r->table, r->table}, {r->first_row, r->last_row}, {r->first_column, int64_t(r->end_column) - 1}};
    }
  }
}

// Writes only what the level stores. Column and cell records belong to one table, taken from
// tables.first, so a box over several tables has to be split before it gets here.
void SetRecordBox(Level level, BlockNode* node, const Box& b) {
  switch (level) {
    case Level::Table: {
      auto* r = node->As<TableFormatRecord>();
      r->first_table = static_cast<int16_t>(b.tables.first);
      r->last_table = static_cast<int16_t>(b.tables.last);
      break;
    }
    case Level::Column: {
      auto* r = node->As<ColumnFormatRecord>();
      r->table = static_cast<int16_t>(b.tables.first);
      r->first_column = static_cast<int32_t>(b.columns.first);
      r->last_column = static_cast<int32_t>(b.columns.last);
      break;
    }
    case Level::Cell: {
      auto* r = node->As<CellFormatRecord>();
      r->table = static_cast<int16_t>(b.tables.first);
      r->first_row = static_cast<int32_t>(b.rows.first);
      r->last_row = static_cast<int32_t>(b.rows.last);
      r->first_column = static_cast<int32_t>(b.columns.first);
      r->end_column = static_cast<int32_t>(b.columns.last + 1);
      break;
    }
  }
}

int RecordStyle(Level level, const BlockNode* node) {
  switch (level) {
    case Level::Table: return node->As<TableFormatRecord>()->style;
    case Level::Column: return node->As<ColumnFormatRecord>()->style;
    default: {
      auto* r = node->As<CellFormatRecord>();
      // The style field counts only with its flag, which SetRecordStyle keeps in step with the
      // sign of the style.
      return (r->flags & kCellRecordStyleValid) ? r->style : -1;
    }
  }
}

void SetRecordStyle(Level level, BlockNode* node, int style) {
  switch (level) {
    case Level::Table: node->As<TableFormatRecord>()->style = static_cast<int16_t>(style); break;
    case Level::Column: node->As<ColumnFormatRecord>()->style = static_cast<int16_t>(style); break;
    case Level::Cell: {
      auto* r = node->As<CellFormatRecord>();
      r->style = static_cast<int16_t>(style);
      if (style >= 0)
        r->flags |= kCellRecordStyleValid;
      else
        r->flags &= ~kCellRecordStyleValid;
      break;
    }
  }
}

// Starts from a zeroed record in which -1 marks style, width and height as unset, and sets the box
// once the node is in the list. Existing records are not checked for overlap. The result is null
// when the append gives no node.
BlockNode* AppendDefaultRecord(Worksheet* ws, Level level, const Box& box) {
  BlockNode* node = nullptr;
  switch (level) {
    case Level::Table: {
      TableFormatRecord r{};
      r.style = r.row_height = r.column_width = -1;
      node = BlockListAppend(LevelList(ws, level), &r, sizeof r);
      break;
    }
    case Level::Column: {
      ColumnFormatRecord r{};
      r.width = r.style = -1;
      node = BlockListAppend(LevelList(ws, level), &r, sizeof r);
      break;
    }
    case Level::Cell: {
      CellFormatRecord r{};
      r.row_height = r.style = -1;
      node = BlockListAppend(LevelList(ws, level), &r, sizeof r);
      break;
    }
  }
  if (node) SetRecordBox(level, node, box);
  return node;
}

// Records are tried in list order, so where two overlap the one nearer the head decides. A null
// worksheet has no records.
const BlockNode* FirstRecordAt(const Worksheet* ws, Level level, int table, int64_t row, int64_t column) {
  if (!ws) return nullptr;
  for (const BlockNode* n = LevelFirst(ws, level); n; n = n->next)
    if (RecordBox(level, n).Holds(table, row, column)) return n;
  return nullptr;
}

void ShowFormatNoMemory() { WarningIdOwner(AppMessageWindows().frame, IDS_NO_MEMORY); }

namespace {

// -1 stands both for no record and for a first record without a style; later records on the same
// place are not asked.
int StyleAt(const Worksheet* ws, Level level, int table, int64_t row, int64_t column) {
  const BlockNode* n = FirstRecordAt(ws, level, table, row, column);
  return n ? RecordStyle(level, n) : -1;
}

}  // namespace

int TableFormatStyle(const Worksheet* ws, int table) { return StyleAt(ws, Level::Table, table, 0, 0); }

int ColumnFormatStyle(const Worksheet* ws, int table, int column) {
  return StyleAt(ws, Level::Column, table, 0, column);
}

int CellFormatStyle(const Worksheet* ws, int table, int32_t row, int column) {
  return StyleAt(ws, Level::Cell, table, row, column);
}

// A null out only asks whether a record exists; without a match out stays untouched.
bool FindTableFormat(const Worksheet* ws, int table, TableFormatRecord* out) {
  const BlockNode* n = FirstRecordAt(ws, Level::Table, table, 0, 0);
  if (n && out) std::memcpy(out, n->Data(), sizeof *out);
  return n != nullptr;
}

bool FindColumnFormat(const Worksheet* ws, int table, int column, ColumnFormatRecord* out) {
  const BlockNode* n = FirstRecordAt(ws, Level::Column, table, 0, column);
  if (n && out) std::memcpy(out, n->Data(), sizeof *out);
  return n != nullptr;
}

bool FindCellFormat(const Worksheet* ws, int table, int32_t row, int column, CellFormatRecord* out) {
  const BlockNode* n = FirstRecordAt(ws, Level::Cell, table, row, column);
  // The raw record is copied, so end_column is still one past the last and style means something
  // only with its flag.
  if (n && out) std::memcpy(out, n->Data(), sizeof *out);
  return n != nullptr;
}

// Asks from the narrowest level outwards: cell, column, table. For kPropStyle the first level with
// a style wins. For other properties a level whose style lacks the property passes the question
// on, so a cell with its own style can still take a property from the table's style.
BOOL GetCellFormat(const Worksheet* ws, int table, int32_t row, int column, int property, int* out,
                   CellStyle* style) {
  const int styles[3] = {CellFormatStyle(ws, table, row, column), ColumnFormatStyle(ws, table, column),
                         TableFormatStyle(ws, table)};
  if (property == kPropStyle) {
    for (int s : styles)
      if (s >= 0) {
        if (out) *out = s;
        return TRUE;
      }
    if (out) *out = -1;
    return FALSE;
  }
  for (int s : styles) {
    CellStyle cs;
    if (s < 0 || !GetCellStyle(ws, s, &cs)) continue;
    if (property == kPropBorders || property == kPropShade) {
      if (style && CopyStyleProperty(cs, style, property)) return TRUE;
      // Without a target the style is copied onto itself, just to learn whether it has the
      // property.
      if (!style && CopyStyleProperty(cs, &cs, property)) return TRUE;
    } else if (GetStyleProperty(cs, out, property)) {
      return TRUE;
    }
  }
  if (out && property != kPropBorders && property != kPropShade) *out = -1;
  return FALSE;
}

// A width of -1 means unset, so a column record made only for its style falls through to the
// table's width and then to a nonzero worksheet default. The result is -1 when none of these is
// set.
int GetColumnWidth(const Worksheet* ws, int table, int column, int* out) {
  int width = -1;
  if (const BlockNode* n = FirstRecordAt(ws, Level::Column, table, 0, column))
    width = n->As<ColumnFormatRecord>()->width;
  if (width == -1)
    if (const BlockNode* n = FirstRecordAt(ws, Level::Table, table, 0, 0)) width = n->As<TableFormatRecord>()->column_width;
  if (width == -1 && ws && ws->default_column_width) width = ws->default_column_width;
  if (out) *out = width;
  return width;
}

int GetTableName(const Worksheet* ws, int table, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  for (const BlockNode* n = ws ? ws->table_formats : nullptr; n; n = n->next) {
    auto* r = n->As<TableFormatRecord>();
    // Only a record for this single table can name it; the name in a record over several tables is
    // passed over.
    if (r->first_table != table || r->last_table != table || !r->name[0]) continue;
    std::snprintf(buffer, size, "%.*s", kTableNameMax, r->name);
    return 1;
  }
  // Tables count from 0 but are shown from 1, so table 0 gets T1. The 0 returned tells this
  // made-up name from a stored one.
  std::snprintf(buffer, size, "T%d", table + 1);
  return 0;
}

bool SetTableName(const char* name, Worksheet* ws, int table) {
  // A null name is passed on as an empty one, which GetTableName treats as no name.
  return SetTableFormatField(ws, table, 1, 0, kFieldName, name ? name : "");
}
