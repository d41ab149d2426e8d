// Block jumps over a small table: row 1 holds A1:C1, row 2 A2:C2 and F2:H2,
// column J holds J3:J6, and row 4 I4:J4, a run that ends in the last column
// in use.
#include <gtest/gtest.h>

#include "res/misc.h"
#include "sheet/CellRange.h"
#include "sheet/SheetNavigation.h"
#include "sheet/Worksheet.h"

namespace {

TEST(SheetNavigation, BlockJumps) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int c : {0, 1, 2}) WorksheetSetNumber(ws, 0, 0, c, 1);
  for (int c : {0, 1, 2, 5, 6, 7}) WorksheetSetNumber(ws, 0, 1, c, 1);
  for (int r : {2, 3, 4, 5}) WorksheetSetNumber(ws, 0, r, 9, 1);
  WorksheetSetNumber(ws, 0, 3, 8, 1);
  constexpr int kJ = 9;
  struct Case {
    int32_t row;
    int column;
    UINT command;
    int32_t to_row;
    int to_column;
  } cases[] = {
      {0, 0, IDM_KEY_CTRL_RIGHT, 0, 2},             // A1 to the end of its run
      {0, 2, IDM_KEY_CTRL_RIGHT, 0, kMaxColumn},    // nothing further in the row
      {1, 4, IDM_KEY_CTRL_RIGHT, 1, 7},             // from empty E2 over F2:H2
      {1, 2, IDM_KEY_CTRL_RIGHT, 1, 5},             // past empty cells to the next run
      {1, 7, IDM_KEY_CTRL_LEFT, 1, 5},              // to the start of the run
      {1, 5, IDM_KEY_CTRL_LEFT, 1, 2},              // the cell before is empty
      {1, 2, IDM_KEY_CTRL_LEFT, 1, 0},
      {1, 0, IDM_KEY_CTRL_LEFT, 1, 0},
      {1, 100, IDM_KEY_CTRL_LEFT, 1, 7},            // from past the columns in use
      {3, 7, IDM_KEY_CTRL_RIGHT, 3, 9},             // over I4:J4, to the last column in use
      {3, 5, IDM_KEY_CTRL_RIGHT, 3, 8},
      {3, 9, IDM_KEY_CTRL_LEFT, 3, 8},
      {0, kMaxColumn, IDM_KEY_CTRL_RIGHT, 0, kMaxColumn},
      {0, kJ, IDM_KEY_CTRL_DOWN, 2, kJ},
      {2, kJ, IDM_KEY_CTRL_DOWN, 5, kJ},
      {5, kJ, IDM_KEY_CTRL_DOWN, kMaxRow, kJ},
      {5, kJ, IDM_KEY_CTRL_UP, 2, kJ},
      {2, kJ, IDM_KEY_CTRL_UP, 0, kJ},
      {100, kJ, IDM_KEY_CTRL_UP, 5, kJ},            // from past the rows in use
      {20, 3, IDM_KEY_CTRL_RIGHT, 20, kMaxColumn},  // a row past the table
      {20, 3, IDM_KEY_CTRL_LEFT, 20, 0},
      {5, 50, IDM_KEY_CTRL_DOWN, kMaxRow, 50},      // a column past the table
      {5, 50, IDM_KEY_CTRL_UP, 0, 50},
      {kMaxRow, 0, IDM_KEY_CTRL_DOWN, kMaxRow, 0},
      {0, 0, IDM_KEY_RIGHT, 0, 0},                  // not a block jump
  };
  for (const Case& c : cases) {
    SheetCell to = SheetBlockJump(ws, 0, c.row, c.column, c.command);
    EXPECT_EQ(to.row, c.to_row) << c.row << "," << c.column << " " << c.command;
    EXPECT_EQ(to.column, c.to_column) << c.row << "," << c.column << " " << c.command;
  }
  SheetCell same = SheetBlockJump(ws, 1, 0, 0, IDM_KEY_CTRL_RIGHT);  // no such table
  EXPECT_EQ(same.column, 0);
  WorksheetDelete(ws);
}

}  // namespace
