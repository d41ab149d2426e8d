// Editing a worksheet as a user does: a range formula typed over a dragged
// block, Edit > Copy and Paste elsewhere with its references moved, a row
// inserted with everything below following, Undo and Undo again, and the
// edited sheet saved and opened again.
#include <filesystem>
#include <string>

#include "tests/journeys/GraphJourney.h"
#include "win/user/Clipboard.h"

namespace {

using namespace journey;

double Number(HWND sheet, const std::string& cell) {
  double n = -1;
  EXPECT_TRUE(CellNumber(sheet, cell, &n)) << cell;
  return n;
}

// The clipboard outlives the program, as the desktop's does; the next
// journey starts without what this one copied.
void ForgetClipboard() {
  OpenClipboard(HWND());
  EmptyClipboard();
  CloseClipboard();
}

void DragCells(HWND sheet, const std::string& from, const std::string& to) {
  MouseDown(CellCentre(sheet, from));
  Wait(200);
  MoveMouse(CellCentre(sheet, to));
  MouseUp(CellCentre(sheet, to));
}

// The entry bar's text for a cell the user clicks.
std::string EntryOf(HWND sheet, const std::string& cell) {
  Click(CellCentre(sheet, cell));
  return EntryText();
}

// Numbers 1-3 in A1:A3 and 10, 20, 30 in C5:C7; the formula "=A1*2+$A$1"
// over B1:B3, typed over the dragged block.
void TypeTheSheet(HWND sheet) {
  TypeTable({{"1"}, {"2"}, {"3"}});
  Click(CellCentre(sheet, "C5"));
  TypeTable({{"10"}, {"20"}, {"30"}});
  DragCells(sheet, "B1", "B3");
  Type("=A1*2+$A$1");
  Key(VK_RETURN);
}

TEST_F(Journey, CopiedFormulasPasteWithTheirReferencesMovedAndFollowAnInsertedRow) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeTheSheet(sheet);
    EXPECT_EQ(Number(sheet, "B1"), 3);
    EXPECT_EQ(Number(sheet, "B3"), 7);

    DragCells(sheet, "B1", "B3");
    ASSERT_TRUE(Menu({"Edit", "Copy"}));
    Click(CellCentre(sheet, "D5"));
    ASSERT_TRUE(Menu({"Edit", "Paste"}));
    EXPECT_EQ(ReferenceField(), "T1D5");
    EXPECT_TRUE(CellShownSelected(sheet, "D7")) << "the selection grows to what was pasted";
    EXPECT_EQ(Number(sheet, "D5"), 21);
    EXPECT_EQ(Number(sheet, "D6"), 41);
    EXPECT_EQ(Number(sheet, "D7"), 61);
    EXPECT_EQ(EntryOf(sheet, "D6"), "$T1$D5:$T1$D7=T1C5*2+T1$A$1");
    Shot("pasted");

    // A row inserted at row 6: the pasted block and what it reads move down.
    Click(CellCentre(sheet, "A6"));
    ASSERT_TRUE(Menu({"Edit", "Insert"}));
    HWND insert = WaitForWindow("Insert", "the Insert dialog");
    ASSERT_TRUE(insert);
    Shot("insert dialog");
    Key(VK_RETURN);  // Insert Row is checked
    EXPECT_TRUE(WaitFor("the Insert dialog to close", [] { return !Window("Insert"); }));
    EXPECT_EQ(Number(sheet, "D5"), 21);
    EXPECT_EQ(Number(sheet, "D7"), 41);
    EXPECT_EQ(Number(sheet, "D8"), 61);
    EXPECT_EQ(CellText(sheet, "C6"), "");
    EXPECT_EQ(EntryOf(sheet, "D7"), "$T1$D5:$T1$D8=T1C5*2+T1$A$1");
    EXPECT_EQ(Number(sheet, "D6"), 1) << "the formula's new row reads the new, empty row";
    Shot("row inserted");

    // Undo takes the row out again; Undo again puts it back.
    ASSERT_TRUE(Menu({"Edit", "Undo"}));
    EXPECT_EQ(Number(sheet, "C6"), 20);
    EXPECT_EQ(Number(sheet, "D6"), 41);
    EXPECT_EQ(EntryOf(sheet, "D6"), "$T1$D5:$T1$D7=T1C5*2+T1$A$1");
    Shot("undone");
    Key('Z', kCtrl);
    EXPECT_EQ(Number(sheet, "D8"), 61);
    Key('Z', kCtrl);
    EXPECT_EQ(Number(sheet, "D7"), 61);

    // Saved, the edited sheet comes back as it was.
    Key('F', kAlt);
    Key('A');
    ASSERT_TRUE(WaitForWindow("Save As", "the Save As dialog"));
    Type("EDITS");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the Save As dialog to close", [] { return !Window("Save As"); }));
    ExitProgram();
    ForgetClipboard();
  });
  Run(
      [] {
        HWND sheet;
        ASSERT_TRUE(WaitFor("the worksheet window back",
                            [&] { return static_cast<bool>(sheet = SheetWindow("Spreadsheet1")); }));
        EXPECT_EQ(Number(sheet, "D5"), 21);
        EXPECT_EQ(Number(sheet, "D6"), 41);
        EXPECT_EQ(Number(sheet, "D7"), 61);
        EXPECT_EQ(Number(sheet, "C7"), 30);
        Shot("opened again");
        // A click picks the cell under the pointer.
        for (const char* cell : {"D6", "B2", "E9"}) {
          Click(CellCentre(sheet, cell));
          EXPECT_EQ(ReferenceField(), std::string("T1") + cell);
        }
        ExitProgram();
      },
      "EDITS.QDX");
}

TEST_F(Journey, CutAndClearEmptyCellsAndUndoBringsThemBack) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeTheSheet(sheet);
    DragCells(sheet, "C5", "C7");
    ASSERT_TRUE(Menu({"Edit", "Cut"}));
    EXPECT_EQ(CellText(sheet, "C6"), "");
    Click(CellCentre(sheet, "E1"));
    Key('V', kCtrl);
    EXPECT_EQ(Number(sheet, "E2"), 20);
    Shot("cut and pasted");
    // Clear by the Del key, then Undo.
    DragCells(sheet, "A1", "B3");
    Key(VK_DELETE);
    EXPECT_EQ(CellText(sheet, "A2"), "");
    EXPECT_EQ(CellText(sheet, "B2"), "");
    Shot("cleared");
    ASSERT_TRUE(Menu({"Edit", "Undo"}));
    EXPECT_EQ(Number(sheet, "A2"), 2);
    EXPECT_EQ(Number(sheet, "B2"), 5);
    EXPECT_EQ(EntryOf(sheet, "B2"), "$T1$B1:$T1$B3=T1A1*2+T1$A$1");
    Shot("clear undone");
    ExitProgram();
    ForgetClipboard();
  });
}

}  // namespace
