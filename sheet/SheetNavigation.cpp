#include "sheet/SheetNavigation.h"

#include "res/misc.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"

namespace {

// One row (cells by column) or one column (cells by row) of a table, with the
// cells in use along it; cells past them are empty.
struct Line {
  const Worksheet* ws;
  int table;
  int32_t row;
  int column;
  bool by_column;
  int64_t in_use;
  int64_t last;  // the last cell a jump may reach

  bool Empty(int64_t i) const {
    return by_column ? WorksheetIsCellEmpty(ws, table, row, static_cast<int>(i))
                     : WorksheetIsCellEmpty(ws, table, static_cast<int32_t>(i), column);
  }

  int64_t Forward(int64_t at) const {
    int64_t next = at + 1;
    if (next > last) return last;
    if (Empty(next)) {
      for (int64_t i = next + 1; i < in_use; ++i)
        if (!Empty(i)) return i;
      return last;
    }
    while (next + 1 < in_use && !Empty(next + 1)) ++next;
    return next;
  }

  int64_t FilledBefore(int64_t at) const {
    for (int64_t i = at - 1; i >= 0; --i)
      if (!Empty(i)) return i;
    return 0;
  }

  int64_t Back(int64_t at) const {
    int64_t start = at < in_use ? at : in_use;
    if (start == 0) return 0;
    if (Empty(start)) return FilledBefore(start);
    if (Empty(start - 1)) return FilledBefore(start - 1);
    while (start > 0 && !Empty(start - 1)) --start;
    return start;
  }
};

}  // namespace

SheetCell SheetBlockJump(const Worksheet* ws, int table, int32_t row, int column, UINT command) {
  SheetCell cell{row, column};
  int32_t rows = 0;
  int16_t columns = 0;
  if (!WorksheetTableSize(ws, table, &rows, &columns)) return cell;
  const bool by_column = command == IDM_KEY_CTRL_LEFT || command == IDM_KEY_CTRL_RIGHT;
  const bool forward = command == IDM_KEY_CTRL_RIGHT || command == IDM_KEY_CTRL_DOWN;
  if (!by_column && command != IDM_KEY_CTRL_UP && command != IDM_KEY_CTRL_DOWN) return cell;
  Line line{ws, table, row, column, by_column, by_column ? columns : rows, by_column ? kMaxColumn : kMaxRow};
  // A row or column past the cells in use is empty: the jumps end at its ends.
  int64_t at = by_column ? column : row;
  int64_t target = forward ? line.Forward(at) : line.Back(at);
  if (by_column) cell.column = static_cast<int>(target);
  else cell.row = static_cast<int32_t>(target);
  return cell;
}
