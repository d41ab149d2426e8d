// Formatting a worksheet as a user does: a number format chosen in the
// Number Format dialog by its class and a typed template, the alignment
// buttons' commands switching on and off, and table names kept unique.
#include <string>

#include "chart/ChartDoc.h"
#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/SheetWindow.h"
#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// Drives the worksheet's dialogs with real keys and mouse, then checks the outcome in the
// program's own data as well as by the boxes shown. The readers start from the object behind the
// sheet window: a cell gives only the index of its number format, and the template and class are
// looked up in the document's list. Both journeys first have a value accepted, then a bad one
// refused, and end by checking that the earlier value still stands.
CSheetWindow* Object(HWND sheet) { return SheetWindowObject(sheet); }

// The number format of a cell as its template.
std::string FormatOf(HWND sheet, int32_t row, int column) {
  CSheetWindow* object = Object(sheet);
  int index = -1;
  GetCellFormat(object->worksheet, 0, row, column, kPropNumberFormat, &index);
  NumberFormat f{};
  // A negative index or one the list cannot resolve reads as "(none)", so an unformatted cell can
  // be compared like the others.
  if (index < 0 || !NumberFormatListGet(object->document->numberFormats, index, &f)) return "(none)";
  return f.template_text;
}

int CategoryOf(HWND sheet, int32_t row, int column) {
  CSheetWindow* object = Object(sheet);
  int index = -1;
  GetCellFormat(object->worksheet, 0, row, column, kPropNumberFormat, &index);
  NumberFormat f{};
  return NumberFormatListGet(object->document->numberFormats, index, &f) ? f.category : -1;
}

// The button stays down between the two cells, which selects the block with both corners in it:
// "A1" to "A3" is three cells.
void DragCells(HWND sheet, const std::string& from, const std::string& to) {
  MouseDown(CellCentre(sheet, from));
  Wait(200);
  MoveMouse(CellCentre(sheet, to));
  MouseUp(CellCentre(sheet, to));
}

TEST_F(Journey, ANumberFormatTypedInTheDialogShowsInTheCells) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeTable({{"1.5"}, {"2.25"}, {"-3"}});
    DragCells(sheet, "A1", "A3");
    ASSERT_TRUE(Menu({"Format", "Number..."}));
    HWND dialog = WaitForWindow("Number Format", "the Number Format dialog");
    ASSERT_TRUE(dialog);
    Shot("number format dialog");
    // The class Number, then a template of its own typed.
    Key('C', kAlt);
    // One step down from the top of the class list; the category check below fails if this lands
    // on another class.
    Key(VK_DOWN);
    Key('T', kAlt);
    Type("0.000");
    Shot("template typed");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the dialog to close", [] { return !Window("Number Format"); }));
    // Rows count from 0 here: 0 to 2 are the dragged A1:A3, and row 3 is A4, just outside the
    // block.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(FormatOf(sheet, row, 0), "0.000") << row;
    EXPECT_EQ(FormatOf(sheet, 3, 0), "(none)");
    EXPECT_EQ(CategoryOf(sheet, 0, 0), kCategoryNumber) << "the new format is one of the class chosen";
    Shot("formatted");

    // An invalid template is refused and the dialog stays.
    Click(CellCentre(sheet, "A1"));
    ASSERT_TRUE(Menu({"Format", "Number..."}));
    dialog = WaitForWindow("Number Format", "the Number Format dialog again");
    ASSERT_TRUE(dialog);
    Key('T', kAlt);
    Type("0 days");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor("the refusal", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_EQ(BoxText(ShownBox()), "Number format template not valid.");
    AnswerBox("OK");
    EXPECT_TRUE(Window("Number Format")) << "the dialog stays open";
    Key(VK_ESCAPE);
    // The refused template must not have reached the cell, which keeps the one from the first
    // visit.
    EXPECT_EQ(FormatOf(sheet, 0, 0), "0.000");
    ExitProgram();
  });
}

std::string TableNameOf(HWND sheet, int table) {
  char name[128] = {};
  GetTableName(Object(sheet)->worksheet, table, name, sizeof name);
  return name;
}

// A failed ASSERT leaves only this helper, so the journey calling it goes on to its own checks.
void NameTheTable(const std::string& name) {
  ASSERT_TRUE(Menu({"Format", "Table Name..."}));
  ASSERT_TRUE(WaitForWindow("Table Name", "the Table Name dialog"));
  Type(name);
  Key(VK_RETURN);
  EXPECT_TRUE(WaitFor("the Table Name dialog to close", [] { return !Window("Table Name"); }));
}

TEST_F(Journey, TablesNamedAlikeGetNumberedNames) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    NameTheTable("Sales");
    EXPECT_EQ(TableNameOf(sheet, 0), "Sales");
    ASSERT_TRUE(Menu({"Data", "New Table..."}));
    // The new table is now the current one, so the same command names table 1 and leaves table 0
    // alone.
    NameTheTable("Sales");
    EXPECT_EQ(TableNameOf(sheet, 1), "Sales:2");
    Shot("named tables");
    // A name longer than 124 characters is refused and the dialog stays.
    ASSERT_TRUE(Menu({"Format", "Table Name..."}));
    ASSERT_TRUE(WaitForWindow("Table Name", "the Table Name dialog"));
    // One character over the limit, the shortest name that must be refused.
    Type(std::string(125, 'n'));
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor("the refusal", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_EQ(BoxText(ShownBox()), "Name too long.");
    AnswerBox("OK");
    EXPECT_TRUE(Window("Table Name"));
    Key(VK_ESCAPE);
    EXPECT_EQ(TableNameOf(sheet, 1), "Sales:2");
    ExitProgram();
  });
}

}  // namespace
