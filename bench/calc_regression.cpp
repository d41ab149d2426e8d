// Least-squares curve fits of many points: a line and a polynomial of order
// 5, each point added to the factorisation once, so that the time per point
// stays flat from 10^4 to 10^6 points. The output is sampled at 100 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/SheetColumn.h"
#include "calc/Regression.h"
#include "chart/CurveData.h"
#include "sheet/Worksheet.h"

namespace {

void Fit(benchmark::State& state, int form, int order) {
  KeepHeadlessPolling();
  RegisterCurveData();
  const int32_t n = static_cast<int32_t>(state.range(0));
  Worksheet* source = WorksheetCreate(nullptr, kNoDataFile, 1);
  uint32_t noise = 12345;
  for (int32_t k = 0; k < n; ++k) {
    noise = noise * 1664525u + 1013904223u;
    const double x = 10.0 * k / n;
    WorksheetSetNumber(source, 0, k, 0, x);
    WorksheetSetNumber(source, 0, k, 1, 3 + 2 * x - 0.1 * x * x + (noise >> 8) * 1e-8);
  }
  RegressionParams p{};
  p.subtype = static_cast<uint8_t>(form);
  p.order = static_cast<uint8_t>(order);
  p.xInput = 2;
  p.sampling = 0;  // uniform
  p.xMin = 0;
  p.xMax = 10;
  p.xSamples = 100;
  p.x = BenchColumn(0, n);
  p.y = BenchColumn(1, n);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 2);
    RegressionParams q = p;
    benchmark::DoNotOptimize(RegressionCurveData(source, &q, out));
    WorksheetDelete(out);
  }
  state.SetComplexityN(n);
  WorksheetDelete(source);
}

void BM_FitLine(benchmark::State& s) { Fit(s, kFitLinear, 1); }
void BM_FitPolynomial5(benchmark::State& s) { Fit(s, kFitPolynomial, 5); }

BENCHMARK(BM_FitLine)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_FitPolynomial5)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
