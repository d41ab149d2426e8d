// The frame style switches on shapes a user drew: two rectangles taken by
// a band get an offset frame together, one Edit > Undo gives the page back
// pixel for pixel, and the style they have chosen again turns it off.
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "shell/PageWindow.h"
#include "tests/journeys/ChartJourney.h"
#include "win/windows.h"

namespace {

using namespace journey;

std::vector<COLORREF> Pixels(HWND draw, const RECT& area) {
  std::vector<COLORREF> out;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      POINT p{x, y};
      ClientToScreen(draw, &p);
      out.push_back(ScreenPixel(p));
    }
  return out;
}

HWND ActiveChild() {
  for (HWND c = GetWindow(Frame(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassName(c, name, sizeof name);
    if (std::string(name) == "MDIClient" || std::string(name) == "MDICLIENT")
      return HWND(static_cast<uint16_t>(SendMessage(c, WM_MDIGETACTIVE, 0, 0)));
  }
  return HWND();
}

void EndTool() {
  if (HWND tools = Window("Tools")) {
    RECT t;
    GetWindowRect(tools, &t);
    POINT arrow{0, 12};
    ClientToScreen(tools, &arrow);
    arrow.x = (t.left + t.right) / 2;
    Click(arrow);
  }
}

// The frame styles of the chart's rectangles, in drawing order.
std::vector<int> FrameStyles(HWND chart) {
  std::vector<int> out;
  ChartDoc* doc = PageWindowDoc(chart);
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    StyleAttrs a;
    if (PageObjGetKind(o) == OBJ_FRAME && !PageObjIsUndoCopy(o) && PageObjGetAttrs(o, &a))
      out.push_back(FrameStyleOf(a.flags));
  }
  return out;
}

void EditUndo() {
  Key('E', kAlt);
  Key(VK_RETURN);
}

TEST_F(Journey, FrameStylesChangeBothSelectedRectanglesInOneUndoStep) {
  Run([] {
    CloseQuickStart();
    ASSERT_TRUE(Menu({"File", "New..."}));
    HWND dialog = WaitForWindow("New File", "the New File dialog");
    ASSERT_TRUE(dialog);
    Click(Centre(ChildByText(dialog, "Chart")));
    Click(Centre(ChildByText(dialog, "OK")));
    HWND chart = ActiveChild();
    ASSERT_TRUE(chart);
    HWND draw = PageDrawWindow(chart);
    ASSERT_TRUE(draw);
    RECT client;
    GetClientRect(draw, &client);
    const int w = client.right, h = client.bottom;
    const RECT area{w / 10, h / 3, w * 6 / 10, h * 2 / 3};
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(Menu({"Insert", "Rectangle"}));
      POINT from{w / 6 + i * w / 5, h * 4 / 10}, to{w / 6 + i * w / 5 + w / 8, h * 5 / 10};
      ClientToScreen(draw, &from);
      ClientToScreen(draw, &to);
      Drag(from, to);
      EndTool();
    }
    Shot("two rectangles");
    ASSERT_EQ(FrameStyles(chart), (std::vector<int>{1, 1})) << "new rectangles have a single frame";
    // A band from an empty spot around both takes them.
    POINT band_from{w / 10, h * 35 / 100}, band_to{w * 6 / 10, h * 6 / 10};
    ClientToScreen(draw, &band_from);
    ClientToScreen(draw, &band_to);
    Drag(band_from, band_to);
    const std::vector<COLORREF> before = Pixels(draw, area);
    Shot("two rectangles selected");

    ASSERT_TRUE(Menu({"Format", "Frame Style", "Offset"}));
    EXPECT_EQ(FrameStyles(chart), (std::vector<int>{2, 2}));
    Shot("offset frames");
    EXPECT_FALSE(Pixels(draw, area) == before) << "the offset frames do not show";
    EXPECT_EQ(PixelsUnlikeAFreshPaint("offset frames"), 0);

    EditUndo();
    EXPECT_EQ(FrameStyles(chart), (std::vector<int>{1, 1}));
    Drag(band_from, band_to);
    EXPECT_TRUE(Pixels(draw, area) == before) << "one Undo did not give the page back";
    Shot("undone");

    // The first rectangle alone, clicked: Single is its style, so choosing
    // it turns its frame off, again puts it back, and a third time off.
    POINT first{w / 6 + w / 16, h * 45 / 100};
    ClientToScreen(draw, &first);
    Click(first);
    for (int expected : {0, 1, 0}) {
      ASSERT_TRUE(Menu({"Format", "Frame Style", "Single"}));
      EXPECT_EQ(FrameStyles(chart), (std::vector<int>{expected, 1}));
    }
    Shot("the first without a frame");
    ExitProgram();
  });
}

}  // namespace
