// The depth list and the parametric surface that fills it: the records, the
// exact halving-gap sort, the drawing of plain, two-sided and edged
// triangles, the palette switch, and the cells of a parametric grid.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "curves/DepthList.h"
#include "curves/ParametricSurface.h"
#include "gfx/LineStylePool.h"
#include "tests/curves/CountingCapture.h"
#include "tests/curves/GraphFixture.h"
#include "tests/curves/StatusPane.h"

namespace {

constexpr int kParametric = 33;
constexpr COLORREF kPen = RGB(0, 0, 200), kFill = RGB(200, 200, 0), kSecond = RGB(200, 0, 0), kShadow = RGB(60, 60, 60);

// Copies the records out while the global block is locked, as the pointer GlobalLock gives holds
// only until the unlock. A list with no block gives an empty vector.
std::vector<DepthPrimitive> Records(const DepthList& list) {
  std::vector<DepthPrimitive> out;
  if (!list.records) return out;
  auto* r = static_cast<const DepthPrimitive*>(GlobalLock(list.records));
  out.assign(r, r + list.count);
  GlobalUnlock(list.records);
  return out;
}

// Coordinates and depth are narrowed to 16 bits, so callers must stay within -32768 to 32767.
DepthCorner At(int x, int y, int depth, double value = 0) {
  return DepthCorner{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(depth), value};
}

// The line and fill styles give the front colours, and the second and shadow colours are those of
// a triangle's back. All four differ, so a recorded colour tells which side was drawn.
class DepthListTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    list.doc = doc;
    attrs.lineStyle = static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 0, kPen, doc->lineStyles.get()));
    attrs.fillStyle = static_cast<uint8_t>(DocFillStyleWithColor(doc, 0, kFill));
    attrs.flags = SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT);
    attrs.secondColor = kSecond;
    attrs.shadowColor = kShadow;
  }
  void TearDown() override {
    // The list goes before the base fixture is torn down, as it points to that fixture's document.
    DepthListFree(&list);
    GraphTest::TearDown();
  }
  DepthList list{};
  StyleAttrs attrs{};
};

// Attribute blocks are numbered in the order they are added, and an equal block isn't merged: the
// third call repeats the first and still gets number 2. A record names its block by that number.
TEST_F(DepthListTest, RecordsKeepTheirCornersBoundsAndAttributeBlocks) {
  EXPECT_EQ(DepthListAddAttrs(&list, 0, &attrs, nullptr), 0);
  EXPECT_EQ(DepthListAddAttrs(&list, 1, nullptr, nullptr), 1);
  EXPECT_EQ(DepthListAddAttrs(&list, 0, &attrs, nullptr), 2);
  ASSERT_EQ(
      DepthListAdd(&list, 1, kDepthColorMapped, 5, At(10, -4, 7, 1.5), At(-3, 20, -32767, 2.5), At(8, 8, 32767, 3.5)),
      1);
  const auto r = Records(list);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].attributes, 1);
  EXPECT_EQ(r[0].kind, kDepthColorMapped);
  // The bounds are stored as least and greatest x, then y, then depth. Here x comes from -3 and
  // 10, y from -4 and 20, and the depths are close to the 16-bit limits.
  EXPECT_EQ(r[0].edges, 5);
  EXPECT_EQ((std::array<int16_t, 6>{r[0].bounds[0], r[0].bounds[1], r[0].bounds[2], r[0].bounds[3], r[0].bounds[4],
                                    r[0].bounds[5]}),
            (std::array<int16_t, 6>{-3, 10, -4, 20, -32767, 32767}));
  EXPECT_EQ(r[0].values[2], 3.5);
  DepthAttrs a;
  EXPECT_EQ(DepthListGetAttrs(1, &a, &list), 1);
  EXPECT_EQ(a.colorMapped, 1);
  // Blocks 0 to 2 exist, so 3 is the first number past the end. It and -1 must be refused with 0.
  EXPECT_EQ(DepthListGetAttrs(3, &a, &list), 0);
  EXPECT_EQ(DepthListGetAttrs(-1, &a, &list), 0);
  // Past the first 1024 records the block grows.
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(DepthListAdd(&list, 0, 0, 0, At(0, 0, i), At(1, 0, i), At(0, 1, i)), 1);
  // The first record and 1500 more make 1501, which takes one doubling from 1024 to 2048.
  EXPECT_EQ(list.count, 1501);
  EXPECT_EQ(list.capacity, 2048);
}

// Leaving equal keys unswapped doesn't make the sort stable. With keys 2, 2, 1, 3 the gap of 2
// swaps records 0 and 2, which leaves the two 2s in reverse order. Code that draws from the list
// can't rely on equal depths keeping the order they were added in.
TEST_F(DepthListTest, TheShellSortOrdersByLeastDepthAndNeverSwapsEqualKeys) {
  struct Case {
    const char* what;
    std::vector<int> keys;   // the least depth of each record, ids 0 ..
    std::vector<int> order;  // ids after the sort
  } cases[] = {
      // gap 2 swaps 0 and 2; gap 1 moves 3 down past 2, stopping at 1.
      {"four records", {3, 1, 2, 1}, {1, 3, 2, 0}},
      {"equal keys stay", {2, 2}, {0, 1}},
      {"already sorted", {-5, 0, 0, 9}, {0, 1, 2, 3}},
      {"reversed", {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DepthListFree(&list);
    // The other two corners lie at 30000, so the first corner alone sets the least depth that is
    // sorted on. Its value carries the record's number through the sort.
    for (size_t i = 0; i < k.keys.size(); ++i)
      DepthListAdd(&list, 0, 0, 0, At(0, 0, k.keys[i], double(i)), At(0, 0, 30000), At(0, 0, 30000));
    EXPECT_EQ(DepthListSort(&list), 1);
    std::vector<int> ids;
    for (const auto& r : Records(list)) ids.push_back(static_cast<int>(r.values[0]));
    EXPECT_EQ(ids, k.order);
  }
  // An empty or disabled list is left as it is.
  DepthListFree(&list);
  EXPECT_EQ(DepthListSort(&list), 1);
  trace.Clear();
  DepthListDraw(trace.hdc(), &list);
  EXPECT_TRUE(trace.calls().empty());
}

// The sign of the cross product of two sides picks the colours. For (0,0), (100,0), (0,100) it is
// 100 * 100 - 0 * 0 = 10000, positive, so the back is drawn. The clockwise order gives -10000 and
// the front.
TEST_F(DepthListTest, TwoSidedTrianglesTakeTheBackColoursWhenCounterClockwise) {
  DepthListAddAttrs(&list, 0, &attrs, nullptr);
  struct Case {
    const char* what;
    std::array<int, 6> corners;
    bool back;
  } cases[] = {
      {"counter-clockwise", {0, 0, 100, 0, 0, 100}, true},
      {"clockwise", {0, 0, 0, 100, 100, 0}, false},
      // Its winding is 4.096e9: past 32 bits it would turn negative.
      {"counter-clockwise across the whole page", {-32000, -32000, 32000, -32000, -32000, 32000}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DepthListFree(&list);
    DepthListAddAttrs(&list, 0, &attrs, nullptr);
    const auto& c = k.corners;
    // With all edges set, fill and outline go out in one Polygon call, so that call's pen and
    // brush show both colours.
    DepthListAdd(&list, 0, kDepthTwoSided, kDepthAllEdges, At(c[0], c[1], 0), At(c[2], c[3], 0), At(c[4], c[5], 0));
    trace.Clear();
    DepthListDraw(trace.hdc(), &list);
    const auto fills = trace.Calls("Polygon");
    ASSERT_EQ(fills.size(), 1u);
    const COLORREF pen = fills[0].pen.lopnColor, brush = fills[0].brush.lbColor;
    // On the back the second colour replaces the line's and the shadow colour replaces the fill's.
    EXPECT_EQ(pen, k.back ? kSecond : kPen);
    EXPECT_EQ(brush, k.back ? kShadow : kFill);
  }
}

// Whatever the edge bits, there is one Polygon call. With no edges it has a null pen, and with all
// three its own pen draws the outline. With one or two, the fill has a null pen and the chosen
// edges are stroked separately, as a full outline would show the edge left out.
TEST_F(DepthListTest, EdgeBitsChooseFillOnlyOneOperationOrFillAndStrokes) {
  struct Case {
    uint8_t edges;
    bool penOnFill;
    int strokes;
  } cases[] = {
      {0, false, 0}, {kDepthAllEdges, true, 0}, {kDepthEdge12, false, 1}, {kDepthEdge12 | kDepthEdge31, false, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.edges));
    DepthListFree(&list);
    DepthListAddAttrs(&list, 0, &attrs, nullptr);
    DepthListAdd(&list, 0, kDepthPlain, k.edges, At(10, 10, 0), At(90, 10, 0), At(10, 90, 0));
    trace.Clear();
    DepthListDraw(trace.hdc(), &list);
    const auto fills = trace.Calls("Polygon");
    ASSERT_EQ(fills.size(), 1u);
    const UINT style = fills[0].pen.lopnStyle;
    EXPECT_EQ(style != PS_NULL, k.penOnFill);
    // A stroke may be recorded as either call, so both are counted.
    EXPECT_EQ(static_cast<int>(trace.Calls("LineTo").size() + trace.Calls("Polyline").size()), k.strokes);
  }
}

TEST_F(DepthListTest, AFailedRampTurnsPaletteUseOffForTheListAndBack) {
  ColorMap map{};
  map.levels[1] = 1;
  map.colors[0] = RGB(0, 0, 255), map.colors[1] = RGB(255, 0, 0);
  map.levelCount = 200;  // a damaged count reads as 16
  DepthListAddAttrs(&list, 1, &attrs, &map);
  DepthAttrs a;
  DepthListGetAttrs(0, &a, &list);
  EXPECT_EQ(a.colorMap.levelCount, 16);
  DepthListAdd(&list, 0, kDepthColorMapped, 0, At(10, 10, 0, 0), At(90, 10, 0, 1), At(10, 90, 0, 0.5));
  // Both starting values are tried, because a draw that simply cleared the flag at the end would
  // pass with false alone.
  for (bool before : {false, true}) {
    AppDrawContext().paletteSuppressed = before;
    trace.Clear();
    DepthListDraw(trace.hdc(), &list);
    EXPECT_EQ(AppDrawContext().paletteSuppressed, before);
    EXPECT_FALSE(trace.Calls("Polygon").empty());
  }
}

// ---- The parametric surface ----------------------------------------------------------------

class ParametricTest : public DepthListTest {
 protected:
  // N points by S series: X = p, Y = s, Z = p * s, colour = p + 10 s.
  HGLOBAL Grid(int n, int s, uint8_t colorOptions = 0, uint8_t strips = 0) {
    // The sheet holds four blocks of s columns, for X, Y, Z and colour, with one row per point.
    // With s = 3, Z starts at column 6, so Z of series 1 is column 7.
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < s; ++q) {
        WorksheetSetNumber(sheet, 0, p, q, p);
        WorksheetSetNumber(sheet, 0, p, s + q, q);
        WorksheetSetNumber(sheet, 0, p, 2 * s + q, p * q);
        WorksheetSetNumber(sheet, 0, p, 3 * s + q, p + 10 * q);
      }
    HGLOBAL c = Curve(kParametric, strips);
    SetRole(c, kRoleX, Columns(0, 0, n, static_cast<int16_t>(s)));
    SetRole(c, kRoleY, Columns(0, static_cast<int16_t>(s), n, static_cast<int16_t>(s)));
    SetRole(c, kRoleZ, Columns(0, static_cast<int16_t>(2 * s), n, static_cast<int16_t>(s)));
    SetRole(c, kRoleColorCoding, Columns(0, static_cast<int16_t>(3 * s), n, static_cast<int16_t>(s)));
    {
      DataLock<CurveRecord> r(Data(c));
      r->colorOptions = colorOptions;
    }
    // The axes span exactly the data, up to (n - 1) * (s - 1) in Z. Both n and s must be at least
    // 2, or an axis would have no length.
    Axes3D(c, 0, n - 1, 0, s - 1, 0, (n - 1) * (s - 1));
    return c;
  }
  // Only fills the depth list and draws nothing from it, so tests can inspect the records. A test
  // that renders twice frees the list in between.
  void Render(HGLOBAL c) {
    HGLOBAL context = CurveContextBuild(doc, c);
    DrawParametricSurface(&list, context, 0);
    CurveContextFree(context);
  }
};

TEST_F(ParametricTest, ACellIsFourTrianglesRoundItsCentre) {
  HGLOBAL c = Grid(2, 2, 0x02);
  Render(c);
  const auto r = Records(list);
  ASSERT_EQ(r.size(), 4u);
  // Corners A (0,0), B (0,1), C (1,0), D (1,1) by (point, series); their
  // colour values 0, 10, 1, 11 and the centre's mean 5.5.
  const double a = 0, b = 10, cc = 1, d = 11, m = 5.5;
  // The triangles go round the cell, each with two neighbouring corners and then the centre, whose
  // value is (0 + 10 + 1 + 11) / 4 = 5.5.
  const double expected[4][3] = {{b, a, m}, {a, cc, m}, {cc, d, m}, {d, b, m}};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(r[t].kind, kDepthColorMapped);
    // Edge 1-2 is the cell's outer side. The edges to the centre stay unmarked, so the split into
    // triangles doesn't show as lines.
    EXPECT_EQ(r[t].edges, kDepthEdge12);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r[t].values[k], expected[t][k]) << t << " " << k;
  }
  // Shared corners are the same page points: A ends the first triangle's
  // edge and starts the second's.
  EXPECT_EQ(r[0].points[1][0], r[1].points[0][0]);
  EXPECT_EQ(r[0].points[1][1], r[1].points[0][1]);
  // The third point is the centre, which the first and last triangles must share exactly to leave
  // no gap.
  EXPECT_EQ(r[0].points[2][0], r[3].points[2][0]);
}

// A grid has (n - 1) * (s - 1) cells of four triangles, so 3 by 2 gives 8. The strip cases start
// with 4 and 3 cells and keep 2 each. In the preview, steps of 4 over 64 rows visit 0, 4, ..., 60,
// which is 16 nodes and 15 cells each way.
TEST_F(ParametricTest, SchemesStripsAndThePreviewChooseTheCells) {
  struct Case {
    const char* what;
    int n, s;
    uint8_t colorOptions, strips;
    bool preview;
    size_t triangles;
    uint8_t kind;
  } cases[] = {
      {"single-tone", 3, 2, 0, 0, false, 8, kDepthPlain},
      {"under-over", 3, 2, 0x01, 0, false, 8, kDepthTwoSided},
      {"X alternate strips drop odd p0", 5, 2, 0, 0x10, false, 8, kDepthPlain},
      {"Y alternate strips drop odd s0", 2, 4, 0, 0x20, false, 8, kDepthPlain},
      {"the preview: colour maps off, every 4th row and point", 64, 64, 0x02, 0, true, 4 * 15 * 15, kDepthPlain},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Rebuilds the fixture for each case, so cells and records of the last grid can't mix with the
    // next. The calls stay balanced, as the framework runs SetUp before the body and TearDown
    // after it.
    TearDown();
    SetUp();
    HGLOBAL c = Grid(k.n, k.s, k.colorOptions, k.strips);
    CountingCapture capture;
    if (k.preview) {
      AppDrawContext().capture = &capture;
      CurveVars().categoryStep = 4, CurveVars().seriesStep = 4;
    }
    Render(c);
    // The capture is a local of this pass, so the shared pointer to it must be cleared before it
    // goes out of scope. The steps are reset too, or the next case would skip nodes.
    AppDrawContext().capture = nullptr;
    ResetCurveVariables();
    const auto r = Records(list);
    EXPECT_EQ(r.size(), k.triangles);
    for (const auto& t : r) EXPECT_EQ(t.kind, k.kind);
  }
}

// Sorting says "Processing drawing..." and leaves the idle text; the
// parametric surface shows its progress from 0 to 100, cell by cell.
TEST_F(ParametricTest, SortingAndBuildingShowTheirStatusAndProgress) {
  StatusPane pane;
  DepthListAdd(&list, 0, 0, 0, At(0, 0, 2), At(0, 0, 30000), At(0, 0, 30000));
  DepthListAdd(&list, 0, 0, 0, At(0, 0, 1), At(0, 0, 30000), At(0, 0, 30000));
  EXPECT_EQ(DepthListSort(&list), 1);
  EXPECT_EQ(StatusPane::Shown(), (std::vector<std::string>{"Processing drawing...", "Ready"}));
  DepthListFree(&list);
  // Drops the sort's texts, so that the check below sees only those of the surface.
  StatusPane::Shown().clear();
  Render(Grid(3, 3));
  // Four cells: a step each, then the idle text.
  EXPECT_EQ(StatusPane::Shown(), (std::vector<std::string>{"Constructing surface...", "0%", "25%", "50%", "75%",
                                                            "100%", "Ready"}));
}

// In a 3 by 3 grid the centre node belongs to all four cells and a corner node to just one, so the
// two gaps show that only the cells touching a missing node go.
TEST_F(ParametricTest, AMissingNodeRemovesItsCellsOnly) {
  HGLOBAL c = Grid(3, 3);
  WorksheetSetText(sheet, 0, 1, 7, "gap");  // Z of point 1, series 1: the centre node
  Render(c);
  EXPECT_EQ(Records(list).size(), 0u);  // every one of the 4 cells has that node
  DepthListFree(&list);
  WorksheetSetText(sheet, 0, 2, 8, "gap");  // now the corner (2, 2) too, and the centre back
  // Puts back the value the grid had there, 1 * 1.
  WorksheetSetNumber(sheet, 0, 1, 7, 1);
  Render(c);
  // Only the cell at corner (2, 2) is lost, and the other three give 3 * 4 = 12 triangles.
  EXPECT_EQ(Records(list).size(), 12u);
}

}  // namespace
