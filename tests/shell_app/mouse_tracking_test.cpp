// The mouse on a chart page in the running program, by the script pump at
// 100 % (15 twips a pixel): the drag delay, moves snapped to the grid and
// the guides, guide drags, resizing by the handles and the cursor over
// them, rotating a text object by its handle, and the zoom tool.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/Guides.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/ChartCommands.h"
#include "shell/MouseTracking.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "shell/RotationTracker.h"
#include "tests/shell_app/AppFixture.h"
#include "tests/shell_app/MouseScript.h"
#include "win/base/Census.h"
#include "win/base/Faults.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/user/Input.h"
#include "win/windows.h"

namespace {

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

struct Page {
  HWND chart, draw;
  ChartDoc* doc;
};

class MouseTrackingTest : public AppTest {
 protected:
  void OnPage(std::function<void(Page)> body) {
    WriteSettings("");
    Run("", SW_SHOWNORMAL, [body] {
      HWND chart = FirstChart();
      ASSERT_TRUE(chart);
      NoteCurrentChart(chart);
      ApplyPageZoom(4);
      win::test::PumpUntilIdle();
      UpdatePickTolerance(chart);
      ChartDoc* doc = PageWindowDoc(chart);
      body({chart, PageDrawWindow(chart), doc});
      DocSetModified(doc, 0);
    });
  }
};

// The page point of a client point at the document's view.
POINT PageOf(ChartDoc* doc, POINT device) {
  POINT p;
  DevicePointToPage32(doc, device, &p);
  return p;
}

RECT Extents(HGLOBAL o) {
  RECT e;
  PageObjGetBounds(o, &e, 0);
  return e;
}

ViewParams View(HGLOBAL o) {
  ViewParams v{};
  PageObjGetViewParams(o, &v);
  return v;
}

POINT CentreOf(ChartDoc* doc, HGLOBAL o) {
  const RECT e = Extents(o);
  int16_t x, y;
  ViewPageToDevice(doc, (e.left + e.right) / 2, (e.top + e.bottom) / 2, &x, &y);
  return {x, y};
}

std::vector<COLORREF> Pixels(HWND draw) {
  RECT c;
  GetClientRect(draw, &c);
  HDC dc = GetDC(draw);
  std::vector<COLORREF> out;
  for (int y = 0; y < c.bottom; ++y)
    for (int x = 0; x < c.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(draw, dc);
  return out;
}

// A press on a selected frame and a move within 150 ms do nothing; after
// the timer the outlines follow, and the release moves the frame by the
// drag. Dragging never repaints until the release.
TEST_F(MouseTrackingTest, AMoveStartsOnlyAfterTheDragDelay) {
  OnPage([](Page page) {
    HGLOBAL frame = InsertFrameObject(page.chart, RECT{100, 100, 200, 160});
    ASSERT_TRUE(frame);
    win::test::PumpUntilIdle();
    const RECT before = Extents(frame);
    Mouse m{page.draw};
    m.Down({150, 130});  // selects it (just selected: this press moves nothing)
    m.Up({150, 130});
    ASSERT_EQ(HandleListItem(DocSelectionList(page.doc)), frame);
    const std::vector<COLORREF> selected = Pixels(page.draw);

    m.Down({150, 130});
    m.Move({170, 140});
    EXPECT_FALSE(AppTracking().moving);
    EXPECT_EQ(Pixels(page.draw), selected);
    win::test::Wait(kDragDelayMs);
    m.Move({180, 150});
    EXPECT_TRUE(AppTracking().moving);
    EXPECT_NE(Pixels(page.draw), selected);  // the outlines
    m.Up({180, 150});
    EXPECT_FALSE(AppTracking().moving);
    const RECT after = Extents(frame);
    EXPECT_EQ(after.left - before.left, 30 * 15);
    EXPECT_EQ(after.top - before.top, -20 * 15);
    EXPECT_EQ(+View(frame).originX - (before.left + before.right) / 2, 30 * 15);
    EXPECT_TRUE(DocIsModified(page.doc));
  });
}

// With snapping on (step 144) the moved frame's top-left lands on the grid;
// with the guides shown the left edge snaps to the vertical guide before
// the centre, the centre before the right edge, and a snapped coordinate is
// not rounded to the grid.
TEST_F(MouseTrackingTest, MovesSnapToTheGridAndTheGuides) {
  OnPage([](Page page) {
    HGLOBAL frame = InsertFrameObject(page.chart, RECT{100, 100, 200, 160});
    win::test::PumpUntilIdle();
    Mouse m{page.draw};
    m.Down({150, 130});
    m.Up({150, 130});
    page.doc->options |= DOC_SNAP;
    page.doc->snapStep = 144;
    m.Drag({150, 130}, {173, 151});
    RECT e = Extents(frame);
    EXPECT_EQ(e.left % 144, 0);
    EXPECT_EQ(e.top % 144, 0);
    EXPECT_EQ(e.right - e.left, 1500);

    // The frame is 1500 twips wide; the guide at x = G.
    page.doc->options = static_cast<uint8_t>((page.doc->options & ~DOC_SNAP) | DOC_GUIDES);
    struct Case {
      int toward;  // where the drag alone would put the left edge, from the guide, in twips
      int left;    // where it lands
      bool snaps;
    } cases[] = {
        {-210, 0, true},        // the left edge within 288 wins
        {-600, -750, true},     // the centre within 288
        {-1770, -1500, true},   // the right edge within 288
        {-2100, -2100, false},  // none: as dragged
    };
    for (const Case& c : cases) {
      e = Extents(frame);
      const int guide = e.left + 3000;
      DocSetGuidePoint(page.doc, guide, -30000, 1 | 2);
      const POINT from = CentreOf(page.doc, frame);
      const int n = (3000 + c.toward) / 15;
      m.Drag(from, {from.x + n, from.y});
      // Unsnapped, the left edge goes where its pixel went.
      POINT16 left_pixel{static_cast<int16_t>(e.left), 0};
      PageToDevicePoints(page.doc, &left_pixel, 1);
      const int want = c.snaps ? c.left : PageOf(page.doc, {left_pixel.x + n, 0}).x - guide;
      EXPECT_EQ(Extents(frame).left - guide, want) << c.toward;
    }
  });
}

// Select a frame placed over the device rectangle and answer it.
HGLOBAL SelectedFrame(Page page, RECT r) {
  HGLOBAL frame = InsertFrameObject(page.chart, r);
  win::test::PumpUntilIdle();
  SelectAtPoint(page.draw, 0, POINT{(r.left + r.right) / 2, r.top});
  return frame;
}

// The handles: the cursor over the bottom-right one, Shift keeping that
// corner on the diagonal, the top middle moving only the top edge, and a
// frame of no width keeping its x scale (nothing to grow it from).
TEST_F(MouseTrackingTest, HandlesResizeByTheirEdges) {
  OnPage([](Page page) {
    Mouse m{page.draw};
    HGLOBAL frame = SelectedFrame(page, RECT{100, 100, 200, 160});
    ASSERT_EQ(HandleListItem(DocSelectionList(page.doc)), frame);
    m.Move({200, 160});
    EXPECT_EQ(GetClassWord(page.draw, GCW_HCURSOR), AppCursorHandle(CURSOR_SIZENWSE).value);
    m.Move({150, 100});
    EXPECT_EQ(GetClassWord(page.draw, GCW_HCURSOR), AppCursorHandle(CURSOR_SIZENS).value);
    m.Move({400, 400});
    EXPECT_EQ(GetClassWord(page.draw, GCW_HCURSOR), AppCursorHandle(CURSOR_ARROW).value);

    // Shift on the bottom-right corner: the height follows 60/100 of the width.
    win::user::InjectKey(VK_SHIFT, true);
    m.Drag({200, 160}, {260, 170});
    win::user::InjectKey(VK_SHIFT, false);
    ViewParams v = View(frame);
    EXPECT_EQ(+v.scaleX, 160 * 15);
    EXPECT_EQ(+v.scaleY, 96 * 15);
    // The top middle: only the top edge moves.
    const RECT e = Extents(frame);
    m.Drag({180, 100}, {150, 70});
    v = View(frame);
    EXPECT_EQ(+v.scaleX, 160 * 15);
    EXPECT_EQ(+v.scaleY, 126 * 15);
    EXPECT_EQ(Extents(frame).bottom, e.bottom);
    EXPECT_EQ(Extents(frame).left, e.left);
  });
}

// A graph placed by hand over the device rectangle with the given scales,
// one handle at its right middle, selected.
HGLOBAL HandMadeGraph(Page page, RECT r, bool three_d, int32_t sx, int32_t sy, int32_t sz) {
  HGLOBAL graph = DocNewObject(page.doc, OBJ_GRAPH, 0, 0, 0);
  ViewParams v = View(graph);
  v.flags = static_cast<uint8_t>(three_d ? v.flags | VP_3D : v.flags & ~VP_3D);
  v.scaleX = sx, v.scaleY = sy, v.scaleZ = sz;
  PageObjSetViewParams(graph, v);
  const POINT lt = PageOf(page.doc, {r.left, r.top}), rb = PageOf(page.doc, {r.right, r.bottom});
  {
    ObjectLock o(graph);
    o->extents[0] = o->frame[0] = lt.x, o->extents[1] = o->frame[1] = lt.y;
    o->extents[2] = o->frame[2] = rb.x, o->extents[3] = o->frame[3] = rb.y;
  }
  const POINT right_middle = PageOf(page.doc, {r.right, (r.top + r.bottom) / 2});
  AppendHitRecord(graph, right_middle.x, right_middle.y, 1, OBJ_GRAPH, 0, 0, 3, 0);
  AddToSelection(page.draw, graph);
  return graph;
}

// An object whose drawn extents have no width keeps its x scale when it is
// widened: there is nothing to grow it from.
TEST_F(MouseTrackingTest, NoStartingWidthKeepsTheXScale) {
  OnPage([](Page page) {
    HGLOBAL graph = HandMadeGraph(page, RECT{300, 100, 300, 160}, false, 1500, 900, 0);
    Mouse{page.draw}.Drag({300, 130}, {350, 130});
    const ViewParams v = View(graph);
    EXPECT_EQ(+v.scaleX, 1500);
    EXPECT_EQ(+v.scaleY, 900);
  });
}

// A 3-D graph widened by its right middle handle scales x and y by the
// width's ratio and z by the height's.
TEST_F(MouseTrackingTest, AWidened3DGraphScalesXAndYByTheWidth) {
  OnPage([](Page page) {
    HGLOBAL graph = HandMadeGraph(page, RECT{100, 100, 200, 160}, true, 1500, 1500, 900);
    const POINT lt = PageOf(page.doc, {100, 100});
    Mouse{page.draw}.Drag({200, 130}, {250, 130});
    const ViewParams v = View(graph);
    EXPECT_EQ(+v.scaleX, 2250);
    EXPECT_EQ(+v.scaleY, 2250);
    EXPECT_EQ(+v.scaleZ, 900);
    EXPECT_EQ(+v.originX, (lt.x + PageOf(page.doc, {250, 0}).x) / 2);
  });
}

// A press within 2 pixels of the guide crossing drags both lines; the
// release stores the new guide point.
TEST_F(MouseTrackingTest, APressAtTheGuideCrossingDragsBothLines) {
  OnPage([](Page page) {
    page.doc->options |= DOC_GUIDES;
    const POINT g = PageOf(page.doc, {300, 200});
    DocSetGuidePoint(page.doc, g.x, g.y, 3);
    int gx = 0, gy = 0;
    DocGetGuidePoint(page.doc, &gx, &gy, true);
    Mouse m{page.draw};
    m.Down({gx + 2, gy - 1});
    EXPECT_EQ(AppTracking().guideDrag, 3);
    m.Move({gx + 42, gy + 19});
    m.Up({gx + 42, gy + 19});
    DocGetGuidePoint(page.doc, &gx, &gy, false);
    EXPECT_EQ(gx, PageOf(page.doc, {340, 0}).x);
    EXPECT_EQ(gy, PageOf(page.doc, {0, 220}).y);
    // Only the vertical line: a press on its x far from the crossing.
    DocGetGuidePoint(page.doc, &gx, &gy, true);
    m.Down({gx - 1, gy + 100});
    EXPECT_EQ(AppTracking().guideDrag, 1);
    m.Move({gx + 9, gy + 150});
    m.Up({gx + 9, gy + 150});
    int nx = 0, ny = 0;
    DocGetGuidePoint(page.doc, &nx, &ny, true);
    EXPECT_EQ(nx, gx + 10);
    EXPECT_EQ(ny, gy);
    page.doc->options &= static_cast<uint8_t>(~DOC_GUIDES);
  });
}

std::string PaneText(int id) {
  HWND bar = GetDlgItem(AppFrame(), IDC_MSG_BAR);
  return win::test::TextOf(bar ? GetDlgItem(bar, id) : HWND());
}

// A text object at page (x, y), 2000 x 600 twips, selected alone; the device
// point of its rotation handle.
HGLOBAL SelectedText(Page page, POINT* handle) {
  HGLOBAL text = DocNewObject(page.doc, OBJ_TEXT, 0, 0, 0);
  ViewParams v = View(text);
  const POINT centre = PageOf(page.doc, {300, 250});
  v.originX = centre.x, v.originY = centre.y, v.scaleX = 2000, v.scaleY = 600, v.angleZ = 0;
  PageObjSetViewParams(text, v);
  AddToSelection(page.draw, text);
  POINT at[3];
  TextObjectRotationHandle(text, at);
  POINT16 h{static_cast<int16_t>(at[2].x), static_cast<int16_t>(at[2].y)};
  PageToDevicePoints(page.doc, &h, 1);
  *handle = POINT{h.x, h.y};
  return text;
}

// The pointer around the text object's centre (300, 250) at a radius of
// 150 pixels, counterclockwise from the page's x axis.
POINT AtAngle(int degrees) {
  const double a = degrees * 3.14159265358979 / 180;
  return POINT{300 + static_cast<int>(std::lround(150 * std::cos(a))),
               250 - static_cast<int>(std::lround(150 * std::sin(a)))};
}

// The rotation handle: "Initial: 0", a quarter turn counterclockwise
// "Current: 90", a whole turn 360 kept as it is; the selection is empty
// while turning. Released where it started, nothing is modified.
TEST_F(MouseTrackingTest, TheRotationHandleTurnsATextObject) {
  OnPage([](Page page) {
    POINT handle;
    HGLOBAL text = SelectedText(page, &handle);
    Mouse m{page.draw};
    DocSetModified(page.doc, 0);
    m.Down(handle);
    ASSERT_TRUE(AppTracking().rotation);
    EXPECT_EQ(PaneText(IDC_PANE_2), "Initial: 0");
    EXPECT_FALSE(DocSelectionList(page.doc));
    m.Move(AtAngle(90));
    EXPECT_EQ(PaneText(IDC_PANE_3), "Current: 90");
    for (int a = 135; a <= 360; a += 45) m.Move(AtAngle(a));
    EXPECT_EQ(PaneText(IDC_PANE_3), "Current: 360");
    m.Up(AtAngle(360));
    EXPECT_FALSE(AppTracking().rotation);
    EXPECT_EQ(+View(text).angleZ, 360);
    EXPECT_TRUE(DocIsModified(page.doc));

    // Back where it started: unmodified.
    DocSetModified(page.doc, 0);
    AddToSelection(page.draw, text);
    POINT at[3];
    TextObjectRotationHandle(text, at);
    POINT16 h{static_cast<int16_t>(at[2].x), static_cast<int16_t>(at[2].y)};
    PageToDevicePoints(page.doc, &h, 1);
    m.Down({h.x, h.y});
    ASSERT_TRUE(AppTracking().rotation);
    m.Move(AtAngle(45));
    m.Move(AtAngle(0));
    m.Up(AtAngle(0));
    EXPECT_EQ(+View(text).angleZ, 360);
    EXPECT_FALSE(DocIsModified(page.doc));
  });
}

// A tracker whose snapshot bitmap cannot be made stays inert: the undo
// snapshot is taken and the selection cleared, moves turn nothing, and
// deleting it leaves the object as it was and no GDI object behind. Every
// handle the press makes fails in turn.
TEST_F(MouseTrackingTest, ARotationWithoutItsSnapshotIsInert) {
  OnPage([](Page page) {
    POINT handle;
    HGLOBAL text = SelectedText(page, &handle);
    const int16_t angle = View(text).angleZ;
    int inert = 0;
    for (int nth = 1; nth < 40; ++nth) {
      SCOPED_TRACE(nth);
      win::test::MessageBoxRecorder boxes;  // other failures say "Insufficient memory"
      boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
      AddToSelection(page.draw, text);
      const int64_t gdi = win::CensusCount("gdi"), dcs = win::CensusCount("dc");
      win::faults::FailNth(win::faults::Kind::Handle, nth);
      CRotationTracker* t = NewRotationTracker(text, page.draw, handle);
      win::faults::Reset();
      ASSERT_TRUE(t);
      if (!(t->flags & CRotationTracker::kTracking) && !t->snapshot) {
        ++inert;
        EXPECT_EQ(AppChartUndo().kind, kOperationRotation);
        EXPECT_FALSE(DocSelectionList(page.doc));
        EXPECT_NE(GetCapture(), page.draw);
        RotationTrackerMove(AtAngle(90), t);
        EXPECT_EQ(t->currentAngle, angle);
      }
      delete t;
      EXPECT_EQ(View(text).angleZ, angle);
      EXPECT_EQ(win::CensusCount("gdi"), gdi);
      EXPECT_EQ(win::CensusCount("dc"), dcs);
    }
    EXPECT_GT(inert, 0) << "some failure must have been the snapshot's";
  });
}

// Turning past the limits of 16 bits comes back by whole turns only there.
TEST_F(MouseTrackingTest, ARotationNearSixteenBitsReducesByWholeTurns) {
  OnPage([](Page page) {
    POINT handle;
    SelectedText(page, &handle);
    Mouse m{page.draw};
    m.Down(handle);
    CRotationTracker* t = AppTracking().rotation;
    ASSERT_TRUE(t);
    t->currentAngle = 32760;  // 91 turns
    m.Move(AtAngle(45));
    EXPECT_EQ(t->currentAngle, 45);
    m.Move(AtAngle(-45));
    EXPECT_EQ(t->currentAngle, -45);
    m.Up(AtAngle(-45));
  });
}

// The zoom tool in a 400 x 300 window: a 200 x 50 drag shows a 200 x 150
// rectangle and zooms to 6000 / 3000, mode 5; a click only ends the tool.
TEST_F(MouseTrackingTest, TheZoomToolZoomsToARectangleOfTheWindowsShape) {
  OnPage([](Page page) {
    Mouse m{page.draw};
    SetCurrentTool(IDM_ZOOM);
    m.Down({50, 50});
    m.Up({50, 50});
    EXPECT_EQ(PageTool(), 0);
    EXPECT_EQ(page.doc->zoomNum, 1024);
    EXPECT_EQ(page.doc->zoomMode, 4);

    SetCurrentTool(IDM_ZOOM);
    MoveWindow(page.draw, 0, 0, 400, 300, FALSE);
    m.Down({50, 50});
    m.Move({150, 80});
    m.Move({250, 100});
    const RECT band = AppSelectionShared().band;
    EXPECT_EQ(band.right - band.left, 200);
    EXPECT_EQ(band.bottom - band.top, 150);
    m.Up({250, 100});
    EXPECT_EQ(page.doc->zoomNum, 6000);
    EXPECT_EQ(page.doc->zoomDen, 3000);
    EXPECT_EQ(page.doc->zoomMode, 5);
    EXPECT_EQ(PageTool(), 0);
  });
}

std::string UndoItemText() {
  HMENU menu = GetMenu(AppFrame());
  SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
  char text[128] = "";
  UINT id = GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) != static_cast<UINT>(-1) ? IDM_UNDO : IDM_REDO;
  GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

// What an object is: its kind data and its two rectangles.
std::string ObjectBytes(HGLOBAL o) {
  RECT e, f;
  PageObjGetBounds(o, &e, 0);
  PageObjGetBounds(o, &f, 1);
  std::string out = std::to_string(e.left) + "," + std::to_string(e.top) + "," + std::to_string(f.right) + ";";
  HGLOBAL data = PageObjGetData(o);
  DataLock<char> bytes(data);
  if (bytes) out.append(bytes.get(), GlobalSize(data));
  return out;
}

// Undo after a move puts the frame back byte for byte; a press on a handle
// released unmoved still offers "Undo Resizing".
TEST_F(MouseTrackingTest, UndoPutsAMovedFrameBackAndAnUnmovedResizeIsRecorded) {
  OnPage([](Page page) {
    Mouse m{page.draw};
    HGLOBAL frame = SelectedFrame(page, RECT{100, 100, 200, 160});
    const std::string before = ObjectBytes(frame);
    const int index = DocObjectIndex(page.doc, frame);
    m.Drag({150, 130}, {190, 170});
    EXPECT_NE(ObjectBytes(DocGetObject(page.doc, index)), before);
    EXPECT_EQ(UndoItemText(), "&Undo Movement\tAlt+Bksp");
    HandleChartCommand(page.chart, IDM_UNDO, 0, 0);
    win::test::PumpUntilIdle();
    EXPECT_EQ(ObjectBytes(DocGetObject(page.doc, index)), before);

    ClearSelection(page.chart);
    HGLOBAL other = SelectedFrame(page, RECT{300, 100, 400, 160});
    const ViewParams v = View(other);
    m.Down({400, 160});
    m.Up({400, 160});
    EXPECT_EQ(UndoItemText(), "&Undo Resizing\tAlt+Bksp");
    EXPECT_EQ(+View(other).scaleX, +v.scaleX);
  });
}

// ---- The drawing tools -------------------------------------------------------------

std::vector<HGLOBAL> ObjectsOfKind(ChartDoc* doc, int kind) {
  std::vector<HGLOBAL> out;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (HGLOBAL o = DocGetObject(doc, i); PageObjGetKind(o) == kind && !PageObjIsUndoCopy(o)) out.push_back(o);
  return out;
}

// The rectangle tool: a 100 x 50 pixel drag makes a frame of scales
// 1500 x 750 and offers "Undo New Object", then "Redo New Object".
TEST_F(MouseTrackingTest, TheRectangleToolMakesAFrameOfTheDrag) {
  OnPage([](Page page) {
    SetCurrentTool(IDM_DRAW_RECTANGLE);
    Mouse{page.draw}.Drag({100, 100}, {200, 150});
    const std::vector<HGLOBAL> frames = ObjectsOfKind(page.doc, OBJ_FRAME);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(+View(frames[0]).scaleX, 1500);
    EXPECT_EQ(+View(frames[0]).scaleY, 750);
    EXPECT_EQ(PageTool(), IDM_DRAW_RECTANGLE);  // it stays for the next shape
    EXPECT_EQ(UndoItemText(), "&Undo New Object\tAlt+Bksp");
    HandleChartCommand(page.chart, IDM_UNDO, 0, 0);
    EXPECT_EQ(UndoItemText(), "&Redo New Object\tAlt+Bksp");
    EXPECT_TRUE(ObjectsOfKind(page.doc, OBJ_FRAME).empty());
    EndCurrentTool();
  });
}

// An arrow drawn from right to left has its head, its first end, at the
// release; a line has none.
TEST_F(MouseTrackingTest, AnArrowKeepsItsHeadAtTheRelease) {
  OnPage([](Page page) {
    SetCurrentTool(IDM_DRAW_ARROW);
    Mouse{page.draw}.Drag({300, 200}, {150, 230});
    std::vector<HGLOBAL> arrows = ObjectsOfKind(page.doc, OBJ_ARROW);
    ASSERT_EQ(arrows.size(), 1u);
    const ViewParams v = View(arrows[0]);
    const POINT release = PageOf(page.doc, {150, 230}), press = PageOf(page.doc, {300, 200});
    EXPECT_EQ(v.originX + v.scaleX, release.x);
    EXPECT_EQ(v.originY + v.scaleY, release.y);
    EXPECT_EQ(v.originX + v.angleX, press.x);
    DataLock<ArrowRecord> a(PageObjGetData(arrows[0]));
    EXPECT_EQ(+a->headStyle, 1);
    EXPECT_EQ(+a->headSize, 6);
    EndCurrentTool();
  });
}

// A poly-line takes a drag and then clicks until its sixteenth point; a
// Bezier a drag and two clicks; the right button ends a Bezier making
// nothing; a click outside the window ends one as a polygon of the points
// so far.
TEST_F(MouseTrackingTest, ShapesOfSeveralPointsEndByTheirRules) {
  OnPage([](Page page) {
    Mouse m{page.draw};
    SetCurrentTool(IDM_DRAW_POLYLINE);
    m.Drag({50, 50}, {60, 80});
    for (int i = 0; i < 14; ++i) m.Click({70 + 10 * i, 50 + 30 * (i % 2)});
    std::vector<HGLOBAL> made = ObjectsOfKind(page.doc, OBJ_POLYGON);
    ASSERT_EQ(made.size(), 1u);
    {
      DataLock<PolygonRecord> p(PageObjGetData(made[0]));
      EXPECT_EQ(+p->count, 16);
      EXPECT_EQ(+p->shape, 1);
    }
    EXPECT_FALSE(AppTracking().multiPoint);

    SetCurrentTool(IDM_DRAW_BEZIER);
    m.Drag({100, 300}, {150, 250});
    m.Click({200, 320});
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_POLYGON).size(), 1u);
    m.Click({250, 300});
    made = ObjectsOfKind(page.doc, OBJ_POLYGON);
    ASSERT_EQ(made.size(), 2u);
    {
      DataLock<PolygonRecord> p(PageObjGetData(made[1]));
      EXPECT_EQ(+p->count, 4);
      EXPECT_EQ(+p->shape, 0);
    }

    m.Drag({100, 400}, {150, 350});
    m.Click({200, 420});
    m.RightClick({220, 420});
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_POLYGON).size(), 2u);
    EXPECT_FALSE(AppTracking().multiPoint);

    m.Drag({300, 400}, {350, 350});
    RECT client;
    GetClientRect(page.draw, &client);
    m.Click({client.right + 20, 100});
    made = ObjectsOfKind(page.doc, OBJ_POLYGON);
    ASSERT_EQ(made.size(), 3u);
    DataLock<PolygonRecord> p(PageObjGetData(made[2]));
    EXPECT_EQ(+p->count, 2);
    EXPECT_EQ(+p->shape, 2);
    EndCurrentTool();
  });
}

// One shape of every tool on a page (QDV_TOOLS_PNG names a picture of it):
// each tool makes its own kind, the arc and wedge from a drag and a click.
TEST_F(MouseTrackingTest, EveryToolMakesItsShape) {
  OnPage([](Page page) {
    Mouse m{page.draw};
    auto drag = [&](int tool, POINT a, POINT b) {
      SetCurrentTool(tool);
      m.Drag(a, b);
    };
    drag(IDM_DRAW_ARROW, {160, 60}, {40, 40});
    drag(IDM_DRAW_LINE, {40, 100}, {160, 120});
    drag(IDM_DRAW_RECTANGLE, {200, 40}, {300, 110});
    drag(IDM_DRAW_CIRCLE, {340, 40}, {440, 110});
    drag(IDM_DRAW_ARC, {100, 220}, {160, 220});
    m.Click({100, 160});
    drag(IDM_DRAW_WEDGE, {250, 220}, {310, 220});
    m.Click({250, 160});
    drag(IDM_DRAW_BEZIER, {340, 180}, {380, 150});
    m.Click({420, 280});
    m.Click({460, 190});
    drag(IDM_DRAW_POLYLINE, {40, 320}, {80, 280});
    m.Click({120, 340});
    m.Click({160, 290});
    m.RightClick({160, 290});
    drag(IDM_DRAW_POLYGON, {220, 330}, {260, 280});
    m.Click({320, 300});
    m.Click({300, 360});
    m.RightClick({300, 360});
    EndCurrentTool();
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_ARROW).size(), 2u);
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_FRAME).size(), 1u);
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_ARC).size(), 3u);
    EXPECT_EQ(ObjectsOfKind(page.doc, OBJ_POLYGON).size(), 3u);
    if (const char* png = std::getenv("QDV_TOOLS_PNG")) {
      InvalidateRect(page.draw, nullptr, TRUE);
      win::test::PumpUntilIdle();
      win::test::WindowPng(page.draw, png);
    }
  });
}

// A polygon's vertex taken from a hit record whose series lies past the
// sixteen shape points moves nothing (and writes nothing past them).
TEST_F(MouseTrackingTest, AVertexPastTheShapePointsMovesNothing) {
  OnPage([](Page page) {
    SetCurrentTool(IDM_DRAW_POLYGON);
    Mouse m{page.draw};
    m.Drag({100, 100}, {200, 100});
    m.Click({150, 180});
    m.RightClick({150, 180});
    EndCurrentTool();
    std::vector<HGLOBAL> made = ObjectsOfKind(page.doc, OBJ_POLYGON);
    ASSERT_EQ(made.size(), 1u);
    HGLOBAL polygon = made[0];
    ClearSelection(page.chart);
    AddToSelection(page.draw, polygon);
    // A stray record at (300, 300), not a vertex itself, naming vertex 40.
    const POINT stray = PageOf(page.doc, {300, 300});
    AppendHitRecord(polygon, stray.x, stray.y, 0, OBJ_POLYGON, 0, 0, 40, 0);
    auto corners = [&] {
      DataLock<PolygonRecord> p(PageObjGetData(polygon));
      std::vector<int> out{p->count};
      for (int i = 0; i < p->count; ++i) out.push_back(p->view.originX + p->points[i].x);
      return out;
    };
    const std::vector<int> before = corners();
    ASSERT_EQ(before[0], 3);
    m.Drag({300, 300}, {350, 340});
    EXPECT_EQ(corners(), before);
  });
}

// At a small zoom a far drag would carry the selection past 16 bits: it
// stops at the edge of the page coordinates instead of wrapping round.
TEST_F(MouseTrackingTest, AFarDragAtASmallZoomStopsAtTheEdge) {
  OnPage([](Page page) {
    page.doc->zoomNum = 1024;
    page.doc->zoomDen = 32767;  // about 3 %: a pixel is some 480 twips
    page.doc->originX = 0;
    page.doc->originY = 0;
    SetCurrentView(page.doc);
    UpdatePickTolerance(page.chart);
    InvalidateRect(page.draw, nullptr, TRUE);
    win::test::PumpUntilIdle();
    HGLOBAL frame = SelectedFrame(page, RECT{10, 10, 40, 30});
    const RECT e = Extents(frame);
    const POINT from = CentreOf(page.doc, frame);
    Mouse{page.draw}.Drag(from, {from.x + 100, from.y});
    const RECT after = Extents(frame);
    EXPECT_GT(after.left, e.left);
    EXPECT_LE(after.right, 32767);
    EXPECT_EQ(after.right - after.left, e.right - e.left);
  });
}

// A press on a selected curve moves its whole graph.
TEST_F(MouseTrackingTest, DraggingACurveMovesItsGraph) {
  OnPage([](Page page) {
    HGLOBAL graph = HandMadeGraph(page, RECT{100, 100, 300, 250}, false, 3000, 2250, 0);
    ClearSelection(page.chart);
    HGLOBAL curve = DocNewObject(page.doc, OBJ_CURVE, 0, 0, 0);
    ASSERT_EQ(DocOwningGraph(page.doc, curve), graph);
    const POINT lt = PageOf(page.doc, {120, 120}), rb = PageOf(page.doc, {280, 230});
    {
      ObjectLock o(curve);
      o->extents[0] = o->frame[0] = lt.x, o->extents[1] = o->frame[1] = lt.y;
      o->extents[2] = o->frame[2] = rb.x, o->extents[3] = o->frame[3] = rb.y;
    }
    AddToSelection(page.draw, curve);
    const ViewParams v = View(graph);
    Mouse{page.draw}.Drag({200, 180}, {240, 160});
    EXPECT_EQ(View(graph).originX - v.originX, 40 * 15);
    EXPECT_EQ(View(graph).originY - v.originY, 20 * 15);
    EXPECT_EQ(HandleListItem(DocSelectionList(page.doc)), graph);
  });
}

// An X axis dragged up or down shifts its offset by the change in world y;
// one left within 0.02 of 0 or -1 is caught there.
TEST_F(MouseTrackingTest, ADraggedAxisShiftsItsOffsetCaughtAtZeroAndMinusOne) {
  OnPage([](Page page) {
    struct Case {
      double offset;
      int pixels_up;
      double want;
    } cases[] = {{0.3, 44, 0.0}, {0.3, 30, 0.1}, {-0.7, 44, -1.0}, {-0.7, -30, -0.5}};
    for (const Case& c : cases) {
      ClearSelection(page.chart);
      HGLOBAL graph = HandMadeGraph(page, RECT{100, 100, 300, 250}, false, 3000, 2250, 0);
      ClearSelection(page.chart);
      HGLOBAL axis = DocNewObject(page.doc, OBJ_AXIS, 0, 0, 0);
      ASSERT_EQ(DocOwningGraph(page.doc, axis), graph);
      const POINT lt = PageOf(page.doc, {100, 240}), rb = PageOf(page.doc, {300, 250});
      {
        ObjectLock o(axis);
        o->extents[0] = o->frame[0] = lt.x, o->extents[1] = o->frame[1] = lt.y;
        o->extents[2] = o->frame[2] = rb.x, o->extents[3] = o->frame[3] = rb.y;
      }
      AppendHitRecord(axis, lt.x, rb.y, 0, OBJ_AXIS, 0, 0, 0, 0);
      AppendHitRecord(axis, rb.x, rb.y, 0, OBJ_AXIS, 0, 0, 0, 0);
      {
        DataLock<AxisRecord> a(PageObjGetData(axis));
        a->axisType = 0;
        a->offset = c.offset;
      }
      AddToSelection(page.draw, axis);
      Mouse{page.draw}.Drag({200, 245}, {200, 245 - c.pixels_up});
      DataLock<AxisRecord> a(PageObjGetData(axis));
      EXPECT_NEAR(+a->offset, c.want, 1e-9) << c.offset << " " << c.pixels_up;
      DocDeleteObjectAt(page.doc, DocObjectIndex(page.doc, axis));
      DocDeleteObjectAt(page.doc, DocObjectIndex(page.doc, graph));
    }
  });
}

// The caption tool: a click at P opens editor 918 of 45 x 75 pixels at
// (P.x - 7, P.y - 5), the active text editor, and ends the tool; a press
// elsewhere closes it.
TEST_F(MouseTrackingTest, TheCaptionToolOpensAnEditorAtTheClick) {
  OnPage([](Page page) {
    SetCurrentTool(IDM_DRAW_CAPTION);
    Mouse m{page.draw};
    m.Click({200, 150});
    HWND editor = GetDlgItem(page.draw, IDC_TEXT_EDITOR);
    ASSERT_TRUE(editor);
    EXPECT_EQ(GetActiveTextEditor(), editor);
    RECT r;
    GetWindowRect(editor, &r);
    POINT lt{r.left, r.top};
    ScreenToClient(page.draw, &lt);
    EXPECT_EQ(lt.x, 200 - 7);
    EXPECT_EQ(lt.y, 150 - 5);
    EXPECT_EQ(r.right - r.left, 45);
    EXPECT_EQ(r.bottom - r.top, 75);
    EXPECT_EQ(PageTool(), 0);
    m.Click({400, 300});
    EXPECT_FALSE(GetDlgItem(page.draw, IDC_TEXT_EDITOR));
  });
}

// ---- A random run ---------------------------------------------------------------------

// The page as a string: every live object's kind, rectangles and kind data,
// in list order (selection flags and hit records left out: the marks and
// the drawing change them).
std::string PageBytes(ChartDoc* doc) {
  std::string out;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjIsUndoCopy(o)) continue;
    out += std::to_string(PageObjGetKind(o)) + ":" + ObjectBytes(o) + "|";
  }
  return out;
}

// A fixed-seed run of clicks, drags (quick and past the delay), Shift
// drags, right clicks, the tools and keys on a page of frames and a text
// object: whatever an operation records, Undo puts the page back exactly,
// and at the end every GDI object made is given back.
TEST_F(MouseTrackingTest, ARandomRunUndoesEveryStepExactly) {
  OnPage([](Page page) {
    for (int i = 0; i < 6; ++i) InsertFrameObject(page.chart, RECT{40 + 70 * i, 60, 90 + 70 * i, 100 + 20 * i});
    POINT handle;
    SelectedText(page, &handle);
    ClearSelection(page.chart);
    DiscardChartUndo();
    InvalidateRect(page.draw, nullptr, TRUE);
    win::test::PumpUntilIdle();
    const int64_t gdi = win::CensusCount("gdi");
    std::mt19937 random(22);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto point = [&] { return POINT{pick(560), pick(420)}; };
    static constexpr int kTools[] = {
        0, IDM_DRAW_RECTANGLE, IDM_DRAW_LINE, IDM_DRAW_ARROW, IDM_DRAW_CIRCLE, IDM_DRAW_POLYGON};
    static constexpr UINT kKeys[] = {IDM_KEY_TAB, IDM_KEY_LEFT, IDM_KEY_RIGHT, IDM_CLEAR};
    Mouse m{page.draw};
    for (int step = 0; step < 150; ++step) {
      const std::string before = PageBytes(page.doc);
      DiscardChartUndo();
      const int op = pick(7);
      switch (op) {
        case 0: m.Click(point()); break;
        case 1: m.Drag(point(), point()); break;
        case 2: {  // quick: no delay
          const POINT a = point(), b = point();
          m.Down(a);
          m.Move(b);
          m.Up(b);
          break;
        }
        case 3:
          win::user::InjectKey(VK_SHIFT, true);
          m.Drag(point(), point());
          win::user::InjectKey(VK_SHIFT, false);
          break;
        case 5: {
          SetCurrentTool(kTools[pick(6)]);
          m.Drag(point(), point());
          if (AppTracking().multiPoint) m.RightClick(point());
          EndCurrentTool();
          break;
        }
        case 4:
          HandleChartCommand(page.chart, kKeys[pick(4)], 0, 0);
          win::test::PumpUntilIdle();
          break;
        default: m.Drag(handle, point()); break;
      }
      ASSERT_FALSE(AppTracking().moving || AppTracking().resizing || AppTracking().pressTracking) << step;
      if (AppChartUndo().kind) {
        HandleChartCommand(page.chart, IDM_UNDO, 0, 0);
        win::test::PumpUntilIdle();
        const std::string after = PageBytes(page.doc);
        size_t at = 0;
        while (at < after.size() && at < before.size() && after[at] == before[at]) ++at;
        EXPECT_EQ(after, before) << "step " << step << " op " << op << " first difference at " << at << ": "
                                 << before.substr(at > 40 ? at - 40 : 0, 60);
      }
    }
    ClearSelection(page.chart);
    DiscardChartUndo();
    win::test::PumpUntilIdle();
    EXPECT_EQ(win::CensusCount("gdi"), gdi);
  });
}

}  // namespace
