// Explore Data in the running program, by the script pump at 100 % (15
// twips a pixel): editing starts on the selected line chart of 3 series x
// 10 points, the keys walk over its points, a typed value goes into the one
// cell behind the point, a drag along Y asks "Ok to accept new value?" and
// Yes stores the number under the pointer, No puts the point back.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "axes/AxisMap.h"
#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "calc/DataSeam.h"
#include "calc/Recalc.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/DocView.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/PointEdit.h"
#include "chart/Selection.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/ViewMapping.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "shell/ChartCommandTargets.h"
#include "shell/GraphCommands.h"
#include "shell/MouseTracking.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "tests/shell_app/MouseScript.h"
#include "tests/shell_app/ToolbarRecorder.h"
#include "text/StoryEdit.h"
#include "win/base/Faults.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/Input.h"
#include "win/user/Menu.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// The graph's world unit is 6000 twips across and 3000 up; Y reads 0 to 100.
constexpr int kScaleX = 6000, kScaleY = 3000;

struct Explore {
  HWND chart, draw;
  ChartDoc* doc;
  Worksheet* sheet;
  HGLOBAL graph, curve;
  int32_t graphOriginY;

  double Cell(int row, int column) const {
    double v = -1;
    WorksheetGetNumber(sheet, 0, row, column, &v);
    return v;
  }
  void Command(UINT id) const {
    SendMessage(chart, WM_COMMAND, id, 0);
    win::test::PumpUntilIdle();
  }
  // Where the page point is in the drawing window.
  POINT Device(POINT page) const {
    POINT16 p{ClampToShort(page.x), ClampToShort(page.y)};
    PageToDevicePoints(doc, &p, 1);
    return POINT{p.x, p.y};
  }
  POINT Page(POINT device) const {
    POINT p;
    DevicePointToPage32(doc, device, &p);
    return p;
  }
};

class PointEditTest : public AppTest {
 protected:
  void OnLineChart(std::function<void(const Explore&)> body) {
    WriteSettings("");
    Run("", SW_SHOWNORMAL, [body] {
      HWND chart = FirstChart();
      ASSERT_TRUE(chart);
      NoteCurrentChart(chart);
      ApplyPageZoom(4);
      win::test::PumpUntilIdle();
      ChartDoc* doc = PageWindowDoc(chart);
      Explore e{chart, PageDrawWindow(chart), doc, nullptr, HGLOBAL(), HGLOBAL(), 0};
      int index = 0;
      e.sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
      DocAddWorksheet(doc, &index, e.sheet, "Data");
      const char* names[] = {"North", "South", "West"};
      for (int c = 1; c <= 3; ++c) WorksheetSetText(e.sheet, 0, 0, c, names[c - 1]);
      for (int r = 1; r <= 10; ++r) {
        const std::string name = "Cat" + std::to_string(r);
        WorksheetSetText(e.sheet, 0, r, 0, name.c_str());
        for (int c = 1; c <= 3; ++c) WorksheetSetNumber(e.sheet, 0, r, c, 10.0 * c + r);
      }
      HGLOBAL list = HGLOBAL();
      ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, e.sheet, IDS_STYLE_LINE_CHART, doc}), 1);
      for (HGLOBAL n = list; n; n = HandleListNext(n)) {
        HGLOBAL o = HandleListItem(n);
        if (PageObjGetKind(o) == OBJ_GRAPH) e.graph = o;
        if (PageObjGetKind(o) == OBJ_CURVE) e.curve = o;
        if (PageObjGetKind(o) != OBJ_AXIS) continue;
        DataLock<AxisRecord> a(PageObjGetData(o));
        if (a->axisType != kAxisRoleY) continue;
        a->rangeStart = 0;
        a->rangeEnd = 100;
        a->autoscale = 0;
      }
      HandleListRemove(&list, HGLOBAL());
      {
        DataLock<GraphRecord> g(PageObjGetData(e.graph));
        g->view.scaleX = kScaleX;
        g->view.scaleY = kScaleY;
        e.graphOriginY = g->view.originY;
      }
      ClearSelection(chart);
      AddToSelection(e.draw, e.curve);
      InvalidateRect(e.draw, nullptr, TRUE);
      win::test::PumpUntilIdle();
      body(e);
      EndPointEdit();
      EndCurrentTool();
      DocSetModified(doc, 0);
    });
  }
};

std::string PaneText(int id) {
  HWND bar = GetDlgItem(AppFrame(), IDC_MSG_BAR);
  return bar ? win::test::TextOf(GetDlgItem(bar, id)) : std::string();
}

// The drawing window's client as bytes, copied in one blit.
std::vector<uint8_t> ClientBytes(HWND window) {
  RECT c;
  GetClientRect(window, &c);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateBitmap(c.right, c.bottom, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  std::vector<uint8_t> bytes(static_cast<size_t>(c.right) * c.bottom * 4);
  GetBitmapBits(bitmap, static_cast<LONG>(bytes.size()), bytes.data());
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return bytes;
}

}  // namespace

// Explore Data on the selected curve: the tool is on, its menu item checked,
// the first point current with its category and series in the panes and its
// cell in the entry bar. End goes to series 2, point 9; Home back; Up at
// point 0 stays and draws nothing; Down and Right step; Explore Data again
// ends it all.
TEST_F(PointEditTest, KeysWalkOverThePoints) {
  OnLineChart([](const Explore& e) {
    e.Command(IDM_EXPLORE_DATA);
    PointEditState* s = AppPointEdit();
    ASSERT_TRUE(s);
    EXPECT_EQ(CurrentTool(), IDM_EXPLORE_DATA);
    EXPECT_EQ(s->currentSeries, 0);
    EXPECT_EQ(s->currentPoint, 0);
    EXPECT_EQ(PaneText(IDC_PANE_2), "Cat1");
    EXPECT_EQ(PaneText(IDC_PANE_3), "North");
    EXPECT_EQ(EntryBarText(), "11");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(AppFrame(), IDC_ENTRY_BAR)));
    HMENU menu = GetMenu(AppFrame());
    SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
    EXPECT_EQ(GetMenuState(menu, IDM_EXPLORE_DATA, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), UINT{MF_CHECKED});

    struct Step {
      UINT key;
      int series, point;
      const char* category;
      const char* name;
    } steps[] = {
        {IDM_KEY_END, 2, 9, "Cat10", "West"},   {IDM_KEY_HOME, 0, 0, "Cat1", "North"},
        {IDM_KEY_LEFT, 0, 0, "Cat1", "North"},  {IDM_KEY_DOWN, 0, 1, "Cat2", "North"},
        {IDM_KEY_RIGHT, 1, 1, "Cat2", "South"}, {IDM_KEY_UP, 1, 0, "Cat1", "South"},
    };
    for (const Step& k : steps) {
      SCOPED_TRACE(k.key);
      e.Command(k.key);
      EXPECT_EQ(s->currentSeries, k.series);
      EXPECT_EQ(s->currentPoint, k.point);
      EXPECT_EQ(PaneText(IDC_PANE_2), k.category);
      EXPECT_EQ(PaneText(IDC_PANE_3), k.name);
    }
    const std::vector<COLORREF> before = ClientPixels(e.draw);
    e.Command(IDM_KEY_UP);
    EXPECT_EQ(s->currentPoint, 0);
    EXPECT_EQ(ClientPixels(e.draw), before);

    e.Command(IDM_EXPLORE_DATA);
    EXPECT_FALSE(AppPointEdit());
    EXPECT_EQ(CurrentTool(), 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(AppFrame(), IDC_ENTRY_BAR)));
  });
}

// 12.5 typed on the page goes into the entry bar; Enter stores it into the
// one cell behind the current point (series 1, point 2: C4) and nothing else.
// Enter with nothing typed shows the point, Esc hides it; a format set on
// the edited point is that point's.
TEST_F(PointEditTest, ATypedValueGoesIntoTheOneCell) {
  OnLineChart([](const Explore& e) {
    e.Command(IDM_EXPLORE_DATA);
    ASSERT_TRUE(AppPointEdit());
    // The cell's own text shown at the start is no typing: Enter marks the point shown.
    e.Command(IDOK);
    {
      DataLock<const CurveRecord> c(PageObjGetData(e.curve));
      int index = -1;
      EXPECT_EQ(FindElementOverride(c.get(), 0, 0, 0, 0, &index), 1);
    }
    EXPECT_EQ(e.Cell(1, 1), 11.0);
    e.Command(IDM_KEY_RIGHT);
    e.Command(IDM_KEY_DOWN);
    e.Command(IDM_KEY_DOWN);
    EXPECT_EQ(EntryBarText(), "23");
    win::test::Type("12.5");
    EXPECT_EQ(EntryBarText(), "12.5");
    win::test::SetAccelerators(AppFrame(), CurrentAccelTable());
    win::test::Press(VK_RETURN);
    win::test::SetAccelerators(AppFrame(), HACCEL());
    for (int r = 1; r <= 10; ++r)
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(e.Cell(r, c), r == 3 && c == 2 ? 12.5 : 10.0 * c + r) << r << c;
    EXPECT_EQ(EntryBarText(), "12.5");
    EXPECT_TRUE(DocIsModified(e.doc));

    // A hidden point reads as missing everywhere.
    auto hidden = [&] { return DataElementHidden(PageObjGetData(e.curve), 1, 2, 0); };
    e.Command(IDCANCEL);
    EXPECT_TRUE(hidden());
    e.Command(IDOK);
    EXPECT_FALSE(hidden());
    EXPECT_EQ(e.Cell(3, 2), 12.5);

    // The formatting of the edited point goes to that point alone.
    PointEditState* s = AppPointEdit();
    StyleAttrs before, block{}, after;
    GetEditPointAttrs(s, &before);
    block.mask = kAttrFillStyle;
    block.fillStyle = static_cast<uint8_t>(before.fillStyle + 3);
    EXPECT_EQ(SetEditPointAttrs(s, block), 1);
    GetEditPointAttrs(s, &after);
    EXPECT_EQ(after.fillStyle, block.fillStyle);
    EXPECT_EQ(after.lineStyle, before.lineStyle);
    e.Command(IDM_KEY_DOWN);
    GetEditPointAttrs(s, &after);
    EXPECT_EQ(after.fillStyle, before.fillStyle);
  });
}

// While points are edited, Italic and the text colour change the edited
// point's font alone: the next point keeps the curve's.
TEST_F(PointEditTest, FontSwitchesChangeTheEditedPointsFont) {
  OnLineChart([](const Explore& e) {
    e.Command(IDM_EXPLORE_DATA);
    ASSERT_TRUE(AppPointEdit());
    auto font_now = [&](COLORREF* colour) {
      StyleAttrs a;
      GetEditPointAttrs(AppPointEdit(), &a);
      FontRecord f;
      DocGetFont(e.doc, a.font, &f, colour);
      return f;
    };
    COLORREF colour = 0, curve_colour = 0;
    const FontRecord before = font_now(&curve_colour);
    AppCurrentTextAttrs().font.lfItalic = 0;
    e.Command(IDM_ITALIC);
    ASSERT_TRUE(AppChartCommandTargets().applyTextColor);
    AppChartCommandTargets().applyTextColor(RGB(255, 0, 0));
    const FontRecord after = font_now(&colour);
    EXPECT_EQ(after.lfItalic, 1);
    EXPECT_EQ(after.lfHeight, before.lfHeight) << "an untouched field changed";
    EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
    EXPECT_EQ(colour, RGB(255, 0, 0));
    e.Command(IDM_KEY_RIGHT);
    EXPECT_EQ(font_now(&colour).lfItalic, before.lfItalic) << "the next point took the font too";
    EXPECT_EQ(colour, curve_colour);
  });
}

// While points are edited the tool bar shows the edited point: one given a
// fill of its own shows filled, the next one the curve's unfilled line.
TEST_F(PointEditTest, TheToolBarShowsTheEditedPoint) {
  OnLineChart([](const Explore& e) {
    e.Command(IDM_EXPLORE_DATA);
    PointEditState* s = AppPointEdit();
    ASSERT_TRUE(s);
    StyleAttrs block{};
    block.mask = kAttrFilled;
    block.flags = SA_FILLED;
    EXPECT_EQ(SetEditPointAttrs(s, block), 1);
    ASSERT_TRUE(toolbar_recorder::RecordToolbar());
    e.Command(IDM_KEY_RIGHT);
    EXPECT_EQ(toolbar_recorder::LastSent(IDM_FILL_SWITCH), 0);
    e.Command(IDM_KEY_LEFT);
    EXPECT_EQ(toolbar_recorder::LastSent(IDM_FILL_SWITCH), 1);
  });
}

// With the tool on and nothing edited, a press on the curve starts editing
// it at the point pressed (series 0, point 4: B6 = 15). Dragged 40 pixels up
// and answered Yes, the cell takes the number under the pointer through the
// Y axis' inverse: world y t = (page y - the graph's origin y) / 3000, the
// value 0 + 100 (t + 0.5); the worksheet recalculates (E6 = B6 * 2). A drag
// answered No leaves the cell and puts the mark back. QDV_POINT_EDIT_PNG
// names a picture of the window while the point is dragged.
TEST_F(PointEditTest, ADraggedPointStoresTheValueUnderThePointer) {
  OnLineChart([](const Explore& e) {
    CellRange formula{};
    formula.table_count = 1;
    formula.first_row = 5;
    formula.first_column = 4;
    formula.row_count = formula.column_count = 1;
    ASSERT_TRUE(CommitEntryText(e.sheet, "=B6*2", &formula));
    RecalcRanges(e.sheet, &formula);
    ASSERT_EQ(e.Cell(5, 4), 30.0);
    ClearSelection(e.chart);
    SetCurrentTool(IDM_EXPLORE_DATA);
    ViewParams view;
    ASSERT_TRUE(PageObjGetViewParams(e.graph, &view));
    const int32_t ox = view.originX, oy = view.originY;
    const POINT page{ox + static_cast<int>(kScaleX * (-0.5 + 0.4)), oy + static_cast<int>(kScaleY * (-0.5 + 0.15))};
    const POINT at = e.Device(page);
    const POINT to{at.x, at.y - 40};
    Mouse mouse{e.draw};
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    mouse.Down(at);
    win::test::Wait(kDragDelayMs + 10);
    mouse.Move(POINT{at.x, at.y - 20});
    mouse.Move(to);
    if (const char* png = std::getenv("QDV_POINT_EDIT_PNG")) win::test::ScreenPng(png);
    mouse.Up(to);
    PointEditState* s = AppPointEdit();
    ASSERT_TRUE(s);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Ok to accept new value?");
    EXPECT_EQ(boxes.Boxes()[0].style, UINT{MB_ICONQUESTION | MB_YESNO});
    EXPECT_EQ(s->currentSeries, 0);
    EXPECT_EQ(s->currentPoint, 4);
    const double t = (e.Page(to).y - oy) / double{kScaleY};
    const double value = 100.0 * (t + 0.5);
    EXPECT_NEAR(e.Cell(5, 1), value, 1e-9);
    EXPECT_NEAR(e.Cell(5, 4), 2 * value, 1e-9);
    EXPECT_FALSE(s->bandShown);
    EXPECT_EQ(EditAxesLockDepth(), 0);

    const POINT mark = s->mark;
    boxes.Answer(IDNO);
    mouse.Drag(e.Device(mark), POINT{e.Device(mark).x, e.Device(mark).y + 25});
    EXPECT_NEAR(e.Cell(5, 1), value, 1e-9);
    EXPECT_EQ(s->mark.x, mark.x);
    EXPECT_EQ(s->mark.y, mark.y);
    EXPECT_EQ(EditAxesLockDepth(), 0);
  });
}

// Pane texts are at most 39 characters; the menu item is there for curves
// of the kinds that can be edited, and Explore Data does nothing on others.
TEST_F(PointEditTest, WhatCanBeEdited) {
  OnLineChart([](const Explore& e) {
    const std::string longName(60, 'Q');
    WorksheetSetText(e.sheet, 0, 1, 0, longName.c_str());
    HMENU menu = GetMenu(AppFrame());
    struct Case {
      int style;
      bool editable;
    } cases[] = {
        {IDS_STYLE_LINE_CHART, true},         {IDS_STYLE_COLUMN_CHART, true}, {IDS_STYLE_PIE_CHART, false},
        {IDS_STYLE_HI_LO_CLOSE_CHART, false}, {IDS_STYLE_TABLE_CHART, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.style);
      HGLOBAL list = HGLOBAL();
      ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, e.sheet, c.style, e.doc}), 1);
      HGLOBAL graph = HandleListItem(list);
      HandleListRemove(&list, HGLOBAL());
      ClearSelection(e.chart);
      AddToSelection(e.draw, graph);
      SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
      EXPECT_EQ((GetMenuState(menu, IDM_EXPLORE_DATA, MF_BYCOMMAND) & MF_GRAYED) == 0, c.editable);
      e.Command(IDM_EXPLORE_DATA);
      EXPECT_EQ(AppPointEdit() != nullptr, c.editable);
      EXPECT_EQ(CurrentTool(), c.editable ? IDM_EXPLORE_DATA : 0);
      if (c.style == IDS_STYLE_LINE_CHART) {
        EXPECT_EQ(PaneText(IDC_PANE_2), longName.substr(0, 39));
        EXPECT_EQ(std::strlen(AppPointEdit()->categoryText), 39u);
      }
      if (AppPointEdit()) e.Command(IDM_EXPLORE_DATA);
    }
  });
}

// A column's rubber band is its bar: four corners, the two at the base
// fixed, drawn as a closed polygon.
TEST_F(PointEditTest, AColumnDragsItsBar) {
  OnLineChart([](const Explore& e) {
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, e.sheet, IDS_STYLE_COLUMN_CHART, e.doc}), 1);
    HGLOBAL graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    ClearSelection(e.chart);
    AddToSelection(e.draw, graph);
    e.Command(IDM_EXPLORE_DATA);
    PointEditState* s = AppPointEdit();
    ASSERT_TRUE(s);
    BeginPointDrag();
    ASSERT_EQ(s->bandCommandCount, 6);
    EXPECT_EQ(std::vector<int>(s->commands, s->commands + 6), (std::vector<int>{1, 2, 2, 2, 3, 5}));
    EXPECT_EQ(s->bandPointCount, 4);
    EXPECT_EQ(std::vector<int>(s->fixedFlags, s->fixedFlags + 4), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(EditAxesLockDepth(), 1);
    ResetPointDrag();
    EXPECT_EQ(EditAxesLockDepth(), 0);
  });
}

// Every allocation of the start failing in turn: either editing starts and
// works, or "Insufficient memory" and nothing is left over. Another chart
// window becoming active ends the edit.
TEST_F(PointEditTest, StartingFailsCleanly) {
  OnLineChart([](const Explore& e) {
    DiscardChartUndo();
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      ClearSelection(e.chart);
      const size_t blocks = win::GlobalBlockCount();
      AddToSelection(e.draw, e.curve);
      win::test::MessageBoxRecorder boxes;
      boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
      win::faults::FailNth(win::faults::Kind::Global, nth);
      const int started = BeginPointEdit(e.chart);
      win::faults::Reset();
      EXPECT_EQ(started != 0, AppPointEdit() != nullptr);
      if (started) {
        e.Command(IDM_KEY_END);
        e.Command(IDM_KEY_HOME);
      } else {
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
      }
      EndPointEdit();
      EXPECT_EQ(win::GlobalBlockCount(), blocks);
      if (started && boxes.Boxes().empty()) break;
    }

    ClearSelection(e.chart);
    AddToSelection(e.draw, e.curve);
    e.Command(IDM_EXPLORE_DATA);
    ASSERT_TRUE(AppPointEdit());
    HWND other = NewUntitledChart();
    ASSERT_TRUE(other);
    win::test::PumpUntilIdle();
    EXPECT_FALSE(AppPointEdit());
    SendMessage(other, WM_CLOSE, 0, 0);
    win::test::PumpUntilIdle();
  });
}

// A fixed-seed run of Explore Data: keys, clicks and drags answered Yes or
// No at random. After every step the point is inside the curve, no axes are
// left locked but by a drag, and the window shows what a fresh paint shows
// (the XOR marks erased exactly where they were drawn).
TEST_F(PointEditTest, ARandomRunKeepsTheMarksAndLocks) {
  OnLineChart([](const Explore& e) {
    e.Command(IDM_EXPLORE_DATA);
    PointEditState* s = AppPointEdit();
    ASSERT_TRUE(s);
    std::mt19937 random(22);
    RECT client;
    GetClientRect(e.draw, &client);
    const UINT keys[] = {IDM_KEY_END,  IDM_KEY_HOME, IDM_KEY_LEFT, IDM_KEY_RIGHT, IDM_KEY_UP,
                         IDM_KEY_DOWN, IDOK,         IDCANCEL,     IDM_KEY_TAB,   IDM_KEY_PAGE_DOWN};
    Mouse mouse{e.draw};
    win::test::MessageBoxRecorder boxes;
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(step);
      const int what = static_cast<int>(random() % 4);
      const POINT p{static_cast<int>(200 + random() % 500), static_cast<int>(150 + random() % 350)};
      if (what == 0) {
        mouse.Down(p);
        mouse.Up(p);
      } else if (what == 1) {
        boxes.Answer(random() % 2 ? IDYES : IDNO);
        mouse.Drag(p, POINT{p.x, p.y + static_cast<int>(random() % 120) - 60});
      } else {
        e.Command(keys[random() % (sizeof keys / sizeof keys[0])]);
      }
      ASSERT_EQ(AppPointEdit(), s);
      EXPECT_GE(s->currentPoint, 0);
      EXPECT_LT(s->currentPoint, 10);
      EXPECT_GE(s->currentSeries, 0);
      EXPECT_LT(s->currentSeries, 3);
      EXPECT_FALSE(s->bandShown);
      EXPECT_EQ(EditAxesLockDepth(), 0);
      win::test::PumpUntilIdle();
      const std::vector<uint8_t> shown = ClientBytes(e.draw);
      InvalidateRect(e.draw, nullptr, TRUE);
      win::test::PumpUntilIdle();
      ASSERT_TRUE(ClientBytes(e.draw) == shown);
    }
    EXPECT_EQ(boxes.UnusedAnswers(), 0u);
  });
}

class PointEditOrphanTest : public ChartEditTest {};

// A curve outside any graph gets no state and leaves nothing held.
TEST_F(PointEditOrphanTest, ACurveWithoutAGraphIsNotEdited) {
  OnChart([](HWND, ChartDoc* doc) {
    int index = 0;
    DocAddWorksheet(doc, &index, WorksheetCreate(nullptr, kNoDataFile, 1), "Data");
    HGLOBAL orphan = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    ASSERT_FALSE(DocOwningGraph(doc, orphan));
    CurveSetSourceSheet(PageObjGetData(orphan), index);
    const size_t blocks = win::GlobalBlockCount();
    EXPECT_EQ(CreatePointEditState(orphan), 0);
    EXPECT_FALSE(AppPointEdit());
    EXPECT_FALSE(PointEditHandle());
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
  });
}

// The program closed while a point is edited: the chart window ends the edit
// as it goes, with nothing left held.
TEST_F(PointEditOrphanTest, ClosingTheProgramEndsTheEdit) {
  OnChart([](HWND chart, ChartDoc* doc) {
    int index = 0;
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    DocAddWorksheet(doc, &index, sheet, "Data");
    for (int r = 1; r <= 4; ++r) WorksheetSetNumber(sheet, 0, r, 1, r);
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_LINE_CHART, doc}), 1);
    HGLOBAL graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    AddToSelection(PageDrawWindow(chart), graph);
    SendMessage(chart, WM_COMMAND, IDM_EXPLORE_DATA, 0);
    EXPECT_TRUE(AppPointEdit());
  });
  EXPECT_FALSE(AppPointEdit());
  EXPECT_FALSE(PointEditHandle());
  EXPECT_EQ(EditAxesLockDepth(), 0);
}
