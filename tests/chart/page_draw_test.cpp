// Page drawing: the backdrop first, then the page's objects in list order,
// the clip, the abort poll, a graph's axes and curves in their order, the
// renderer table, and what an object keeps of its hit records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "base/Abort.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"

namespace {

std::string g_drawn;

void Record(char c) { g_drawn += c; }

class PageDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = AppPageDrawers();
    PageDrawers& d = AppPageDrawers();
    d.text = [](ChartDoc*, HGLOBAL) { Record('t'); };
    d.arrow = [](ChartDoc*, HGLOBAL) { Record('a'); };
    d.polygon = [](ChartDoc*, HGLOBAL) { Record('p'); };
    d.graphFrame = [](ChartDoc*, HGLOBAL) { Record('g'); };
    d.axis = [](ChartDoc*, HGLOBAL, HGLOBAL) { Record('x'); };
    d.curve = [](ChartDoc*, HGLOBAL, HGLOBAL, void*) { Record('c'); };
    d.legend = [](ChartDoc*, HGLOBAL, HGLOBAL) { Record('l'); };
    g_drawn.clear();
    dc_ = CreateCompatibleDC(HDC());
  }
  void TearDown() override {
    AppPageDrawers() = saved_;
    shell::testing::InjectAbortAtPoll(0);
    ClearUserAbort();
    DeleteDC(dc_);
    delete doc_;
  }
  HGLOBAL Add(int kind, int page = 0) { return DocNewObject(doc_, kind, page, 0, 0); }
  static void SetExtents(HGLOBAL o, int32_t l, int32_t t, int32_t r, int32_t b) {
    ObjectLock lock(o);
    const int32_t e[4] = {l, t, r, b};
    std::memcpy(lock->extents, e, sizeof e);
  }

  ChartDoc* doc_ = NewChartDoc(nullptr, 0);
  HDC dc_;
  PageDrawers saved_;
};

TEST_F(PageDraw, BackdropThenListOrderOfThePageOnly) {
  Add(OBJ_TEXT);
  Add(OBJ_ARROW);
  Add(OBJ_POLYGON, 1);  // the next page
  Add(OBJ_POLYGON);
  HGLOBAL backdrop = Add(OBJ_BACKDROP);
  DrawPageObjects(dc_, doc_, 0, nullptr);
  EXPECT_EQ(g_drawn, "tap");
  // The backdrop covers the printable area, 11 x 8.5 in, with a corner handle each.
  RECT frame;
  PageObjGetBounds(backdrop, &frame, 1);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, 15841);
  EXPECT_EQ(frame.bottom, -12241);
  EXPECT_EQ(PageObjHitCount(backdrop), 4);
}

TEST_F(PageDraw, ClipAndAbort) {
  HGLOBAL t = Add(OBJ_TEXT), a = Add(OBJ_ARROW), p = Add(OBJ_POLYGON);
  SetExtents(t, 0, 0, 100, -100);
  SetExtents(a, 1000, -1000, 1100, -1100);
  SetExtents(p, 2000, -2000, 2100, -2100);
  HGLOBAL backdrop = Add(OBJ_BACKDROP);
  const RECT nowhere{5000, -5000, 6000, -6000};
  DrawPageObjects(dc_, doc_, 0, &nowhere);
  EXPECT_EQ(g_drawn, "");
  EXPECT_EQ(PageObjHitCount(backdrop), 4);  // the backdrop still drew
  const RECT touching{1100, -1100, 1500, -1500};  // a touching edge counts
  DrawPageObjects(dc_, doc_, 0, &touching);
  EXPECT_EQ(g_drawn, "a");
  // Esc while the text draws: the text stays drawn, the walk stops at the next poll.
  g_drawn.clear();
  AppPageDrawers().text = [](ChartDoc*, HGLOBAL) {
    Record('t');
    shell::testing::InjectAbortAtPoll(1);
  };
  DrawPageObjects(dc_, doc_, 0, nullptr);
  EXPECT_EQ(g_drawn, "t");
}

// Objects passed over by the clip still let Esc through on the way: an abort
// two polls after the first text stops the walk before the text at the end.
TEST_F(PageDraw, AbortReachesAWalkThatSkipsObjects) {
  SetExtents(Add(OBJ_TEXT), 0, 0, 100, -100);
  for (int i = 0; i < 1000; ++i) SetExtents(Add(OBJ_ARROW), 1000 + i * 10, -100, 1005 + i * 10, -200);
  SetExtents(Add(OBJ_TEXT), 0, 0, 100, -100);
  const RECT top{0, 0, 100, -50};
  DrawPageObjects(dc_, doc_, 0, &top);
  EXPECT_EQ(g_drawn, "tt");
  g_drawn.clear();
  AppPageDrawers().text = [](ChartDoc*, HGLOBAL) {
    Record('t');
    shell::testing::InjectAbortAtPoll(2);
  };
  DrawPageObjects(dc_, doc_, 0, &top);
  EXPECT_EQ(g_drawn, "t");
}

TEST_F(PageDraw, OverlayGridDrawsCurvesBeforeAxes) {
  HGLOBAL graph = Add(OBJ_GRAPH);
  Add(OBJ_AXIS);
  Add(OBJ_CURVE);
  Add(OBJ_AXIS);
  Add(OBJ_LEGEND);
  Add(OBJ_TEXT);
  DrawPageObjects(dc_, doc_, 0, nullptr);
  EXPECT_EQ(g_drawn, "gxxclt");
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->overlayGrid = 1;
  }
  g_drawn.clear();
  DrawPageObjects(dc_, doc_, 0, nullptr);
  EXPECT_EQ(g_drawn, "gcxxlt");
  // Outside its group an axis or a curve has no graph and draws nothing.
  g_drawn.clear();
  DrawObject(nullptr, doc_, HGLOBAL(), DocGetObject(doc_, DocObjectIndex(doc_, graph) + 1));
  EXPECT_EQ(g_drawn, "");
}

// An object that recorded no hit gets one at its extents' centre; an axis the
// drawer did not find keeps the records it had.
TEST_F(PageDraw, HitRecordsAfterDrawing) {
  HGLOBAL t = Add(OBJ_TEXT);
  SetExtents(t, 100, -100, 300, -500);
  DrawObject(nullptr, doc_, HGLOBAL(), t);
  ASSERT_EQ(PageObjHitCount(t), 1);
  {
    ObjectLock o(t);
    HitRecord hit;
    std::memcpy(&hit, o.Hits(), sizeof hit);
    const int x = hit.x, y = hit.y, sub = hit.subKind;
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, -300);
    EXPECT_EQ(sub, OBJ_TEXT);
  }
  HGLOBAL graph = Add(OBJ_GRAPH), axis = Add(OBJ_AXIS);
  AppendHitRecord(axis, 1, 2, 1, OBJ_AXIS, 0, 0, 0, 0);
  AppendHitRecord(axis, 3, 4, 1, OBJ_AXIS, 0, 0, 0, 0);
  DrawObject(nullptr, doc_, graph, axis);
  EXPECT_EQ(PageObjHitCount(axis), 2);
}

// A graph's extents are what its axes and curves drew (legends aside) and 90
// twips around, its frame 90 more, and its hit records the eight handles of
// that frame, top-left first, clockwise.
TEST_F(PageDraw, GraphTakesTheFrameOfItsParts) {
  HGLOBAL graph = Add(OBJ_GRAPH), axis = Add(OBJ_AXIS), curve = Add(OBJ_CURVE), legend = Add(OBJ_LEGEND);
  SetExtents(axis, 1000, -1000, 3000, -2000);
  SetExtents(curve, 4000, -2500, 2000, -1500);
  SetExtents(legend, 0, 0, 9000, -9000);
  DrawPageObjects(dc_, doc_, 0, nullptr);
  RECT e, f;
  PageObjGetBounds(graph, &e, 0);
  PageObjGetBounds(graph, &f, 1);
  EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}), (std::vector<int>{910, -910, 4090, -2590}));
  EXPECT_EQ((std::vector<int>{f.left, f.top, f.right, f.bottom}), (std::vector<int>{820, -820, 4180, -2680}));
  const int want[8][3] = {{820, -820, 3},   {2500, -820, 2},  {4180, -820, 3}, {4180, -1750, 1},
                          {4180, -2680, 3}, {2500, -2680, 2}, {820, -2680, 3}, {820, -1750, 1}};
  ASSERT_EQ(PageObjHitCount(graph), 8);
  ObjectLock o(graph);
  for (int i = 0; i < 8; ++i) {
    HitRecord h;
    std::memcpy(&h, o.Hits() + i, sizeof h);
    EXPECT_EQ((std::vector<int>{h.x, h.y, h.kind, h.subKind}),
              (std::vector<int>{want[i][0], want[i][1], want[i][2], OBJ_GRAPH}))
        << i;
  }
}

std::string g_rendered;

TEST(CurveDispatch, KindsReachTheirRenderers) {
  PageDrawers saved = AppPageDrawers();
  PageDrawers& d = AppPageDrawers();
  d.curveRenderers[RENDER_RIBBON] = [](HGLOBAL, int side) { g_rendered += 'r' + std::to_string(side); };
  d.curveRenderers[RENDER_LINES] = [](HGLOBAL, int) { g_rendered += 'l'; };
  struct Case { int kind; const char* want; };
  const Case cases[] = {{25, "r0"}, {27, "r0"}, {0, "l"}, {4, "l"}, {22, "l"}, {37, ""}, {-1, ""}, {3, ""}};
  for (const Case& k : cases) {
    g_rendered.clear();
    DrawCurve(nullptr, nullptr, 0, k.kind);
    EXPECT_EQ(g_rendered, k.want) << k.kind;
  }
  AppPageDrawers() = saved;
}

}  // namespace
