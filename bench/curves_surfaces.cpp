// Surfaces, vectors, scatter points, contours and tables drawn on a 1600 x 1200
// page at 96 dpi: a 3-D surface from 50 x 50 to 500 x 500 nodes in painter's
// order, single-tone and colour-mapped; 10^5 arrows; 10^5 scatter symbols;
// ten contour levels of 4,000 points; a 500 x 20 table; the time from an
// abort to the end of a surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/PlotRenderers.h"
#include "curves/TableChart.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/ColorMap.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"
#include "win/user/Queue.h"

namespace {

// Chart stores one of these in the curve record, and Chart::Draw passes the curve's kind on to
// DrawCurve.
constexpr int kSurface = 11, kVectors = 9, kTable = 17, kScatter = 10, kContours = 16;

// The canvas is the base class, so its device context exists before the constructor maps it. Each
// benchmark declares its Page before its Chart; the chart is therefore destroyed first, while the
// drawing tools and the canvas still exist.
struct Page : win::test::MemoryCanvas {
  Page() : MemoryCanvas(1600, 1200, true) {
    // Twips, y up: 15 twips a pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 15, -15);
    SetViewportExt(dc, 1, 1);
    // With the negative y extent, this puts logical (0, 0) at the bottom left. The point (12000,
    // 9000) used as the view origin below lands on pixel (800, 1200 - 600), the centre of the
    // page.
    SetViewportOrg(dc, 0, 1200);
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = dc;
    GfxBeginDrawing(0);
    RegisterPlotRenderers();
  }
  ~Page() { GfxFreeDrawingTools(); }
};

// The order is first row, first column, row count, column count, and the range covers one table
// unless the caller changes table_count. Columns are 16-bit, hence the casts at the calls.
CellRange Block(int32_t row, int16_t column, int32_t rows, int16_t columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormBlock;
  r.first_row = row, r.first_column = column, r.row_count = rows, r.column_count = columns;
  return r;
}

// The axis covers -0.5 to 0.5 in world units, centred on the view origin, whatever data range it
// is given.
AxisRecord Axis(double start, double end, uint8_t role) {
  AxisRecord a{};
  a.axisType = role;
  a.worldOrigin = -0.5, a.worldLength = 1.0;
  a.rangeStart = start, a.rangeEnd = end;
  return a;
}

// Owns a document with one worksheet, graph and curve. The constructor builds the role list, so
// ranges can be assigned straight after it; the axes come later through Axes, and Draw may then be
// repeated.
struct Chart {
  explicit Chart(int kind) {
    RegisterCurveRoles();
    RegisterElementOverrides();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    {
      // The kind is stored before BuildCurveRoles runs, and the lock is released before the calls
      // below fetch the same data again.
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
    }
    CurveSetSourceSheet(PageObjGetData(curve), 0);
    BuildCurveRoles(PageObjGetData(curve), -1, 0);
    PlaceInGraphGroup(doc, graph, curve);
  }
  ~Chart() {
    // The locked axis records are members of this struct, so they are unlocked here, before the
    // document and the members go.
    UnlockGraphAxes();
    delete doc;
  }
  // A code that the curve's role list lacks is ignored without any sign, so a wrong code shows up
  // only as a chart drawn without that data.
  void Role(int code, const CellRange& range) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    int index = FindById(code, RoleKey::RoleCode, roles);
    if (index >= 0) RoleAt(roles, index)->given = range;
  }
  // The record stays locked after this returns. Each call needs a matching Done, and the reference
  // must not be used after it.
  CurveRecord& Curve() { return *static_cast<CurveRecord*>(GlobalLock(PageObjGetData(curve))); }
  void Done() { GlobalUnlock(PageObjGetData(curve)); }
  void Axes(int graphType, AxisRecord x, AxisRecord y, AxisRecord z) {
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = static_cast<uint16_t>(graphType);
      g->view.originX = 12000, g->view.originY = 9000;
    }
    // The records are copied into members because the axes remain locked until the destructor,
    // long after the arguments are gone.
    axes[0] = x, axes[1] = y, axes[2] = z;
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    DataLock<CurveRecord> r(PageObjGetData(curve));
    PrepareGraphAxes(r.get(), graphType);
  }
  void Draw() {
    // No message loop runs here: forget the abort polls' idle peeks, or the
    // headless queue takes millions of them for a program starving.
    win::user::ResetQueue();
    // The context is built afresh for each draw, so its cost is part of the measured time.
    HGLOBAL context = CurveContextBuild(doc, curve);
    DrawCurve(nullptr, context, 0, CurveObjGetKind(curve));
    CurveContextFree(context);
  }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet;
  HGLOBAL graph, curve;
  AxisRecord axes[3];
};

// Uses the same centre as Chart::Axes, and a scale of 9000 twips, which is 600 pixels. The callers
// set the view before they prepare the axes.
void SurfaceView() {
  ViewParams v{};
  v.originX = 12000, v.originY = 9000;
  v.scaleX = v.scaleY = v.scaleZ = 9000;
  v.flags = VP_3D;
  v.angleX = -60, v.angleY = 30;
  GfxSetViewTransform(&v);
}

// An n x n grid of z = sin x cos y, filled cells, one scheme.
void Surface(benchmark::State& state, uint8_t colorOptions) {
  const int n = static_cast<int>(state.range(0));
  Page page;
  Chart c(kSurface);
  // Column 0 holds the x values from row 1 down and row 0 the y values from column 1 across, so
  // the z grid starts at row 1, column 1 and the corner cell stays empty.
  for (int p = 0; p < n; ++p) WorksheetSetNumber(c.sheet, 0, 1 + p, 0, p);
  for (int s = 0; s < n; ++s) WorksheetSetNumber(c.sheet, 0, 0, 1 + s, s);
  for (int p = 0; p < n; ++p)
    for (int s = 0; s < n; ++s)
      WorksheetSetNumber(c.sheet, 0, 1 + p, 1 + s, std::sin(p * 12.0 / n) * std::cos(s * 9.0 / n));
  c.Role(kRoleX, Block(1, 0, n, 1));
  c.Role(kRoleY, Block(0, 1, 1, static_cast<int16_t>(n)));
  c.Role(kRoleZ, Block(1, 1, n, static_cast<int16_t>(n)));
  // Colour coding reads the same cells as z, so the colour follows the height.
  c.Role(kRoleColorCoding, Block(1, 1, n, static_cast<int16_t>(n)));
  CurveRecord& r = c.Curve();
  r.attrs.flags |= SA_FILLED, r.attrs.mask |= kAttrFilled;
  r.colorOptions = colorOptions;
  r.areaMode = 1;
  c.Done();
  if (colorOptions) {
    DataLock<GraphRecord> g(PageObjGetData(c.graph));
    ColorMap map{};
    // The five levels are -1, -0.5, 0, 0.5 and 1, spanning the range of sin times cos; level 0
    // gets RGB(100, 120, 120).
    for (int i = 0; i < 5; ++i) map.levels[i] = -1 + 0.5 * i, map.colors[i] = RGB(50 * i, 200 - 40 * i, 120);
    map.levelCount = 5, map.bandStep = 90;
    std::memcpy(g->colorMap, &map, sizeof map);
  }
  SurfaceView();
  c.Axes(kGraphBox3D, Axis(0, n - 1, kAxisRoleX), Axis(0, n - 1, kAxisRoleY), Axis(-1, 1, kAxisRoleZ));
  for (auto _ : state) c.Draw();
  // A grid of n nodes a side has n - 1 cells a side: 50 nodes give 49 * 49 = 2,401. The first
  // factor is 64-bit to keep the product wide.
  state.SetItemsProcessed(state.iterations() * int64_t{n - 1} * (n - 1));  // cells
}
void SurfaceSingleTone(benchmark::State& state) { Surface(state, 0); }
void SurfaceColourMap(benchmark::State& state) { Surface(state, 0x02); }
BENCHMARK(SurfaceSingleTone)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceColourMap)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

// An abort after the first cells of a 500 x 500 surface: the time to return.
void SurfaceAbortLatency(benchmark::State& state) {
  Page page;
  Chart c(kSurface);
  const int n = 500;
  for (int p = 0; p < n; ++p)
    for (int s = 0; s < n; ++s) WorksheetSetNumber(c.sheet, 0, 1 + p, 1 + s, (p + s) % 7);
  // X and Y get ranges of no rows and no columns, so only z has data; the axes run over the node
  // indices 0 to 499.
  c.Role(kRoleX, Block(1, 0, 0, 0));
  c.Role(kRoleY, Block(0, 1, 0, 0));
  c.Role(kRoleZ, Block(1, 1, n, n));
  SurfaceView();
  c.Axes(kGraphBox3D, Axis(0, n - 1, kAxisRoleX), Axis(0, n - 1, kAxisRoleY), Axis(0, 7, kAxisRoleZ));
  for (auto _ : state) {
    shell::testing::InjectAbortAtPoll(20);
    c.Draw();
    // The abort is cleared after each draw so that the next one starts without it, and the
    // injection is set to 0 once the loop ends.
    ClearUserAbort();
  }
  shell::testing::InjectAbortAtPoll(0);
}
BENCHMARK(SurfaceAbortLatency)->Unit(benchmark::kMillisecond);

// 10^5 arrows (1000 x 100 points of one series) in each scaling.
void Vectors(benchmark::State& state) {
  Page page;
  Chart c(kVectors);
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    // The index is split by integer arithmetic into a place in a grid 1,000 wide: i = 12345 gives
    // x = 345 and y = 12.
    const double x = i % 1000, y = i / 1000;
    WorksheetSetNumber(c.sheet, 0, 1 + i, 0, x);
    WorksheetSetNumber(c.sheet, 0, 1 + i, 1, y);
    WorksheetSetNumber(c.sheet, 0, 1 + i, 2, std::sin(y * 0.1));
    WorksheetSetNumber(c.sheet, 0, 1 + i, 3, std::cos(x * 0.01));
  }
  c.Role(kRoleX, Block(1, 0, n, 1));
  c.Role(kRoleY, Block(1, 1, n, 1));
  c.Role(kRoleXVelocity, Block(1, 2, n, 1));
  c.Role(kRoleYVelocity, Block(1, 3, n, 1));
  // Colour coding and labels are given empty ranges, replacing whatever the role list was built
  // with, so the arrows are drawn without either.
  c.Role(kRoleColorCoding, CellRange{});
  c.Role(kRoleDataLabels, CellRange{});
  CurveRecord& r = c.Curve();
  r.styleOptions = static_cast<uint8_t>(state.range(0));
  r.boxDepth = 6, r.symbolWidth = 40;
  c.Done();
  ViewParams v{};
  // 16000 twips are about 1,067 pixels, which fits the page's height of 1,200.
  v.originX = 12000, v.originY = 9000, v.scaleX = v.scaleY = v.scaleZ = 16000;
  GfxSetViewTransform(&v);
  c.Axes(kGraphRect, Axis(0, 1000, kAxisRoleX), Axis(0, 100, kAxisRoleY), Axis(0, 1, kAxisRoleZ));
  for (auto _ : state) c.Draw();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Vectors)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A table of 500 rows and 20 columns: sizing and drawing.
void Table(benchmark::State& state) {
  Page page;
  Chart c(kTable);
  for (int p = 0; p < 500; ++p)
    for (int s = 0; s < 20; ++s) WorksheetSetNumber(c.sheet, 0, 1 + p, 1 + s, p * 20 + s);
  c.Role(kRoleRowLabels, CellRange{});
  c.Role(kRoleColumnLabels, CellRange{});
  c.Role(kRoleDataLabels, Block(1, 1, 500, 20));
  c.Role(kRoleColorCoding, CellRange{});
  CurveRecord& r = c.Curve();
  r.symbolWidth = 60;
  r.styleOptions = 0x04 | 0x08 | 0x20;
  r.attrs.flags |= SA_FILLED, r.attrs.mask |= kAttrFilled;
  c.Done();
  for (auto _ : state) {
    // The table is sized from the graph before it is drawn, and both steps are timed. No axes or
    // view are set for this chart.
    DrawTableCurve(c.doc, c.graph);
    c.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 500 * 20);
}
BENCHMARK(Table)->Unit(benchmark::kMillisecond);

// 10^5 scatter symbols of one series.
void ScatterSymbols(benchmark::State& state) {
  Page page;
  Chart c(kScatter);
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    WorksheetSetNumber(c.sheet, 0, 1 + i, 0, i % 1000);
    // Both coordinates repeat every 1,000 points, so the symbols fall on 1,000 distinct places,
    // 100 on each. For i = 1234 the point is (234, 658).
    WorksheetSetNumber(c.sheet, 0, 1 + i, 1, (i * 37) % 1000);
  }
  c.Role(kRoleX, Block(1, 0, n, 1));
  c.Role(kRoleY, Block(1, 1, n, 1));
  c.Role(kRoleColorCoding, CellRange{});
  c.Role(kRoleDataLabels, CellRange{});
  CurveRecord& r = c.Curve();
  r.symbolWord = (kSymbolShape << kSymbolClassShift) | 6;
  r.symbolSize = 4, r.symbolIncrement = 1;
  c.Done();
  ViewParams v{};
  v.originX = 12000, v.originY = 9000, v.scaleX = v.scaleY = v.scaleZ = 16000;
  GfxSetViewTransform(&v);
  c.Axes(kGraphRect, Axis(0, 1000, kAxisRoleX), Axis(0, 1000, kAxisRoleY), Axis(0, 1, kAxisRoleZ));
  for (auto _ : state) c.Draw();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ScatterSymbols)->Unit(benchmark::kMillisecond);

// The 10 levels of a 1000 x 1000 field as the contouring writes them: each
// level one line of its own table, 4,000 points round a ring.
void ContourLevels(benchmark::State& state) {
  Page page;
  Chart c(kContours);
  const int levels = 10, points = 4000;
  for (int t = 0; t < levels; ++t)
    for (int p = 0; p < points; ++p) {
      // Dividing by points - 1 brings the last point back to the first, which closes the ring.
      // Radii run from 45 to 450 about (500, 500), so the rings stay within 50 to 950 on axes of 0
      // to 1000.
      const double a = 6.283185307 * p / (points - 1), radius = 45.0 * (t + 1);
      WorksheetSetNumber(c.sheet, t, 1 + p, 0, 500 + radius * std::cos(a));
      WorksheetSetNumber(c.sheet, t, 1 + p, 1, 500 + radius * std::sin(a));
      WorksheetSetNumber(c.sheet, t, 1 + p, 2, t + 1);
    }
  for (int k = 0; k < 3; ++k) {
    CellRange r = Block(1, static_cast<int16_t>(k), points, 1);
    // One range spans the ten tables, so each role gets its column from each level's table; Block
    // alone would cover just one.
    r.table_count = levels;
    c.Role(k == 0 ? kRoleX : k == 1 ? kRoleY : kRoleZ, r);
  }
  c.Role(kRoleColorCoding, CellRange{});
  c.Role(kRoleDataLabels, CellRange{});
  CurveRecord& r = c.Curve();
  r.displayByte = 0x02 | 0x20;
  r.displayWord = 4;
  r.lineMode = 1;
  c.Done();
  ViewParams v{};
  v.originX = 12000, v.originY = 9000, v.scaleX = v.scaleY = v.scaleZ = 16000;
  GfxSetViewTransform(&v);
  c.Axes(kGraphRect, Axis(0, 1000, kAxisRoleX), Axis(0, 1000, kAxisRoleY), Axis(0, 10, kAxisRoleZ));
  for (auto _ : state) c.Draw();
  // Ten levels of 4,000 points make 40,000 items an iteration.
  state.SetItemsProcessed(state.iterations() * levels * points);
}
BENCHMARK(ContourLevels)->Unit(benchmark::kMillisecond);

}  // namespace
