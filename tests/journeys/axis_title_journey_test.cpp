// An axis title added and edited as a user does it: the x axis picked by
// Tab, Graph > Add Axis Title, the title typed in the bar at the window's
// bottom and Close; the page shows it under the axis, and Add Axis Title on
// the y axis while the bar is open keeps the first title.
#include <algorithm>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "tests/journeys/ChartJourney.h"
#include "tests/journeys/TextJourney.h"
#include "win/kernel/DataLock.h"

namespace {

using namespace journey;

const std::vector<std::vector<std::string>> kSales = {
    {"Quarter", "Sales"}, {"1", "45"}, {"2", "165"}, {"3", "260"}, {"4", "305"}};

HGLOBAL FirstSelected(HWND chart) {
  ChartDoc* doc = PageWindowDoc(chart);
  return doc ? HandleListItem(DocSelectionList(doc)) : HGLOBAL();
}

// Tab through the page's objects until an axis of the type is selected.
bool SelectAxis(HWND chart, int type) {
  for (int i = 0; i < 40; ++i) {
    Key(VK_TAB);
    HGLOBAL o = FirstSelected(chart);
    if (o && PageObjGetKind(o) == OBJ_AXIS && DataLock<AxisRecord>(PageObjGetData(o))->axisType == type) return true;
  }
  ADD_FAILURE() << "Tab never selected an axis of type " << type;
  return false;
}

HGLOBAL AxisOfType(HWND chart, int type) {
  ChartDoc* doc = PageWindowDoc(chart);
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) == OBJ_AXIS && DataLock<AxisRecord>(PageObjGetData(o))->axisType == type) return o;
  }
  return HGLOBAL();
}

std::string TitleOf(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!a || !a->title.length) return "";
  HGLOBAL text = HGLOBAL::FromWord(a->title.text);
  std::string out(static_cast<const char*>(GlobalLock(text)), a->title.length);
  GlobalUnlock(text);
  return out;
}

// The bounds of the text the axis last drew for one part (0 its tick
// labels, 2 its title), from the hit records its blocks left.
RECT TextBounds(HGLOBAL axis, int part) {
  constexpr int kTextHit = 0;
  RECT r{32767, 32767, -32767, -32767};
  ObjectLock o(axis);
  for (int i = 0; o && i < o->hitCount; ++i) {
    const HitRecord& h = o.Hits()[i];
    if (h.kind != kTextHit || h.subKind != OBJ_AXIS || h.series != part) continue;
    r = RECT{std::min<LONG>(r.left, h.x), std::min<LONG>(r.top, h.y), std::max<LONG>(r.right, h.x),
             std::max<LONG>(r.bottom, h.y)};
  }
  return r;
}

// Fails when the axis's title and its tick labels overlap.
void ExpectTitleClearOfLabels(HGLOBAL axis) {
  const RECT title = TextBounds(axis, 2), labels = TextBounds(axis, 0);
  ASSERT_LE(title.left, title.right) << "no title drawn";
  ASSERT_LE(labels.left, labels.right) << "no labels drawn";
  const bool apart =
      title.right < labels.left || labels.right < title.left || title.bottom < labels.top || labels.bottom < title.top;
  EXPECT_TRUE(apart) << "the title (" << title.left << "," << title.top << ")-(" << title.right << "," << title.bottom
                     << ") overlaps the labels (" << labels.left << "," << labels.top << ")-(" << labels.right << ","
                     << labels.bottom << ")";
}

// The axis's frame on the screen.
RECT AxisOnScreen(HWND chart, HGLOBAL axis) {
  RECT page{};
  PageObjGetBounds(axis, &page, 0);
  POINT16 p[2] = {{static_cast<int16_t>(page.left), static_cast<int16_t>(page.top)},
                  {static_cast<int16_t>(page.right), static_cast<int16_t>(page.bottom)}};
  PageToDevicePoints(PageWindowDoc(chart), p, 2);
  POINT a{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y)}, b{std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
  HWND draw = DrawWindowOf(chart);
  ClientToScreen(draw, &a);
  ClientToScreen(draw, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

TEST_F(Journey, AnAxisTitleTypedInTheBarAppearsUnderTheAxis) {
  Run([] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeRows(kSales);
    Key(VK_RIGHT, kShift);
    for (size_t i = 1; i < kSales.size(); ++i) Key(VK_DOWN, kShift);
    HWND chart = AddGraphFromSheet("Column chart");
    ASSERT_TRUE(chart);
    CloseWorksheetWindow("Spreadsheet1");
    ASSERT_TRUE(SelectAxis(chart, 0));
    HGLOBAL x_axis = FirstSelected(chart);
    RECT axis = AxisOnScreen(chart, x_axis);
    const RECT below = {axis.left, axis.bottom, axis.right, axis.bottom + 80};
    const Ink empty = InkIn(below);

    Menu({"Graph", "Add Axis Title..."});
    HWND bar = GetDlgItem(chart, IDC_TEXT_BAR);
    ASSERT_TRUE(bar) << "Add Axis Title showed no bar";
    HWND editor = GetDlgItem(bar, IDC_TEXT_EDITOR);
    ASSERT_TRUE(editor);
    EXPECT_EQ(GetFocus(), editor) << "the bar's editor does not take the keys";
    Type("Quarters of 1993");
    Shot("title typed in the bar");
    Click(Centre(ChildByText(bar, "Close")));
    EXPECT_FALSE(GetDlgItem(chart, IDC_TEXT_BAR)) << "Close left the bar";
    EXPECT_EQ(TitleOf(x_axis), "Quarters of 1993");
    axis = AxisOnScreen(chart, x_axis);
    const RECT under = {axis.left, axis.top, axis.right, axis.bottom + 80};
    WaitFor("the title drawn under the axis", [&] { return InkIn(under).bottom > empty.bottom + 4; });
    Shot("title under the axis");

    // Edited again; Add Axis Title on the y axis keeps what was typed for x.
    ASSERT_TRUE(SelectAxis(chart, 0));
    Menu({"Graph", "Edit Axis Title..."});
    bar = GetDlgItem(chart, IDC_TEXT_BAR);
    ASSERT_TRUE(bar);
    Key(VK_END);
    Type(" (Europe)");
    // A click on the y axis (the edge of its frame, by its labels) picks it.
    HGLOBAL y_axis = AxisOfType(chart, 1);
    ASSERT_TRUE(y_axis);
    const RECT y_frame = AxisOnScreen(chart, y_axis);
    Click({y_frame.right, (y_frame.top + y_frame.bottom) / 2});
    ASSERT_EQ(FirstSelected(chart), y_axis) << "the click did not pick the y axis";
    Menu({"Graph", "Add Axis Title..."});
    EXPECT_EQ(TitleOf(x_axis), "Quarters of 1993 (Europe)") << "the x axis lost its edit";
    Type("Sales");
    Click(Centre(ChildByText(GetDlgItem(chart, IDC_TEXT_BAR), "Close")));
    EXPECT_EQ(TitleOf(y_axis), "Sales");
    Shot("both titles");
    ExpectTitleClearOfLabels(x_axis);
    ExpectTitleClearOfLabels(y_axis);
    ExitProgram();
  });
}

}  // namespace
