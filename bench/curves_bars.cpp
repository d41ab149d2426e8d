// The bar, pie and bubble renderers on a 1600 x 1200 page: columns by the
// thousand, stacked percentages over 20 series, Gantt tasks, a column grid,
// 3-D column rows through the scene, pies flat and lit, bubbles flat and
// lit, and how soon an abort ends a long drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/Bubbles.h"
#include "curves/Pies.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/SceneList.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "shell/services/Abort.h"
#include "shell/services/FillBitmaps.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1200;

CellRange Block(int32_t rows, int16_t column, int16_t columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormBlock;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = columns;
  return r;
}

// A document with a graph and its three axes, one curve, drawn on a page.
struct Page {
  explicit Page(int graphType = kGraphRect) {
    static bool loaded = LoadFillBitmaps() > 0;
    (void)loaded;
    RegisterCurveRoles();
    RegisterElementOverrides();
    doc = NewChartDoc(nullptr, 0);
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = static_cast<uint16_t>(graphType);
      g->view.scaleX = g->view.scaleY = g->view.scaleZ = 1000;
    }
    for (int role = 0; role < 3; ++role) {
      axes[role] = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
      PlaceInGraphGroup(doc, graph, axes[role]);
      DataLock<AxisRecord> a(PageObjGetData(axes[role]));
      a->axisType = static_cast<uint8_t>(role);
      a->worldOrigin = -0.5, a->worldLength = 1.0;
    }
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = canvas.dc;
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1, -1);
    SetViewportExt(canvas.dc, 1, 1);
    SetViewportOrg(canvas.dc, 0, kHeight);
    GfxBeginDrawing(0);
    ViewParams view{};
    view.originX = kWidth / 2, view.originY = kHeight / 2;
    view.scaleX = view.scaleY = view.scaleZ = 1000;
    if (graphType != kGraphRect) view.angleX = 25, view.angleY = 30, view.flags = VP_3D;
    GfxSetViewTransform(&view);
  }
  ~Page() {
    UnlockGraphAxes();
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxFreeDrawingTools();
    AppDrawContext() = DrawContext{};
    delete doc;
  }
  HGLOBAL Curve(int kind, uint8_t options = 0, uint8_t flags = 0) {
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, curve);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->styleOptions = options, r->curveFlags = flags;
      r->symbolWidth = 70, r->boxDepth = 50;
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      r->attrs.flags =
          static_cast<uint16_t>((r->attrs.flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    }
    CurveSetSourceSheet(PageObjGetData(curve), 0);
    BuildCurveRoles(PageObjGetData(curve), -1, 0);
    return curve;
  }
  void Role(int code, const CellRange& range, bool seriesAlongRows = false) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    CCurveRole* role = RoleAt(roles, FindById(code, RoleKey::RoleCode, roles));
    if (!role) return;
    role->given = range;
    if (seriesAlongRows)
      role->scanFlags = static_cast<uint8_t>(ScanDim::Columns) | static_cast<uint8_t>(ScanDim::Rows)
                                                                     << kScanSeriesShift;
  }
  void Axes(double x0, double x1, double y0, double y1, double z0 = -1, double z1 = 1) {
    const double limits[6] = {x0, x1, y0, y1, z0, z1};
    std::vector<AxisRecord*> list;
    for (int role = 0; role < 3; ++role) {
      auto* a = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(axes[role])));
      a->rangeStart = limits[2 * role], a->rangeEnd = limits[2 * role + 1];
      list.push_back(a);
    }
    LockGraphAxes(list);
    DataLock<CurveRecord> r(PageObjGetData(curve));
    DataLock<GraphRecord> g(PageObjGetData(graph));
    PrepareGraphAxes(r.get(), g->graphType);
  }
  void Draw(void (*render)(HGLOBAL, int)) {
    ClearUserAbort();
    HGLOBAL context = CurveContextBuild(doc, curve);
    render(context, 0);
    CurveContextFree(context);
  }
  win::test::MemoryCanvas canvas{kWidth, kHeight, true};
  ChartDoc* doc;
  Worksheet* sheet;
  HGLOBAL graph, axes[3], curve;
};

void Fill(Page& p, int32_t rows, int columns, int first = 0) {
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) WorksheetSetNumber(p.sheet, 0, r, first + c, 1 + (r * 7 + c * 3) % 11);
}

void Columns(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Page p;
  Fill(p, n, 1);
  p.Curve(2);
  p.Role(kRoleY, Block(n, 0, 1));
  p.Axes(-0.5, n - 0.5, 0, 12);
  for (auto _ : state) p.Draw(DrawVerticalColumns);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Columns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void StackedPercentColumns(benchmark::State& state) {
  const int32_t n = 10000;
  const int series = static_cast<int>(state.range(0));
  Page p;
  Fill(p, n, series);
  p.Curve(2, 2, kCurveStacked | kCurvePercent);
  p.Role(kRoleY, Block(n, 0, static_cast<int16_t>(series)));
  p.Axes(-0.5, n - 0.5, 0, 100);
  for (auto _ : state) p.Draw(DrawVerticalColumns);
  state.SetItemsProcessed(state.iterations() * n * series);
}
BENCHMARK(StackedPercentColumns)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void GanttTasks(benchmark::State& state) {
  const int32_t n = 10000;
  Page p;
  Fill(p, n, 4);
  p.Curve(7);
  p.Role(kRoleX, Block(n, 0, 1));
  p.Role(40, Block(n, 1, 3));
  p.Axes(0, 50, -0.5, n - 0.5);
  for (auto _ : state) p.Draw(DrawGanttBars);
  state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(GanttTasks)->Unit(benchmark::kMillisecond);

void ColumnGrid(benchmark::State& state) {
  Page p(kGraphBox3D);
  Fill(p, 100, 100);
  p.Curve(24);
  p.Role(kRoleZ, Block(100, 0, 100));
  p.Axes(-0.5, 99.5, -0.5, 99.5, 0, 12);
  for (auto _ : state) p.Draw(DrawColumnGrid3D);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ColumnGrid)->Unit(benchmark::kMillisecond);

void ColumnRows3D(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Page p(kGraphBox3D);
  Fill(p, n, 1);
  p.Curve(26);
  p.Role(kRoleY, Block(n, 0, 1));
  p.Axes(-0.5, n - 0.5, 0, 12);
  SceneOccludesCalls() = 0;
  for (auto _ : state) p.Draw(DrawVerticalColumns3D);
  state.counters["occlusion_tests"] =
      benchmark::Counter(static_cast<double>(SceneOccludesCalls()), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ColumnRows3D)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void Pie(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const bool lit = state.range(1) != 0;
  Page p(lit ? kGraphBox3D : kGraphRect);
  Fill(p, n, 1);
  p.Curve(3, lit ? 0x08 : 0);
  p.Role(39, Block(n, 0, 1));
  for (auto _ : state) p.Draw(DrawPieCurve);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Pie)->ArgNames({"slices", "3d"})->Args({10000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void Bubbles(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const bool lit = state.range(1) != 0;
  Page p(lit ? kGraphBox3D : kGraphRect);
  Fill(p, n, 4);
  p.Curve(15, 0x06);
  p.Role(kRoleX, Block(n, 0, 1));
  p.Role(kRoleY, Block(n, 1, 1));
  p.Role(50, Block(n, 2, 1));
  p.Role(51, Block(n, 3, 1));
  p.Axes(0, 12, 0, 12);
  for (auto _ : state) p.Draw(DrawBubbles);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Bubbles)->ArgNames({"bubbles", "3d"})->Args({10000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// 10^5 columns with the Stop button pressed at the 200th abort poll, after
// about 20,000 columns: the rest of the drawing is given up at once.
void AbortLatency(benchmark::State& state) {
  const int32_t n = 100000;
  Page p;
  Fill(p, n, 1);
  p.Curve(2);
  p.Role(kRoleY, Block(n, 0, 1));
  p.Axes(-0.5, n - 0.5, 0, 12);
  for (auto _ : state) {
    shell::testing::InjectAbortAtPoll(200);
    p.Draw(DrawVerticalColumns);
    shell::testing::InjectAbortAtPoll(0);
  }
}
BENCHMARK(AbortLatency)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
