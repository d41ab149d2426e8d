// Formatting numbers through templates, and reading typed dates.
#include <benchmark/benchmark.h>

#include "sheet/Dates.h"
#include "sheet/FormatNumber.h"

namespace {

void FormatMany(benchmark::State& state, const char* templ) {
  NumberFormat format;
  NumberFormatInit(&format, templ, kCategoryNumber, FALSE);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FormattedNumber out;
    for (int i = 0; i < count; ++i) {
      FormatNumber(i * 1.37 - 5000.0, &format, &out);
      benchmark::DoNotOptimize(out.text[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_FormatThousandsTwoDecimals(benchmark::State& state) { FormatMany(state, "#,##0.00;[Red](#,##0.00)"); }
BENCHMARK(BM_FormatThousandsTwoDecimals)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FormatScientific(benchmark::State& state) { FormatMany(state, "0.00E+00"); }
BENCHMARK(BM_FormatScientific)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FormatFraction(benchmark::State& state) { FormatMany(state, "# ?" "?/??"); }
BENCHMARK(BM_FormatFraction)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FormatDate(benchmark::State& state) { FormatMany(state, "mmmm d, yyyy hh:mm"); }
BENCHMARK(BM_FormatDate)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParseDateTime(benchmark::State& state) {
  const char* texts[] = {"3/15/93", "March 15 93 2 PM", "12/25/93 12:30 PM", "not a date"};
  for (auto _ : state) {
    double v = 0;
    for (int i = 0; i < 1000000; ++i) benchmark::DoNotOptimize(ParseDateTime(texts[i & 3], &v));
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ParseDateTime)->Unit(benchmark::kMillisecond);

}  // namespace
