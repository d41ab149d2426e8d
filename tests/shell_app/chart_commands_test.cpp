// The chart command handler and the page selection in the running program:
// the handler's first test, the switches it keeps, page navigation, Tab and
// the arrows, Clear; clicks, the refinement cycle, bands and the marks.
#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "dialogs/CurrentAttrs.h"
#include "docio/ChartClipboard.h"
#include "gfx/ViewMapping.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/AppOptions.h"
#include "shell/ChartCommandTargets.h"
#include "shell/ChartCommands.h"
#include "shell/ContextMenu.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "text/TextObjects.h"
#include "text/editor/TextEditor.h"
#include "win/gdi/Dib.h"
#include "win/kernel/DataLock.h"
#include "win/user/Menu.h"
#include "win/windows.h"

namespace {

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

struct ChartPage {
  HWND chart, draw;
  ChartDoc* doc;
};

class ChartCommandsTest : public AppTest {
 protected:
  // Runs the body on the untitled chart the program opens, which is left
  // unmodified so that closing asks nothing.
  void OnChart(std::function<void(ChartPage)> body) {
    WriteSettings("");
    Run("", SW_SHOWNORMAL, [body] {
      HWND chart = FirstChart();
      ASSERT_TRUE(chart);
      UpdatePickTolerance(chart);
      body({chart, PageDrawWindow(chart), PageWindowDoc(chart)});
      DocSetModified(PageWindowDoc(chart), 0);
    });
  }
};

std::string StatusText() {
  char text[256] = "";
  GetWindowText(AppMessageWindows().status_pane, text, sizeof text);
  return text;
}

// An object on page 0 whose frame and extents are the box, with hit records
// at the given points (series s, point p each). The tests give y downward
// from the page's top edge; the page counts it upward from there.
struct Hit {
  int x, y, series, point;
};
HGLOBAL AddObject(ChartDoc* doc, int kind, RECT box, const std::vector<Hit>& hits, int page = 0) {
  HGLOBAL o = DocNewObject(doc, kind, page, 0, 0);
  {
    ObjectLock h(o);
    h->frame[0] = h->extents[0] = box.left;
    h->frame[1] = h->extents[1] = -box.top;
    h->frame[2] = h->extents[2] = box.right;
    h->frame[3] = h->extents[3] = -box.bottom;
  }
  for (const Hit& h : hits) AppendHitRecord(o, h.x, -h.y, kind, kind, 0, 0, h.series, h.point);
  return o;
}

int Command(HWND chart, UINT id, UINT high = 0) { return HandleChartCommand(chart, id, 0, high); }

std::vector<HGLOBAL> Selected(ChartDoc* doc) {
  std::vector<HGLOBAL> out;
  for (HGLOBAL n = DocSelectionList(doc); n; n = HandleListNext(n)) out.push_back(HandleListItem(n));
  return out;
}

POINT DeviceOf(ChartDoc* doc, int x, int y) {
  POINT16 p{static_cast<int16_t>(x), static_cast<int16_t>(-y)};
  PageToDevicePoints(doc, &p, 1);
  return {p.x, p.y};
}

// The drawing window's pixels, to compare what the marks leave behind.
std::vector<COLORREF> Pixels(HWND draw) { return ClientPixels(draw); }

TEST_F(ChartCommandsTest, OnlyAChartWindowTakesCommands) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    EXPECT_EQ(Command(AppFrame(), IDM_REDRAW), 0);
    EXPECT_EQ(Command(HWND(), IDM_REDRAW), 0);
    // The kind is compared in full: 900 in the low word only is not a chart.
    LONG kind = GetWindowLong(chart, CHILD_LONG_KIND);
    SetWindowLong(chart, CHILD_LONG_KIND, 900 + 0x10000);
    EXPECT_EQ(Command(chart, IDM_REDRAW), 0);
    SetWindowLong(chart, CHILD_LONG_KIND, kind);
    EXPECT_EQ(Command(chart, IDM_REDRAW), 1);
    EXPECT_EQ(Command(chart, IDOK), 1);
    // Keys that belong to point editing and the spreadsheet go back.
    for (UINT id : {UINT(IDCANCEL), UINT(IDM_KEY_END), UINT(IDM_KEY_HOME), UINT(IDM_KEY_EDIT), UINT(IDM_KEY_CTRL_UP)})
      EXPECT_EQ(Command(chart, id), 0) << id;
    // The command arrives through the frame's routing too.
    EXPECT_EQ(AppChildHandlers().chartCommand, &ChartCommandSlot);
  });
}

TEST_F(ChartCommandsTest, FontAndFrameSwitches) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    FontRecord& font = AppCurrentTextAttrs().font;
    struct {
      int16_t before, after;
    } weights[] = {{700, 500}, {400, 700}, {800, 700}, {500, 700}};
    for (auto w : weights) {
      font.lfWeight = w.before;
      EXPECT_EQ(Command(chart, IDM_BOLD), 1);
      EXPECT_EQ(font.lfWeight, w.after) << w.before;
    }
    font.lfItalic = 0;
    Command(chart, IDM_ITALIC);
    EXPECT_EQ(font.lfItalic, 1);
    Command(chart, IDM_ITALIC);
    EXPECT_EQ(font.lfItalic, 0);

    CurrentAttrs& attrs = AppCurrentAttrs();
    attrs.frameStyle = 0;
    attrs.filled = 1;
    StyleAttrs single = AttributeSwitchBlock(IDM_FRAME_SINGLE);
    EXPECT_EQ(single.mask, 0x0140);
    EXPECT_EQ(single.flags, 0x0102);
    EXPECT_EQ(single.frameValue, 90);
    EXPECT_EQ(attrs.frameStyle, 1);
    Command(chart, IDM_FRAME_SINGLE);  // the current style again: off
    EXPECT_EQ(attrs.frameStyle, 0);
    StyleAttrs raised = AttributeSwitchBlock(IDM_FRAME_RAISED);
    EXPECT_EQ(raised.flags, 0x0302);
    EXPECT_EQ(AttributeSwitchBlock(IDM_FRAME_NONE).flags, 0x0002);
    StyleAttrs fill = AttributeSwitchBlock(IDM_FILL_SWITCH);
    EXPECT_EQ(fill.mask, 0x0040);
    EXPECT_EQ(fill.flags, 0);
    EXPECT_EQ(attrs.filled, 0);
    attrs.transparent = 0;
    StyleAttrs transparent = AttributeSwitchBlock(IDM_TRANSPARENT);
    EXPECT_EQ(transparent.mask, 0x0020);
    EXPECT_EQ(transparent.flags, 0x0001);
    ResetCurrentAttrs();
  });
}

TEST_F(ChartCommandsTest, SymbolPickersNeedAnEditorAndNeverShowBoth) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    EditorViewFlags& f = AppEditorViewFlags();
    f = {};
    EXPECT_EQ(Command(chart, IDM_GREEK_SYMBOLS), 1);
    EXPECT_EQ(f.greekSymbols, 0);  // no editor: nothing
    HWND editor = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 10, 10, PageDrawWindow(chart),
                               HMENU(static_cast<uint16_t>(IDC_TEXT_EDITOR)), HINSTANCE(), nullptr);
    ASSERT_TRUE(editor);
    Command(chart, IDM_GREEK_SYMBOLS);
    EXPECT_EQ(f.greekSymbols, 1);
    Command(chart, IDM_MATH_SYMBOLS);
    EXPECT_EQ(f.greekSymbols, 0);
    EXPECT_EQ(f.mathSymbols, 1);
    Command(chart, IDM_MATH_SYMBOLS);
    EXPECT_EQ(f.greekSymbols + f.mathSymbols, 0);
    DestroyWindow(editor);
    f = {};
  });
}

TEST_F(ChartCommandsTest, PageKeysClearTheSelectionAndStopAtTheEnds) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    DocAddPage(doc, 1);
    HGLOBAL frame = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    ASSERT_TRUE(AddToSelection(PageDrawWindow(chart), frame));
    AppClipboardCopyState().pasteCount = 3;
    EXPECT_EQ(Command(chart, IDM_KEY_PAGE_UP), 1);
    EXPECT_EQ(AppClipboardCopyState().pasteCount, -1);
    EXPECT_TRUE(Selected(doc).empty());
    EXPECT_EQ(PageObjGetFlags(frame) & (OF_SELECTED | OF_MULTI_SELECTED), 0);
    EXPECT_EQ(DocCurrentPageNumber(doc), 0);
    Command(chart, IDM_KEY_PAGE_DOWN);
    EXPECT_EQ(DocCurrentPageNumber(doc), 1);
    Command(chart, IDM_KEY_PAGE_DOWN);  // the last page
    EXPECT_EQ(DocCurrentPageNumber(doc), 1);
    Command(chart, IDM_KEY_PAGE_UP);
    EXPECT_EQ(DocCurrentPageNumber(doc), 0);
    Command(chart, IDM_GOTO_PAGE, 1);  // F5 carries 1
    EXPECT_EQ(DocCurrentPageNumber(doc), 1);
  });
}

// The View menu's zooms: the page is shown at the chosen percentage (the
// zoom factor num/den), and Fit goes back to the fitted page.
TEST_F(ChartCommandsTest, ViewZoomsSetTheZoomFactor) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    const struct {
      UINT id;
      int percent, choice;
    } cases[] = {{IDM_ZOOM_50, 50, 2}, {IDM_ZOOM_33, 33, 1}, {IDM_ZOOM_100, 100, 4}, {IDM_ZOOM_66, 67, 3}};
    for (const auto& c : cases) {
      EXPECT_EQ(Command(chart, c.id), 1) << c.id;
      EXPECT_EQ(MulDiv(100, doc->zoomNum, doc->zoomDen), c.percent) << c.id;
      EXPECT_EQ(doc->zoomMode, c.choice) << c.id;
    }
    Command(chart, IDM_ZOOM_FIT);
    EXPECT_EQ(doc->zoomMode, 0);
  });
}

// Tab and Right step forward through the objects and a curve's series,
// Left and Shift+Tab back, each naming what it selected; Up and Down do
// nothing.
TEST_F(ChartCommandsTest, TabAndArrowsStepThroughThePage) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL frame = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL arrow = AddObject(doc, OBJ_ARROW, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    EXPECT_EQ(Command(chart, IDM_KEY_TAB), 1);
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{frame});
    EXPECT_EQ(StatusText(), "Edit frame");
    Command(chart, IDM_KEY_RIGHT);
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{arrow});
    EXPECT_EQ(StatusText(), "Edit line");  // an arrow without a head
    EXPECT_EQ(PageObjGetFlags(frame) & OF_SELECTED, 0);
    Command(chart, IDM_KEY_TAB);  // round to the first
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{frame});
    Command(chart, IDM_KEY_BACK_TAB);
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{arrow});
    Command(chart, IDM_KEY_LEFT);
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{frame});
    EXPECT_EQ(Command(chart, IDM_KEY_UP), 1);
    EXPECT_EQ(Command(chart, IDM_KEY_DOWN), 1);
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{frame});
  });
}

TEST_F(ChartCommandsTest, ClearDeletesTheSelectionAndNothingWithout) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL frame = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    AddObject(doc, OBJ_ARROW, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    EXPECT_EQ(Command(chart, IDM_CLEAR), 1);
    EXPECT_EQ(DocObjectTotal(doc), 2);
    AddToSelection(PageDrawWindow(chart), frame);
    Command(chart, IDM_CLEAR);
    EXPECT_EQ(DocCountRealObjects(doc), 1) << "the hidden copy for undo stays";
    EXPECT_EQ(PageObjGetKind(DocGetObject(doc, 0)), OBJ_ARROW);
    EXPECT_TRUE(Selected(doc).empty());
    EXPECT_TRUE(DocIsModified(doc));
  });
}

// Deleting a page takes every object on it, unselected ones and other
// layers' too; the objects of later pages move down one page.
TEST_F(ChartCommandsTest, DeletingAPageTakesAllItsObjects) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    DocAddPage(doc, 1);
    AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}}, 0);
    HGLOBAL backing = DocNewObject(doc, OBJ_FRAME, 0, 1, 0);
    HGLOBAL later = AddObject(doc, OBJ_ARROW, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}}, 1);
    ASSERT_TRUE(backing);
    HGLOBAL pages = DocPageSelection(doc);
    HandleListAppend(&pages, HGLOBAL(static_cast<uint16_t>(0 << 8)));
    DocSetSelectedPages(doc, pages);
    Command(chart, IDM_CLEAR);
    ASSERT_EQ(DocObjectTotal(doc), 1);
    EXPECT_EQ(DocGetObject(doc, 0), later);
    EXPECT_EQ(PageObjGetPage(later), 0);
    int count = 0;
    DocPageCount(doc, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(DocPageNumberOf(doc, 0), 0);
  });
}

// ---- Selection ----------------------------------------------------------------------

// The nearest record by Manhattan distance wins; of equal ones the first,
// across objects too; an object whose frame is far from the point is not
// looked at.
TEST_F(ChartCommandsTest, HitTestTakesTheNearestRecordFirstOfEquals) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL a = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{1000, 1000, 0, 1}, {2100, 2100, 0, 2}});
    HGLOBAL b = AddObject(doc, OBJ_ARROW, {1000, 3000, 3000, 1000}, {{1900, 1900, 0, 3}, {2050, 2000, 0, 4}});
    AddObject(doc, OBJ_FRAME, {8000, 9000, 9000, 8000}, {{2000, 2000, 0, 5}});
    HitRecord hit;
    EXPECT_EQ(HitTestElements(doc, {2000, -2000}, &hit), b);
    EXPECT_EQ(int{hit.point}, 4);  // 50 away; the others 200
    EXPECT_EQ(HitTestElements(doc, {2000, -1900}, &hit), b);
    EXPECT_EQ(int{hit.point}, 3);
    // 2100,2100 and 1900,1900 are both 400 from 1800,2200 (2050,2000 is 450): a's comes first.
    EXPECT_EQ(HitTestElements(doc, {1800, -2200}, &hit), a);
    EXPECT_EQ(int{hit.point}, 2);
    EXPECT_FALSE(HitTestElements(doc, {6000, -6000}, &hit));
  });
}

// Clicks on one point of a three-series line curve: the series, the point,
// the point in every series, the series again. A surface curve is never
// taken as one series. Ctrl takes the whole curve.
TEST_F(ChartCommandsTest, RepeatedClicksRefineACurveSelection) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    std::vector<Hit> hits;
    for (int s = 0; s < 3; ++s)
      for (int p = 0; p < 4; ++p) hits.push_back({2000 + 500 * p, 2000 + 1000 * s, s, p});
    HGLOBAL curve = AddObject(doc, OBJ_CURVE, {1500, 5000, 4000, 1500}, hits);
    auto element = [&] {
      ObjectLock o(curve);
      return std::vector<int>{o->selSeries, static_cast<int>(o->selPoint)};
    };
    POINT at = DeviceOf(doc, 3000, 3000);  // series 1, point 2
    const std::vector<std::vector<int>> cycle = {{1, -1}, {1, 2}, {-1, 2}, {1, -1}};
    for (const auto& want : cycle) {
      SelectAtPoint(draw, 0, at);
      EXPECT_EQ(element(), want);
    }
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{curve});
    EXPECT_TRUE(PageObjGetFlags(curve) & OF_SELECTED);
    // The element list holds the selected element.
    DataLock<HitRecord> e(HandleListItem(PageObjGetElements(curve)));
    ASSERT_TRUE(e);
    EXPECT_EQ(int{e->series}, 1);
    EXPECT_EQ(int{e->point}, -1);

    ClearSelection(chart);
    SelectAtPoint(draw, MK_CONTROL, at);
    EXPECT_EQ(element(), (std::vector<int>{-1, -1}));

    ClearSelection(chart);
    { DataLock<CurveRecord>(PageObjGetData(curve))->curveKind[0] = 11; }
    SelectAtPoint(draw, 0, at);
    EXPECT_EQ(element(), (std::vector<int>{-1, -1}));
  });
}

// Shift adds and takes away; a plain click on another object replaces the
// selection; a press on empty page clears it, with Shift keeps it. The
// primary object leaving takes the rest along, flags and marks.
TEST_F(ChartCommandsTest, ShiftClicksAddAndRemove) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL a = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL b = AddObject(doc, OBJ_FRAME, {4000, 3000, 6000, 1000}, {{5000, 2000, 0, 0}});
    HGLOBAL c = AddObject(doc, OBJ_FRAME, {7000, 3000, 8000, 1000}, {{7500, 2000, 0, 0}});
    win::test::PumpUntilIdle();
    std::vector<COLORREF> plain = Pixels(draw);
    POINT pa = DeviceOf(doc, 2000, 2000), pb = DeviceOf(doc, 5000, 2000), pc = DeviceOf(doc, 7500, 2000);
    SelectAtPoint(draw, 0, pa);
    SelectAtPoint(draw, MK_SHIFT, pb);
    SelectAtPoint(draw, MK_SHIFT, pc);
    EXPECT_EQ(Selected(doc), (std::vector<HGLOBAL>{a, b, c}));
    EXPECT_NE(Pixels(draw), plain);
    EXPECT_EQ(PageObjGetFlags(a) & 6, OF_MULTI_SELECTED);  // demoted by the Shift press
    EXPECT_EQ(PageObjGetFlags(c) & 6, OF_MULTI_SELECTED);
    SelectAtPoint(draw, MK_SHIFT, pb);
    EXPECT_EQ(Selected(doc), (std::vector<HGLOBAL>{a, c}));
    EXPECT_EQ(PageObjGetFlags(b) & 6, 0);
    // Press on empty page with Shift keeps; without clears.
    POINT empty = DeviceOf(doc, 12000, 8000);
    SelectionButtonDown(MK_SHIFT, empty, draw);
    EXPECT_EQ(Selected(doc).size(), 2u);
    SelectionButtonDown(0, empty, draw);
    EXPECT_TRUE(Selected(doc).empty());
    EXPECT_EQ(Pixels(draw), plain);

    // The primary object leaving the selection takes the others along.
    SelectAtPoint(draw, 0, pa);
    AddToSelection(draw, b);
    AddToSelection(draw, c);
    ASSERT_EQ(PageObjGetFlags(a) & 6, OF_SELECTED);
    RemoveFromSelection(draw, a);
    EXPECT_TRUE(Selected(doc).empty());
    for (HGLOBAL o : {a, b, c}) EXPECT_EQ(PageObjGetFlags(o) & 6, 0);
    EXPECT_EQ(Pixels(draw), plain);
  });
}

// A band takes the objects wholly inside it, with frame marks and no
// handles; one sticking out stays out. Removing them restores the screen.
TEST_F(ChartCommandsTest, BandSelectsWhatLiesInside) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL a = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL b = AddObject(doc, OBJ_ARROW, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    HGLOBAL out = AddObject(doc, OBJ_FRAME, {5500, 3000, 9000, 1000}, {{7000, 2000, 0, 0}});
    win::test::PumpUntilIdle();
    std::vector<COLORREF> plain = Pixels(draw);
    POINT lt = DeviceOf(doc, 500, 3500), rb = DeviceOf(doc, 6000, 500);
    RECT band = {lt.x, lt.y, rb.x, rb.y};
    SelectInRect(draw, &band);
    EXPECT_EQ(Selected(doc), (std::vector<HGLOBAL>{a, b}));
    EXPECT_EQ(PageObjGetFlags(a) & 6, OF_MULTI_SELECTED);
    EXPECT_EQ(PageObjGetFlags(b) & 6, OF_MULTI_SELECTED);
    EXPECT_EQ(PageObjGetFlags(out) & 6, 0);
    EXPECT_NE(Pixels(draw), plain);
    ClearSelection(chart);
    EXPECT_EQ(Pixels(draw), plain);
  });
}

// The Delete key through the program's accelerators, which ask the menu first.
void PressDelete(HWND chart) {
  MSG m = {};
  m.hwnd = PageDrawWindow(chart);
  m.message = WM_KEYDOWN;
  m.wParam = VK_DELETE;
  TranslateAccelerator(AppFrame(), CurrentAccelTable(), &m);
}

// ---- Menu state ----------------------------------------------------------------------

UINT State(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }
std::string TextAt(HMENU menu, int position) {
  char text[80] = "";
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// A sole table curve renames Format's items 8 and 9 and Paragraph; they come
// back when the selection changes. Nothing selected greys Change Graph,
// Transpose and Clear, and the Delete key then does nothing.
TEST_F(ChartCommandsTest, MenuStateFollowsTheSelection) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HMENU menu = GetMenu(AppFrame());
    ASSERT_TRUE(menu);
    HGLOBAL frame = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL table = AddObject(doc, OBJ_CURVE, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    { DataLock<CurveRecord>(PageObjGetData(table))->curveKind[0] = 17; }
    SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
    for (UINT id : {UINT(IDM_CHANGE_GRAPH), UINT(IDM_TRANSPOSE_DATA), UINT(IDM_CLEAR), UINT(IDM_CUT)})
      EXPECT_TRUE(State(menu, id) & MF_GRAYED) << id;
    PressDelete(chart);
    EXPECT_EQ(DocObjectTotal(doc), 2);

    AddToSelection(draw, table);
    SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
    BOOL maximized = FALSE;
    ActiveMdiChild(&maximized);
    HMENU format = GetSubMenu(menu, 4 + (maximized ? 1 : 0));
    EXPECT_EQ(TextAt(format, 8), "&Row Height...");
    EXPECT_EQ(TextAt(format, 9), "&Column Width...");
    EXPECT_EQ(State(menu, IDM_PARAGRAPH), static_cast<UINT>(-1));
    EXPECT_FALSE(State(menu, IDS_MENU_ALIGNMENT) & MF_GRAYED);
    EXPECT_FALSE(State(menu, IDM_TRANSPOSE_DATA) & MF_GRAYED);
    EXPECT_FALSE(State(menu, IDM_CLEAR) & MF_GRAYED);

    ClearSelection(chart);
    AddToSelection(draw, frame);
    SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
    EXPECT_EQ(TextAt(format, 8), "&Curve Symbols...");
    EXPECT_EQ(TextAt(format, 9), "&Data Labels...");
    EXPECT_TRUE(State(menu, IDS_MENU_CURVE_SYMBOLS) & MF_GRAYED);
    EXPECT_NE(State(menu, IDM_PARAGRAPH), static_cast<UINT>(-1));
    EXPECT_TRUE(State(menu, IDM_TRANSPOSE_DATA) & MF_GRAYED);
    PressDelete(chart);
    EXPECT_EQ(DocCountRealObjects(doc), 1);
  });
}

// A right click on a curve with nothing selected selects it and its release
// shows the "Data" menu; the menu follows the selection's kinds.
TEST_F(ChartCommandsTest, ContextMenusFollowTheSelection) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL curve = AddObject(doc, OBJ_CURVE, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL text = AddObject(doc, OBJ_TEXT, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    EXPECT_EQ(ContextMenuFor(doc), IDR_CONTEXT_SCREEN);
    ContextButtonDown(draw, MK_RBUTTON, DeviceOf(doc, 2000, 2000));
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{curve});
    EXPECT_EQ(ContextMenuFor(doc), IDR_CONTEXT_DATA);
    // With a selection the press leaves it alone.
    ContextButtonDown(draw, MK_RBUTTON, DeviceOf(doc, 4500, 2000));
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{curve});
    AddToSelection(draw, text);
    EXPECT_EQ(ContextMenuFor(doc), IDR_CONTEXT_OBJECT);
    ClearSelection(chart);
    AddToSelection(draw, text);
    EXPECT_EQ(ContextMenuFor(doc), IDR_CONTEXT_TEXT);
  });
}

// The commands a chart window passes on, recorded by subclassing it.
std::vector<UINT>& Forwarded() {
  static std::vector<UINT> ids;
  return ids;
}
WNDPROC g_chartProc = nullptr;
LRESULT RecordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Forwarded().push_back(LOWORD(wp));
  return CallWindowProc(g_chartProc, w, msg, wp, lp);
}

// A double click erases a shown band, opens the format dialog of the first
// selected object (an axis on its title: the title editor) and shows "Ready".
TEST_F(ChartCommandsTest, DoubleClickFormatsTheFirstSelectedObject) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL curve = AddObject(doc, OBJ_CURVE, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    HGLOBAL axis = AddObject(doc, OBJ_AXIS, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    g_chartProc = LongToProc(SetWindowLong(chart, GWL_WNDPROC, ProcToLong(RecordingProc)));
    auto double_click = [&] {
      Forwarded().clear();
      SendMessage(draw, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
      return Forwarded();
    };
    EXPECT_EQ(double_click(), std::vector<UINT>{});
    EXPECT_EQ(StatusText(), "Ready");
    AddToSelection(draw, curve);
    AppSelectionShared().band = {5, 5, 40, 40};
    AppSelectionShared().bandShown = true;
    EXPECT_EQ(double_click(), std::vector<UINT>{IDM_STYLE});
    EXPECT_FALSE(AppSelectionShared().bandShown);
    EXPECT_EQ(StatusText(), "Ready");
    ClearSelection(chart);
    AddToSelection(draw, axis);
    {
      DataLock<AxisRecord> r(PageObjGetData(axis));
      r->title.length = 5;
    }
    ASSERT_TRUE(SelectElement(HWND(), axis, 2));
    ASSERT_EQ(PageObjGetDisplayKind(axis), DISPLAY_AXIS_TITLE);
    EXPECT_EQ(double_click(), std::vector<UINT>{IDM_ADD_AXIS_TITLE});
    // The Explore Data tool takes no double clicks.
    SetCurrentTool(IDM_EXPLORE_DATA);
    EXPECT_EQ(double_click(), std::vector<UINT>{});
    SetCurrentTool(0);
    SetWindowLong(chart, GWL_WNDPROC, ProcToLong(g_chartProc));
  });
}

// ---- Commands carried out by registered operations --------------------------------

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
int Log(const std::string& what) {
  Calls().push_back(what);
  return 1;
}

// Every operation registered as one that says what it was called with.
void RegisterRecorders() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t = ChartCommandTargets{};
  t.insertPicture = [](ChartDoc*, int ask) { return Log("insertPicture " + std::to_string(ask)); };
  t.importRtfFile = [](HWND) { return Log("importRtfFile"); };
  t.runPageSetupDialog = [](HWND) { return Log("runPageSetupDialog") ? IDCANCEL : IDOK; };
  t.printChartPages = [](HWND, int dialog) { return Log("printChartPages " + std::to_string(dialog)); };
  t.exportPicture = [](ChartDoc*) { return Log("exportPicture"); };
  t.chartPageSetup = [](HWND) { return Log("chartPageSetup"); };
  t.addToGallery = [] { return Log("addToGallery"); };
  t.chartLinksDialog = [](HWND frame, ChartDoc*) { return Log(frame == AppFrame() ? "links, frame" : "links"); };
  t.insertObject = [](HWND) { return Log("insertObject"); };
  t.pasteSpecial = [](HWND) { return Log("pasteSpecial"); };
  t.clearSelectedElementFormat = [](HWND) { return Log("clearFormat"); };
  t.rotateGraph = [](HWND) { return Log("rotateGraph"); };
  t.runLineStyleDesigner = [](HWND) { return Log("lineStyle"); };
  t.runObjectFill = [](HWND) { return Log("fill"); };
  t.formatSelection = [](HWND) { return Log("formatSelection"); };
  t.formatSelectionNumbers = [](HWND) { return Log("numbers"); };
  t.runColorSelection = [](HWND) { return Log("color"); };
  t.curveSymbols = [](HWND) { return Log("curveSymbols"); };
  t.formatDataLabels = [](HWND) { return Log("dataLabels"); };
  t.setTableChartRowHeight = [](HWND) { return Log("rowHeight"); };
  t.setTableChartColumnWidth = [](HWND) { return Log("columnWidth"); };
  t.formatPieSlice = [](HWND) { return Log("pieSlice"); };
  t.applyAlignment = [](HWND, UINT id) { return Log("align " + std::to_string(id)); };
  t.showAttrsOnToolbar = [] { Log("toolbar"); };
  t.paragraphFormat = [](HWND frame) { return Log(frame == AppFrame() ? "paragraph, frame" : "paragraph"); };
  t.characterFormat = [](HWND) { return Log("character"); };
  t.characterPosition = [] { return Log("position"); };
  t.alignment = [](HWND) { return Log("alignment"); };
  t.addAxis = [](HWND) { return Log("addAxis"); };
  t.startAddAxisTitle = [](HWND) { return Log("axisTitle"); };
  t.addLegend = [](HWND) { return Log("addLegend"); };
  t.runFormulaSolver = [](ChartDoc*) { return Log("formula"); };
  t.formulaSolverDialog = [](ChartDoc*) { return Log("solver"); };
  t.showFullScreenPreview = [](ChartDoc*) { return Log("fullScreen"); };
  t.runFitDll = [](HWND, int kind) { return Log("fit " + std::to_string(kind)); };
}

// Each command whose operation another subsystem registers reaches it with
// the arguments its row gives; with nothing registered each is still taken
// and changes nothing.
TEST_F(ChartCommandsTest, RegisteredOperationsCarryOutTheirCommands) {
  OnChart([](ChartPage page) {
    struct Row {
      UINT id;
      std::vector<std::string> calls;
    } rows[] = {
        {IDM_INSERT_PICTURE, {"insertPicture 1"}},
        {IDM_INSERT_TEXT_FILE, {"importRtfFile"}},
        {IDM_PAGE_SETUP, {"runPageSetupDialog"}},
        {IDM_PRINT, {"printChartPages 1"}},
        {IDM_EXPORT_PICTURE, {"exportPicture"}},
        {IDM_PRINT_SETUP, {"chartPageSetup"}},
        {IDM_PRINT_NOW, {"printChartPages 0"}},
        {IDM_CLEAR_FORMAT, {"clearFormat"}},
        {IDM_ROTATE_GRAPH, {"rotateGraph"}},
        {IDM_LINE_STYLE, {"lineStyle"}},
        {IDM_FILL, {"fill"}},
        {IDM_STYLE, {"formatSelection"}},
        {IDM_NUMBERS, {"numbers"}},
        {IDM_COLOR, {"color"}},
        {IDM_CURVE_SYMBOLS, {"curveSymbols"}},
        {IDM_DATA_LABELS, {"dataLabels"}},
        {IDS_MENU_ROW_HEIGHT, {"rowHeight"}},
        {IDS_MENU_COLUMN_WIDTH, {"columnWidth"}},
        {IDM_ALIGN_LEFT, {"align 277", "toolbar"}},
        {IDM_ALIGN_JUSTIFY, {"align 280", "toolbar"}},
        {IDM_PARAGRAPH, {"paragraph, frame"}},
        {IDM_CHARACTER, {"character"}},
        {IDM_POSITION, {"position"}},
        {IDS_MENU_ALIGNMENT, {"alignment"}},
        {IDM_ADD_AXIS, {"addAxis"}},
        {IDM_ADD_AXIS_TITLE, {"axisTitle"}},
        {IDM_ADD_FORMULA, {"formula"}},
        {IDM_ADD_LEGEND, {"addLegend"}},
        {IDM_FORMULA_SOLVER, {"solver"}},
        {IDM_FULL_SCREEN_PREVIEW, {"fullScreen"}},
        {IDM_CURVE_FIT, {"fit 1"}},
        {IDM_SURFACE_FIT, {"fit 2"}},
        {IDM_SAVE_GALLERY_GRAPH, {"addToGallery"}},
        {IDS_MENU_SLICE_FORMAT, {"pieSlice"}},
        {IDM_CHART_LINKS, {"links, frame"}},
        {IDM_INSERT_OBJECT, {"insertObject"}},
        {IDM_PASTE_SPECIAL, {"pasteSpecial"}},
    };
    RegisterRecorders();
    for (const Row& r : rows) {
      Calls().clear();
      EXPECT_EQ(Command(page.chart, r.id), 1) << r.id;
      EXPECT_EQ(Calls(), r.calls) << r.id;
    }
    AppChartCommandTargets() = ChartCommandTargets{};
    for (const Row& r : rows) EXPECT_EQ(Command(page.chart, r.id), 1) << r.id << " taken with nothing registered";
    EXPECT_EQ(DocObjectTotal(page.doc), 0);
    EXPECT_FALSE(DocIsModified(page.doc));
  });
}

// Copy and Cut go through the registered copy; Cut clears only what was
// copied. OLE verbs act only on an OLE object first in the selection; Clear
// on an axis selected on its title removes just the title.
TEST_F(ChartCommandsTest, CutCopyVerbsAndAxisTitlesUseTheirOperations) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL frame = AddObject(doc, OBJ_FRAME, {1000, 3000, 3000, 1000}, {{2000, 2000, 0, 0}});
    AddToSelection(draw, frame);
    AppChartCommandTargets() = ChartCommandTargets{};
    Command(chart, IDM_CUT);
    EXPECT_EQ(DocCountRealObjects(doc), 1) << "nothing copied, nothing cut";
    EXPECT_EQ(Selected(doc), std::vector<HGLOBAL>{frame});

    static int copied;
    ChartCommandTargets& t = AppChartCommandTargets();
    t.copyChartSelection = [](HWND, int flags) { return Log("copy " + std::to_string(flags)) && copied ? 1 : 0; };
    t.activateOleObject = [](int verb, HGLOBAL) { return Log("verb " + std::to_string(verb)); };
    t.deleteAxisTitle = [](ChartDoc*, HGLOBAL) { return Log("deleteAxisTitle"); };
    Calls().clear();
    copied = 0;
    Command(chart, IDM_CUT);
    EXPECT_EQ(DocCountRealObjects(doc), 1) << "the copy failed";
    copied = 1;
    Command(chart, IDM_COPY);
    EXPECT_EQ(DocCountRealObjects(doc), 1);
    Command(chart, IDM_OLE_VERB_FIRST + 2);
    Command(chart, IDM_CUT);
    EXPECT_EQ(DocCountRealObjects(doc), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy 76", "copy 72", "copy 76"})) << "a frame has no verbs";

    HGLOBAL ole = DocNewObject(doc, OBJ_OLE, 0, 0, 0);
    AddToSelection(draw, ole);
    Calls().clear();
    EXPECT_EQ(Command(chart, IDM_OLE_VERB_FIRST + 2), 1);
    EXPECT_EQ(Command(chart, IDM_OLE_VERB_LAST), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"verb 2", "verb 14"}));
    ClearSelection(chart);
    EXPECT_EQ(Command(chart, IDM_OLE_VERB_FIRST), 1);
    EXPECT_EQ(Calls().size(), 2u) << "no first object, no verb";

    HGLOBAL axis = AddObject(doc, OBJ_AXIS, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    AddToSelection(draw, axis);
    {
      DataLock<AxisRecord> r(PageObjGetData(axis));
      r->title.length = 5;
    }
    ASSERT_TRUE(SelectElement(HWND(), axis, 2));
    Calls().clear();
    Command(chart, IDM_CLEAR);
    EXPECT_EQ(Calls(), std::vector<std::string>{"deleteAxisTitle"});
    EXPECT_GE(DocObjectIndex(doc, axis), 0) << "the axis stays";
    EXPECT_EQ(AppChartUndo().kind, kOperationFormatting);
    {
      DataLock<AxisRecord> r(PageObjGetData(axis));
      r->title.length = 0;
    }
    AppChartCommandTargets() = ChartCommandTargets{};
    DiscardChartUndo();
  });
}

// Drop Shadow turns the shadows of the selected texts on, and off when the
// first is shadowed.
TEST_F(ChartCommandsTest, DropShadowFollowsTheFirstText) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    HGLOBAL a = AddObject(doc, OBJ_TEXT, {4000, 3000, 5000, 1000}, {{4500, 2000, 0, 0}});
    HGLOBAL b = AddObject(doc, OBJ_TEXT, {6000, 3000, 7000, 1000}, {{6500, 2000, 0, 0}});
    AddToSelection(draw, a);
    AddToSelection(draw, b);
    Command(chart, IDM_DROP_SHADOW);
    EXPECT_TRUE(IsTextShadowed(a) && IsTextShadowed(b));
    Command(chart, IDM_DROP_SHADOW);
    EXPECT_FALSE(IsTextShadowed(a) || IsTextShadowed(b));
  });
}

// ---- A random run -----------------------------------------------------------------------

// The screen as the window shows it now, to compare with a fresh paint.
std::vector<uint8_t> Screen(HWND draw) {
  RECT c;
  GetClientRect(draw, &c);
  HDC dc = GetDC(draw);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP copy = CreateCompatibleBitmap(dc, c.right, c.bottom);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(draw, dc);
  std::vector<uint8_t> out = win::gdi::BmpFileFromBitmap(copy, 24);
  DeleteObject(copy);
  return out;
}

// Every listed object is live and listed once, with handles or a frame mark
// but not both (a new graph's axes and curve join it with neither); no
// object outside the list shows any mark.
void ExpectListInvariants(ChartDoc* doc) {
  std::set<uint32_t> listed;
  int i = 0;
  for (HGLOBAL n = DocSelectionList(doc); n; n = HandleListNext(n), ++i) {
    HGLOBAL o = HandleListItem(n);
    ASSERT_LT(DocObjectIndex(doc, o), DocObjectTotal(doc));
    EXPECT_TRUE(listed.insert(o.value).second);
    int flags = PageObjGetFlags(o) & (OF_SELECTED | OF_MULTI_SELECTED);
    EXPECT_NE(flags, OF_SELECTED | OF_MULTI_SELECTED) << i;
  }
  for (int k = 0; k < DocObjectTotal(doc); ++k) {
    HGLOBAL o = DocGetObject(doc, k);
    if (!listed.count(o.value)) {
      EXPECT_EQ(PageObjGetFlags(o) & (OF_SELECTED | OF_MULTI_SELECTED), 0) << k;
    }
  }
}

// A fixed-seed run of clicks (plain, Shift, Ctrl), bands, right presses, Tab
// and Shift+Tab, new and rebuilt graphs and Clear on a page of graphs, texts
// and frames: after every step the list keeps its invariants and the screen
// equals a fresh paint, so the marks shown are the marks of the flags.
TEST_F(ChartCommandsTest, ARandomRunKeepsMarksAndFlagsTogether) {
  OnChart([](ChartPage page) {
    auto [chart, draw, doc] = page;
    g_appOptions->noSpreadsheet = 1;
    int sheet_index = 0;
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(DocAddWorksheet(doc, &sheet_index, sheet, "Data"));
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 4; ++c) WorksheetSetNumber(sheet, 0, r, c, (r * 7 + c * 3) % 11);
    ASSERT_TRUE(CreateGraphsOfStyle(doc, IDS_STYLE_LINE_CHART, -1, -1, sheet));
    AddObject(doc, OBJ_TEXT, {1000, 1500, 3000, 1000}, {{2000, 1250, 0, 0}});
    AddObject(doc, OBJ_FRAME, {9000, 2000, 11000, 1000}, {{10000, 1500, 0, 0}, {11000, 1000, 0, 1}});
    AddObject(doc, OBJ_ARROW, {1000, 8000, 4000, 7000}, {{1000, 8000, 0, 0}, {4000, 7000, 0, 1}});
    ClearSelection(chart);
    std::mt19937 random(21);
    auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Two presses in three land on a hit record of an object of the page.
    auto point = [&] {
      HGLOBAL o = DocGetObject(doc, any(DocObjectTotal(doc)));
      if (any(3) && !PageObjIsUndoCopy(o)) {
        ObjectLock h(o);
        int n = h ? h->hitCount : 0;
        if (n > 0) {
          const HitRecord& r = h.Hits()[any(n)];
          POINT16 p{r.x, r.y};
          PageToDevicePoints(doc, &p, 1);
          return POINT{p.x, p.y};
        }
      }
      return DeviceOf(doc, 500 + any(11500), 500 + any(9000));
    };
    for (int step = 0; step < 80; ++step) {
      int op = any(9);
      SCOPED_TRACE(std::to_string(step) + " op " + std::to_string(op));
      switch (op) {
        case 0:
        case 1:
        case 2: {
          UINT keys = std::array<UINT, 3>{0, MK_SHIFT, MK_CONTROL}[any(3)];
          POINT p = point();
          SelectionButtonDown(keys, p, draw);
          SelectAtPoint(draw, keys, p);
          break;
        }
        case 3: {
          POINT a = point(), b = point();
          SelectionButtonDown(0, a, draw);
          RECT band = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
          SelectInRect(draw, &band);
          break;
        }
        case 4: ContextButtonDown(draw, MK_RBUTTON, point()); break;
        case 5: Command(chart, any(2) ? IDM_KEY_TAB : IDM_KEY_BACK_TAB); break;
        case 6:
          CreateGraphsOfStyle(doc, any(2) ? IDS_STYLE_COLUMN_CHART : IDS_STYLE_LINE_CHART, -1, -1, sheet);
          break;
        case 7: Command(chart, IDM_CLEAR); break;
        default: ClearSelection(chart); break;
      }
      win::test::PumpUntilIdle();
      ExpectListInvariants(doc);
      std::vector<uint8_t> shown = Screen(draw);
      InvalidateRect(draw, nullptr, TRUE);
      UpdateWindow(draw);
      ASSERT_EQ(shown, Screen(draw));
    }
  });
}

}  // namespace
