// The chart follows its data: a value typed over B3 is drawn on Data >
// Redraw Graph, and at once with Data > Auto Redraw on; when it leaves the
// value axis's range the axis takes new limits, and a maximum the user
// fixed stays through later changes.
#include <string>

#include "axes/AxisMap.h"
#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// B3 clicked and typed over, with the chart shown beside the sheet.
void TypeB3(const std::string& value) {
  Click(CellCentre(SheetWindow("Spreadsheet1"), "B3"));
  Type(value), Key(VK_RETURN);
  Wait(200);
}

// The pixels of the chart window's client area, row by row, but for its
// lower right, where the Range Highlighter stands.
std::vector<COLORREF> ChartPixels() {
  HWND chart = ChartWindow();
  RECT r;
  GetClientRect(chart, &r);
  POINT at{0, 0};
  ClientToScreen(chart, &at);
  std::vector<COLORREF> out;
  for (int y = 0; y < r.bottom * 3 / 4; y += 2)
    for (int x = 0; x < r.right * 3 / 4; x += 2) out.push_back(ScreenPixel({at.x + x, at.y + y}));
  return out;
}

TEST_F(Journey, TheChartFollowsItsDataAndKeepsAFixedMaximum) {
  Run([] {
    if (!WaitFor("QuickStart", [] { return WindowShowing("Create a new graph...") != HWND(); })) return;
    Key(VK_ESCAPE);
    if (!SquaresLineChart()) return;
    Shot("line chart");
    ExpectAxisFits(LastGraphAxis(kAxisRoleY), 43, 340, "as made");
    std::vector<COLORREF> before = ChartPixels();

    // Auto Redraw starts off: the chart waits for Redraw Graph.
    TypeB3("900");
    EXPECT_EQ(ChartPixels(), before) << "the chart redrew with Auto Redraw off";
    EXPECT_TRUE(Menu({"Data", "Redraw Graph"}));
    WaitFor("the axis to reach 900", [] { return LastGraphAxis(kAxisRoleY).end >= 900; });
    Settle();
    Shot("B3 is 900");
    EXPECT_NE(ChartPixels(), before) << "the chart did not redraw";
    ExpectAxisFits(LastGraphAxis(kAxisRoleY), 43, 900, "after B3 = 900");

    EXPECT_TRUE(Menu({"Data", "Auto Redraw"}));

    TypeB3("52");
    WaitFor("the axis to come back", [] { return LastGraphAxis(kAxisRoleY).end < 900; });
    ExpectAxisFits(LastGraphAxis(kAxisRoleY), 43, 340, "after B3 = 52 again");

    FixLastGraphMaximum(kAxisRoleY, 1000);
    TypeB3("-250");
    WaitFor("the axis to go below 0", [] { return LastGraphAxis(kAxisRoleY).start < 0; });
    TypeB3("2000");
    WaitFor("the axis minimum to come back", [] { return LastGraphAxis(kAxisRoleY).start >= 0; });
    Settle();
    Shot("fixed maximum");
    const AxisLimits fixed = LastGraphAxis(kAxisRoleY);
    EXPECT_EQ(fixed.end, 1000) << "the fixed maximum stays";
    EXPECT_LE(fixed.start, 43) << "the minimum still follows";

    Click(Centre(ChildByText(ChildByText(Frame(), "Spreadsheet1"), "Ok")));
    ExitProgram();
  });
}

}  // namespace
