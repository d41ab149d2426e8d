// Gridding scattered points by inverse-distance weighting: the peer's case
// (10^6 points, v = sin 8x, onto 500 x 500 over the unit square) with a
// search radius of three grid steps, inputs lying on the lattice or on one
// line; the unlimited weighting (every point at every node) point by point,
// where the work is points x nodes, and by the far-field summation, whose
// largest case is checked at 1,000 nodes against a brute force in long
// double (to 1e-9 of the largest |z|).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "bench/SheetColumn.h"
#include "calc/Gridding.h"
#include "sheet/Worksheet.h"

namespace {

enum Layout { kScattered, kOnLattice, kCollinear };

Worksheet* Points(int32_t n, Layout layout, int lines) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(0, 1);
  for (int32_t k = 0; k < n; ++k) {
    double x = u(rng), y = u(rng);
    if (layout == kOnLattice) {  // on the nodes of a lattice twice as fine, many twice
      x = std::floor(x * (2 * lines - 2)) / (2 * lines - 2);
      y = std::floor(y * (2 * lines - 2)) / (2 * lines - 2);
    } else if (layout == kCollinear) {
      y = x;
    }
    WorksheetSetNumber(ws, 0, k, 0, x);
    WorksheetSetNumber(ws, 0, k, 1, y);
    WorksheetSetNumber(ws, 0, k, 2, std::sin(8 * x));
  }
  return ws;
}

// The largest difference from a brute force in long double at `count`
// nodes drawn at random, over the largest |z| (1 here).
double WorstOfBruteForce(const Worksheet* source, const Worksheet* out, int32_t n, int lines, int count) {
  std::vector<double> x(n), y(n), z(n);
  for (int32_t k = 0; k < n; ++k) {
    WorksheetGetNumber(source, 0, k, 0, &x[k]);
    WorksheetGetNumber(source, 0, k, 1, &y[k]);
    WorksheetGetNumber(source, 0, k, 2, &z[k]);
  }
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, lines - 1);
  const double step = 1.0 / (lines - 1);
  double worst = 0;
  for (int c = 0; c < count; ++c) {
    const int i = pick(rng), j = pick(rng);
    double got = 0;
    WorksheetGetNumber(out, 0, i + 1, j + 1, &got);
    long double s = 0, w = 0;
    for (int32_t k = 0; k < n; ++k) {
      const long double dx = ((long double)i * step - x[k]) / step, dy = ((long double)j * step - y[k]) / step;
      const long double weight = 1 / (dx * dx + dy * dy);
      s += weight * z[k];
      w += weight;
    }
    worst = std::max(worst, std::fabs(got - (double)(s / w)));
  }
  return worst;
}

void Grid(benchmark::State& state, Layout layout, bool limited) {
  KeepHeadlessPolling();
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  Worksheet* source = Points(n, layout, lines);
  GriddingParams p{};
  p.normalize = 1;
  p.exponent = 2;
  p.xMax = p.yMax = 1;
  p.xLines = lines;
  p.yLines = static_cast<int16_t>(lines);
  p.limitRadius = limited;
  p.radiusLimit = 3.0 / (lines - 1);
  p.x = BenchColumn(0, n);
  p.y = BenchColumn(1, n);
  p.z = BenchColumn(2, n);
  Worksheet* out = nullptr;
  for (auto _ : state) {
    WorksheetDelete(out);
    out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(GridCurveData(source, &p, out));
  }
  if (!limited && n >= 1000000) {
    const double worst = WorstOfBruteForce(source, out, n, lines, 1000);
    state.counters["worst"] = worst;
    if (!(worst <= 1e-9)) state.SkipWithError("the far field is off the brute force by more than 1e-9");
  }
  WorksheetDelete(out);
  state.SetComplexityN(static_cast<int64_t>(n) * lines * lines);
  WorksheetDelete(source);
}

void BM_GridWithinRadius(benchmark::State& s) { Grid(s, kScattered, true); }
void BM_GridOnLattice(benchmark::State& s) { Grid(s, kOnLattice, true); }
void BM_GridCollinear(benchmark::State& s) { Grid(s, kCollinear, true); }
void BM_GridEveryPoint(benchmark::State& s) {
  const double old = SetFarFieldThreshold(std::numeric_limits<double>::infinity());
  Grid(s, kScattered, false);
  SetFarFieldThreshold(old);
}
void BM_GridFarField(benchmark::State& s) {
  const double old = SetFarFieldThreshold(0);
  Grid(s, kScattered, false);
  SetFarFieldThreshold(old);
}

BENCHMARK(BM_GridWithinRadius)->Args({100000, 500})->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridOnLattice)->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridCollinear)->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridEveryPoint)
    ->Args({2500, 101})
    ->Args({5000, 101})
    ->Args({10000, 101})
    ->Args({10000, 201})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_GridFarField)
    ->Args({2500, 101})
    ->Args({5000, 101})
    ->Args({10000, 101})
    ->Args({10000, 201})
    ->Args({100000, 201})
    ->Args({1000000, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
