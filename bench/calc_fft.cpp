// Forward transforms of a sampled wave: time per point should grow as
// log n for lengths of small factors (powers of two and of 2, 3 and 5). The
// engine alone on complex data beside FFTW's FFTW_ESTIMATE plans and its
// FFTW_MEASURE plan of 2^20 on the same data, when FFTW is installed (it
// links into this benchmark only).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/Headless.h"
#include "calc/Fft.h"
#include "calc/FftEngine.h"
#include "chart/CurveData.h"
#include "sheet/Worksheet.h"

#ifdef QDV_WITH_FFTW
#include <fftw3.h>
#endif

namespace {

CellRange Column(int column) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeIsRange;
  r.row_count = kOpenRows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

Worksheet* WaveSheet(int32_t rows) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r) {
    WorksheetSetNumber(ws, 0, r, 0, r * 0.01);
    WorksheetSetNumber(ws, 0, r, 1, std::sin(r * 0.05) + 0.3 * std::cos(r * 0.41));
  }
  return ws;
}

void BM_ForwardFft(benchmark::State& state) {
  KeepHeadlessPolling();
  RegisterCurveData();
  Worksheet* source = WaveSheet(static_cast<int32_t>(state.range(0)));
  FftParams p{};
  p.forward = p.scaled = p.magnitudePhase = p.degrees = 1;
  p.x = Column(0);
  p.y = Column(1);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(ProcessFft(source, &p, out));
    WorksheetDelete(out);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
  WorksheetDelete(source);
}
// 2N = 2^13 ... 2^19, 2N = 2 * 3^3 * 5^3 * 2^k, and a prime N.
BENCHMARK(BM_ForwardFft)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65536)
    ->Arg(262144)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardFft)->Arg(3375)->Arg(27000)->Arg(216000)->Arg(100003)->Unit(benchmark::kMillisecond);

// The engine alone on complex data, as the peer times its plan: powers of
// two, and primes through the chirp convolution.
std::vector<FftComplex> ComplexData(size_t n) {
  std::vector<FftComplex> in(n);
  uint32_t seed = 1;
  for (FftComplex& v : in) {
    seed = seed * 1664525u + 1013904223u;
    double re = (seed >> 8) / 16777216.0 - 0.5;
    seed = seed * 1664525u + 1013904223u;
    v = {re, (seed >> 8) / 16777216.0 - 0.5};
  }
  return in;
}

void BM_ComplexTransform(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<FftComplex> in = ComplexData(n), out(n);
  FftPlan plan;
  if (!plan.Init(n)) {
    state.SkipWithError("no memory");
    return;
  }
  for (auto _ : state) {
    plan.Run(in.data(), out.data(), -1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComplexTransform)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexTransform)->Arg(100003)->Arg(1000003)->Unit(benchmark::kMillisecond);

#ifdef QDV_WITH_FFTW
// The peer: FFTW's plan for the same lengths, made without measuring, or
// chosen by timing candidates (which takes seconds at 2^20).
void FftwPlan(benchmark::State& state, unsigned flags) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<FftComplex> data = ComplexData(static_cast<size_t>(n));
  fftw_complex* in = fftw_alloc_complex(n);
  fftw_complex* out = fftw_alloc_complex(n);
  fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, flags);
  for (int k = 0; k < n; ++k) in[k][0] = data[k].real(), in[k][1] = data[k].imag();
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
void BM_FftwEstimate(benchmark::State& state) { FftwPlan(state, FFTW_ESTIMATE); }
void BM_FftwMeasure(benchmark::State& state) { FftwPlan(state, FFTW_MEASURE); }
BENCHMARK(BM_FftwEstimate)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwEstimate)->Arg(100003)->Arg(1000003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwMeasure)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
