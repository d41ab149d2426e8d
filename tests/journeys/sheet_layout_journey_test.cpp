// Laying out a worksheet as a user does: columns widened and rows heightened
// through the Format menu's prompts, and a block outlined with a thick
// border in the Cell Borders dialog, all seen on the screen.
#include <string>

#include "res/ssdlg.h"
#include "tests/journeys/GraphJourney.h"
#include "win/user.h"

namespace {

using namespace journey;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void DragCells(HWND sheet, const std::string& from, const std::string& to) {
  MouseDown(CellCentre(sheet, from));
  Wait(200);
  MoveMouse(CellCentre(sheet, to));
  MouseUp(CellCentre(sheet, to));
}

bool Dark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }

TEST_F(Journey, ColumnsWidenRowsHeightenAndABorderOutlinesABlock) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeTable({{"10", "20", "30"}, {"40", "50", "60"}});
    const int a_width = Width(CellRect(sheet, "A1")), d_width = Width(CellRect(sheet, "D1"));
    const int a_height = Height(CellRect(sheet, "A4"));

    // Columns B and C to an inch and a half: 144 pixels on this screen.
    DragCells(sheet, "B1", "C1");
    ASSERT_TRUE(Menu({"Format", "Column Width..."}));
    ASSERT_TRUE(WaitForWindow("Column Width", "the Column Width prompt"));
    Type("1.5");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the prompt to close", [] { return !Window("Column Width"); }));
    Settle();
    EXPECT_EQ(Width(CellRect(sheet, "B1")), 144);
    EXPECT_EQ(Width(CellRect(sheet, "C1")), 144);
    EXPECT_EQ(Width(CellRect(sheet, "A1")), a_width) << "A keeps its width";
    EXPECT_EQ(Width(CellRect(sheet, "D1")), d_width);

    // Rows 3 to 5 chosen through B3:C5 to 30 points: every column of them.
    DragCells(sheet, "B3", "C5");
    ASSERT_TRUE(Menu({"Format", "Row Height..."}));
    ASSERT_TRUE(WaitForWindow("Row Height", "the Row Height prompt"));
    Type("30");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the prompt to close", [] { return !Window("Row Height"); }));
    Settle();
    EXPECT_EQ(Height(CellRect(sheet, "A4")), 40) << "the row is taller in column A too";
    EXPECT_EQ(Height(CellRect(sheet, "E3")), 40);
    EXPECT_EQ(Height(CellRect(sheet, "A6")), a_height);

    // A zero height is refused and the prompt stays.
    ASSERT_TRUE(Menu({"Format", "Row Height..."}));
    ASSERT_TRUE(WaitForWindow("Row Height", "the Row Height prompt again"));
    Type("0");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor("the refusal", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_EQ(BoxText(ShownBox()), "Dimension must be non-zero value!");
    AnswerBox("OK");
    EXPECT_TRUE(Window("Row Height"));
    Key(VK_ESCAPE);

    // B1:C2 outlined with the thick line.
    DragCells(sheet, "B1", "C2");
    ASSERT_TRUE(Menu({"Format", "Border..."}));
    HWND dialog = WaitForWindow("Cell Borders", "the Cell Borders dialog");
    ASSERT_TRUE(dialog);
    Click(Centre(ChildByText(dialog, "Outline")));
    Click(Centre(GetDlgItem(dialog, IDC_LINE_STYLE_THICK)));
    Settle();
    Shot("cell borders dialog");
    Click(Centre(ChildByText(dialog, "OK")));
    EXPECT_TRUE(WaitFor("the dialog to close", [] { return !Window("Cell Borders"); }));
    Click(CellCentre(sheet, "E6"));
    Settle();
    Shot("outlined block");
    const RECT b1 = CellRect(sheet, "B1"), c2 = CellRect(sheet, "C2");
    const int mid_x = (b1.left + b1.right) / 2, mid_y = (b1.top + b1.bottom) / 2;
    EXPECT_TRUE(Dark(ScreenPixel({mid_x, b1.top - 1}))) << "top";
    EXPECT_TRUE(Dark(ScreenPixel({b1.left - 1, mid_y}))) << "left";
    EXPECT_TRUE(Dark(ScreenPixel({mid_x, c2.bottom - 1}))) << "bottom";
    EXPECT_TRUE(Dark(ScreenPixel({c2.right - 1, (c2.top + c2.bottom) / 2}))) << "right";
    EXPECT_FALSE(Dark(ScreenPixel({b1.right - 1, mid_y}))) << "no line inside the block";
    ExitProgram();
  });
}

}  // namespace
