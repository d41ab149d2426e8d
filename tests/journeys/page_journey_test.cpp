// A chart page as a user works on it: zoomed and scrolled by the wheel it
// paints as afresh; a graph dragged and undone is back pixel for pixel, a
// rectangle resized and undone by Ctrl+Z too; the Caption tool left with Esc
// leaves nothing.
#include <string>
#include <vector>

#include "tests/journeys/ChartJourney.h"
#include "win/windows.h"

namespace {

using namespace journey;

const std::vector<std::vector<std::string>> kSales = {
    {"Quarter", "Sales"}, {"1", "45"}, {"2", "165"}, {"3", "260"}, {"4", "305"}};

// A column chart of the sales, made from the worksheet by keys and clicks;
// the worksheet window is closed again, the chart window left on top.
HWND SalesChart() {
  HWND sheet = NewSpreadsheet();
  if (!sheet) return HWND();
  TypeRows(kSales);
  Key(VK_RIGHT, kShift);
  for (size_t i = 1; i < kSales.size(); ++i) Key(VK_DOWN, kShift);
  HWND chart = AddGraphFromSheet("Column chart");
  return chart;
}

HWND ChildWithId(HWND parent, int id) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgCtrlID(c) == id) return c;
  return HWND();
}

}  // namespace

HWND VerticalBar(HWND chart) {
  for (HWND c = GetWindow(chart, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    if (GetClassName(c, name, sizeof name) && std::string(name) == "ScrollBar" && (GetWindowLong(c, GWL_STYLE) & 1) &&
        IsWindowVisible(c))  // SBS_VERT
      return c;
  }
  return HWND();
}

// At 100% the page is taller than its window: each wheel notch over it moves
// it by three lines of 90 twips, and the screen is then what a fresh paint
// of it gives (no label left where it was).
TEST_F(Journey, AZoomedPageScrolledByTheWheelPaintsAsAfresh) {
  Run([] {
    CloseQuickStart();
    HWND chart = SalesChart();
    ASSERT_TRUE(chart);
    CloseWorksheetWindow("Spreadsheet1");
    Shot("the chart");
    ASSERT_TRUE(Menu({"View", "100%"}));
    HWND bar = VerticalBar(chart);
    HWND draw = ChildWithId(chart, 929);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(draw);
    EXPECT_EQ(PixelsUnlikeAFreshPaint("at 100%"), 0);
    const struct {
      int notches;
      const char* name;
    } turns[] = {{-1, "a notch down"}, {-2, "two notches down"}, {1, "a notch up"}};
    for (const auto& t : turns) {
      const int before = GetScrollPos(bar, SB_CTL);
      Wheel(Centre(draw), t.notches);
      EXPECT_EQ(GetScrollPos(bar, SB_CTL) - before, -t.notches * 3 * 90) << t.name;
      EXPECT_EQ(PixelsUnlikeAFreshPaint(t.name), 0) << t.name;
    }
    ExitProgram();
  });
}

namespace {

// The drawing window's pixels as the screen shows them; where another
// top-level window (the drawing-tools palette) lies over it, nothing.
std::vector<COLORREF> PagePixels(HWND draw) {
  const std::vector<RECT> over = WindowsOverFrame();
  RECT r;
  GetClientRect(draw, &r);
  std::vector<COLORREF> out;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) {
      POINT p{x, y};
      ClientToScreen(draw, &p);
      const bool covered = InAnyRect(over, p);
      out.push_back(covered ? CLR_INVALID : ScreenPixel(p));
    }
  return out;
}

}  // namespace

// A point of the window showing this colour: the middle of the lowest run
// of it on the rightmost column that has it, a little above its bottom.
POINT FindColour(HWND draw, COLORREF colour) {
  RECT r;
  GetClientRect(draw, &r);
  for (int x = r.right - 1; x >= 0; x -= 2)
    for (int y = r.bottom - 1; y >= 0; --y) {
      POINT p{x, y};
      ClientToScreen(draw, &p);
      if (ScreenPixel(p) != colour) continue;
      return POINT{p.x - 20, p.y - 20};
    }
  return POINT{-1, -1};
}

// The Edit menu's first item, whatever the last change calls it.
void EditUndo() {
  Key('E', kAlt);
  Key(VK_RETURN);
}

TEST_F(Journey, EditsOnThePageUndoPixelForPixel) {
  Run([] {
    CloseQuickStart();
    HWND chart = SalesChart();
    ASSERT_TRUE(chart);
    CloseWorksheetWindow("Spreadsheet1");
    HWND draw = ChildWithId(chart, 929);
    ASSERT_TRUE(draw);
    RECT client;
    GetClientRect(draw, &client);
    // An empty spot of the page, left of the graph, clears the selection.
    POINT empty{client.right / 5, client.bottom / 8};
    ClientToScreen(draw, &empty);
    Click(empty);
    const std::vector<COLORREF> page = PagePixels(draw);
    Shot("the page");

    // A column clicked selects its curve; dragged, it moves the graph.
    const POINT bar = FindColour(draw, RGB(255, 0, 0));
    ASSERT_GE(bar.x, 0) << "no column to click";
    Click(bar);
    Drag(bar, POINT{bar.x - 60, bar.y - 40});
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the graph moved"), 0);
    EXPECT_FALSE(PagePixels(draw) == page) << "the drag moved nothing";
    EditUndo();
    Click(empty);
    Shot("the move undone");
    EXPECT_TRUE(PagePixels(draw) == page) << "Undo did not put the graph back as it was";

    // A rectangle drawn; the tool stays for the next shape, so the palette's
    // arrow ends it; a click selects the rectangle, its corner handle is
    // dragged, and Ctrl+Z gives it its size back, unselected.
    ASSERT_TRUE(Menu({"Insert", "Rectangle"}));
    POINT from{client.right / 5, client.bottom * 8 / 10}, to{client.right / 3, client.bottom * 9 / 10};
    ClientToScreen(draw, &from);
    ClientToScreen(draw, &to);
    Drag(from, to);
    EXPECT_EQ(PixelsUnlikeAFreshPaint("a rectangle"), 0);
    if (HWND tools = Window("Tools")) {
      RECT t;
      GetWindowRect(tools, &t);
      POINT arrow{0, 12};
      ClientToScreen(tools, &arrow);
      arrow.x = (t.left + t.right) / 2;
      Click(arrow);
    }
    const std::vector<COLORREF> drawn = PagePixels(draw);
    Click(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    const std::vector<COLORREF> selected = PagePixels(draw);
    Drag(to, POINT{to.x + 40, to.y + 30});
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the rectangle resized"), 0);
    EXPECT_FALSE(PagePixels(draw) == selected) << "the corner's drag changed nothing";
    Key('Z', kCtrl);
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the resize undone"), 0);
    // Undo leaves nothing selected.
    EXPECT_TRUE(PagePixels(draw) == drawn) << "Ctrl+Z did not give the rectangle its size back";

    // The Caption tool clicked on the page and left with Esc: nothing stays.
    Click(empty);
    const std::vector<COLORREF> before_caption = PagePixels(draw);
    ASSERT_TRUE(Menu({"Insert", "Caption"}));
    POINT spot{client.right / 2, client.bottom / 10};
    ClientToScreen(draw, &spot);
    Click(spot);
    Key(VK_ESCAPE);
    Click(empty);
    Shot("the caption left with Esc");
    EXPECT_TRUE(PagePixels(draw) == before_caption) << "the empty caption left something on the page";
    ExitProgram();
  });
}
