// A Lines curve of a random walk drawn on a 1600 x 1200 page at 96 dpi,
// mapped in twips as the page window maps it (so a line style's widths are
// the pixels named), the graph filling it and its axes placed beforehand: by
// line style, with symbols on every point, labels on every 100th, the
// extents, and how soon an abort returns. When QDV_LINE_WALK names a file
// of "x y" device pixels (the walk the line peer strokes, x a linear
// function of the point's index), the curve draws those points instead: x
// from the index on an axis spanning the page less a pixel (so within a
// pixel of the file's x), y from the file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/Headless.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "curves/CurvePoints.h"
#include "curves/LineCurve.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DashMasks.h"
#include "gfx/DrawState.h"
#include "gfx/LineStylePool.h"
#include "gfx/StyleRecords.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1200, kTwips = 15;
enum LineKind { kSolid1 = 0, kMitred3 = 1, kDashed1 = 2, kDashed3 = 3 };

// The rows of the peer's walk, read once; empty when no file is named or it
// cannot be read.
const std::vector<int>& PeerWalkRows() {
  static const std::vector<int> rows = [] {
    std::vector<int> out;
    const char* name = std::getenv("QDV_LINE_WALK");
    FILE* f = name ? std::fopen(name, "r") : nullptr;
    if (!f) return out;
    int x, y;
    while (std::fscanf(f, "%d %d", &x, &y) == 2) out.push_back(y);
    std::fclose(f);
    return out;
  }();
  return rows;
}

struct LinePage {
  explicit LinePage(int points, int kind) : canvas(kWidth, kHeight, true) {
    KeepHeadlessPolling();
    RegisterCurveRoles();
    RegisterElementOverrides();
    doc = NewChartDoc(nullptr, 0);
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = kGraphRect;
    }
    double low = 0, high = 0;
    const std::vector<int>& walk = PeerWalkRows();
    if (walk.empty()) {
      std::mt19937 random(7);
      std::normal_distribution<double> step(0.0, 1.0);
      double y = 0;
      for (int r = 0; r < points; ++r) {
        y += step(random);
        low = std::min(low, y), high = std::max(high, y);
        WorksheetSetNumber(sheet, 0, r, 0, y);
      }
    } else {
      // A Y axis from 0 to the page's height puts value v on pixel row
      // height - v.
      points = static_cast<int>(walk.size());
      for (int r = 0; r < points; ++r) WorksheetSetNumber(sheet, 0, r, 0, kHeight - walk[r]);
      high = kHeight;
    }
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(curve);
    {
      DataLock<CurveRecord> c(data);
      c->axisNumber[0] = c->axisNumber[1] = c->axisNumber[2] = 1;
      c->lineMode = 1;
      c->labelIncrement = 1;
      c->labelDistance = 16;
      c->attrs.lineStyle = static_cast<uint8_t>(AddLineStyle(kind));
      c->attrs.mask |= kAttrLineStyle;
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    SetY(points);
    axes[0] = Axis(kAxisRoleX, 0, points - 1);
    if (!walk.empty()) axes[0].worldLength = (kWidth - 1.0) / kWidth;
    axes[1] = Axis(kAxisRoleY, low, high);
    axes[2] = Axis(kAxisRoleZ, -1, 1);
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> c(data);
      PrepareGraphAxes(c.get(), kGraphRect);
    }
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = canvas.dc;
    // The page in twips, as the page window maps it at 100 %: 15 a pixel.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1440, -1440);
    SetViewportExt(canvas.dc, 96, 96);
    SetViewportOrg(canvas.dc, 0, kHeight);
    GfxBeginDrawing(0);
    ViewParams view{};
    view.originX = kWidth * kTwips / 2, view.originY = kHeight * kTwips / 2;
    view.scaleX = kWidth * kTwips, view.scaleY = kHeight * kTwips, view.scaleZ = kHeight * kTwips;
    GfxSetViewTransform(&view);
    context = CurveContextBuild(doc, curve);
  }
  ~LinePage() {
    CurveContextFree(context);
    UnlockGraphAxes();
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxFreeDrawingTools();
    AppDrawContext() = DrawContext{};
    delete doc;
  }
  // 1 px is 15 twips at 96 dpi.
  int AddLineStyle(int kind) {
    LineStyleRecord r;
    DefaultLineStyleRecord(&r);
    r.width = kind == kMitred3 || kind == kDashed3 ? 45 : 15;
    if (kind == kDashed1 || kind == kDashed3) r.dashMask = ExpandDashMask(0xCC, 8);
    return LineStylePoolAddRecord(r, doc->lineStyles.get());
  }
  void SetY(int points) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    CellRange range{};
    range.table_count = 1, range.flags = kRangeFormBlock, range.row_count = points, range.column_count = 1;
    RoleAt(roles, FindById(kRoleY, RoleKey::RoleCode, roles))->given = range;
  }
  template <class Change>
  void Edit(Change change) {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    change(c.get());
  }
  static AxisRecord Axis(uint8_t role, double start, double end) {
    AxisRecord a{};
    a.axisType = role;
    a.worldOrigin = -0.5, a.worldLength = 1.0;
    a.rangeStart = start, a.rangeEnd = end;
    return a;
  }
  void Draw() {
    ClearHitRecords(curve);
    DrawLineCurve(context, 0);
  }
  win::test::MemoryCanvas canvas;
  ChartDoc* doc;
  Worksheet* sheet;
  HGLOBAL graph, curve, context;
  AxisRecord axes[3];
};

void LineCurve(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  LinePage page(points, static_cast<int>(state.range(1)));
  for (auto _ : state) page.Draw();
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(LineCurve)
    ->ArgsProduct({{10000, 100000, 1000000}, {kSolid1, kMitred3, kDashed1, kDashed3}})
    ->Unit(benchmark::kMillisecond);

void LineCurveSymbols(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  LinePage page(points, kSolid1);
  page.Edit([](CurveRecord* c) {
    c->symbolIncrement = 1;
    c->symbolWord = (kSymbolShape << kSymbolClassShift) | 2;
    c->symbolSize = 6;
  });
  for (auto _ : state) page.Draw();
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(LineCurveSymbols)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LineCurveLabels(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  LinePage page(points, kSolid1);
  page.Edit([](CurveRecord* c) {
    c->labelByte = 0x20;
    c->labelIncrement = 100;
  });
  for (auto _ : state) page.Draw();
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(LineCurveLabels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LineCurveExtents(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  LinePage page(points, kSolid1);
  HGLOBAL handle = GetCurveData(page.context, 0);
  auto* data = static_cast<CurveData*>(GlobalLock(handle));
  double x0, x1, y0, y1;
  for (auto _ : state) benchmark::DoNotOptimize(GetLineCurveExtents(data, &x0, &x1, &y0, &y1, nullptr, nullptr));
  GlobalUnlock(handle);
  ReleaseCurveData(handle);
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(LineCurveExtents)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The time from an abort raised at the walk's first polls to the return.
void LineCurveAbort(benchmark::State& state) {
  LinePage page(1000000, kSolid1);
  for (auto _ : state) {
    shell::testing::InjectAbortAtPoll(static_cast<int>(state.range(0)));
    page.Draw();
    GfxBeginDrawing(0);  // clears the abort
  }
  shell::testing::InjectAbortAtPoll(0);
}
BENCHMARK(LineCurveAbort)->Arg(3)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

