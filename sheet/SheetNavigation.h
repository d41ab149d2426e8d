// Where the navigation keys of a spreadsheet window land that depend on the
// cells rather than on the window: the block jumps of Ctrl (or End) with an
// arrow.
#pragma once

#include <cstdint>

#include "win/base.h"

class Worksheet;

struct SheetCell {
  int32_t row;
  int column;
};

// The target of IDM_KEY_CTRL_LEFT, _UP, _RIGHT or _DOWN from a cell of the
// table: along the row or column, to the edge of a run of filled cells or to
// the next filled cell past empty ones; the last column or row when nothing
// filled lies ahead, the first when nothing lies behind. Any other command,
// or a table that does not exist, leaves the cell where it is.
SheetCell SheetBlockJump(const Worksheet* ws, int table, int32_t row, int column, UINT command);
