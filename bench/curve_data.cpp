// Reading a curve's points: through the bound roles and the data variables
// against the worksheet's own read, stacking over many series, aligning value
// vectors and reading X-Y pairs.
#include <benchmark/benchmark.h>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int32_t kMillion = 1000000;

// The first row stays 0 from the zeroed struct, so the range covers rows 0 to rows - 1 of a single
// column.
CellRange Column(int16_t column, int32_t rows) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormColumn;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = 1;
  return r;
}

// A document whose first worksheet holds `rows` rows of `columns` numbers and
// an X-Y curve over the first two columns.
struct Fixture {
  // The document comes from its member initialiser, so it already exists when this body runs. The
  // order below matters: the curve kind is stored and the sheet chosen before the roles are built,
  // and only then can the roles be given their ranges.
  Fixture(int32_t rows, int columns) {
    RegisterCurveRoles();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    // Row 10 holds 10, 10.5, 11 and so on, so neighbouring columns differ by 0.5.
    for (int32_t r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) WorksheetSetNumber(sheet, 0, r, c, r + c * 0.5);
    DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(curve);
    {
      // This lock ends with its braces, before the calls below work on the same data through its
      // handle.
      DataLock<CurveRecord> rec(data);
      rec->curveKind[0] = 4;
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    DataLock<CurveRecord> rec(data);
    CurvePtrArray* roles = CurveArrayFromId(rec->roles[0]);
    // FindById turns a role id into the position that RoleAt takes, and the position is used as it
    // comes, so both ids must be among the built roles. Id 0 reads column 0 and id 2 reads column
    // 1.
    RoleAt(roles, FindById(0, RoleKey::RoleId, roles))->given = Column(0, rows);
    RoleAt(roles, FindById(2, RoleKey::RoleId, roles))->given = Column(1, rows);
  }
  ~Fixture() { delete doc; }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet;
  HGLOBAL curve;
};

// The baseline for the next two benchmarks, which read the same column 1 by longer routes. With a
// million rows each sum should come to 500,000,000,000, a quick check that all three read the same
// cells.
void BM_WorksheetGetNumber(benchmark::State& state) {
  Fixture f(kMillion, 2);
  for (auto _ : state) {
    double sum = 0, v;
    for (int32_t r = 0; r < kMillion; ++r)
      if (WorksheetGetNumber(f.sheet, 0, r, 1, &v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_WorksheetGetNumber)->Unit(benchmark::kMillisecond);

void BM_GetCurvePointXYZ(benchmark::State& state) {
  Fixture f(kMillion, 2);
  // Context, curve data and lock are taken once outside the loop, so only the point reads are
  // timed. They are given back in the opposite order, while the fixture still holds the document.
  HGLOBAL context = CurveContextBuild(f.doc, f.curve);
  HGLOBAL handle = GetCurveData(context, 0);
  auto* data = static_cast<CurveData*>(GlobalLock(handle));
  CurveDataSetPoint(data, 0);
  for (auto _ : state) {
    double sum = 0, x, y, z;
    for (int32_t p = 0; p < kMillion; ++p)
      if (GetCurvePointXYZ(data, p, &x, &y, &z)) sum += y;
    benchmark::DoNotOptimize(sum);
  }
  GlobalUnlock(handle);
  ReleaseCurveData(handle);
  CurveContextFree(context);
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_GetCurvePointXYZ)->Unit(benchmark::kMillisecond);

void BM_GetVariableValue(benchmark::State& state) {
  Fixture f(kMillion, 2);
  // The role is a local one bound straight to sheet 0 and column 1, so this path does not use the
  // roles of the fixture's curve.
  CCurveRole role;
  SetDataVariableSheet(0, &role);
  SetDataVariableRange(f.doc, Column(1, kMillion), &role);
  for (auto _ : state) {
    double sum = 0, v;
    for (int32_t p = 0; p < kMillion; ++p)
      if (GetVariableValue(f.sheet, 0, p, &v, &role)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_GetVariableValue)->Unit(benchmark::kMillisecond);

// Every point of every series stacked: quadratic in the series, as each
// point adds the series below it.
void BM_StackedPointValue(benchmark::State& state) {
  const int series = static_cast<int>(state.range(0));
  constexpr int32_t kPoints = 100000;
  Fixture f(kPoints, series);
  CellRange range = Column(0, kPoints);
  // Column() makes a range of one column; it is widened here so that each column of the sheet is
  // one series.
  range.column_count = static_cast<int16_t>(series);
  HGLOBAL data = PageObjGetData(f.curve);
  for (auto _ : state) {
    double sum = 0, v;
    for (int s = 0; s < series; ++s)
      for (int32_t p = 0; p < kPoints; ++p) {
        // Series s takes s + 1 values per point, so a row costs 15 values for 5 series, 55 for 10
        // and 210 for 20: nearly four times the work for each doubling.
        StackedPointValue(f.sheet, data, range, 1, s, series, s, p, 0, &v);
        sum += v;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(series);
}
BENCHMARK(BM_StackedPointValue)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

void BM_AlignValueVectorsHalfInvalid(benchmark::State& state) {
  constexpr int32_t kRows = 100000;
  for (auto _ : state) {
    // The vectors are built anew for each pass, with the clock stopped, so that no pass starts
    // from a pair already aligned.
    state.PauseTiming();
    ValueVector* a = MakeIndexVector(kRows);
    ValueVector* b = MakeIndexVector(kRows);
    // Rows 0, 4, 8 are marked invalid in b and rows 2, 6, 10 in a. Each vector loses a quarter of
    // its rows and never the same one as the other, so half of the 100,000 rows have a gap in one
    // of them.
    for (int32_t i = 0; i < kRows; i += 2) (i % 4 ? a : b)->valid[i] = 0;
    ValueVector* both[] = {a, b};
    state.ResumeTiming();
    benchmark::DoNotOptimize(AlignValueVectors(both, 2));
    state.PauseTiming();
    FreeValueVector(a);
    FreeValueVector(b);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AlignValueVectorsHalfInvalid)->Unit(benchmark::kMillisecond);

void BM_ReadXYPairs(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  Fixture f(rows, 2);
  for (auto _ : state) {
    HGLOBAL x, y;
    int32_t n;
    ReadXYPairs(f.sheet, Column(0, rows), Column(1, rows), 0, 0, 0, &x, &y, &n);
    // Each read hands back two new blocks that the caller must free; freeing them is inside the
    // timed loop.
    GlobalFree(x);
    GlobalFree(y);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}
// The multiplier of 10 gives the sizes 10,000, 100,000 and 1,000,000, and the fit over them shows
// how the time grows with the rows.
BENCHMARK(BM_ReadXYPairs)->RangeMultiplier(10)->Range(10000, kMillion)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
