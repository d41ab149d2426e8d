// The worksheet as a new user fills it: names in row 1, numbers and a
// formula down the columns by keys, a selection by keys and by the mouse.
#include <string>

#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// X in A1, Y in B1, 1..10 down A and 3x^2+40 down B as formulas.
void TypeTheTable() {
  Table rows{{"X", "Y"}};
  for (int row = 2; row <= 11; ++row) rows.push_back({std::to_string(row - 1), "=3*A" + std::to_string(row) + "^2+40"});
  TypeTable(rows);
}

TEST_F(Journey, TheSheetTakesNamesNumbersAndFormulasByKeys) {
  Run([] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ReferenceField(), "T1A1");
    TypeTheTable();
    Click(CellCentre(sheet, "C2"));
    EXPECT_EQ(ReferenceField(), "T1C2");
    Type("=A2*2");
    Key(VK_RETURN);
    EXPECT_EQ(EntryText(), "=T1A2*2");
    Shot("typed");
    for (int row = 2; row <= 11; ++row) {
      SCOPED_TRACE(row);
      double x = 0, y = 0;
      EXPECT_TRUE(CellNumber(sheet, "A" + std::to_string(row), &x));
      EXPECT_TRUE(CellNumber(sheet, "B" + std::to_string(row), &y));
      EXPECT_EQ(x, row - 1);
      EXPECT_EQ(y, 3 * x * x + 40);
    }
    EXPECT_EQ(CellText(sheet, "A1"), "X");
    EXPECT_EQ(CellText(sheet, "B1"), "Y");
    EXPECT_EQ(CellText(sheet, "C2"), "2");
    EXPECT_EQ(CellText(sheet, "B11"), "340");

    // A1:B11 by Shift+arrows, then by a drag.
    Key(VK_HOME, kCtrl);
    Key(VK_RIGHT, kShift);
    for (int i = 0; i < 10; ++i) Key(VK_DOWN, kShift);
    // The block shows inverted around the active cell.
    for (const char* cell : {"B1", "A2", "B2", "A11", "B11"}) EXPECT_TRUE(CellShownSelected(sheet, cell)) << cell;
    for (const char* cell : {"C1", "C2", "A12", "B12"}) EXPECT_FALSE(CellShownSelected(sheet, cell)) << cell;
    Shot("selected by keys");
    Click(CellCentre(sheet, "D5"));
    EXPECT_EQ(ReferenceField(), "T1D5");
    MouseDown(CellCentre(sheet, "A1"));
    Wait(200);
    MoveMouse(CellCentre(sheet, "B6"));
    MoveMouse(CellCentre(sheet, "B11"));
    EXPECT_EQ(ReferenceField(), "11R x 2C");
    MouseUp(CellCentre(sheet, "B11"));
    for (const char* cell : {"B1", "A2", "B11"}) EXPECT_TRUE(CellShownSelected(sheet, cell)) << cell;
    for (const char* cell : {"C2", "D5", "A12"}) EXPECT_FALSE(CellShownSelected(sheet, cell)) << cell;
    Shot("selected by a drag");
    ExitProgram();
  });
}

}  // namespace
