// The Axis dialog as a user works it: on a line chart made from typed
// cells the value axis is clicked and double-clicked, the Limits tab is
// clicked, the automatic maximum unticked and 500 typed, Enter: the axis
// ends at 500 on the screen; Edit > Undo gives the page back pixel for
// pixel. A zero multiplier keeps the dialog on its page with the message.
#include <string>
#include <vector>

#include "axes/AxisMap.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/graphdlg.h"
#include "res/ssdlg.h"
#include "tests/journeys/GraphJourney.h"
#include "ui/TabDialog.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using namespace journey;

bool Dark(COLORREF c) { return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96; }

// The screen column of the longest vertical run of dark pixels in the left
// half of the drawing window: the value axis's line.
POINT ValueAxisPoint(HWND draw) {
  RECT r;
  GetClientRect(draw, &r);
  int best = 0, best_x = -1, best_y = 0;
  for (int x = 0; x < r.right / 2; ++x) {
    int run = 0;
    for (int y = 0; y < r.bottom; ++y) {
      POINT p{x, y};
      ClientToScreen(draw, &p);
      run = Dark(ScreenPixel(p)) ? run + 1 : 0;
      if (run > best) best = run, best_x = x, best_y = y - run / 2;
    }
  }
  POINT p{best_x, best_y};
  ClientToScreen(draw, &p);
  return p;
}

// Tabs are drawn, not windows: a tab is clicked where the dialog draws it.
void ClickTab(HWND dialog, const std::string& title) {
  auto* tabs = reinterpret_cast<CTabDialog*>(GetWindowLong(dialog, DWL_USER));
  for (size_t i = 0; tabs && i < tabs->pages.size(); ++i) {
    if (title != tabs->pages[i]->title) continue;
    const RECT r = GetTabPageRect(static_cast<int>(i), tabs);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(dialog, &p);
    Click(p);
    return;
  }
  ADD_FAILURE() << "no tab " << title;
}

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The edit box's text replaced by keys: the field clicked, all of it taken
// by Shift+End from Home, and the new text typed.
void TypeInto(HWND field, const std::string& text) {
  Click(Centre(field));
  Key(VK_HOME);
  Key(VK_END, kShift);
  Type(text);
}

// Past QuickStart, the squares' line chart made: its drawing window.
HWND StartOnTheSquaresChart() {
  if (!WaitFor("QuickStart", [] { return WindowShowing("Create a new graph...") != HWND(); })) return HWND();
  Key(VK_ESCAPE);
  if (!SquaresLineChart()) return HWND();
  HWND chart = ChartWindow();
  return chart ? PageDrawWindow(chart) : HWND();
}

TEST_F(Journey, TheAxisDialogFixesTheMaximumAndUndoPutsItBack) {
  Run([] {
    HWND draw = StartOnTheSquaresChart();
    ASSERT_TRUE(draw);
    ExpectAxisFits(LastGraphAxis(kAxisRoleY), 43, 340, "as made");
    const POINT axis = ValueAxisPoint(draw);
    Click(axis);
    const std::vector<COLORREF> before = ClientPixels(draw);
    Shot("the axis selected");
    DoubleClick(axis);
    HWND dialog = WaitForWindow("Axis", "the Axis dialog");
    ASSERT_TRUE(dialog);
    Shot("the Axis dialog");
    for (const char* tab : {"Labels", "Grid Lines", "Tick Marks", "Conversions", "Location"}) {
      ClickTab(dialog, tab);
      Shot(std::string("the ") + tab + " page");
    }
    ClickTab(dialog, "Limits");
    Shot("the Limits page");
    HWND automatic = ChildByText(dialog, "Maximum:");
    ASSERT_TRUE(automatic);
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 1) << "the maximum starts automatic";
    Click(Centre(automatic));
    TypeInto(Control(dialog, IDC_LIMIT_MAX), "500");
    Shot("the maximum typed");
    Key(VK_RETURN);
    WaitFor("the dialog to close", [] { return Window("Axis") == HWND(); });
    WaitFor("the axis to end at 500", [] { return LastGraphAxis(kAxisRoleY).end == 500; });
    Settle();
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the axis ends at 500"), 0);
    EXPECT_EQ(LastGraphAxis(kAxisRoleY).end, 500);
    EXPECT_FALSE(ClientPixels(draw) == before) << "the axis looks as it did";

    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo Formatting")) << "the dialog's change is not one Formatting step";
    Key(VK_RETURN);
    WaitFor("the axis to come back", [] { return LastGraphAxis(kAxisRoleY).end < 500; });
    ExpectAxisFits(LastGraphAxis(kAxisRoleY), 43, 340, "after Undo");
    Click(axis);
    Settle();
    Shot("undone");
    EXPECT_TRUE(ClientPixels(draw) == before) << "Undo did not give the page back";
    Click(Centre(ChildByText(ChildByText(Frame(), "Spreadsheet1"), "Ok")));
    ExitProgram();
  });
}

// Format > Numbers on the selected value axis: "0.00" typed as the
// template, Enter: the labels change on the screen, and one Undo gives the
// page back pixel for pixel. The Axis dialog's Number Format tab, reached
// by Ctrl+Tab, then opens on the format chosen.
TEST_F(Journey, FormatNumbersChangesTheAxisLabelsAndUndoPutsThemBack) {
  Run([] {
    HWND draw = StartOnTheSquaresChart();
    ASSERT_TRUE(draw);
    const POINT axis = ValueAxisPoint(draw);
    Click(axis);
    const std::vector<COLORREF> before = ClientPixels(draw);
    ASSERT_TRUE(Menu({"Format", "Numbers..."}));
    HWND dialog = WaitForWindow("Number Format", "the Number Format dialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(win::test::TextOf(Control(dialog, IDC_NF_TEMPLATE)), "General") << "the axis's own format";
    Key('T', kAlt);
    Type("0.00");
    Shot("Numbers on the value axis");
    Key(VK_RETURN);
    WaitFor("the dialog to close", [] { return Window("Number Format") == HWND(); });
    Settle();
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the labels in 0.00"), 0);
    EXPECT_FALSE(ClientPixels(draw) == before) << "the labels look as they did";

    DoubleClick(axis);
    dialog = WaitForWindow("Axis", "the Axis dialog");
    ASSERT_TRUE(dialog);
    // Ctrl+Tab turns the pages: Limits, Labels, Grid Lines, Tick Marks, Number Format.
    for (int page = 0; page < 5; ++page) Key(VK_TAB, kCtrl);
    Shot("the Axis dialog's Number Format page");
    EXPECT_EQ(win::test::TextOf(Control(dialog, IDC_NF_TEMPLATE)), "0.00");
    Key(VK_ESCAPE);
    WaitFor("the dialog to close", [] { return Window("Axis") == HWND(); });
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the Axis dialog closed by Esc"), 0);

    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo Formatting"));
    Key(VK_RETURN);
    Click(axis);
    Settle();
    Shot("Numbers undone");
    EXPECT_TRUE(ClientPixels(draw) == before) << "Undo did not give the page back";
    Click(Centre(ChildByText(ChildByText(Frame(), "Spreadsheet1"), "Ok")));
    ExitProgram();
  });
}

// The value axes of the chart as it stands (undo copies left out).
int ValueAxisCount() {
  ChartDoc* doc = ChartDocument();
  int n = 0;
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_AXIS || PageObjIsUndoCopy(o)) continue;
    DataLock<AxisRecord> a(PageObjGetData(o));
    if (a && a->axisType == kAxisRoleY) ++n;
  }
  return n;
}

// Graph > Add Axis on the line chart: the New Axis Alignment dialog offers
// a y axis, OK puts it on the opposite side; Edit > Undo takes it away.
TEST_F(Journey, AddAxisPutsASecondValueAxisOnTheOppositeSide) {
  Run([] {
    HWND draw = StartOnTheSquaresChart();
    ASSERT_TRUE(draw);
    const POINT axis = ValueAxisPoint(draw);
    Click(axis);
    const std::vector<COLORREF> before = ClientPixels(draw);
    ASSERT_TRUE(Menu({"Graph", "Add Axis..."}));
    HWND dialog = WaitForWindow("New Axis Alignment", "the New Axis Alignment dialog");
    ASSERT_TRUE(dialog);
    Shot("New Axis Alignment");
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_NEW_AXIS_Y), BM_GETCHECK, 0, 0), 1);
    Key(VK_RETURN);
    Settle();
    Shot("a second y axis");
    EXPECT_EQ(ValueAxisCount(), 2);
    EXPECT_FALSE(ClientPixels(draw) == before) << "the new axis does not show";
    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo New Object"));
    Key(VK_RETURN);
    Settle();
    EXPECT_EQ(ValueAxisCount(), 1);
    Click(axis);
    Settle();
    EXPECT_TRUE(ClientPixels(draw) == before) << "Undo did not take the axis away";
    Click(Centre(ChildByText(ChildByText(Frame(), "Spreadsheet1"), "Ok")));
    ExitProgram();
  });
}

// Axes are added until the graph has twelve: the next Add Axis says so and
// adds nothing.
TEST_F(Journey, AddAxisStopsAtTwelveAxes) {
  Run([] {
    HWND draw = StartOnTheSquaresChart();
    ASSERT_TRUE(draw);
    Click(ValueAxisPoint(draw));
    for (int added = 0; added < 10; ++added) {
      ASSERT_TRUE(Menu({"Graph", "Add Axis..."}));
      ASSERT_TRUE(WaitForWindow("New Axis Alignment", "the New Axis Alignment dialog"));
      Key(VK_RETURN);
    }
    EXPECT_EQ(ValueAxisCount(), 11);
    Shot("twelve axes");
    ASSERT_TRUE(Menu({"Graph", "Add Axis..."}));
    HWND box = ShownBox();
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(BoxText(box), "Max number of axes exceeded!");
    Shot("the thirteenth refused");
    AnswerBox("OK");
    EXPECT_EQ(Window("New Axis Alignment"), HWND());
    EXPECT_EQ(ValueAxisCount(), 11);
    Click(Centre(ChildByText(ChildByText(Frame(), "Spreadsheet1"), "Ok")));
    ExitProgram();
  });
}

}  // namespace
