// The hit records of the statistics, stock, star, ribbon and parametric
// renderers stop at what one object's block holds: a curve drawn onto an
// object three records short of the limit fills the three with the first
// records it would have written and is refused the rest, the records before
// them untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

constexpr int kFree = 3;  // records left free below the limit
constexpr uint8_t kMarkKind = 99;

class StatsHitsTest : public GraphTest {};

void DrawParametric(HGLOBAL context, int side) {
  DepthList list{};
  DrawParametricSurface(&list, context, side);
  DepthListSort(&list);
  DepthListDraw(AppDrawContext().outputDC, &list);
  DepthListFree(&list);
}

struct HitCase {
  const char* name;
  int kind;
  uint8_t options;
  bool turned;  // drawn in a 3-D box
  void (*render)(HGLOBAL, int);
  bool grids = false;  // X, Y and Z each a grid of nodes
};

TEST_F(StatsHitsTest, HitRecordsStopAtTheObjectsLimit) {
  const HitCase cases[] = {
      {"histogram", 12, 0, false, DrawHistogramBars},
      {"3-D histogram", 13, 0, true, DrawHistogramBars3D},
      {"error bars", 21, 0x0F, false, DrawErrorBars},
      {"column errors", 31, 0, false, [](HGLOBAL c, int s) { DrawColumnErrorBars(c, s); }},
      {"boxes", 6, 0x1F, false, DrawBoxWhisker},
      {"3-D boxes", 35, 0x0F, true, DrawBoxWhisker3D},
      {"hi-lo-close", 8, 0x03, false, DrawHiLoClose},
      {"candlesticks", 36, 0x03, false, DrawCandlesticks},
      {"stars", 19, 0x05, false, DrawStarCurve},
      {"ribbons", 25, 0, true, DrawRibbonCurve},
      {"parametric surface", 33, 0, true, DrawParametric, true},
  };
  for (const HitCase& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 12; ++c) WorksheetSetNumber(sheet, 0, r, c, 1 + (r * 7 + c * 3) % 11);
    HGLOBAL curve = Curve(k.kind, k.options);
    if (k.grids)
      for (int role : {kRoleX, kRoleY, kRoleZ})
        SetRole(curve, role, Columns(0, static_cast<int16_t>(4 * (role - kRoleX)), 30, 4));
    {
      DataLock<CurveRecord> r(Data(curve));
      r->displayByte = 0x01;  // the histogram's distribution
      r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 1);
      r->symbolSize = 6;
    }
    if (k.turned) {
      Axes3D(curve, -1, 30, -1, 30, 0, 12);
      TurnedView(25, 30);
    } else {
      Axes(curve, -1, 30, 0, 12);
    }
    ClearHitRecords(curve);
    Draw(curve, k.render);
    const std::vector<HitRecord> alone = Hits(curve);
    ASSERT_GT(alone.size(), size_t{kFree}) << "the curve writes more records than are left";

    ClearHitRecords(curve);
    for (int i = 0; i < kMaxHitRecords - kFree; ++i)
      ASSERT_EQ(AppendHitRecord(curve, i, -i, kMarkKind, 0, 0, 0, 0, i), 1);
    Draw(curve, k.render);
    EXPECT_EQ(PageObjHitCount(curve), kMaxHitRecords);
    EXPECT_EQ(GlobalSize(curve), kPageObjectBaseSize + sizeof(HitRecord) * kMaxHitRecords);
    const std::vector<HitRecord> full = Hits(curve);
    ASSERT_EQ(full.size(), size_t{kMaxHitRecords});
    for (int i = 0; i < kMaxHitRecords - kFree; i += 997) {
      EXPECT_EQ(+full[i].kind, kMarkKind) << i;
      EXPECT_EQ(int32_t{full[i].point}, i) << i;
    }
    for (int i = 0; i < kFree; ++i)
      EXPECT_EQ(std::memcmp(&full[kMaxHitRecords - kFree + i], &alone[i], sizeof(HitRecord)), 0)
          << "record " << i << " of the curve's own";
    ClearHitRecords(curve);
  }
}

}  // namespace
