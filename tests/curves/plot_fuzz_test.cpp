// A fixed-seed run of random data and stored option bytes through the
// surface, contour, scatter, vector and table renderers, flat and turned:
// nothing may fault (the sanitizers watch), hit records stay under their cap
// and every GDI object comes back (the fixture's census).
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "chart/ChartDoc.h"
#include "curves/Contours.h"
#include "curves/ScatterMatrix.h"
#include "curves/ScatterPoints.h"
#include "curves/SurfaceDraw.h"
#include "curves/TableChart.h"
#include "curves/VectorPlot.h"
#include "tests/curves/GraphFixture.h"

namespace {

using Render = void (*)(HGLOBAL, int);

struct Kind {
  int kind;
  Render render;
};

const Kind kKinds[] = {
    {11, DrawSurface},
    {34, DrawSurface},
    {16, DrawContourCurve},
    {28, DrawContoursOnSurface},
    {10, DrawScatterPoints},
    {20, DrawScatterPoints},
    {18, DrawLinkedScatterPoints},
    {9, [](HGLOBAL c, int side) { DrawVectorCurve(c, side, 0); }},
    {29, [](HGLOBAL c, int side) { DrawVectorCurve(c, side, 1); }},
    {17, [](HGLOBAL c, int side) { DrawTableCurveCells(c, side, 1); }},
};
constexpr int kTableKind = 17;

class PlotFuzzTest : public GraphTest {
 protected:
  // Numbers of any sign and size, zeros, NaN, huge and tiny values, texts
  // and gaps: in half the rounds one cell in two is odd, in the others one in
  // eight, so that grids keep whole cells to draw.
  void RandomCells(std::mt19937& rng) {
    const unsigned odd = rng() % 2 ? 10 : 40;
    for (int r = 0; r < 14; ++r)
      for (int q = 0; q < 8; ++q) {
        switch (rng() % odd) {
          case 0: WorksheetSetNumber(sheet, 0, r, q, std::numeric_limits<double>::quiet_NaN()); break;
          case 1: WorksheetSetText(sheet, 0, r, q, rng() % 2 ? "3/15/94" : "text"); break;
          case 2: break;
          case 3: WorksheetSetNumber(sheet, 0, r, q, 0); break;
          case 4: WorksheetSetNumber(sheet, 0, r, q, rng() % 2 ? 1e300 : -1e-300); break;
          default: WorksheetSetNumber(sheet, 0, r, q, double(int(rng() % 2001) - 1000) / 7); break;
        }
      }
  }
  // Stored option bytes anywhere in their range, the extremes most often.
  static void RandomOptions(std::mt19937& rng, HGLOBAL c) {
    const int16_t words[] = {-32768, -1, 0, 4, 32767};
    DataLock<CurveRecord> rec(PageObjGetData(c));
    rec->styleOptions = static_cast<uint8_t>(rng());
    rec->displayByte = static_cast<uint8_t>(rng());
    rec->displayWord = words[rng() % 5];
    rec->boxDepth = words[rng() % 5];
    rec->symbolWidth = static_cast<uint8_t>(rng() % 2 ? 255 : rng());
    rec->colorOptions = static_cast<uint8_t>(rng());
    rec->contourLabels = static_cast<uint8_t>(rng());
    rec->lineMode = static_cast<uint8_t>(rng());
    rec->anchors = static_cast<uint8_t>(rng());
    rec->labelDistance = static_cast<uint8_t>(rng());
    rec->axisProjection = static_cast<uint8_t>(rng() % 6);
    rec->symbolSize = static_cast<uint16_t>(rng() % 2 ? 65535 : rng() % 400);
    rec->symbolIncrement = static_cast<int32_t>(rng() % 3) - 1;
  }
  // Every role of the kind reads a random block, some over several tables.
  static void RandomRoles(std::mt19937& rng, HGLOBAL c) {
    DataLock<CurveRecord> rec(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(rec->roles[0]);
    for (size_t i = 0; roles && i < roles->items.size(); ++i)
      if (CCurveRole* role = RoleAt(roles, static_cast<int>(i))) {
        if (rng() % 6 == 0) {
          role->given = CellRange{};
          continue;
        }
        role->given = Columns(static_cast<int32_t>(rng() % 3), static_cast<int16_t>(rng() % 8), 1 + rng() % 12,
                              static_cast<int16_t>(1 + rng() % 4));
        if (rng() % 4 == 0) role->given.table_count = static_cast<uint8_t>(1 + rng() % 3);
      }
  }
  // Half the time a grid as surfaces read it: X down column 0 from row 1,
  // Y across row 0 from column 1, Z the block between.
  void GridRoles(std::mt19937& rng, HGLOBAL c) {
    if (rng() % 2) return;
    const int32_t points = 1 + static_cast<int32_t>(rng() % 13);
    const int16_t series = static_cast<int16_t>(1 + rng() % 7);
    SetRole(c, kRoleX, Columns(1, 0, points, 1));
    SetRole(c, kRoleY, Columns(0, 1, 1, series));
    SetRole(c, kRoleZ, Columns(1, 1, points, series));
  }
};

TEST_F(PlotFuzzTest, RandomDataAndStoredOptionBytesDrawSafely) {
  std::mt19937 rng(20261228);
  for (int round = 0; round < 100; ++round) {
    const Kind& k = kKinds[round % std::size(kKinds)];
    SCOPED_TRACE(std::to_string(round) + " kind " + std::to_string(k.kind));
    TearDown();
    SetUp();
    RandomCells(rng);
    HGLOBAL c = Curve(k.kind, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng() % 4));
    RandomOptions(rng, c);
    RandomRoles(rng, c);
    if (k.kind == 11 || k.kind == 34 || k.kind == 28) GridRoles(rng, c);
    SetLabelByte(c, static_cast<uint8_t>(rng()));
    if (rng() % 2) HideElement(c, static_cast<int>(rng() % 3), static_cast<int32_t>(rng() % 12));
    if (round % 2) {
      Axes3D(c, -10, 160, -200, 200, -200, 200);
      TurnedView(static_cast<int>(rng() % 90), static_cast<int>(rng() % 360) - 180);
    } else {
      Axes(c, -10, 160, -200, 200);
    }
    ClearHitRecords(c);
    if (k.kind == kTableKind) DrawTableCurve(doc, graph);
    Draw(c, k.render);
    EXPECT_LE(PageObjHitCount(c), 4674);
  }
}

}  // namespace
