// Hi-lo-close and candlestick charts on the trace page: dated points, the
// tick and body geometry, gain and loss colours, hit thinning, legend
// entries, labels and the extents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "curves/StockChart.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStylePool.h"
#include "gfx/StyleRecords.h"
#include "shell/ObjectText.h"
#include "tests/curves/GraphFixture.h"

namespace {

constexpr int kHiLoClose = 8, kCandles = 36;
constexpr uint8_t kOpenClose = 0x03, kGainLoss = 0x04;
constexpr COLORREF kStyleColor = RGB(0, 0, 200), kLossColor = RGB(220, 0, 0), kOwnColor = RGB(0, 150, 0);

struct Segment {
  int x1, y1, x2, y2;
  COLORREF pen;
};

class StockTest : public GraphTest {
 protected:
  // Columns 0 dates, 1 high, 2 low, 3 open, 4 close of `rows` rows.
  HGLOBAL Stock(int kind, uint8_t options, int rows, uint8_t width = 20) {
    HGLOBAL c = Curve(kind, options, 0, width);
    const int codes[] = {kRoleX, kRoleHighValues, kRoleLowValues, kRoleOpenValues, kRoleCloseValues};
    for (int i = 0; i < 5; ++i) SetRole(c, codes[i], Columns(0, static_cast<int16_t>(i), rows, 1));
    DataLock<CurveRecord> r(Data(c));
    r->attrs.lineStyle =
        static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 0, kStyleColor, doc->lineStyles.get()));
    r->attrs.secondColor = kLossColor;
    return c;
  }
  void Row(int r, double date, double high, double low, double open, double close) {
    const double v[] = {date, high, low, open, close};
    for (int c = 0; c < 5; ++c) WorksheetSetNumber(sheet, 0, r, c, v[c]);
  }
  std::vector<Segment> Segments() const {
    std::vector<Segment> out;
    POINT at{};
    for (const auto& e : trace.calls()) {
      if (e.call == "MoveTo") at = {e.args[0], e.args[1]};
      if (e.call == "LineTo") {
        out.push_back({static_cast<int>(at.x), static_cast<int>(at.y), e.args[0], e.args[1], e.pen.lopnColor});
        at = {e.args[0], e.args[1]};
      }
      if (e.call == "Polyline" && e.args.size() == 4)
        out.push_back({e.args[0], e.args[1], e.args[2], e.args[3], e.pen.lopnColor});
    }
    return out;
  }
  void StartLegend() {
    RegisterLegendServices();
    SelectAxisBreakPass(0);  // legends take entries in the first pass only
    LegendBegin(doc);
  }
  std::vector<std::string> LegendTexts() {
    std::vector<std::string> out;
    ElementAttrs a;
    LegendKind kind;
    char text[kLegendTextSize + 1];
    for (int i = 0; GetLegendEntry(&a, &kind, text, kLegendTextSize, i); ++i)
      out.push_back(std::to_string(static_cast<int>(kind)) + " " + text);
    return out;
  }
};

bool HasSegment(const std::vector<Segment>& s, int x1, int y1, int x2, int y2) {
  for (const Segment& g : s)
    if ((g.x1 == x1 && g.y1 == y1 && g.x2 == x2 && g.y2 == y2) ||
        (g.x1 == x2 && g.y1 == y2 && g.x2 == x1 && g.y2 == y1))
      return true;
  return false;
}

TEST_F(StockTest, TicksAndBodiesStandAtTheSymbolWidth) {
  // X 0..4 is 100 px a unit, Y 0..16 is 25 px; width 20 % gives 0.1 units.
  Row(0, 2, 12, 4, 10, 8);
  HGLOBAL hlc = Stock(kHiLoClose, kOpenClose, 1);
  Axes(hlc, 0, 4, 0, 16);
  Draw(hlc, DrawHiLoClose);
  const auto s = Segments();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(HasSegment(s, 200, 300, 200, 100)) << "high to low";
  EXPECT_TRUE(HasSegment(s, 190, 250, 200, 250)) << "open tick to the left";
  EXPECT_TRUE(HasSegment(s, 210, 200, 200, 200)) << "close tick to the right";
  trace.Clear();

  HGLOBAL candle = Stock(kCandles, kOpenClose, 1);
  Axes(candle, 0, 4, 0, 16);
  Draw(candle, DrawCandlesticks);
  const auto bodies = Rects();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], (std::array<int, 4>{190, 210, 200, 250}));
  EXPECT_TRUE(HasSegment(Segments(), 200, 300, 200, 100));
}

TEST_F(StockTest, GainAndLossColourThePointsAndTheLegend) {
  Row(0, 0, 12, 6, 10, 8);  // a loss
  Row(1, 1, 12, 6, 8, 10);  // a gain
  Row(2, 2, 12, 6, 9, 9);   // even
  Row(3, 3, 12, 6, 10, 8);  // a loss with its own line style
  HGLOBAL c = Stock(kHiLoClose, kOpenClose | kGainLoss, 4);
  {
    DataLock<CurveRecord> r(Data(c));
    CurvePtrArray* list = CurveOverrideList(r.get());
    const int slot = FindOrAddOverride(0, 0, 3, 0, list);
    OverrideAt(list, slot)->record.attrs.mask |= kAttrLineStyle;
    OverrideAt(list, slot)->record.attrs.lineStyle =
        static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 0, kOwnColor, doc->lineStyles.get()));
  }
  Axes(c, -0.5, 3.5, 0, 20);
  StartLegend();
  Draw(c, DrawHiLoClose);
  const COLORREF expected[] = {kLossColor, kStyleColor, kStyleColor, kOwnColor};
  const auto s = Segments();
  ASSERT_EQ(s.size(), 12u);
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s[3 * p + k].pen, expected[p]) << "point " << p << " stroke " << k;
  EXPECT_EQ(LegendTexts(), (std::vector<std::string>{"0 Gain", "0 Loss"}));
  LegendReset();

  // Uniform colouring: the style's colour and no legend entry.
  trace.Clear();
  StartLegend();
  {
    DataLock<CurveRecord> r(Data(c));
    r->styleOptions = kOpenClose;
  }
  Draw(c, DrawHiLoClose);
  EXPECT_EQ(Segments()[0].pen, kStyleColor);
  EXPECT_TRUE(LegendTexts().empty());
  LegendReset();

  StartLegend();
  HGLOBAL candles = Stock(kCandles, kOpenClose | kGainLoss, 4);
  Axes(candles, -0.5, 3.5, 0, 20);
  Draw(candles, DrawCandlesticks);
  EXPECT_EQ(LegendTexts(), (std::vector<std::string>{"1 Gain", "1 Loss"}));
  LegendReset();
}

TEST_F(StockTest, DateTextsParseAndOtherTextsDropThePoint) {
  const char* dates[] = {"15 March 1993", "not a date", "3/17/93"};
  for (int r = 0; r < 3; ++r) {
    Row(r, 0, 12, 6, 10, 8);
    WorksheetSetText(sheet, 0, r, 0, dates[r]);
  }
  HGLOBAL c = Stock(kHiLoClose, kOpenClose, 3);
  double x0, x1, y0, y1;
  EXPECT_EQ(GetStockChartExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1), 2);
  EXPECT_EQ(x0, 34043);  // March 15, 1993
  EXPECT_EQ(x1, 34045);
  EXPECT_EQ(y0, 6);
  EXPECT_EQ(y1, 12);
  std::vector<int32_t> drawn;
  ForEachStockPoint(
      doc, Data(c), 0,
      [](StockPoint* p, void* v) {
        static_cast<std::vector<int32_t>*>(v)->push_back(p->pointIndex);
        return 1;
      },
      &drawn);
  EXPECT_EQ(drawn, (std::vector<int32_t>{0, 2}));
}

TEST_F(StockTest, MissingValuesClearTheirFlagsOnly) {
  // NaN and infinity count as missing; a point with neither a pair nor
  // an open nor a close is not delivered.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  Row(0, 0, nan, 6, 10, 8);  // no pair, open and close
  Row(1, 1, 12, 6, inf, 8);  // pair and close
  Row(2, 2, nan, nan, nan, nan);
  HGLOBAL c = Stock(kHiLoClose, kOpenClose, 3);
  std::vector<uint8_t> flags;
  EXPECT_EQ(ForEachStockPoint(
                doc, Data(c), 0,
                [](StockPoint* p, void* v) {
                  static_cast<std::vector<uint8_t>*>(v)->push_back(p->flags & 0x1F);
                  return 1;
                },
                &flags),
            1);
  EXPECT_EQ(flags, (std::vector<uint8_t>{kStockFromDates | kStockOpen | kStockClose,
                                         kStockFromDates | kStockHigh | kStockLow | kStockClose}));
}

TEST_F(StockTest, HitPointsAreThinnedByCountOver128) {
  for (int r = 0; r < 1000; ++r) Row(r, r, 12, 6, 10, 8);
  HGLOBAL c = Stock(kHiLoClose, kOpenClose, 1000);
  Axes(c, -1, 1000, 0, 20);
  Draw(c, DrawHiLoClose);
  const auto hits = Hits(c);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.size(), 2u * 143);  // points 0, 7, ..., 994: high and low ends
  for (size_t i = 0; i < hits.size(); ++i) {
    const int32_t point = hits[i].point;
    const int kind = hits[i].kind;
    EXPECT_EQ(point, static_cast<int32_t>(7 * (i / 2)));
    EXPECT_EQ(kind, 16);
  }
}

TEST_F(StockTest, TheLabelShowsCloseAndItsShareOfOpen) {
  Row(0, 1, 60, 40, 50, 55);
  WorksheetSetText(sheet, 0, 0, 5, "Mon");
  HGLOBAL c = Stock(kHiLoClose, kOpenClose, 1);
  SetRole(c, kRoleDataLabels, Columns(0, 5, 1, 1));
  SetLabelByte(c, 0x70);  // text, value and percentage, above
  Axes(c, 0, 2, 0, 100);
  Draw(c, DrawHiLoClose);
  std::string shown;
  for (const auto& e : trace.Calls("TextOut")) shown += e.text;
  EXPECT_NE(shown.find("Mon"), std::string::npos) << shown;
  EXPECT_NE(shown.find("55"), std::string::npos) << shown;
  EXPECT_NE(shown.find("110"), std::string::npos) << shown;
}

TEST_F(StockTest, LongPassesStopOnAnAbort) {
  for (int r = 0; r < 1000; ++r) Row(r, r, 12, 6, 10, 8);
  HGLOBAL c = Stock(kHiLoClose, kOpenClose, 1000);
  shell::testing::InjectAbortAtPoll(3);  // entry, then point 100, then point 200
  EXPECT_EQ(ForEachStockPoint(doc, Data(c), 0, nullptr, nullptr), 0);
}

// On a raster page a candle's outline is stroked with the next wick, yet
// each poll still comes after what was drawn before it: the pass's poll
// before point 100 leaves candle 99 whole (its outline's right column
// drawn), the poll before that stops short of the outline.
TEST_F(StockTest, AnAbortBetweenCandlesFindsTheOutlineBeforeItDrawn) {
  for (int r = 0; r < 120; ++r) Row(r, r, 12, 2, 10, 4);
  HGLOBAL c = Stock(kCandles, kOpenClose, 120, 50);
  {
    // Unfilled: a filled body's polygon is framed in the pen too.
    DataLock<CurveRecord> r(Data(c));
    r->attrs.flags &= static_cast<uint16_t>(~SA_FILLED);
    r->attrs.mask |= kAttrFilled;
  }
  Axes(c, 97.5, 101.5, 0, 16);  // 100 px a unit: body 99 from x 125 to 175, y 100 to 250
  RasterPage page;
  struct Seen {
    bool outline99, wick100;
  };
  auto stopAt = [&](int poll) {
    page.Clear();
    ClearUserAbort();
    shell::testing::InjectAbortAtPoll(poll);
    Draw(c, DrawCandlesticks);
    shell::testing::InjectAbortAtPoll(0);
    ClearUserAbort();
    return Seen{page.At(175, 175) == kStyleColor, page.At(250, 275) == kStyleColor};
  };
  int wick = 1;
  while (wick < 400 && !stopAt(wick).wick100) ++wick;
  ASSERT_LT(wick, 400);
  // Poll wick - 1 is the wick's own, wick - 2 the pass's, wick - 3 the outline's.
  const Seen atPass = stopAt(wick - 2), atOutline = stopAt(wick - 3);
  EXPECT_TRUE(atPass.outline99 && !atPass.wick100);
  EXPECT_FALSE(atOutline.outline99);
}

}  // namespace
