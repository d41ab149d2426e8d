// A graph copied with Edit > Copy and pasted with Edit > Paste into a second
// chart: the new chart gets the graph with its axes, curve and legend, a
// worksheet of its own with the data, and draws it as the first one does.
#include <map>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "shell/PageWindow.h"
#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

std::vector<int> Kinds(ChartDoc* doc) {
  std::vector<int> out;
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i)
    if (!PageObjIsUndoCopy(DocGetObject(doc, i))) out.push_back(PageObjGetKind(DocGetObject(doc, i)));
  return out;
}

// How many pixels of each colour the drawing window shows, the page's white
// and the grey around it left out: a graph moved a little counts the same.
std::map<COLORREF, int> InkColours(HWND chart) {
  HWND draw = PageDrawWindow(chart);
  RECT c;
  GetClientRect(draw, &c);
  HDC dc = GetDC(draw);
  std::map<COLORREF, int> counts;
  for (int y = 0; y < c.bottom; y += 2)
    for (int x = 0; x < c.right; x += 2) ++counts[GetPixel(dc, x, y)];
  const COLORREF surround = GetPixel(dc, 1, 1);
  ReleaseDC(draw, dc);
  counts.erase(RGB(255, 255, 255));
  counts.erase(surround);
  return counts;
}

TEST_F(Journey, AGraphCopiedIntoASecondChartLooksTheSame) {
  Run([] {
    HWND first = QuarterlySalesChart();
    if (!first) return;
    ChartDoc* source = PageWindowDoc(first);
    // The graph stays selected from its making.
    ASSERT_TRUE(Menu({"Edit", "Copy"}));
    Settle();
    Shot("the graph copied");
    ASSERT_TRUE(Menu({"File", "New..."}));
    HWND dialog = WaitForWindow("New File", "the New File dialog");
    ASSERT_TRUE(dialog);
    Click(Centre(ChildByText(dialog, "Chart")));
    Click(Centre(ChildByText(dialog, "OK")));
    HWND second = HWND();
    WaitFor("a second chart window", [&] {
      HWND client = GetParent(first);
      HWND active = HWND(static_cast<uint16_t>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
      return PageWindowDoc(active) && active != first ? static_cast<bool>(second = active) : false;
    });
    ASSERT_TRUE(second);
    ChartDoc* target = PageWindowDoc(second);
    ASSERT_TRUE(Menu({"Edit", "Paste"}));
    // The paste polls for Esc as it carries the data over.
    WaitFor("the data carried over", [&] { return DocWorksheetCount(target) == DocWorksheetCount(source); });
    Settle();
    Shot("the graph pasted into the second chart");
    EXPECT_EQ(Kinds(target), Kinds(source)) << "the graph, its axes, curve and legend";
    EXPECT_EQ(DocWorksheetCount(target), DocWorksheetCount(source)) << "the data came along";
    const std::map<COLORREF, int> pasted = InkColours(second);
    SendMessage(GetParent(first), WM_MDIACTIVATE, first.value, 0);
    Settle();
    const std::map<COLORREF, int> copied = InkColours(first);
    ASSERT_FALSE(copied.empty());
    for (const auto& [colour, n] : copied) {
      auto it = pasted.find(colour);
      const int got = it == pasted.end() ? 0 : it->second;
      EXPECT_NEAR(got, n, n / 20 + 4) << "colour " << std::hex << colour;
    }
    ExitProgram();
  });
}

}  // namespace
