// Star plots: the grid of cells with and without the key, the spoke lengths
// against each spoke's largest value, the key's spokes, the label anchors
// and, on the trace page, frames, default spoke labels and name labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "curves/RendererFrame.h"
#include "curves/StarPlot.h"
#include "gfx/LineStylePool.h"
#include "tests/curves/GraphFixture.h"
#include "text/TextBlockSeam.h"

namespace {

constexpr int kStar = 19;
constexpr uint8_t kShowKey = 0x01, kFrameStars = 0x04;

// A context whose frame holds only a graph of that page size and a curve.
struct Layout {
  Layout(int32_t w, int32_t h, bool key) {
    graph.view.scaleX = w, graph.view.scaleY = h;
    curve.symbolWidth = 80;
    frame.graph = &graph, frame.curve = &curve;
    context.frame = &frame;
    context.flags = key ? kStarShowKey : 0;
  }
  GraphRecord graph{};
  CurveRecord curve{};
  RendererFrame frame{};
  StarContext context{};
};

void AddStars(StarList* list, int n) {
  for (int i = 0; i < n; ++i) {
    StarName name{};
    name.seriesIndex = static_cast<int16_t>(i);
    ASSERT_EQ(StarListAddItem(name, list), i);
  }
}

TEST(StarLayout, StarsFillAGridAndTheKeyTheBottomRightBlock) {
  struct Case {
    const char* what;
    int stars;
    bool key;
    int columns, rows;
    std::vector<std::pair<int, int>> cells;  // column, row of each star
  } cases[] = {
      {"10 at aspect 2",
       10,
       false,
       5,
       2,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"10 with the key",
       10,
       true,
       6,
       3,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"11 with the key",
       11,
       true,
       6,
       3,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}}},
      {"one alone", 1, false, 1, 1, {{0, 0}}},
      {"one with the key", 1, true, 3, 2, {{0, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Layout l(2000, 1000, k.key);
    StarList list;
    InitStarList(&list);
    AddStars(&list, k.stars);
    LayoutStars(l.context, &list);
    const double cw = 1.0 / k.columns, ch = 1.0 / k.rows;
    EXPECT_DOUBLE_EQ(list.cellWidth, cw);
    EXPECT_DOUBLE_EQ(list.cellHeight, ch);
    for (size_t i = 0; i < k.cells.size(); ++i) {
      EXPECT_DOUBLE_EQ(list.items[i]->cellX, k.cells[i].first * cw - 0.5) << i;
      EXPECT_DOUBLE_EQ(list.items[i]->cellY, 0.5 - k.cells[i].second * ch) << i;
    }
    if (k.key) {
      EXPECT_DOUBLE_EQ(list.key->cellX, 0.5 - 2 * cw);
      EXPECT_DOUBLE_EQ(list.key->cellY, 2 * ch - 0.5);
      EXPECT_DOUBLE_EQ(list.key->cellWidth, 2 * cw);
      EXPECT_STREQ(list.key->name.name, "Star Key");
    }
    FreeStarList(&list);
  }
}

TEST(StarLayout, ACellCentresItsStarAboveTheNameAtTheStarSize) {
  // A 1000 x 1000 page, one cell, no text block: 80 % of half the cell.
  Layout l(1000, 1000, false);
  StarItem item;
  PlaceStarInCell(l.context, -0.5, 0.5, 1.0, 1.0, &item);
  EXPECT_DOUBLE_EQ(item.centerX, 0.0);
  EXPECT_DOUBLE_EQ(item.centerY, 0.0);
  EXPECT_DOUBLE_EQ(item.labelY, -0.5);
  EXPECT_DOUBLE_EQ(item.radiusX, 0.4);
  EXPECT_DOUBLE_EQ(item.radiusY, 0.4);
}

TEST(StarSpokes, LengthsFollowEachSpokesLargestValue) {
  StarList list;
  InitStarList(&list);
  AddStars(&list, 3);
  // Star values by spoke: spoke 1 is never above 0, star 2 has one spoke.
  const double values[3][3] = {{4, -1, 2}, {2, -3, 8}, {1, 0, 0}};
  const int counts[3] = {3, 3, 1};
  for (int i = 0; i < 3; ++i) {
    list.items[i]->centerX = 0, list.items[i]->centerY = 0;
    list.items[i]->radiusX = 0.2, list.items[i]->radiusY = 0.1;
    for (int j = 0; j < counts[i]; ++j) {
      StarPoint p{};
      p.pointIndex = j, p.seriesIndex = static_cast<int16_t>(i), p.flags = kStarHasSheet | kStarLabelValid;
      p.value = values[i][j];
      std::snprintf(p.label, sizeof p.label, "S%d", j);
      ASSERT_GE(StarAddSpoke(p, list.items[i].get()), 0);
    }
  }
  list.key->centerX = 0.3, list.key->centerY = -0.3, list.key->radiusX = 0.1, list.key->radiusY = 0.1;
  ASSERT_EQ(ComputeStarSpokes(&list), 1);
  EXPECT_EQ(list.spokeCount, 3);
  struct Expect {
    int star, spoke;
    double fraction, spokeMax;
  } expected[] = {
      {0, 0, 1.0, 4}, {0, 1, 1.0, 0}, {0, 2, 0.25, 8},  // a zero maximum draws full length
      {1, 0, 0.5, 4}, {1, 1, 1.0, 0}, {1, 2, 1.0, 8},  {2, 0, 0.25, 4},
  };
  for (const Expect& e : expected) {
    const StarSpoke& s = *list.items[e.star]->spokes[e.spoke];
    SCOPED_TRACE(std::to_string(e.star) + "/" + std::to_string(e.spoke));
    EXPECT_DOUBLE_EQ(s.angle, e.spoke / 3.0 * 6.28318537);
    EXPECT_DOUBLE_EQ(s.spokeMax, e.spokeMax);
    EXPECT_NEAR(s.endX, std::sin(s.angle) * 0.2 * e.fraction, 1e-12);
    EXPECT_NEAR(s.endY, std::cos(s.angle) * 0.1 * e.fraction, 1e-12);
  }
  EXPECT_DOUBLE_EQ(list.items[0]->sum, 5);
  // The key: full length, valued with the maxima, labelled as the first star.
  ASSERT_EQ(list.key->spokes.size(), 3u);
  const double maxima[] = {4, 0, 8};
  for (int j = 0; j < 3; ++j) {
    const StarSpoke& s = *list.key->spokes[j];
    EXPECT_DOUBLE_EQ(s.point.value, maxima[j]);
    EXPECT_EQ(s.point.seriesIndex, -1);
    EXPECT_EQ(std::string(s.point.label), "S" + std::to_string(j));
    EXPECT_NEAR(s.endX, 0.3 + std::sin(s.angle) * 0.1, 1e-12);
    EXPECT_NEAR(s.endY, -0.3 + std::cos(s.angle) * 0.1, 1e-12);
  }
  FreeStarList(&list);
}

TEST(StarSpokes, LabelsAnchorByTheSpokeDirection) {
  // Four spokes: up, right, down, left; the left one's cosine is about 5e-8.
  const struct {
    int spoke, h, v;
  } cases[] = {{0, kAnchorCentre, kAnchorAbove},
               {1, kAnchorAfter, kAnchorMiddle},
               {2, kAnchorCentre, kAnchorBelow},
               {3, kAnchorBefore, kAnchorMiddle}};
  for (const auto& k : cases) {
    StarSpoke s;
    s.angle = k.spoke / 4.0 * 6.28318537;
    s.endX = std::sin(s.angle) * 0.4, s.endY = std::cos(s.angle) * 0.4;
    int h, v;
    StarSpokeAnchor(s, 6000, 6000, &h, &v);
    EXPECT_EQ(h, k.h) << k.spoke;
    EXPECT_EQ(v, k.v) << k.spoke;
  }
}

class StarDrawTest : public GraphTest {
 protected:
  // Two stars of three spokes in columns 0 and 1, names in row 0 of columns 4
  // and 5, spoke labels in column 3.
  HGLOBAL Stars(uint8_t options) {
    Column(0, {3, 1, 2});
    Column(1, {-1, -2, -3});
    WorksheetSetText(sheet, 0, 0, 4, "Alpha");
    WorksheetSetText(sheet, 0, 0, 5, "Beta");
    WorksheetSetText(sheet, 0, 0, 3, "Speed");
    WorksheetSetText(sheet, 0, 1, 3, "Power");
    WorksheetSetText(sheet, 0, 2, 3, "Range");
    HGLOBAL c = Curve(kStar, options, 0, 80);
    SetRole(c, kRoleStarValues, Columns(0, 0, 3, 2));
    SetRole(c, kRoleStarNames, Columns(0, 4, 1, 2));
    SetRole(c, kRoleDataLabels, Columns(0, 3, 3, 1));
    for (int code : {kRoleStarValues, kRoleStarNames, kRoleDataLabels}) SeriesAlongColumns(c, code);
    return c;
  }
  static void SeriesAlongColumns(HGLOBAL c, int code) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    RoleAt(roles, FindById(code, RoleKey::RoleCode, roles))->scanFlags =
        static_cast<uint8_t>(ScanDim::Rows) | static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift;
  }
  std::string Texts() const {
    std::string out;
    for (const auto& e : trace.Calls("TextOut")) out += e.text + "|";
    return out;
  }
  // Hit records of one element index.
  std::vector<HitRecord> HitsOf(HGLOBAL c, int word) {
    std::vector<HitRecord> out;
    for (const HitRecord& h : Hits(c))
      if (h.word == word) out.push_back(h);
    return out;
  }
};

TEST_F(StarDrawTest, OnlyTheKeyIsFramedAndLabelsItsSpokesByDefault) {
  HGLOBAL c = Stars(kShowKey);
  Axes(c, 0, 1, 0, 1);
  Draw(c, DrawStarCurve);
  const std::string shown = Texts();
  // The names below the stars, then the key's spoke labels and its name.
  for (const char* t : {"Alpha", "Beta", "Speed", "Power", "Range", "Star Key"})
    EXPECT_NE(shown.find(t), std::string::npos) << t << " in " << shown;
  EXPECT_EQ(shown.find("Speed"), shown.rfind("Speed")) << "spoke labels on the key only: " << shown;
  // Frame corners are hit points of every star; only the key's frame is
  // filled: the first star's polygon, the key's frame and polygon (the
  // second star's values are all below 0, its polygon has no area).
  EXPECT_EQ(HitsOf(c, 2).size(), 12u);
  EXPECT_EQ(trace.Calls("Polygon").size(), 3u);
  trace.Clear();

  // A label override on the second star shows its spoke labels too.
  {
    DataLock<CurveRecord> r(Data(c));
    CurvePtrArray* list = CurveOverrideList(r.get());
    const int slot = FindOrAddOverride(0, 2, -1, 0, list);
    OverrideAt(list, slot)->record.elementMask |= kElemLabel;
    OverrideAt(list, slot)->record.labelByte = 0x10;
  }
  ClearHitRecords(c);
  Draw(c, DrawStarCurve);
  const std::string again = Texts();
  EXPECT_NE(again.find("Speed"), again.rfind("Speed")) << again;
}

TEST_F(StarDrawTest, FramedStarsAndANegativeStarThatCollapses) {
  HGLOBAL c = Stars(kFrameStars);
  Axes(c, 0, 1, 0, 1);
  Draw(c, DrawStarCurve);
  // Two frames and the first star's polygon; the second star's values are
  // all below 0, so its polygon shrinks to its centre and fills nothing,
  // while its frame and name still show.
  EXPECT_EQ(trace.Calls("Polygon").size(), 3u);
  const auto hits = HitsOf(c, 3);  // the middles of the polygons' edges
  ASSERT_EQ(hits.size(), 6u);
  for (int i = 4; i < 6; ++i) {
    const int x = hits[i].x, y = hits[i].y, x0 = hits[3].x, y0 = hits[3].y;
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
  }
  EXPECT_NE(Texts().find("Beta"), std::string::npos);
}

}  // namespace
