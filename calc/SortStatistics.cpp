/*
 * Fills output worksheets with sorted rows, percentiles and error-bar figures, after clipping the
 * source ranges to the sheet. Sorting is split in two: the keys are read into memory and ordered
 * as a list of row indices, then PermuteRows exchanges cells to match that list. SortCurveData and
 * ShellSortColumn share this path. BoxWhiskerStatistics uses its output worksheet as the sorting
 * space, which is why it copies the test values twice.
 */
#include "calc/SortStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "calc/ProcessOutput.h"
#include "res/ssdlg.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"

namespace {

using Key = std::optional<double>;

// Where a block of rows lies: `columns` cells from `firstColumn` on each row.
struct RowBlock {
  int table = 0;
  int32_t firstRow = 0;
  int firstColumn = 0;
  int columns = 1;
};

Key KeyAt(const Worksheet* ws, int table, int32_t row, int column) {
  double v = 0;
  if (table < 0 || row < 0 || column < 0) return std::nullopt;
  if (!ReadFiniteNumber(ws, table, row, column, &v)) return std::nullopt;
  return v;
}

// The stable order: numbers descending, then the rest, ties as they came.
std::vector<int32_t> DescendingOrder(const std::vector<Key>& keys) {
  std::vector<int32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int32_t a, int32_t b) {
    const Key& ka = keys[a];
    const Key& kb = keys[b];
    // A key with a number goes before one without. Two keys without numbers compare as equal,
    // which keeps the comparison a valid strict order and lets the stable sort leave them in
    // sequence.
    if (!ka || !kb) return ka.has_value() && !kb.has_value();
    return *ka > *kb;
  });
  return order;
}

void SwapRows(Worksheet* ws, const RowBlock& block, int32_t a, int32_t b) {
  for (int c = 0; c < block.columns; ++c) {
    int column = block.firstColumn + c;
    WorksheetSwapCells(ws, block.table, block.firstRow + a, column, ws, block.table, block.firstRow + b, column);
  }
}

// Moves the rows so that row k holds what row order[k] held: at most one
// exchange a row, each of whole cells.
void PermuteRows(Worksheet* ws, const RowBlock& block, const std::vector<int32_t>& order) {
  const int32_t n = static_cast<int32_t>(order.size());
  std::vector<int32_t> at(n), where(n);  // original row at a place, place of an original row
  std::iota(at.begin(), at.end(), 0);
  std::iota(where.begin(), where.end(), 0);
  // Example: order {2, 0, 1} on rows A B C. At k = 0 places 0 and 2 are exchanged, giving C B A;
  // at k = 1 original row 0 is found at place 2, and exchanging 1 and 2 gives C A B; at k = 2 the
  // row is already in place.
  for (int32_t k = 0; k < n; ++k) {
    // Earlier exchanges may have moved the wanted row, so its present place is looked up instead
    // of using order[k] directly.
    int32_t from = where[order[k]];
    if (from == k) continue;
    SwapRows(ws, block, k, from);
    // Both maps must follow the cell exchange. Places below k are final by now, so `from` lies
    // above k here.
    std::swap(at[k], at[from]);
    where[at[k]] = k;
    where[at[from]] = from;
  }
}

CellRange Resolved(const Worksheet* ws, const CellRange& range) {
  CellRange r{};
  // A range that cannot be clipped gets zero counts, so CopyTo and the row loops treat it as
  // empty.
  if (!ClipRangeToSheet(ws, range, &r)) r.row_count = 0, r.column_count = 0;
  return r;
}

void CopyTo(const Worksheet* source, const CellRange& range, Worksheet* out, int32_t row, int column) {
  if (range.row_count > 0 && range.column_count > 0) CopyRangeCells(source, range, out, 0, row, column);
}

std::string PercentLabel(double fraction) {
  char text[32];
  double percent = std::round(fraction * 100);
  // This has to precede the cast, because converting a double beyond the range of int is
  // undefined. Such a fraction is labelled 0%.
  if (!std::isfinite(percent) || std::fabs(percent) > 1e9) percent = 0;
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
  return text;
}

// The percentile of a run sorted descending whose first n cells hold
// numbers: offsets count from the largest value and stay among the numbers.
double Percentile(const std::vector<double>& sorted, double fraction) {
  const double n = static_cast<double>(sorted.size());
  if (sorted.empty()) return 0;
  // The position counts from 1, hence the - 1 below. With five numbers and a fraction of 0.25 it
  // is 1.5, so low is 0 and high is 1, and the result is the mean of the two largest values. A
  // whole position makes both indices equal and gives that value itself; any other takes the
  // midpoint, without weighting by the fractional part.
  double position = fraction * (n + 1);
  // NaN fails the comparison and becomes 0, like negative infinity, which selects the largest
  // value.
  if (!std::isfinite(position)) position = position > 0 ? n + 1 : 0;
  double low = std::floor(position) - 1;
  double high = low;
  if (low < 0) {
    low = high = 0;
  } else if (low < n - 1) {
    high = std::clamp(std::ceil(position) - 1, 0.0, n - 1);
  } else {
    low = high = n - 1;
  }
  return (sorted[static_cast<size_t>(low)] + sorted[static_cast<size_t>(high)]) / 2;
}

void WriteTestColumn(Worksheet* out, const BoxWhiskerParams& p, int column, int32_t rows) {
  constexpr int32_t kFirstValueRow = 9;
  // Sorting gathers the numbers at the top of the column, so the loop below can stop at the first
  // cell without one.
  ShellSortColumn(out, column, kFirstValueRow, rows);
  std::vector<double> numbers;
  double v = 0;
  for (int32_t r = 0; r < rows && ReadFiniteNumber(out, 0, kFirstValueRow + r, column, &v); ++r) {
    numbers.push_back(v);
  }
  for (int k = 0; k < 7; ++k) WorksheetSetNumber(out, 0, k + 1, column, Percentile(numbers, p.fractions[k]));
  WorksheetSetNumber(out, 0, 8, column, MomentsOf(numbers).mean);
}

struct RowStats {
  double min = 0, mean = 0, max = 0, deviation = 0, error = 0;
  size_t count = 0;
};

// `sampleAbove` is the count the deviation needs: 2 for X (the sample
// deviation of at least three values), 1 for Y (the population one).
RowStats RowStatistics(const Worksheet* ws, const CellRange& range, int32_t row, size_t sampleAbove) {
  RowStats s;
  std::vector<double> values;
  double v = 0;
  for (int c = 0; c < range.column_count; ++c) {
    // A cell without a finite number drops out of the row's count instead of counting as zero.
    if (ReadFiniteNumber(ws, range.first_table, range.first_row + row, range.first_column + c, &v)) {
      values.push_back(v);
    }
  }
  s.count = values.size();
  if (values.empty()) return s;
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  s.min = *low;
  s.max = *high;
  Moments m = MomentsOf(values);
  s.mean = m.mean;
  if (s.count > sampleAbove) {
    // X divides by one less than the count and Y by the count. With too few values this step is
    // skipped, and the deviation and the error both stay 0.
    double variance = m.squares / static_cast<double>(sampleAbove == 2 ? s.count - 1 : s.count);
    // A variance that is not positive, NaN included, is passed on without taking a root.
    s.deviation = variance > 0 ? std::sqrt(variance) : variance;
  }
  s.error = s.deviation / std::sqrt(static_cast<double>(s.count));
  return s;
}

void WriteRowStats(Worksheet* out, int32_t row, int column, const RowStats& s, int statistic) {
  // A row without numbers gets no statistics written, so it does not show zeros as if they were
  // results.
  if (s.count == 0) return;
  WorksheetSetNumber(out, 0, row, column, s.min);
  WorksheetSetNumber(out, 0, row, column + 1, s.mean);
  WorksheetSetNumber(out, 0, row, column + 2, s.max);
  WorksheetSetNumber(out, 0, row, column + 3, statistic == 1 ? s.error : s.deviation);
}

}  // namespace

void ShellSortColumn(Worksheet* ws, int column, int32_t firstRow, int32_t count) {
  if (count < 2) return;
  std::vector<Key> keys(count);
  // All keys are read before the first exchange, because PermuteRows moves the very cells they
  // come from.
  for (int32_t j = 0; j < count; ++j) keys[j] = KeyAt(ws, 0, firstRow + j, column);
  PermuteRows(ws, RowBlock{0, firstRow, column, 1}, DescendingOrder(keys));
}

int SortCurveData(const Worksheet* source, const SortParams* params, Worksheet* out) {
  const SortParams& p = *params;
  NameOutputTable(out, 0, IDS_SORTED_DATA);
  CellRange titles = Resolved(source, p.titles), values = Resolved(source, p.values), key = Resolved(source, p.key);
  CopyTo(source, titles, out, 0, 1);
  CopyTo(source, values, out, 1, 0);
  const int32_t valueRows = values.row_count, keyRows = key.row_count;
  // Only rows that have both values and a key take part; further copied value rows stay below them
  // as they came.
  const int32_t n = std::min(valueRows, keyRows);
  if (n < 2 || values.column_count < 1) return 1;
  // The values now start at row 1, column 0 of table 0: the key, which named
  // cells beside them in the source, moves with them.
  const int table = key.first_table - values.first_table;
  // Example: with values from row 5, column 2 and the key from row 5, column 3 of the same table,
  // the key is read from row 1, column 1 of the output. A key column left of the values comes out
  // negative; KeyAt then finds no number for any row and the copied order stands.
  const int32_t keyRow = key.first_row + (1 - values.first_row);
  const int keyColumn = key.first_column - values.first_column;
  std::vector<Key> keys(n);
  for (int32_t j = 0; j < n; ++j) keys[j] = KeyAt(out, table, keyRow + j, keyColumn);
  PermuteRows(out, RowBlock{0, 1, 0, values.column_count}, DescendingOrder(keys));
  return 1;
}

int BoxWhiskerStatistics(const Worksheet* source, const BoxWhiskerParams* params, Worksheet* out) {
  const BoxWhiskerParams& p = *params;
  NameOutputTable(out, 0, IDS_BOX_WHISKER_STATS);
  for (int k = 0; k < 7; ++k) SetOutputText(out, 0, k + 1, 0, PercentLabel(p.fractions[k]));
  SetOutputText(out, 0, 8, 0, "Mean");
  CellRange names = Resolved(source, p.names), measures = Resolved(source, p.values), tests = Resolved(source, p.tests);
  CopyTo(source, names, out, 0, 1);
  CopyTo(source, measures, out, 9, 0);
  CopyTo(source, tests, out, 9, 1);
  // Test columns start at 1 because column 0 holds the labels and the copied measures. The copies
  // from row 9 down must already be there, since they are what gets sorted.
  for (int j = 1; j <= tests.column_count; ++j) WriteTestColumn(out, p, j, tests.row_count);
  // The values are shown in their source order.
  CopyTo(source, tests, out, 9, 1);
  return 1;
}

int ErrorBarStatistics(const Worksheet* source, const ErrorBarParams* params, Worksheet* out) {
  const ErrorBarParams& p = *params;
  NameOutputTable(out, 0, IDS_ERRORBAR_STATS);
  static const char* const kHeads[] = {"X-Min", "X-Mean", "X-Max", "Y-Min", "Y-Mean", "Y-Max"};
  static const char* const kSpread[2][2] = {{"X-StdDev", "Y-StdDev"}, {"X-StdErr", "Y-StdErr"}};
  for (int i = 0; i < 3; ++i) {
    SetOutputText(out, 0, 0, i, kHeads[i]);
    SetOutputText(out, 0, 0, 4 + i, kHeads[3 + i]);
  }
  // The statistic indexes kSpread: 0 for deviations, 1 for errors. A value above 1 writes neither
  // heading, while WriteRowStats still puts deviations in those columns.
  if (p.statistic <= 1) {
    SetOutputText(out, 0, 0, 3, kSpread[p.statistic][0]);
    SetOutputText(out, 0, 0, 7, kSpread[p.statistic][1]);
  }
  CellRange x = Resolved(source, p.x), y = Resolved(source, p.y);
  const int32_t xRows = x.row_count, yRows = y.row_count;
  // X and Y rows are paired by number, so surplus rows of the longer range are left out.
  const int32_t rows = std::min(xRows, yRows);
  for (int32_t i = 0; i < rows; ++i) {
    WriteRowStats(out, i + 1, 0, RowStatistics(source, x, i, 2), p.statistic);
    WriteRowStats(out, i + 1, 4, RowStatistics(source, y, i, 1), p.statistic);
  }
  return 1;
}
