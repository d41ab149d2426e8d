// The drawers of the free drawing objects on the trace page: the calls they
// make in page twips and the hit records they leave.
#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/DrawShapes.h"
#include "chart/KindRecords.h"
#include "chart/ObjectFrames.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/LineStylePool.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "base/Abort.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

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
  void SetUp() override {
    TraceTest::SetUp();
    saved_ = AppPageDrawers();
    RegisterDrawingObjects();
  }
  void TearDown() override {
    AppPageDrawers() = saved_;
    delete doc_;
    TraceTest::TearDown();
  }
  PageDrawers saved_;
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

// A text object's rotation handle lies one inch beyond the middle of its
// right edge, along the text, turned with it; other kinds have none.
TEST_F(DrawingObjects, TextRotationHandleIsAnInchBeyondTheRightEdge) {
  HGLOBAL text = Place(OBJ_TEXT, 1000, 2000, 400, 200);
  POINT at[3];
  ASSERT_EQ(TextObjectRotationHandle(text, at), 1);
  EXPECT_EQ((std::vector<int>{at[0].x, at[0].y, at[1].x, at[1].y, at[2].x, at[2].y}),
            (std::vector<int>{1000, 2000, 1200, 2000, 2640, 2000}));
  Turn(text, 90);
  ASSERT_EQ(TextObjectRotationHandle(text, at), 1);
  EXPECT_EQ((std::vector<int>{at[1].x, at[1].y, at[2].x, at[2].y}), (std::vector<int>{1000, 2200, 1000, 3640}));
  EXPECT_EQ(TextObjectRotationHandle(Place(OBJ_FRAME, 0, 0, 100, 100), at), 0);
}

// Head size 6 on a 20-twip shaft: f = 70, a head 210 long and 140 wide, one
// closed 7-point polygon; a line of no length points its head along +x.
TEST_F(DrawingObjects, ArrowsAreOneSevenPointPolygon) {
  HGLOBAL arrow = Place(OBJ_ARROW, 1000, 1000, 1000, 0);
  {
    DataLock<ArrowRecord> r(PageObjGetData(arrow));
    r->view.angleX = -1000;
    r->headStyle = 1;
    r->headSize = 6;
    r->attrs.lineStyle = static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 20, RGB(0, 0, 0), doc_->lineStyles.get()));
  }
  DrawObject(nullptr, doc_, HGLOBAL(), arrow);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(Args(polygons[0]), (std::vector<int>{2000, 1000, 1790, 930, 1790, 990, 0, 990, 0, 1010, 1790, 1010,
                                                 1790, 1070, 2000, 1000}));
  ExpectHits(arrow, {{2000, 1000, 48, 3, 0}, {1000, 1000, 0, 3, 0}, {0, 1000, 64, 3, 0}});
  // Above 0.5 the ceiling, else the floor: not the nearest integer.
  const struct { double x; int want; } rounds[] = {{1.2, 2}, {0.6, 1}, {0.5, 0}, {3.0, 3}, {-0.4, -1}, {-1.2, -2}};
  for (const auto& r : rounds) EXPECT_EQ(RoundCoordinate(r.x), r.want) << r.x;
  trace.Clear();
  DrawArrow(500, 500, 500, 500, 0, 10);
  polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  // Without a shaft its two sides meet at the tail.
  EXPECT_EQ(Args(polygons[0]),
            (std::vector<int>{500, 500, 470, 490, 470, 500, 500, 500, 470, 500, 470, 510, 500, 500}));
}

// On a raster page an arrow is its fill inside its one-pixel outline, in
// the line's colour, whether or not the stroke over that outline is drawn;
// the stroke's abort poll is made either way.
TEST_F(GfxTest, ArrowsOnARasterPageAreTheirFillInsideTheirOutline) {
  constexpr COLORREF kPen = RGB(200, 0, 0), kFill = RGB(0, 0, 200);
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  LineStylePool* pool = doc->lineStyles.get();
  GfxSelectLineStyle(GetArrayElement(LineStylePoolFindOrAdd(1, PS_SOLID, 20, kPen, pool), pool));
  GfxSetFillKind(0);
  GfxSetFillColor(kFill);
  // Pixels as logical units, y down: tip (60, 50), tail (10, 50), a 6-wide
  // shaft and f = 4 + 3: the head from x 39, 14 high.
  shell::testing::InjectAbortAtPoll(1);
  DrawArrow(60, 50, 10, 50, 6, 4);
  EXPECT_EQ(g_abortFlag, 1) << "the stroke's poll";
  ClearUserAbort();
  shell::testing::InjectAbortAtPoll(0);
  Fresh();
  for (int y = 40; y <= 60; ++y)
    for (int x = 5; x <= 38; ++x) {
      const bool edge = ((y == 47 || y == 53) && x >= 10) || (x == 10 && y >= 47 && y <= 53);
      const bool inside = y > 47 && y < 53 && x > 10;
      EXPECT_EQ(At(x, y), edge ? kPen : inside ? kFill : kWhite) << x << ", " << y;
    }
  for (int y = 43; y <= 57; ++y) EXPECT_EQ(At(39, y), y < 48 || y > 52 ? kPen : kFill) << y << ": the head's back";
  EXPECT_EQ(At(60, 50), kPen);
  EXPECT_EQ(At(45, 50), kFill);
  EXPECT_EQ(At(61, 50), kWhite);
  // Under XOR the stroke takes the outline off again.
  RECT all{0, 0, 200, 200};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SetROP2(dc, R2_XORPEN);
  DrawArrow(60, 50, 10, 50, 6, 4);
  SetROP2(dc, R2_COPYPEN);
  Fresh();
  EXPECT_EQ(At(20, 47), kWhite);
  EXPECT_EQ(At(10, 50), kWhite);
  EXPECT_EQ(At(60, 50), kWhite);
  EXPECT_EQ(At(20, 50), RGB(255, 255, 55));
  // A recording page gets every call: the polygon, then the stroke.
  {
    win::test::TraceDc trace(100, 100);
    AppDrawContext().outputDC = trace.hdc();
    DrawArrow(60, 50, 10, 50, 6, 4);
    ASSERT_EQ(trace.Calls("Polygon").size(), 1u);
    EXPECT_EQ(trace.Calls("Polyline").size(), 1u);
    EXPECT_EQ(trace.Calls("LineTo").size(), 1u);
    AppDrawContext().outputDC = dc;
  }
  GfxSelectLineStyle(nullptr);
  delete doc;
}

// A 2000 x 1000 circle has diameter 1000 about its centre; an arc with the
// filled flag is a chord; both keep the eight handles of their box.
TEST_F(DrawingObjects, ArcFamily) {
  HGLOBAL circle = Place(OBJ_ARC, 3000, 3000, 2000, 1000);
  {
    DataLock<ArcRecord> r(PageObjGetData(circle));
    r->shape = 4;
  }
  DrawObject(nullptr, doc_, HGLOBAL(), circle);
  auto ellipses = trace.Calls("Ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(Args(ellipses[0]), (std::vector<int>{2500, 3500, 3500, 2500}));
  std::vector<Hit> hits = Hits(circle);
  ASSERT_EQ(hits.size(), 8u);
  EXPECT_EQ(hits[3].x, 3500);  // right-middle, handle 3
  EXPECT_EQ(hits[3].y, 3000);
  EXPECT_EQ(hits[3].kind, 1);
  EXPECT_EQ(hits[3].series, 3);
  HGLOBAL arc = Place(OBJ_ARC, 3000, 3000, 2000, 1000);
  {
    DataLock<ArcRecord> r(PageObjGetData(arc));
    r->shape = 0;
    r->startX = 1000;
    r->endY = 500;
  }
  DrawObject(nullptr, doc_, HGLOBAL(), arc);
  auto chords = trace.Calls("Chord");
  ASSERT_EQ(chords.size(), 1u);
  EXPECT_EQ(Args(chords[0]), (std::vector<int>{2000, 3500, 4000, 2500, 4000, 3000, 3000, 3500}));
}

// A polyline's vertices are recorded one each; a count past the record's 16
// points uses the 16; one point draws and records nothing; four equal Bezier
// points evaluate to 51 copies.
TEST_F(DrawingObjects, PolygonsAndBeziers) {
  HGLOBAL poly = Place(OBJ_POLYGON, 100, 100, 0, 0);
  auto set = [&](int shape, int count) {
    DataLock<PolygonRecord> r(PageObjGetData(poly));
    r->shape = static_cast<uint8_t>(shape);
    r->count = static_cast<uint16_t>(count);
    r->attrs.flags &= ~SA_FILLED;
    for (int i = 0; i < kPolygonMaxPoints; ++i) r->points[i] = {10 * i, i % 2 ? 50 : 0};
  };
  set(1, 40);
  ClearHitRecords(poly);
  DrawPolygonObject(doc_, poly);
  std::vector<Hit> hits = Hits(poly);
  ASSERT_EQ(hits.size(), 16u);
  EXPECT_EQ(hits[15].x, 250);
  EXPECT_EQ(hits[15].y, 150);
  EXPECT_EQ(hits[15].series, 15);
  EXPECT_TRUE(trace.Calls("Polygon").empty());  // a polyline is stroked open
  auto lines = trace.Calls("Polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].args.size(), 32u);
  trace.Clear();
  set(1, 1);
  ClearHitRecords(poly);
  DrawPolygonObject(doc_, poly);
  EXPECT_TRUE(Hits(poly).empty());
  EXPECT_TRUE(trace.Calls("Polyline").empty());
  set(2, 3);
  DrawPolygonObject(doc_, poly);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(Args(polygons[0]), (std::vector<int>{100, 100, 110, 150, 120, 100, 100, 100}));

  const POINT same[4] = {{7, -3}, {7, -3}, {7, -3}, {7, -3}};
  POINT out[51];
  EvaluateBezier(same, out, 51);
  for (const POINT& p : out) EXPECT_TRUE(p.x == 7 && p.y == -3);
  const POINT curve[4] = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
  EvaluateBezier(curve, out, 51);
  EXPECT_EQ(out[25].x, 150);  // the middle of the symmetric arch: 3/4 of its height
  EXPECT_EQ(out[25].y, 225);
  EXPECT_EQ(out[50].x, 300);
  EXPECT_EQ(out[50].y, 0);
}

// A picture holding a StretchBlt of a 2 x 2 bitmap shows it scaled to the
// picture's frame: at 100 % (15 twips a pixel) a 1500-twip frame is 100
// pixels, each bitmap pixel a 50-pixel square; an empty own frame plays
// nothing but keeps the handles.
TEST_F(DrawingObjects, PictureIsItsMetafileScaledToTheFrame) {
  const COLORREF quad[4] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  win::test::MemoryCanvas source(2, 2);
  for (int i = 0; i < 4; ++i) SetPixel(source.dc, i % 2, i / 2, quad[i]);
  HDC recorder = CreateMetaFile(nullptr);
  SetMapMode(recorder, MM_ANISOTROPIC);
  SetWindowOrg(recorder, 0, 0);
  SetWindowExt(recorder, 600, -600);
  StretchBlt(recorder, 0, 0, 600, -600, source.dc, 0, 0, 2, 2, SRCCOPY);
  HMETAFILE metafile = CloseMetaFile(recorder);
  ASSERT_TRUE(metafile);
  HGLOBAL picture = Place(OBJ_PICTURE, 1500, -1500, 1500, 1500);
  {
    ObjectLock o(picture);
    o->metafile = metafile.Word();
  }
  auto ownFrame = [&](int right, int bottom) {
    DataLock<PictureObjectRecord> r(PageObjGetData(picture));
    r->frameLeft = 0, r->frameTop = 0, r->frameRight = right, r->frameBottom = bottom;
  };
  struct Probe {
    int x, y;
    COLORREF want;
  };
  const Probe shown[] = {{55, 55, quad[0]}, {145, 55, quad[1]}, {55, 145, quad[2]}, {145, 145, quad[3]},
                         {45, 100, kWhite}, {155, 100, kWhite}, {100, 45, kWhite},  {100, 155, kWhite}};
  const Probe blank[] = {{55, 55, kWhite}, {145, 145, kWhite}};
  const struct {
    int right, bottom;
    const Probe* probes;
    size_t count;
  } cases[] = {{600, 600, shown, std::size(shown)}, {0, 600, blank, std::size(blank)}, {600, 0, blank, 2}};
  for (const auto& c : cases) {
    win::test::MemoryCanvas canvas(200, 200, true);
    ownFrame(c.right, c.bottom);
    SetCurrentViewValues(1, 1, 0, 0);
    SetViewMapping(canvas.dc, false);
    DrawPageObjects(canvas.dc, doc_, 0, nullptr);
    SetMapMode(canvas.dc, MM_TEXT);
    for (size_t i = 0; i < c.count; ++i)
      EXPECT_EQ(GetPixel(canvas.dc, c.probes[i].x, c.probes[i].y), c.probes[i].want)
          << c.right << "x" << c.bottom << " at " << c.probes[i].x << "," << c.probes[i].y;
    EXPECT_EQ(Hits(picture).size(), 8u);
    RECT frame;
    PageObjGetBounds(picture, &frame, 0);
    EXPECT_EQ(frame.left, 750);
    EXPECT_EQ(frame.top, -750);
    EXPECT_EQ(frame.right, 2250);
    EXPECT_EQ(frame.bottom, -2250);
  }
}

}  // namespace

// A file may give any 32-bit position and size: the drawers work them out in
// 64 bits and draw at the page's ends instead of overflowing.
class FarDrawingObjects : public DrawingObjects {
 protected:
  HGLOBAL Far(int kind, int32_t origin, int32_t scale) {
    HGLOBAL o = Place(kind, 0, 0, 1, 1);
    ViewParams v;
    PageObjGetViewParams(o, &v);
    v.originX = v.originY = origin;
    v.scaleX = v.scaleY = scale;
    v.angleX = v.angleY = static_cast<int16_t>(scale > 0 ? 32767 : -32767);
    PageObjSetViewParams(o, v);
    return o;
  }
};

TEST_F(FarDrawingObjects, ArrowsArcsAndPicturesAtTheEndsOfThe32BitRangeDrawAtThePagesEnds) {
  const int32_t kEnds[][2] = {
      {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
  for (const auto& e : kEnds) {
    SCOPED_TRACE(testing::Message() << e[0] << " " << e[1]);
    const int end = e[0] > 0 ? 32767 : -32767;
    HGLOBAL arrow = Far(OBJ_ARROW, e[0], e[1]);
    {
      DataLock<ArrowRecord> r(PageObjGetData(arrow));
      r->headStyle = 2;
      r->headSize = 6;
    }
    DrawObject(nullptr, doc_, HGLOBAL(), arrow);
    const std::vector<Hit> hits = Hits(arrow);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].x, end);
    EXPECT_EQ(hits[1].y, end);
    for (uint8_t shape = 0; shape <= 4; ++shape) {
      HGLOBAL arc = Far(OBJ_ARC, e[0], e[1]);
      {
        DataLock<ArcRecord> r(PageObjGetData(arc));
        r->shape = shape;
        r->startX = r->endY = e[1];
        r->startY = r->endX = e[0];
      }
      DrawObject(nullptr, doc_, HGLOBAL(), arc);
      EXPECT_EQ(Hits(arc).size(), 8u);
    }
    DrawObject(nullptr, doc_, HGLOBAL(), Far(OBJ_PICTURE, e[0], e[1]));
  }
}
