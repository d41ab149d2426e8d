// Ribbon curves on the trace page: the band's width, bands outside the cube,
// values clamped to it, smoothed and straight pieces, the viewing order,
// walls and legend entries with and without sides, and kind 27.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "curves/Ribbons.h"
#include "axes/LegendCollector.h"
#include "shell/ObjectText.h"
#include "tests/curves/CountingCapture.h"
#include "tests/curves/GraphFixture.h"

namespace {

constexpr int kRibbon = 25;
constexpr uint8_t kSidesOff = 0x01;

class RibbonTest : public GraphTest {
 protected:
  // Series in columns 0 .., `points` rows.
  HGLOBAL Ribbon(int series, int points, uint8_t width, uint8_t options, uint8_t connection = 1) {
    HGLOBAL c = Curve(kRibbon, options, 0, width);
    SetRole(c, kRoleZ, Columns(0, 0, points, static_cast<int16_t>(series)));
    {
      DataLock<CurveRecord> r(Data(c));
      r->lineMode = connection;
    }
    return c;
  }
  std::vector<std::pair<int, int>> HitPoints(HGLOBAL c) {
    std::vector<std::pair<int, int>> out;
    for (const HitRecord& h : Hits(c)) out.push_back({h.x, h.y});
    return out;
  }
  std::vector<std::pair<int, int>> HitKeys(HGLOBAL c) {
    std::vector<std::pair<int, int>> out;
    for (const HitRecord& h : Hits(c)) out.push_back({h.series, static_cast<int>(h.point)});
    return out;
  }
};

TEST_F(RibbonTest, TheWidthSpansTheSeriesStep) {
  // Y -0.5 .. 1.5: a series step is 200 px; hits at each point's two edges.
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 2; ++s) WorksheetSetNumber(sheet, 0, k, s, 5);
  for (uint8_t width : {100, 0}) {
    SCOPED_TRACE(int(width));
    TearDown();
    SetUp();
    trace.Clear();
    for (int k = 0; k < 3; ++k)
      for (int s = 0; s < 2; ++s) WorksheetSetNumber(sheet, 0, k, s, 5);
    HGLOBAL c = Ribbon(2, 3, width, kSidesOff);
    Axes3D(c, -0.5, 2.5, -0.5, 1.5, 0, 10);
    Draw(c, DrawRibbonCurve);
    const auto h = HitPoints(c);
    ASSERT_EQ(h.size(), 12u);
    // Series 0 first: its high edge, then series 1's low edge.
    const int high0 = h[1].second, low1 = h[6].second;
    if (width == 100)
      EXPECT_EQ(high0, low1);
    else
      EXPECT_EQ(h[0].second, h[1].second);
  }
}

TEST_F(RibbonTest, BandsOutsideTheCubeDrawNothingAndValuesClampToIt) {
  Column(0, {5, 5});
  Column(1, {5, 5});
  Column(2, {5, 5});
  WorksheetSetText(sheet, 0, 0, 3, "a");
  WorksheetSetText(sheet, 0, 0, 4, "b");
  WorksheetSetText(sheet, 0, 0, 5, "c");
  HGLOBAL c = Ribbon(3, 2, 50, kSidesOff);
  SetRole(c, kRoleDataLabels, Columns(0, 3, 2, 3));
  SetLabelByte(c, 0x10);
  Axes3D(c, -0.5, 1.5, -0.5, 0.5, 0, 10);  // only series 0 lies in the cube
  Draw(c, DrawRibbonCurve);
  for (const auto& k : HitKeys(c)) EXPECT_EQ(k.first, 0);
  std::string shown;
  for (const auto& e : trace.Calls("TextOut")) shown += e.text;
  EXPECT_EQ(shown, "a");

  // 20 and 10 on a 0 .. 10 axis both draw at the cube's top.
  TearDown();
  SetUp();
  trace.Clear();
  Column(0, {10, 20});
  Column(1, {10, 10});
  HGLOBAL two = Ribbon(2, 2, 50, kSidesOff);
  Axes3D(two, -0.5, 1.5, -0.5, 1.5, 0, 10);
  TurnedView(30, 20);
  Draw(two, DrawRibbonCurve);
  const auto h = HitPoints(two);
  ASSERT_EQ(h.size(), 8u);
  // From point 0 to point 1 both series move alike on the page.
  EXPECT_EQ(h[2].first - h[0].first, h[6].first - h[4].first);
  EXPECT_EQ(h[2].second - h[0].second, h[6].second - h[4].second);
}

TEST_F(RibbonTest, PolynomialPiecesAndStraightOnes) {
  struct Case {
    const char* what;
    int points;
    uint8_t connection;
    size_t faces;
  } cases[] = {
      {"straight, 3 points", 3, 1, 2},
      {"polynomial, 2 points: straight", 2, 3, 1},
      {"polynomial, 3 points: a first and a last quadratic piece of 25 points", 3, 3, 48},
      {"double polynomial, 4 points: first, middle and last pieces", 4, 2, 72},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    trace.Clear();
    for (int p = 0; p < k.points; ++p) WorksheetSetNumber(sheet, 0, p, 0, 2 + (p % 2) * 5);
    HGLOBAL c = Ribbon(1, k.points, 50, kSidesOff, k.connection);
    Axes3D(c, -0.5, k.points - 0.5, -0.5, 0.5, 0, 10);
    TurnedView(30, 20);
    Draw(c, DrawRibbonCurve);
    EXPECT_EQ(trace.Calls("Polygon").size(), k.faces);
  }
}

// The rotation preview draws a polynomial ribbon straight: one face a piece.
TEST_F(RibbonTest, ThePreviewDrawsPolynomialRibbonsStraight) {
  CountingCapture capture;
  for (int p = 0; p < 3; ++p) WorksheetSetNumber(sheet, 0, p, 0, 2 + (p % 2) * 5);
  HGLOBAL c = Ribbon(1, 3, 50, kSidesOff, 3);
  Axes3D(c, -0.5, 2.5, -0.5, 0.5, 0, 10);
  TurnedView(30, 20);
  AppDrawContext().capture = &capture;
  Draw(c, DrawRibbonCurve);
  AppDrawContext().capture = nullptr;
  EXPECT_EQ(capture.fills, 2);
}

// A walk hands each point to its callback and ends when it answers 0,
// answering 0; it answers the callback's last value otherwise, and without
// a callback the number of points.
TEST_F(RibbonTest, AWalkEndsWhenItsCallbackAnswersZero) {
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 2; ++s) WorksheetSetNumber(sheet, 0, p, s, 1 + p + s);
  HGLOBAL c = Ribbon(2, 3, 50, kSidesOff);
  static int calls;
  auto stopAtSecond = [](RibbonPoint*, void*) -> int32_t { return ++calls == 2 ? 0 : 1; };
  auto sayFive = [](RibbonPoint*, void*) -> int32_t { return ++calls, 5; };
  EXPECT_EQ(ForEachRibbonPoint(doc, Data(c), 0, -1, false, nullptr, nullptr), 6);
  calls = 0;
  EXPECT_EQ(ForEachRibbonPoint(doc, Data(c), 0, -1, false, stopAtSecond, nullptr), 0);
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_EQ(ForEachRibbonPoint(doc, Data(c), 0, -1, false, sayFive, nullptr), 5);
  EXPECT_EQ(calls, 6);
}

TEST_F(RibbonTest, PointsAndSeriesGoFromTheFarSide) {
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 2; ++s) WorksheetSetNumber(sheet, 0, p, s, 3 + p);
  HGLOBAL c = Ribbon(2, 3, 50, kSidesOff);
  Axes3D(c, -0.5, 2.5, -0.5, 1.5, 0, 10);
  TurnedView(-20, 150);  // x and y both run away from the viewer
  Draw(c, DrawRibbonCurve);
  std::vector<std::pair<int, int>> order;
  for (const auto& k : HitKeys(c))
    if (order.empty() || order.back() != k) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST_F(RibbonTest, SidesBringWallsAndFillSwatches) {
  Column(0, {3, 6, 4});
  WorksheetSetText(sheet, 0, 0, 5, "North");
  for (bool sides : {false, true}) {
    SCOPED_TRACE(sides);
    TearDown();
    SetUp();
    trace.Clear();
    Column(0, {3, 6, 4});
    WorksheetSetText(sheet, 0, 0, 5, "North");
    HGLOBAL c = Ribbon(1, 3, 50, sides ? 0 : kSidesOff);
    SetRole(c, kRoleLegendLabels, Columns(0, 5, 1, 1));
    Axes3D(c, -0.5, 2.5, -0.5, 0.5, 0, 10);
    TurnedView(30, 20);
    RegisterLegendServices();
    SelectAxisBreakPass(0);
    LegendBegin(doc);
    Draw(c, DrawRibbonCurve);
    ElementAttrs a;
    LegendKind kind;
    char text[kLegendTextSize + 1];
    ASSERT_TRUE(GetLegendEntry(&a, &kind, text, kLegendTextSize, 0));
    EXPECT_EQ(kind, sides ? LegendKind::Fill : LegendKind::Line);
    LegendReset();
    // Without sides: the two unculled top faces alone. With them: tops that
    // face the viewer, the wall, the end wall and the floor besides.
    if (!sides)
      EXPECT_EQ(trace.Calls("Polygon").size(), 2u);
    else
      EXPECT_GT(trace.Calls("Polygon").size(), 3u);
  }
}

TEST_F(RibbonTest, Kind27HasNoRolesAndDrawsNothing) {
  HGLOBAL c = Curve(27, 0, 0, 50);
  Axes3D(c, 0, 1, 0, 1, 0, 1);
  trace.Clear();
  Draw(c, DrawRibbonCurve);
  EXPECT_TRUE(trace.Calls("Polygon").empty());
  EXPECT_TRUE(Hits(c).empty());
}

}  // namespace
