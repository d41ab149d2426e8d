// Random cells (numbers of any sign, zeros, NaN, infinities, texts, gaps),
// hidden elements, stored option bytes and depths at their extremes, through
// every statistics, stock, star, ribbon and parametric renderer in 2-D and
// 3-D: nothing may fault, and every GDI object and block comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "curves/BoxWhisker.h"
#include "curves/DepthList.h"
#include "curves/ErrorBars.h"
#include "curves/Histogram.h"
#include "curves/ParametricSurface.h"
#include "curves/Ribbons.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"
#include "tests/curves/GraphFixture.h"

namespace {

class StatsRandomTest : public GraphTest {};

// Gives the parametric surface the (context, side) signature the renderer table calls through. The
// renderer only fills the list; the pieces reach the output DC in DepthListDraw, so the sort has
// to come before it and the free last.
void DrawParametric(HGLOBAL context, int side) {
  DepthList list{};
  DrawParametricSurface(&list, context, side);
  DepthListSort(&list);
  DepthListDraw(AppDrawContext().outputDC, &list);
  DepthListFree(&list);
}

TEST_F(StatsRandomTest, RandomDataAndStoredOptionBytesDrawSafely) {
  // The fixed seed repeats the same sequence on each run. Adding, removing or moving a single
  // rng() call changes the data of everything drawn after it.
  std::mt19937 rng(20261228);
  const std::pair<int, void (*)(HGLOBAL, int)> renderers[] = {
      {8, DrawHiLoClose},
      {36, DrawCandlesticks},
      {19, DrawStarCurve},
      {12, DrawHistogramBars},
      {13, DrawHistogramBars3D},
      {21, DrawErrorBars},
      {31, [](HGLOBAL c, int s) { DrawColumnErrorBars(c, s); }},
      {6, DrawBoxWhisker},
      {35, DrawBoxWhisker3D},
      {25, DrawRibbonCurve},
      {27, DrawRibbonCurve},
      {33, DrawParametric},
  };
  const size_t kinds = std::size(renderers);
  const uint8_t bytes[] = {0, 1, 0x7F, 0xFF};
  const int16_t depths[] = {-32767, 0, 100, 32767};
  const double specials[] = {
      0.0, -1e300, 1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -0.0};
  // Two passes over the table: with 12 renderers, rounds 0 to 11 run each entry once and rounds 12
  // to 23 run them again with turned set.
  for (int round = 0; round < 2 * static_cast<int>(kinds); ++round) {
    const auto& [kind, render] = renderers[round % kinds];
    SCOPED_TRACE(std::to_string(round) + " kind " + std::to_string(kind));
    // The framework has already run SetUp once and runs TearDown after the body, so this order
    // keeps the calls paired while each round gets a fresh fixture.
    TearDown();
    SetUp();
    const bool turned = round / kinds == 1;
    for (int r = 0; r < 14; ++r)
      for (int c = 0; c < 14; ++c) {
        // Of twelve picks, 0 leaves a gap, 1 a text, 2 a special value, and the other nine a whole
        // number from -20 to 20.
        const int pick = static_cast<int>(rng() % 12);
        if (pick == 0) continue;  // a gap
        if (pick == 1) {
          WorksheetSetText(sheet, 0, r, c, "text");
        } else if (pick == 2) {
          WorksheetSetNumber(sheet, 0, r, c, specials[rng() % std::size(specials)]);
        } else {
          // The remainder is unsigned, so it becomes an int before the subtraction: 5 gives -15
          // instead of wrapping to a huge value.
          WorksheetSetNumber(sheet, 0, r, c, static_cast<double>(static_cast<int>(rng() % 41) - 20));
        }
      }
    HGLOBAL curve = Curve(kind, bytes[rng() % 4], 0, bytes[rng() % 4]);
    {
      DataLock<CurveRecord> r(Data(curve));
      r->displayByte = bytes[rng() % 4];
      r->colorOptions = bytes[rng() % 4];
      r->lineMode = static_cast<uint8_t>(rng() % 6);
      r->boxDepth = depths[rng() % 4];
      r->labelByte = static_cast<uint8_t>(rng() % 2 ? 0x70 : 0);
      r->labelDistance = bytes[rng() % 4];
      r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | (rng() % 4));
      r->symbolSize = static_cast<uint16_t>(rng() % 30);
      r->labelIncrement = 1;
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->colorMap[205] = bytes[rng() % 4];  // the level count, damaged
    }
    if (rng() % 2) HideElement(curve, 0, -1);
    if (rng() % 2) HideElement(curve, static_cast<int>(rng() % 3), static_cast<int32_t>(rng() % 5));
    // These four kinds get a 3-D box in both passes. Kind 27 shares its renderer with 25 but is
    // drawn on flat axes in the first pass.
    if (turned || kind == 13 || kind == 35 || kind == 25 || kind == 33) {
      Axes3D(curve, -1, 14, -1, 14, -20, 20);
      TurnedView(turned ? 25 : -30, turned ? 30 : 200);
    } else {
      Axes(curve, -1, 14, -20, 20);
    }
    Draw(curve, render);
    ClearHitRecords(curve);
  }
}

}  // namespace
