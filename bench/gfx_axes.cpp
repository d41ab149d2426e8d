// Axes and scenes: values through every scale, tick walks, automatic limits,
// and the depth sort, overlap pass and playback of scenes of many faces.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/DrawState.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "gfx/SceneList.h"
#include "gfx/View.h"
#include "win/test/MemoryCanvas.h"

namespace {

// Times the axis code (value mapping, point mapping, tick walks, automatic limits) and the scene
// code (filling, depth sort, overlap pass, rendering). The axis benchmarks start from records
// built here and add results into a sum handed to DoNotOptimize, so the work cannot be dropped.
// The scene benchmarks set the turned view first, then fill a SceneList with quads, then sort or
// render it. The view and the draw context are shared by the whole program, so each benchmark sets
// what it needs itself.
AxisRecord Axis(uint8_t scale, double start, double end, uint8_t flags = 0) {
  AxisRecord a{};
  a.scale = scale, a.flags = flags;
  // The axis runs from -0.5 to 0.5 in world units, the same span FillScene uses for its quads.
  a.worldOrigin = -0.5, a.worldLength = 1.0;
  a.rangeStart = start, a.rangeEnd = end;
  a.breakLow = 40, a.breakHigh = 60;
  a.majorStep = 10, a.minorStep = 2;
  return a;
}

// 10^6 values through one scale.
void MapValues(benchmark::State& state) {
  // Done ahead of the loop so that loading is not part of the mapping time.
  LoadProbabilityTables();
  AxisRecord a = Axis(uint8_t(state.range(0)), 1, 1000, uint8_t(state.range(1)));
  for (auto _ : state) {
    double sum = 0;
    // Values run from 0.5 to 998.5. All are positive, as a log scale needs, and 0.5 lies just
    // below the axis start of 1, so a value outside the range is covered too.
    for (int i = 0; i < 1000000; ++i) sum += AxisValueToFraction(&a, 0.5 + (i % 999));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(MapValues)
    ->ArgNames({"scale", "flags"})
    ->Args({kScaleLinear, 0})
    ->Args({kScaleLinear, kAxisBreakOn | kAxisReverse})
    ->Args({kScaleLog, 0})
    ->Args({kScaleProbability, 0})
    ->Unit(benchmark::kMillisecond);

// 10^6 data points through one graph type's coordinate system.
void MapPoints(benchmark::State& state) {
  AxisRecord x = Axis(kScaleLinear, 0, 360), y = Axis(kScaleLinear, 0, 10), z = Axis(kScaleLinear, 0, 1);
  y.axisType = kAxisRoleY, z.axisType = kAxisRoleZ;
  // Copied after y has its range, then given their own roles, so the polar and Smith axes share
  // the 0..360 and 0..10 ranges.
  AxisRecord angle = x, radius = y, res = x, rea = y;
  angle.axisType = kAxisRolePolarAngle, radius.axisType = kAxisRolePolarRadius;
  res.axisType = kAxisRoleSmithResistance, rea.axisType = kAxisRoleSmithReactance;
  AxisRecord* axes[] = {&x, &y, &z, &angle, &radius, &res, &rea};
  // The array points at records in this function, so the axes are unlocked before it returns.
  LockGraphAxes(axes);
  GraphRecord graph{};
  graph.graphType = uint16_t(state.range(0));
  CurveRecord curve{};
  curve.axisNumber[0] = curve.axisNumber[1] = curve.axisNumber[2] = 1;
  PrepareGraphAxes(&curve, graph.graphType);
  // Holds the addresses of graph and curve, which must outlive it.
  CurveMapping d{&graph, &curve, {}};
  for (auto _ : state) {
    double sum = 0, w[3];
    for (int i = 0; i < 1000000; ++i) {
      // The inputs stay inside the axis ranges: 0..359, 0..9.6 and 0..0.84. The cycle lengths 360,
      // 97 and 13 share no factor, so a combination returns only after 453960 points.
      MapDataPointVec(d, i % 360, (i % 97) * 0.1, (i % 13) * 0.07, w);
      sum += w[0] + w[1] + w[2];
    }
    benchmark::DoNotOptimize(sum);
  }
  UnlockGraphAxes();
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(MapPoints)->ArgName("graph")->Arg(kGraphRect)->Arg(kGraphPolar)->Arg(kGraphSmith)->Arg(kGraphBox3D)
    ->Unit(benchmark::kMillisecond);

// Adds the tick's value to the double behind ctx, so every walk must be passed the address of a
// double.
int CountTick(TickRecord* t, void* ctx) {
  *static_cast<double*>(ctx) += t->value;
  return 1;
}

// The major and minor ticks of 10^4 two-axis graphs (linear and log).
void TickWalks(benchmark::State& state) {
  // The log range begins and ends between powers of ten, so its first and last decades are only
  // partly covered.
  AxisRecord lin = Axis(kScaleLinear, 0, 100), log = Axis(kScaleLog, 2, 50000);
  for (auto _ : state) {
    double sum = 0;
    for (int g = 0; g < 10000; ++g) {
      EnumLinearMajorTicks(&lin, CountTick, &sum), EnumLinearMinorTicks(&lin, CountTick, &sum);
      EnumLogMajorTicks(&log, CountTick, &sum), EnumLogMinorTicks(&log, CountTick, &sum);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(TickWalks)->Unit(benchmark::kMillisecond);

// Automatic limits of 10^4 axes from two merged ranges each.
void AutoLimits(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
      // A fresh record for each axis, so that no range merged for the previous one carries over.
      AxisRecord a = Axis(kScaleLinear, 0, 0);
      a.autoscale = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
      MergeAxisDataRange(&a, 0.3 * i, 7.4 * i + 1);
      // Extends the first range downwards only: for i = 10 the ranges are 3..75 and -1..30,
      // together -1..75.
      MergeAxisDataRange(&a, -0.1 * i, 3.0 * i);
      AutoScaleLinearAxis(kGraphRect, &a);
      sum += a.rangeEnd;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(AutoLimits)->Unit(benchmark::kMicrosecond);

void TurnedView() {
  ViewParams v{};
  v.angleX = 30, v.angleY = 20, v.angleZ = 10;
  v.originX = 4000, v.originY = 4000;
  v.scaleX = v.scaleY = v.scaleZ = 6000;
  v.flags = VP_3D;
  GfxSetViewTransform(&v);
}

// n quads: random ones of every size and tilt, or a grid-like surface.
void FillScene(SceneList* s, int n, bool grid) {
  // A fixed seed, so every call with the same arguments builds the same scene.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  // Ends as the smallest side whose square holds n: 32 for 1000 quads, where the last row has only
  // 8.
  int side = 1;
  while (side * side < n) ++side;
  for (int k = 0; k < n; ++k) {
    double q[12];
    if (grid) {
      double x = -0.5 + double(k % side) / side, y = -0.5 + double(k / side) / side, h = 1.0 / side;
      double pts[4][2] = {{x, y}, {x, y + h}, {x + h, y + h}, {x + h, y}};
      for (int i = 0; i < 4; ++i) {
        q[3 * i] = pts[i][0], q[3 * i + 1] = pts[i][1];
        // The height depends on the corner's x and y alone, so neighbouring quads meet along their
        // edges and form one surface.
        q[3 * i + 2] = 0.2 * std::sin(6 * pts[i][0]) * std::cos(5 * pts[i][1]);
      }
    } else {
      // Half sizes lie between 0.02 and 0.07. The order of the draws is part of the scene, so
      // changing it gives different quads.
      double cx = u(rng), cy = u(rng), cz = u(rng), r = 0.02 + 0.05 * (u(rng) + 0.5);
      double dz = 0.5 * r * u(rng);
      // One corner is lowered by dz and the opposite one raised by as much, which keeps the four
      // corners in one plane.
      double pts[4][3] = {{cx - r, cy - r, cz - dz}, {cx - r, cy + r, cz}, {cx + r, cy + r, cz + dz}, {cx + r, cy - r, cz}};
      for (int i = 0; i < 4; ++i) q[3 * i] = pts[i][0], q[3 * i + 1] = pts[i][1], q[3 * i + 2] = pts[i][2];
    }
    SceneAddFace(q, 4, 0, 0, 1, 0, s);
  }
}

// Sort and overlap pass of n quads (no drawing), with SceneOccludes calls counted.
void SceneOrder(benchmark::State& state) {
  TurnedView();
  int n = int(state.range(0));
  bool grid = state.range(1) != 0;
  int64_t calls = 0;
  for (auto _ : state) {
    // Sorting changes the list, so each iteration needs a new unsorted scene, built with the clock
    // stopped.
    state.PauseTiming();
    SceneList s;
    SceneListInit(nullptr, &s);
    FillScene(&s, n, grid);
    // Reset after filling, so the count covers one sort and overlap pass. The reported figure is
    // that of the last iteration, not a total.
    SceneOccludesCalls() = 0;
    state.ResumeTiming();
    SceneSortByDepth(s.primitives, s.primitiveCount, &s);
    SceneResolveOverlaps(s.primitives, s.primitiveCount, &s);
    calls = SceneOccludesCalls();
  }
  state.counters["occludes_calls"] = double(calls);
}
BENCHMARK(SceneOrder)
    ->ArgNames({"quads", "grid"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The depth sort alone of 10^5 polygons.
void SceneSort(benchmark::State& state) {
  TurnedView();
  SceneList s;
  SceneListInit(nullptr, &s);
  FillScene(&s, 100000, false);
  // Taken before the first sort. Copying it back each time keeps later iterations from sorting a
  // list that is already in order.
  std::vector<ScenePrimitive> records(s.primitives, s.primitives + s.primitiveCount);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(records.begin(), records.end(), s.primitives);
    state.ResumeTiming();
    SceneSortByDepth(s.primitives, s.primitiveCount, &s);
  }
}
BENCHMARK(SceneSort)->Unit(benchmark::kMillisecond);

// Adding n faces, growth included.
void SceneGrowth(benchmark::State& state) {
  TurnedView();
  for (auto _ : state) {
    // A new list each time, so growth starts from empty. The time also includes computing the grid
    // corners.
    SceneList s;
    SceneListInit(nullptr, &s);
    FillScene(&s, int(state.range(0)), true);
    benchmark::DoNotOptimize(s.primitiveCount);
  }
}
BENCHMARK(SceneGrowth)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole render of n quads onto a memory page.
void SceneRenderOnPage(benchmark::State& state) {
  win::test::MemoryCanvas page(800, 800, true);
  // Clears state left by an earlier benchmark. The output DC has to be set after this and before
  // drawing begins.
  AppDrawContext() = DrawContext{};
  AppDrawContext().outputDC = page.dc;
  GfxBeginDrawing(0);
  LineStylePool lines;
  FillStylePool fills;
  LineStylePoolFindOrAdd(1, PS_SOLID, 0, RGB(0, 0, 0), &lines);
  fills.AddRecord(FillStyleRecord{});
  StylePools pools{&lines, &fills, HGLOBAL(), HGLOBAL()};
  TurnedView();
  int n = int(state.range(0));
  bool grid = state.range(1) != 0;
  for (auto _ : state) {
    SceneList s;
    SceneListInit(&pools, &s);
    SceneSetLight({1, 1, 2, 0.3, 0.6, 0.1, 8}, &s);
    FillScene(&s, n, grid);
    SceneRender(&s);
  }
  // Styles are deselected before the pool's pens are freed below, so no pen is deleted while in
  // use.
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  GfxFreeDrawingTools();
  LineStylePoolFreePens(&lines);
}
BENCHMARK(SceneRenderOnPage)
    ->ArgNames({"quads", "grid"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
