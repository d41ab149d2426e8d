// Random curves of the line family (lines, X-Y, X-Y-Z, regression and
// paired curves) from a fixed seed: random cells (numbers of any size, NaN,
// texts longer than a label holds, gaps), roles over random blocks, hidden
// points and series, stored option bytes at their extremes, flat and turned
// 3-D graphs. Nothing may fault, every GDI object and memory block comes
// back, and the hit records stay within their limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "curves/LineCurve.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStylePool.h"
#include "shell/ObjectText.h"
#include "tests/curves/GraphFixture.h"
#include "win/base/Census.h"

namespace {

class LineFuzzTest : public GraphTest {
 protected:
  // A cell of any of the kinds a worksheet can hold.
  void RandomCell(std::mt19937& rng, int r, int q) {
    static const std::string kLong(200, 'W');
    // The first rows are often names, as legend and label ranges read them.
    if (r < 3 && rng() % 2) {
      WorksheetSetText(sheet, 0, r, q, rng() % 2 ? kLong.c_str() : "North");
      return;
    }
    switch (rng() % 16) {
      case 0: WorksheetSetNumber(sheet, 0, r, q, std::numeric_limits<double>::quiet_NaN()); break;
      case 1: WorksheetSetNumber(sheet, 0, r, q, rng() % 2 ? 1e300 : -1e300); break;
      case 2: WorksheetSetText(sheet, 0, r, q, rng() % 2 ? kLong.c_str() : "text"); break;
      case 3: break;
      case 4: WorksheetSetNumber(sheet, 0, r, q, 0); break;
      default: WorksheetSetNumber(sheet, 0, r, q, double(int(rng() % 2001) - 1000) / 7); break;
    }
  }
  // The option bytes a stored curve may carry, at their edges as often as not.
  static void RandomOptions(std::mt19937& rng, CurveRecord* r) {
    if (rng() % 2) {
      // The options a curve is made with, but for its area and symbol.
      if (rng() % 2) r->attrs.flags |= SA_FILLED, r->attrs.mask |= kAttrFilled;
      r->areaMode = static_cast<uint8_t>(rng() % 6);
      r->symbolWord = (kSymbolShape << kSymbolClassShift) | static_cast<uint16_t>(rng() % 24);
      r->symbolSize = 24;
      r->displayByte = static_cast<uint8_t>(rng() % 2);
      r->lineMode = static_cast<uint8_t>(1 + rng() % 4) | (rng() % 4 ? 0 : 0x80);
      r->symbolIncrement = r->labelIncrement = 1;
      r->labelDistance = 16;
      return;
    }
    const int32_t steps[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1, 3, std::numeric_limits<int32_t>::max()};
    const int16_t labelSteps[] = {-32768, -1, 0, 1, 2, 100, 32767};
    r->lineMode = static_cast<uint8_t>(rng());
    r->areaMode = static_cast<uint8_t>(rng());
    r->anchors = static_cast<uint8_t>(rng());
    r->colorOptions = static_cast<uint8_t>(rng());
    r->curveFlags = static_cast<uint8_t>(rng() & 0x07);
    r->displayByte = static_cast<uint8_t>(rng());
    r->labelByte = static_cast<uint8_t>(rng());
    r->labelDistance = static_cast<uint8_t>(rng());
    r->labelIncrement = labelSteps[rng() % std::size(labelSteps)];
    r->symbolIncrement = steps[rng() % std::size(steps)];
    r->symbolSize = static_cast<uint16_t>(rng() % 3 ? rng() % 64 : rng());
    r->symbolWord = static_cast<uint16_t>(rng());
    if (rng() % 2) r->attrs.flags |= SA_FILLED, r->attrs.mask |= kAttrFilled;
  }
};

TEST_F(LineFuzzTest, RandomCurvesDrawSafelyAndGiveBackWhatTheyTake) {
  RegisterLegendServices();
  std::mt19937 rng(20261228);
  const std::pair<int, void (*)(HGLOBAL, int)> renderers[] = {
      {0, DrawLineCurve}, {4, DrawLineCurve}, {22, DrawLineCurve}, {30, DrawRegressionCurve}, {32, DrawPairedCurves}};
  for (int round = 0; round < 40; ++round) {
    const auto& [kind, render] = renderers[round % std::size(renderers)];
    SCOPED_TRACE(std::to_string(round) + " kind " + std::to_string(kind));
    TearDown();
    SetUp();
    for (int r = 0; r < 14; ++r)
      for (int q = 0; q < 8; ++q) RandomCell(rng, r, q);
    HGLOBAL legend = DocNewObject(doc, OBJ_LEGEND, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, legend);
    HGLOBAL c = Curve(kind);
    {
      DataLock<CurveRecord> rec(PageObjGetData(c));
      RandomOptions(rng, rec.get());
      // Lines of one or more pixels, solid, dashed or double.
      const int counts[] = {0, 1, 1, 2}, styles[] = {PS_SOLID, PS_DASH, PS_DOT}, widths[] = {0, 20, 60, 200};
      rec->attrs.lineStyle = static_cast<uint8_t>(LineStylePoolFindOrAdd(
          counts[rng() % 4], styles[rng() % 3], widths[rng() % 4], RGB(0, 0, 255), doc->lineStyles.get()));
      rec->attrs.mask |= kAttrLineStyle;
      // Every role of the kind reads a random block of the sheet.
      CurvePtrArray* roles = CurveArrayFromId(rec->roles[0]);
      for (size_t i = 0; roles && i < roles->items.size(); ++i)
        if (CCurveRole* role = RoleAt(roles, static_cast<int>(i)))
          role->given = Columns(static_cast<int32_t>(rng() % 3), static_cast<int16_t>(rng() % 8), 1 + rng() % 14,
                                static_cast<int16_t>(1 + rng() % 4));
    }
    SetLabelByte(c, static_cast<uint8_t>(rng()));
    for (int h = static_cast<int>(rng() % 3); h > 0; --h)
      HideElement(c, static_cast<int>(rng() % 4), rng() % 3 ? static_cast<int32_t>(rng() % 14) : -1);
    if (round % 4 >= 2) {
      Axes3D(c, -1, 14, -200, 200, -200, 200);
      TurnedView(static_cast<int>(rng() % 90), static_cast<int>(rng() % 360) - 180);
    } else {
      Axes(c, -1, 14, -200, 200, rng() % 2 == 0);
    }
    LegendBegin(doc);
    trace.Clear();
    ClearHitRecords(c);
    const int64_t globals = win::CensusCount("global");
    Draw(c, render);
    EXPECT_EQ(win::CensusCount("global"), globals) << "the drawing frees what it takes";
    LegendReset();
    EXPECT_LE(PageObjHitCount(c), 4674);
    UnlockGraphAxes();
  }
}

}  // namespace
