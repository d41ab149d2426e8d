// A curve's style dialog as a user works it: on a column chart of two
// series typed into the spreadsheet, a bar is double-clicked; "Bar Chart
// Style" shows the bars adjacent and their width; Stacked, OK: the bars
// stack on the screen. Edit > Undo reads "Undo Formatting" and gives the
// page back pixel for pixel; Redo stacks them again.
#include <map>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "tests/journeys/GraphJourney.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/windows.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

using namespace journey;

bool Coloured(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

// The middle of the tallest run of one strong colour in the drawing
// window: inside a bar.
POINT BarPoint(HWND draw) {
  RECT r;
  GetClientRect(draw, &r);
  int best = 0;
  POINT at{};
  for (int x = 0; x < r.right; x += 3) {
    int run = 0;
    COLORREF last = 0;
    for (int y = 0; y < r.bottom; ++y) {
      POINT p{x, y};
      ClientToScreen(draw, &p);
      const COLORREF c = ScreenPixel(p);
      run = Coloured(c) && (run == 0 || c == last) ? run + 1 : 0;
      last = c;
      if (run > best) best = run, at = {x, y - run / 2};
    }
  }
  ClientToScreen(draw, &at);
  return at;
}

// The curve of the chart's graph (undo copies left out).
int CurveGrouping() {
  ChartDoc* doc = ChartDocument();
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE || PageObjIsUndoCopy(o)) continue;
    DataLock<CurveRecord> c(PageObjGetData(o));
    if (c) return c->styleOptions;
  }
  return -1;
}

TEST_F(Journey, ABarDoubleClickedIsStackedInItsStyleDialogAndUndoPutsItBack) {
  Run([] {
    CloseQuickStart();
    ASSERT_TRUE(NewSpreadsheet());
    TypeTable({{"Quarter", "Sales", "Costs"}, {"1", "120", "80"}, {"2", "150", "90"}, {"3", "90", "70"}});
    SelectFromA1(4, 3);
    ASSERT_TRUE(AddGraph("Business", false, "Column chart"));
    HWND chart = ChartWindow();
    ASSERT_TRUE(chart);
    SendMessage(GetParent(chart), WM_MDIMAXIMIZE, chart.value, 0);
    Settle();
    HWND draw = PageDrawWindow(chart);
    const POINT bar = BarPoint(draw);
    Click(bar);
    Settle();
    const std::vector<COLORREF> before = ClientPixels(draw);
    Shot("a bar selected");
    DoubleClick(bar);
    HWND dialog = WaitForWindow("Bar Chart Style", "the Bar Chart Style dialog");
    ASSERT_TRUE(dialog);
    Shot("Bar Chart Style");
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_BAR_ADJACENT), BM_GETCHECK, 0, 0), 1);
    EXPECT_FALSE(win::test::TextOf(GetDlgItem(dialog, IDC_STYLE_WIDTH)).empty()) << "the width is shown";
    Key('S', kAlt);
    Key(VK_RETURN);
    WaitFor("the dialog to close", [] { return Window("Bar Chart Style") == HWND(); });
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the dialog closed on the stacked bars"), 0);
    Click(bar);
    Settle();
    Shot("the bars stacked");
    EXPECT_EQ(CurveGrouping(), 2);
    const std::vector<COLORREF> stacked = ClientPixels(draw);
    EXPECT_FALSE(stacked == before) << "the bars look as they did";

    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo Formatting"));
    Key(VK_RETURN);
    Click(bar);
    Settle();
    Shot("undone");
    EXPECT_EQ(CurveGrouping(), 0);
    EXPECT_TRUE(ClientPixels(draw) == before) << "Undo did not give the page back";
    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Redo Formatting"));
    Key(VK_RETURN);
    Click(bar);
    Settle();
    EXPECT_EQ(CurveGrouping(), 2);
    EXPECT_TRUE(ClientPixels(draw) == stacked) << "Redo did not stack the bars again";
    ExitProgram();
  });
}

}  // namespace
