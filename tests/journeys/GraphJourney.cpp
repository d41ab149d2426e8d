/*
 * Builds charts through the user interface and then measures what came out. Tables are typed and
 * selected by keys and a style is chosen in Graph Selection, after which the checks read the chart
 * document directly for axis limits and drawn marks, or read screen pixels. The document lookups
 * start from the last graph that is not an undo copy and walk the objects of its group, which
 * follow it in the list. Marks come from hit records that drawing leaves behind, so the chart must
 * have been drawn before they are read. Pixel checks need the chart window visible on the screen.
 */
#include "tests/journeys/GraphJourney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "axes/AxisTicks.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "shell/PageWindow.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"

namespace journey {
namespace {

constexpr int kListTop = 20;  // Up presses that reach the top of any style list

// Looks at the direct children alone and accepts both class names under which a combo box's list
// can appear.
HWND ComboList(HWND combo) {
  for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassName(c, name, sizeof name);
    if (std::strcmp(name, "ListBox") == 0 || std::strcmp(name, "ComboLBox") == 0) return c;
  }
  return HWND();
}

// The screen centre of the list's item, or {-1, -1} when it is out of view.
POINT ItemOnScreen(HWND list, int index) {
  RECT item, client;
  if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), PtrToLParam(&item)) == LB_ERR) return {-1, -1};
  GetClientRect(list, &client);
  // A row that is partly cut off counts as out of view, so a click never lands on its hidden half.
  if (item.top < client.top || item.bottom > client.bottom) return {-1, -1};
  POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &p);
  return p;
}

// The style at `index` of the list: a click on it when it is in view, else
// a click into the list and the arrows from its top.
void ChooseStyle(HWND list, int index) {
  POINT at = ItemOnScreen(list, index);
  if (at.x >= 0) return Click(at);
  Click(Centre(list));
  // Up at the first item does nothing more, so a fixed number of presses reaches the top from
  // wherever the click landed. Then index presses of Down reach the item.
  for (int i = 0; i < kListTop; ++i) Key(VK_UP);
  for (int i = 0; i < index; ++i) Key(VK_DOWN);
}

}  // namespace

// Typing starts at the current cell, not at A1, and the selection ends where it began. Rows may
// differ in length: the widest sets the column count and missing cells count as empty.
void TypeTable(const Table& rows) {
  size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  // Down the columns: Down stores the entry and moves on, the last of a
  // column is stored by Enter. A formula's Down would point at a cell
  // instead, so a formula is ended with Enter first.
  for (size_t c = 0; c < columns; ++c) {
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string cell = c < rows[r].size() ? rows[r][c] : std::string();
      if (!cell.empty()) Type(cell);
      const bool last = r + 1 == rows.size();
      // Enter is taken to leave the selection on the same cell. That is why a formula still needs
      // the Down that follows, and why the climb back is one less than the number of rows.
      if (!cell.empty() && (last || cell[0] == '=')) Key(VK_RETURN);
      if (!last) Key(VK_DOWN);
    }
    // For 3 rows and 2 columns this is 2 Downs and 2 Ups per column, one Right between the columns
    // and one Left at the end.
    for (size_t r = 1; r < rows.size(); ++r) Key(VK_UP);
    if (c + 1 < columns) Key(VK_RIGHT);
  }
  for (size_t c = 1; c < columns; ++c) Key(VK_LEFT);
}

void SelectFromA1(int rows, int columns) {
  Key(VK_HOME, kCtrl);
  // The loops start at 1 because A1 is already selected: 11 rows and 2 columns take 10 Downs and 1
  // Right.
  for (int i = 1; i < rows; ++i) Key(VK_DOWN, kShift);
  for (int i = 1; i < columns; ++i) Key(VK_RIGHT, kShift);
}

bool AddGraph(const std::string& category, bool three_d, const std::string& style) {
  if (!Menu({"Graph", "Add Graph..."})) {
    ADD_FAILURE() << "no Graph > Add Graph...";
    return false;
  }
  HWND dialog = WaitForWindow("Graph Selection", "Graph Selection");
  if (!dialog) return false;
  HWND list = ComboList(GetDlgItem(dialog, IDC_GS_STYLES));
  Click(Centre(ChildByText(dialog, category)));
  HWND box = ChildByText(dialog, "3-D Graphs");
  // The box is clicked only when its state differs from the one asked for, since a click toggles
  // it. This and the category come before the search because they decide what the list holds.
  if ((SendMessage(box, BM_GETCHECK, 0, 0) != 0) != three_d) Click(Centre(box));
  // A start index of -1 searches the list from its beginning.
  const int index =
      static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(style.c_str())));
  if (index < 0) {
    ADD_FAILURE() << "Graph Selection does not list " << style;
    // The dialog is cancelled so that it does not stay open and take the input of later steps.
    Click(Centre(ChildByText(dialog, "Cancel")));
    return false;
  }
  ChooseStyle(list, index);
  char chosen[128] = {};
  // Reads the selection back, because the click or the arrow keys could have landed on another
  // row.
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(SendMessage(list, LB_GETCURSEL, 0, 0)), PtrToLParam(chosen));
  EXPECT_EQ(chosen, style) << "the style chosen";
  Click(Centre(ChildByText(dialog, "OK")));
  if (Window("Graph Selection")) {
    ADD_FAILURE() << "Graph Selection stayed open for " << style;
    return false;
  }
  // The hints window may or may not appear. When it does, it is closed so that it does not cover
  // the chart.
  if (HWND hints = Window("Helpful Hints")) Click(Centre(ChildByText(hints, "Close")));
  return true;
}

bool SquaresLineChart() {
  if (!NewSpreadsheet()) return false;
  Table t = {{"X", "Square"}};
  // The values run from 3 + 40 = 43 at x = 1 to 300 + 40 = 340 at x = 10. With the heading that
  // makes 11 rows.
  for (int x = 1; x <= 10; ++x) t.push_back({std::to_string(x), std::to_string(3 * x * x + 40)});
  TypeTable(t);
  SelectFromA1(11, 2);
  if (!AddGraph("Business", false, "Line chart")) return false;
  Menu({"Window", "Tile"});
  Settle();
  return true;
}

HWND ChartWindow() { return ChildByText(Frame(), "UNTITLED1"); }

std::vector<COLORREF> ClientPixels(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  std::vector<COLORREF> out;
  // Takes one pixel in four, row by row. Two snapshots can be compared index by index only if the
  // window has kept its size.
  for (int y = 0; y < r.bottom; y += 2)
    for (int x = 0; x < r.right; x += 2) {
      POINT p{x, y};
      ClientToScreen(window, &p);
      out.push_back(ScreenPixel(p));
    }
  return out;
}

HWND QuarterlySalesChart() {
  CloseQuickStart();
  if (!NewSpreadsheet()) return HWND();
  TypeTable({{"Quarter", "Sales"}, {"1", "120"}, {"2", "150"}, {"3", "90"}, {"4", "180"}});
  SelectFromA1(5, 2);
  if (!AddGraph("Business", false, "Column chart")) return HWND();
  HWND chart = ChartWindow();
  if (!chart) {
    ADD_FAILURE() << "no chart window";
    return chart;
  }
  // The message goes to the chart's parent, the MDI client, and names the child to maximise.
  SendMessage(GetParent(chart), WM_MDIMAXIMIZE, chart.value, 0);
  Settle();
  return chart;
}

ChartDoc* ChartDocument() { return PageWindowDoc(ChartWindow()); }

namespace {

// Later graphs overwrite earlier ones, so the last match remains. Undo copies are passed over
// because they stay in the object list. Returns -1 when there is no graph.
int LastGraphIndex(ChartDoc* doc) {
  int graph = -1;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (PageObjGetKind(DocGetObject(doc, i)) == OBJ_GRAPH && !PageObjIsUndoCopy(DocGetObject(doc, i))) graph = i;
  return graph;
}

// The axis object of a role in the last graph of the chart.
HGLOBAL LastGraphAxisObject(int role) {
  ChartDoc* doc = ChartDocument();
  const int graph = LastGraphIndex(doc);
  if (graph < 0) return HGLOBAL();
  // The graph's own objects lie between its index and DocGroupEnd, inclusive, so axes of other
  // graphs are not matched.
  for (int i = graph + 1; i <= DocGroupEnd(doc, graph); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_AXIS) continue;
    DataLock<AxisRecord> a(PageObjGetData(o));
    if (a && a->axisType == role) return o;
  }
  return HGLOBAL();
}

}  // namespace

AxisLimits LastGraphAxis(int role) {
  HGLOBAL axis = LastGraphAxisObject(role);
  // Without the axis an empty result is returned, and callers tell it apart by the found flag.
  if (!axis) return {};
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return {a->rangeStart, a->rangeEnd, a->majorStep, true};
}

void FixLastGraphMaximum(int role, double max) {
  HGLOBAL axis = LastGraphAxisObject(role);
  ASSERT_TRUE(axis) << "no axis of role " << role;
  DataLock<AxisRecord> a(PageObjGetData(axis));
  // The automatic maximum is switched off along with setting the value, so that the new end counts
  // as fixed.
  a->autoscale &= ~kAutoMax;
  a->rangeEnd = max;
}

void ExpectAxisFits(const AxisLimits& l, double low, double high, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(l.found) << "no such axis";
  EXPECT_LT(l.start, l.end) << "limits the right way round";
  EXPECT_LE(l.start, low);
  EXPECT_GE(l.end, high);
  // Fatal, because the step is the divisor in the next line.
  ASSERT_GT(l.step, 0);
  const double steps = (l.end - l.start) / l.step;
  EXPECT_NEAR(steps, std::round(steps), 1e-9) << "whole steps";
  EXPECT_GE(steps, 2);
  // For data from 43 to 340, an axis from 0 to 400 by 50 passes all of this: 8 whole steps, and
  // 400 is below 3 * 297 = 891.
  EXPECT_LE(steps, 12);
  EXPECT_LT(l.end - l.start, 3 * (high - low)) << "the range is near the data's";
}

// Returns the point numbers seen for each series. Sets are used so that several hit records for
// one point count once.
std::map<int, std::set<int>> LastGraphMarks() {
  // Data marks leave hit records of kind 16; pie slices of kind 0, which
  // labels share, but with a point.
  constexpr int kMarkHit = 16, kSliceHit = 0, kProcessedSide = 0x80;
  ChartDoc* doc = ChartDocument();
  std::map<int, std::set<int>> source, processed;
  const int graph = LastGraphIndex(doc);
  for (int i = graph + 1; graph >= 0 && i <= DocGroupEnd(doc, graph); ++i) {
    HGLOBAL curve = DocGetObject(doc, i);
    if (PageObjGetKind(curve) != OBJ_CURVE) continue;
    ObjectLock o(curve);
    for (int k = 0; o && k < o->hitCount; ++k) {
      HitRecord h;
      std::memcpy(&h, o.Hits() + k, sizeof h);  // packed records
      const int series = h.series, point = h.point;
      // The low seven bits of subKind hold the object kind and the top bit tells the processed
      // side, so the bit is masked off for the comparison.
      if ((h.kind != kMarkHit && h.kind != kSliceHit) || (h.subKind & 0x7F) != OBJ_CURVE || point < 0) continue;
      ((h.subKind & kProcessedSide) ? processed : source)[series].insert(point);
    }
  }
  // The two sides are not merged: processed marks are returned only when there are no source
  // marks.
  return source.empty() ? processed : source;
}

void ExpectMarks(const std::map<int, std::set<int>>& marks, int series, int points) {
  ASSERT_FALSE(marks.empty()) << "no marks drawn";
  // Passing 0 for series skips the check on their number.
  if (series) EXPECT_EQ(static_cast<int>(marks.size()), series) << "series with marks";
  for (const auto& [s, shown] : marks) {
    // Together the three checks leave no gaps. Four distinct numbers of which the lowest is 0 and
    // the highest 3 can only be 0, 1, 2 and 3.
    EXPECT_EQ(static_cast<int>(shown.size()), points) << "marks of series " << s;
    EXPECT_EQ(*shown.begin(), 0) << "the first point of series " << s;
    EXPECT_EQ(*shown.rbegin(), points - 1) << "the last point of series " << s;
  }
}

namespace {

// A page rectangle (twips, y up) on the screen, through the chart's drawing window.
RECT PageRectOnScreen(HWND chart, const RECT& page) {
  // The points are 16-bit, so page coordinates must stay within 32767 twips, about 22.7 inches.
  POINT16 p[2] = {{static_cast<int16_t>(page.left), static_cast<int16_t>(page.top)},
                  {static_cast<int16_t>(page.right), static_cast<int16_t>(page.bottom)}};
  PageToDevicePoints(PageWindowDoc(chart), p, 2);
  // The page's y axis points up and the screen's down, so the corners are sorted again to keep top
  // above bottom.
  POINT a{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y)}, b{std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
  HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
  ClientToScreen(draw, &a);
  ClientToScreen(draw, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

// Counts non-white pixels on the visible page beyond the graph's frame. A return of -1 means it
// could not be measured, which differs from 0 for a clean page.
int InkOutsideLastGraph() {
  constexpr int kHandleReach = 3;  // handles are centred on the frame
  constexpr int kPageEdge = 2;     // the page's own border
  HWND chart = ChartWindow();
  ChartDoc* doc = ChartDocument();
  const int graph = LastGraphIndex(doc);
  RECT page_area, frame;
  if (graph < 0 || !GetPageAreaRect(doc, &page_area) || !PageObjGetBounds(DocGetObject(doc, graph), &frame, 1))
    return -1;
  RECT page = PageRectOnScreen(chart, page_area), inside = PageRectOnScreen(chart, frame);
  InflateRect(&page, -kPageEdge, -kPageEdge);
  // The page is shrunk and the frame grown, so that neither the page border nor the selection
  // handles count as ink.
  InflateRect(&inside, kHandleReach, kHandleReach);
  RECT client;
  HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
  GetClientRect(draw, &client);
  // The rectangle is passed as two points, and a null target window means screen coordinates.
  MapWindowPoints(draw, HWND(), reinterpret_cast<POINT*>(&client), 2);
  // Parts of the page scrolled out of the window are cut away, since the screen shows something
  // else there.
  IntersectRect(&page, &page, &client);
  // Other top-level windows (the drawing-tools palette) may lie over the page.
  const std::vector<RECT> over = WindowsOverFrame();
  int ink = 0;
  for (int y = page.top; y < page.bottom; ++y)
    for (int x = page.left; x < page.right; ++x) {
      const POINT p{x, y};
      // The frame test comes first so that no screen pixel is read for points inside the graph.
      if (PtInRect(&inside, p) || ScreenPixel(p) == RGB(255, 255, 255)) continue;
      const bool covered = InAnyRect(over, p);
      ink += !covered;
    }
  return ink;
}

}  // namespace journey
