// Formatting numbers through templates, and reading typed dates.
#include <benchmark/benchmark.h>

#include "sheet/CellFormat.h"
#include "sheet/Dates.h"
#include "sheet/FormatNumber.h"
#include "sheet/Worksheet.h"

namespace {

// Times number templates, date parsing and the format records of a worksheet. The template
// benchmarks go through FormatMany, which prepares the template once, outside the timing, and
// formats i * 1.37 - 5000; of a million values the first 3,650 are negative, so a second template
// section gets used too. The worksheet benchmarks differ in what they time: one builds and deletes
// its sheet in each iteration, the other only queries a finished one.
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
    // The mask needs exactly four texts; i = 7 picks the last, so a quarter of the calls get a
    // text that is no date.
    for (int i = 0; i < 1000000; ++i) benchmark::DoNotOptimize(ParseDateTime(texts[i & 3], &v));
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ParseDateTime)->Unit(benchmark::kMillisecond);

// A thousand blocks of one to three cells, each with its own format, then a
// format over the whole table that reaches every record.
void BM_ApplyBlockFormats(benchmark::State& state) {
  for (auto _ : state) {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    // For i = 5 this formats rows 10 to 12 of column 5. Blocks in the same column start 14 rows
    // apart and are at most three tall, so none overlap.
    for (int i = 0; i < 1000; ++i)
      ApplyCellFormat(ws, 0, i * 2, 1 + i % 3, i % 7, 1, i % 50, i % 2 ? kPropNumberFormat : kPropFont);
    ApplyTableFormat(ws, 0, 1, 2, kPropAlignment);
    benchmark::DoNotOptimize(CellStyleCount(ws));
    WorksheetDelete(ws);
  }
}
BENCHMARK(BM_ApplyBlockFormats)->Unit(benchmark::kMillisecond);

// The per-cell lookup a painter makes, with a thousand cell records.
void BM_CellFormatLookup(benchmark::State& state) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int i = 0; i < 1000; ++i) ApplyCellFormat(ws, 0, i * 2, 1, i % 7, 1, i % 50, kPropNumberFormat);
  int out = 0;
  // Row r * 50 was formatted by i = r * 25 in one column only, for r = 1 column 4, so 40 of the
  // 400 lookups meet a formatted cell.
  for (auto _ : state)
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(GetCellFormat(ws, 0, r * 50, c, kPropNumberFormat, &out));
  state.SetItemsProcessed(state.iterations() * 400);
  WorksheetDelete(ws);
}
BENCHMARK(BM_CellFormatLookup)->Unit(benchmark::kMillisecond);

}  // namespace
