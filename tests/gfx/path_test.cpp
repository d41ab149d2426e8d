/*
 * Follows paths from their construction to the calls that reach the device. The Gfx calls gather
 * points in one application-wide path, and a stroke or fill turns it into Polyline, Polygon or
 * PolyPolygon calls and empties it. Most tests read those calls from a trace device; the bevel and
 * shadow tests read pixels, and one test diverts the calls to a capture object. The remaining
 * tests cover the extents boxes, clipping to the view cube and the rectangle check. Boxes, path
 * and view are global, so tests that switch a box on switch it off again.
 */
#include "tests/gfx/Fixture.h"

#include "gfx/Gradient.h"
#include "gfx/SceneCapture.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "win/test/TraceDc.h"

namespace {

// Turns the flat x, y, x, y arguments of a traced call into points, starting at index from. A last
// value without a partner is left out.
std::vector<POINT> Points(const std::vector<int>& flat, size_t from = 0) {
  std::vector<POINT> out;
  for (size_t i = from; i + 1 < flat.size(); i += 2) out.push_back(POINT{flat[i], flat[i + 1]});
  return out;
}

}  // namespace

TEST_F(TraceTest, LongPolylineIsStrokedInJoinedPieces) {
  GfxMoveTo(0, 0, 0);
  // The x grows with each step, so no point is dropped as a repeat and the path holds 2000 points
  // with the move.
  for (int i = 1; i < 2000; ++i) GfxLineTo(i, (i * 7) % 13, 0);
  GfxStroke();
  auto calls = trace.Calls("Polyline");
  // With at most 1028 points to a call, 2000 points need two calls or more.
  ASSERT_GE(calls.size(), 2u);
  size_t total = 0;
  POINT last{-1, -1};
  for (size_t k = 0; k < calls.size(); ++k) {
    std::vector<POINT> pts = Points(calls[k].args);
    EXPECT_LE(pts.size(), 1028u);
    if (k == 0) {
      EXPECT_EQ(pts.front().x, 0);
    } else {
      EXPECT_EQ(pts.front().x, last.x) << "piece " << k << " starts where the last ended";
      EXPECT_EQ(pts.front().y, last.y);
    }
    last = pts.back();
    // Each piece after the first repeats the joint, which is counted once.
    total += pts.size() - (k ? 1 : 0);
  }
  EXPECT_EQ(total, 2000u);
  EXPECT_EQ(last.x, 1999);
  EXPECT_EQ(AppDrawState().pointCount, 0);
}

TEST_F(TraceTest, FillsOfManyPointsAndSubPathsAreFilledWhole) {
  GfxSetFillColor(RGB(0, 0, 255));
  GfxSetPenStyle(kNoLine);
  GfxMoveTo(0, 0, 0);
  for (int i = 1; i < 1500; ++i) GfxLineTo(i % 300, i / 5, 0);
  GfxFill();
  auto polygons = trace.Calls("Polygon");
  // A fill cannot be split into pieces like a stroke without changing the area, so all 1500 points
  // must arrive in a single call.
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].args.size(), 2u * 1500);
  EXPECT_TRUE(trace.Calls("Polyline").empty());

  // The sub-paths are left open with three points each; filling needs no closing.
  for (int k = 0; k < 10; ++k) {
    GfxMoveTo(k * 30, 0, 0);
    GfxLineTo(k * 30 + 20, 0, 0);
    GfxLineTo(k * 30 + 20, 20, 0);
  }
  GfxFill();
  auto poly = trace.Calls("PolyPolygon");
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(poly[0].args[0], 10) << "ten sub-paths in one fill";
  EXPECT_TRUE(trace.Calls("Polyline").empty());
}

TEST_F(TraceTest, PathConstructionSkipsLonePointsRepeatsAndClosedEnds) {
  GfxMoveTo(5, 5, 0);
  GfxMoveTo(10, 10, 0);  // the lone point is dropped
  GfxLineTo(10, 10, 0);  // the current point again: nothing
  GfxLineTo(20, 10, 0);
  GfxLineTo(20, 20, 0);
  GfxClosePath();
  GfxClosePath();  // already closed
  EXPECT_EQ(AppDrawState().subPathCount, 1);
  // The three corners and the closing point, which repeats (10, 10). A second closing point would
  // make it 5.
  EXPECT_EQ(AppDrawState().pointCount, 4);
  GfxNewPath();
  GfxLineTo(1, 1, 0);  // no move
  EXPECT_EQ(AppDrawState().pointCount, 0);
  GfxMoveTo(3, 3, 0);
  GfxClosePath();  // one point
  EXPECT_EQ(AppDrawState().pointCount, 1);
  GfxSetPenStyle(kNoLine);
  GfxMoveTo(0, 0, 0);
  GfxLineTo(9, 9, 0);
  GfxStroke();
  EXPECT_TRUE(trace.Calls("Polyline").empty());
  EXPECT_EQ(AppDrawState().pointCount, 0) << "a stroke with no line empties the path";
}

// Points added in a block go as GfxLineTo adds them one by one: none before
// a move, repeats (after the clamp to 16 bits) left out, and only the points
// added grow the box, as given.
TEST_F(TraceTest, PointsAddedInABlockSkipRepeatsAndGrowTheBox) {
  // In the plain case the box starts at the first added point, not at the move to (5, 5), and its
  // top is the largest y: 6, 9, 7, 8. In the clamped case 40000 becomes 32767 in the path, which
  // makes the next point a repeat, while the box keeps 40000 as its right side.
  const struct {
    const char* what;
    std::vector<POINT> points;
    std::vector<POINT> path;
    ExtentsBox box;  // left, top, right, bottom
  } cases[] = {
      {"plain", {{5, 5}, {6, 8}, {6, 8}, {7, 9}}, {{5, 5}, {6, 8}, {7, 9}}, {6, 9, 7, 8, 1}},
      {"clamped", {{40000, 7}, {32767, 7}, {9, 9}}, {{5, 5}, {32767, 7}, {9, 9}}, {9, 9, 40000, 7, 1}},
  };
  for (const auto& c : cases) {
    ExtentsBox* b = AppExtents();
    // An activity of -1 marks a box that is switched on but still empty, 1 one that holds points
    // and 0 one that is off.
    b[0] = ExtentsBox{0, 0, 0, 0, -1};
    GfxNewPath();
    GfxLineToPoints(c.points.data(), static_cast<int>(c.points.size()), 1);
    EXPECT_EQ(AppDrawState().pointCount, 0) << c.what << ": no move yet";
    GfxMoveTo(5, 5, 0);
    GfxLineToPoints(c.points.data(), static_cast<int>(c.points.size()), 1);
    ASSERT_EQ(AppDrawState().pointCount, static_cast<int>(c.path.size())) << c.what;
    for (size_t i = 0; i < c.path.size(); ++i) {
      EXPECT_EQ(AppPath().points[i].x, c.path[i].x) << c.what << " " << i;
      EXPECT_EQ(AppPath().points[i].y, c.path[i].y) << c.what << " " << i;
    }
    EXPECT_EQ(std::vector<int>({b[0].left, b[0].top, b[0].right, b[0].bottom}),
              std::vector<int>({c.box.left, c.box.top, c.box.right, c.box.bottom}))
        << c.what;
    // The boxes are global; left on, this one would go on growing in later tests.
    b[0].activity = 0;
  }
  GfxNewPath();
}

TEST_F(GfxTest, BevelledRectangleHasLightAndDarkBandsAndNoOutline) {
  // The bevel needs a taller page than the fixture opens.
  Close();
  Open(200, 500);
  PixelsYUp(50, 450);  // 1 twip per pixel, y up
  COLORREF fill = RGB(200, 100, 0);
  GfxSetFillColor(fill);
  // Black occurs nowhere else in the picture, so a single black pixel would give an outline away.
  GfxSetPenColor(RGB(0, 0, 0));
  GfxSetEffect(3);
  GfxMoveTo(0, 0, 0);
  GfxLineTo(100, 0, 0);
  GfxLineTo(100, 400, 0);
  GfxLineTo(0, 400, 0);
  GfxClosePath();
  GfxFillStroke();
  Fresh();
  COLORREF light = BlendColorHalf(RGB(255, 255, 255), fill), dark = BlendColorHalf(0, fill);
  // Device x = 50 + x, y = 450 - y. Inside: a = 49 left and right, b = 90 top and bottom.
  EXPECT_EQ(At(50, 200), light) << "left band";
  EXPECT_EQ(At(50 + 48, 200), light);
  EXPECT_EQ(At(50 + 50, 200), fill) << "the shrunk rectangle";
  EXPECT_EQ(At(100, 450 - 400), light) << "top band";
  // Samples on both sides of the band's inner edge: the top band reaches from 400 down to 400 - 90
  // = 310, so 311 is still light and 309 is the fill. On the left 48 and 50 do the same for the
  // edge at 49.
  EXPECT_EQ(At(100, 450 - 311), light);
  EXPECT_EQ(At(100, 450 - 309), fill);
  EXPECT_EQ(At(100, 449), dark) << "bottom band";
  EXPECT_EQ(At(149, 200), dark) << "right band";
  EXPECT_EQ(Count(RGB(0, 0, 0)), 0) << "no outline";
  EXPECT_EQ(At(40, 200), kWhite);
  EXPECT_EQ(At(160, 200), kWhite);
}

TEST_F(GfxTest, DropShadowIsDrawnFirstOffsetInTheShadowColour) {
  Close();
  Open(400, 400);
  PixelsYUp(50, 350);
  GfxSetFillColor(RGB(0, 0, 255));
  GfxSetShadowColor(RGB(128, 128, 128));
  GfxSetPenColor(RGB(255, 0, 0));
  GfxSetEffect(2);
  GfxMoveTo(0, 0, 0);
  GfxLineTo(200, 0, 0);
  GfxLineTo(200, 200, 0);
  GfxLineTo(0, 200, 0);
  GfxClosePath();
  GfxFillStroke();
  Fresh();
  // In path units the samples are (250, 20) and (100, -40), both outside the 200-unit square, so
  // only the shadow can colour them. The last sample, (300, 180), lies beyond the shadow too.
  EXPECT_EQ(At(50 + 250, 350 - 20), RGB(128, 128, 128)) << "shadow right of the shape";
  EXPECT_EQ(At(50 + 100, 350 + 40), RGB(128, 128, 128)) << "shadow below it";
  EXPECT_EQ(At(50 + 150, 350 - 100), RGB(0, 0, 255)) << "the shape over its shadow";
  EXPECT_EQ(At(50 + 100, 350 - 200), RGB(255, 0, 0)) << "outline on top";
  EXPECT_EQ(At(50 + 300, 350 - 180), kWhite);
}

namespace {
// Logs just the name of each call, since the test compares their order and not their coordinates.
struct Recorder : SceneCapture {
  std::vector<std::string> log;
  void MoveTo(double, double, double) override { log.push_back("move"); }
  void LineTo(double, double, double) override { log.push_back("line"); }
  void NewPath() override { log.push_back("new"); }
  void ClosePath() override { log.push_back("close"); }
  void Stroke() override { log.push_back("stroke"); }
  void Fill() override { log.push_back("fill"); }
  void Symbol(double, double, double, int, int, int, int) override { log.push_back("symbol"); }
};
}  // namespace

TEST_F(TraceTest, CaptureRecordsInsteadOfDrawing) {
  Recorder rec;
  AppDrawContext().capture = &rec;
  GfxMoveTo3D(0, 0, 0, 0);
  GfxLineTo(100, 100, 0);
  GfxClosePath();
  GfxFill();
  GfxSetFillKind(kNoFill);
  GfxStroke();
  // The context holds a bare pointer to the local recorder, so it must be cleared before the test
  // returns.
  AppDrawContext().capture = nullptr;
  // There is no "new" in the log: neither the fill nor the stroke tells the capture to empty its
  // path. The stroke is passed on although the fill kind is none.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"move", "line", "close", "fill", "stroke"}));
  EXPECT_TRUE(trace.Calls("Polygon").empty());
  EXPECT_TRUE(trace.Calls("Polyline").empty());
}

TEST(GfxExtents, GrowsOnlyActiveBoxesAndCountsCubePointsByMode) {
  ExtentsBox* b = AppExtents();
  b[0] = ExtentsBox{0, 0, 0, 0, -1};
  b[1] = ExtentsBox{0, 0, 0, 0, 0};
  GfxAddToExtents(10, 20);
  GfxAddToExtents(-5, 30);
  GfxAddToExtents(40, -7);
  EXPECT_EQ(b[0].left, -5);
  EXPECT_EQ(b[0].right, 40);
  // The y axis points up here, so top takes the largest y and bottom the smallest.
  EXPECT_EQ(b[0].top, 30);
  EXPECT_EQ(b[0].bottom, -7);
  EXPECT_EQ(b[1].right, 0) << "an inactive box stays";

  ViewParams vp{};
  vp.scaleX = vp.scaleY = vp.scaleZ = 1000;
  GfxSetViewTransform(&vp);
  AppDrawContext() = DrawContext{};
  b[0] = ExtentsBox{0, 0, 0, 0, -1};
  // In mode 2 a point counts only if it lies in the cube. The faces belong to it: 0.5 switches the
  // box to 1, while 0.5000001 leaves it empty at -1.
  GfxMoveTo3D(0.5, 0, 0, 2);
  EXPECT_EQ(b[0].activity, 1) << "x = 0.5 lies in the cube";
  b[0] = ExtentsBox{0, 0, 0, 0, -1};
  GfxMoveTo3D(0.5000001, 0, 0, 2);
  EXPECT_EQ(b[0].activity, -1);
  b[0].activity = 0;
  GfxNewPath();
}

TEST(GfxExtents, SegmentsAreClippedToTheCubeSlabBySlab) {
  double* c = AppView().cube;
  // The three lower bounds, then the three upper ones.
  double cube[6] = {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5};
  std::copy(cube, cube + 6, c);
  double x1 = 0, y1 = 0, z1 = 0.6, x2 = 0.2, y2 = 0.1, z2 = 0.9;
  EXPECT_EQ(ClipSegmentToCube(&x1, &y1, &z1, &x2, &y2, &z2), 0) << "wholly above";
  // The segment follows y = (x + 1) / 2. The face x = -0.5 cuts its start at y = 0.25. Its end is
  // cut by y = 0.5, which it meets at x = 0, before it would reach the face x = 0.5.
  x1 = -1, y1 = 0, z1 = 0, x2 = 1, y2 = 1, z2 = 0;
  ASSERT_EQ(ClipSegmentToCube(&x1, &y1, &z1, &x2, &y2, &z2), 1);
  EXPECT_DOUBLE_EQ(x1, -0.5);
  EXPECT_DOUBLE_EQ(y1, 0.25);
  EXPECT_DOUBLE_EQ(y2, 0.5) << "ends on the face";
  EXPECT_DOUBLE_EQ(x2, 0.0);
}

TEST(GfxPath, RectangleTestAcceptsEitherTurnAndDegenerateOnes) {
  // A closed path may repeat its first corner, and a lone point ahead of the closed rectangle,
  // here (9, 9), does not count against it. A rectangle without height passes. A slanted side,
  // from (10, 0) to (12, 5), or a path of just three points fails.
  struct Case {
    std::vector<POINT> pts;
    bool rect;
  } cases[] = {
      {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true},
      {{{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}}, true},
      {{{9, 9}, {0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, true},
      {{{0, 0}, {10, 0}, {10, 0}, {0, 0}}, true},
      {{{0, 0}, {10, 0}, {12, 5}, {0, 5}}, false},
      {{{0, 0}, {10, 0}, {10, 5}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathRectangle(c.pts.data(), int(c.pts.size())), c.rect);
}

TEST_F(TraceTest, ArcToStrokesThePathDrawsTheArcAndGoesOnFromItsEnd) {
  GfxMoveTo(0, 0, 0);
  GfxLineTo(100, 0, 0);
  // The end point comes first, then the bounding box. The device gets the box first, then the
  // current point (100, 0) as the start and (200, 100) as the end. The line gathered so far is
  // stroked on its own, which makes two Polyline calls in all.
  GfxArcTo(200, 100, 100, 200, 300, 0);
  GfxLineTo(200, 150, 0);
  GfxStroke();
  auto lines = trace.Calls("Polyline");
  auto arcs = trace.Calls("Arc");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].args, (std::vector<int>{100, 200, 300, 0, 100, 0, 200, 100}));
  EXPECT_EQ(lines[1].args, (std::vector<int>{200, 100, 200, 150})) << "the path goes on from the arc's end";
}

TEST_F(TraceTest, AnAbortStopsTheStrokeAtTheNextSubPath) {
  for (int k = 0; k < 3; ++k) {
    GfxMoveTo(0, k * 10, 0);
    GfxLineTo(100, k * 10, 0);
  }
  // The first poll lets the first line through, and the second stops the stroke before the next
  // one.
  shell::testing::InjectAbortAtPoll(2);
  GfxStroke();
  // The injected poll and the abort it raised are both global; either would cut short the drawing
  // of later tests.
  shell::testing::InjectAbortAtPoll(0);
  ClearUserAbort();
  EXPECT_EQ(trace.Calls("Polyline").size(), 1u);
  EXPECT_EQ(AppDrawState().pointCount, 0) << "the path is emptied all the same";
}
