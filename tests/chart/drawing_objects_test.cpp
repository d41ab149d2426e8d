// The drawers of the free drawing objects on the trace page: the calls they
// make in page twips and the hit records they leave.
#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectFrames.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/LineStylePool.h"
#include "gfx/View.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel/DataLock.h"

namespace {

struct Hit { int x, y, kind, subKind, series; };

std::vector<Hit> Hits(HGLOBAL object) {
  std::vector<Hit> out;
  ObjectLock o(object);
  for (int i = 0; i < o->hitCount; ++i) {
    HitRecord h;
    std::memcpy(&h, o.Hits() + i, sizeof h);
    out.push_back({h.x, h.y, h.kind, h.subKind & 0x7F, h.series});
  }
  return out;
}

void ExpectHits(HGLOBAL object, const std::vector<Hit>& want) {
  std::vector<Hit> got = Hits(object);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_EQ(got[i].subKind, want[i].subKind) << i;
    EXPECT_EQ(got[i].series, want[i].series) << i;
  }
}

class DrawingObjects : public TraceTest {
 protected:
  void TearDown() override {
    delete doc_;
    TraceTest::TearDown();
  }
  // An object of the kind at the origin with the unit frame's size.
  HGLOBAL Place(int kind, int x, int y, int w, int h, int frameStyle = 1) {
    HGLOBAL o = DocNewObject(doc_, kind, 0, 0, 0);
    ViewParams v{};
    v.originX = x, v.originY = y, v.scaleX = w, v.scaleY = h, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    DataLock<StyleAttrs> a(PageObjGetData(o));
    a->flags = static_cast<uint16_t>((a->flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (frameStyle << SA_FRAME_STYLE_SHIFT));
    return o;
  }
  void Turn(HGLOBAL o, int angleZ) {
    ViewParams v;
    PageObjGetViewParams(o, &v);
    v.angleZ = static_cast<int16_t>(angleZ);
    PageObjSetViewParams(o, v);
  }
  static std::vector<int> Args(const win::test::TraceEntry& e) { return e.args; }
  ChartDoc* doc_ = NewChartDoc(nullptr, 0);
};

TEST_F(DrawingObjects, FrameIsItsRectangleFromTheTopMiddleWithEightHandles) {
  HGLOBAL frame = Place(OBJ_FRAME, 1000, 2000, 400, 200);
  DrawObject(nullptr, doc_, HGLOBAL(), frame);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(Args(polygons[0]), (std::vector<int>{1000, 2100, 1200, 2100, 1200, 1900, 800, 1900, 800, 2100, 1000, 2100}));
  EXPECT_NE(polygons[0].pen.lopnStyle, static_cast<UINT>(PS_NULL));
  ExpectHits(frame, {{800, 2100, 3, 4, 0}, {1000, 2100, 2, 4, 0}, {1200, 2100, 3, 4, 0}, {1200, 2000, 1, 4, 0},
                     {1200, 1900, 3, 4, 0}, {1000, 1900, 2, 4, 0}, {800, 1900, 3, 4, 0}, {800, 2000, 1, 4, 0}});
  RECT r;
  PageObjGetBounds(frame, &r, 1);  // the drawn rectangle and 90 twips around it
  EXPECT_EQ(r.left, 710);
  EXPECT_EQ(r.top, 2190);
  EXPECT_EQ(r.right, 1290);
  EXPECT_EQ(r.bottom, 1810);
}

TEST_F(DrawingObjects, FrameStyleNoneDrawsNoOutline) {
  DrawObject(nullptr, doc_, HGLOBAL(), Place(OBJ_FRAME, 1000, 2000, 400, 200, 0));
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].pen.lopnStyle, static_cast<UINT>(PS_NULL));
}

// A frame turned in its plane is a projected quadrilateral from the middle of
// its first edge; its handles turn with it.
TEST_F(DrawingObjects, TurnedFrameIsAQuadrilateral) {
  HGLOBAL frame = Place(OBJ_FRAME, 1000, 2000, 400, 200);
  Turn(frame, 90);
  DrawObject(nullptr, doc_, HGLOBAL(), frame);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  // A quarter turn: (x, y) of the unit frame lands on (1000 - 200 y, 2000 + 400 x).
  EXPECT_EQ(Args(polygons[0]),
            (std::vector<int>{1000, 1800, 900, 1800, 900, 2200, 1100, 2200, 1100, 1800, 1000, 1800}));
  std::vector<Hit> hits = Hits(frame);
  ASSERT_EQ(hits.size(), 8u);
  EXPECT_EQ(hits[0].x, 900);  // top-left (-0.5, 0.5) turned
  EXPECT_EQ(hits[0].y, 1800);
}

}  // namespace
