// Window > Tile as a user tries it with four windows open: the chart window
// and three worksheet windows come to lie side by side, none over another,
// together covering the whole area between the frame's bars.
#include <string>
#include <vector>

#include "tests/journeys/ChartJourney.h"

namespace {

using namespace journey;

int Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

TEST_F(Journey, TileLaysFourWindowsSideBySideOverTheWholeArea) {
  Run([] {
    CloseQuickStart();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(NewSpreadsheet());
    ASSERT_TRUE(Menu({"Window", "Tile"}));
    Settle();
    HWND chart = ChildByText(Frame(), "UNTITLED1");
    ASSERT_TRUE(chart);
    HWND client = GetParent(chart);
    RECT area;
    GetClientRect(client, &area);
    MapWindowPoints(client, HWND(), reinterpret_cast<POINT*>(&area), 2);
    std::vector<RECT> panes;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!IsWindowVisible(c)) continue;
      RECT r;
      GetWindowRect(c, &r);
      panes.push_back(r);
    }
    ASSERT_EQ(panes.size(), 4u) << "windows inside the frame";
    int covered = 0;
    for (size_t i = 0; i < panes.size(); ++i) {
      RECT inside;
      IntersectRect(&inside, &panes[i], &area);
      EXPECT_TRUE(EqualRect(&inside, &panes[i])) << "window " << i << " reaches out of the area";
      covered += Area(panes[i]);
      for (size_t j = i + 1; j < panes.size(); ++j) {
        RECT both;
        EXPECT_FALSE(IntersectRect(&both, &panes[i], &panes[j])) << "windows " << i << " and " << j << " overlap";
      }
    }
    EXPECT_EQ(covered, Area(area)) << "the tiles leave part of the area bare";
    EXPECT_EQ(PixelsUnlikeAFreshPaint("four windows tiled"), 0);
    ExitProgram();
  });
}

}  // namespace
