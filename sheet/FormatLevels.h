// Inside the format records: every record seen as a box of tables, rows and
// columns (inclusive), so that splitting, covering and adjusting work alike
// on the three levels.
#pragma once

#include <cstdint>

#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"

enum class Level { Table = 0, Column = 1, Cell = 2 };

struct Span {
  int64_t first, last;  // inclusive
  bool Holds(int64_t v) const { return v >= first && v <= last; }
  bool Meets(const Span& o) const { return first <= o.last && o.first <= last; }
  bool Within(const Span& o) const { return first >= o.first && last <= o.last; }
};

struct Box {
  Span tables, rows, columns;
  Span& operator[](int d) { return d == 0 ? tables : d == 1 ? rows : columns; }
  const Span& operator[](int d) const { return d == 0 ? tables : d == 1 ? rows : columns; }
  bool Meets(const Box& o) const { return tables.Meets(o.tables) && rows.Meets(o.rows) && columns.Meets(o.columns); }
  bool Holds(int64_t t, int64_t r, int64_t c) const { return tables.Holds(t) && rows.Holds(r) && columns.Holds(c); }
};

BlockListHead* LevelList(Worksheet* ws, Level level);
BlockNode* LevelFirst(const Worksheet* ws, Level level);
Box RecordBox(Level level, const BlockNode* node);
void SetRecordBox(Level level, BlockNode* node, const Box& box);
int RecordStyle(Level level, const BlockNode* node);
void SetRecordStyle(Level level, BlockNode* node, int style);
// A record of the level covering the box with every field default and no style.
BlockNode* AppendDefaultRecord(Worksheet* ws, Level level, const Box& box);
// The style index of the first record of the level holding the place; -1 when none.
const BlockNode* FirstRecordAt(const Worksheet* ws, Level level, int table, int64_t row, int64_t column);
void ShowFormatNoMemory();
