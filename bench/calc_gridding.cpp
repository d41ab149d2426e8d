// Gridding scattered points by inverse-distance weighting: the peer's case
// (10^6 points, v = sin 8x, onto 500 x 500 over the unit square) with a
// search radius of three grid steps, inputs lying on the lattice or on one
// line, and the unlimited weighting (every point at every node) on smaller
// cases, where the work is points x nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "calc/Gridding.h"
#include "sheet/Worksheet.h"
#include "win/user/Backend.h"

namespace {

CellRange Column(int column, int32_t rows) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormColumn;
  r.row_count = rows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

bool KeepPolling() { return true; }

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

void Grid(benchmark::State& state, Layout layout, bool limited) {
  win::user::SetIdleHook(KeepPolling);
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
  p.x = Column(0, n);
  p.y = Column(1, n);
  p.z = Column(2, n);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(GridCurveData(source, &p, out));
    WorksheetDelete(out);
  }
  state.SetComplexityN(static_cast<int64_t>(n) * lines * lines);
  WorksheetDelete(source);
}

void BM_GridWithinRadius(benchmark::State& s) { Grid(s, kScattered, true); }
void BM_GridOnLattice(benchmark::State& s) { Grid(s, kOnLattice, true); }
void BM_GridCollinear(benchmark::State& s) { Grid(s, kCollinear, true); }
void BM_GridEveryPoint(benchmark::State& s) { Grid(s, kScattered, false); }

BENCHMARK(BM_GridWithinRadius)->Args({100000, 500})->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridOnLattice)->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridCollinear)->Args({1000000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridEveryPoint)
    ->Args({2500, 101})
    ->Args({10000, 101})
    ->Args({10000, 201})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
