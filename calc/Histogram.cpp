/*
 * Sorts worksheet numbers into equal-width bins and writes counts, cumulative counts and a fitted
 * normal curve into the output worksheet, for one variable or for pairs of two. Both entry points
 * run in the same order: build the bins, write labels and zeros, count, accumulate, then fit. The
 * Bins object carries the geometry and the edge options from one step to the next, so labels,
 * counts and curves agree. The frame comes first because the later steps may stop early, on an
 * empty range, an abort or data without spread, and the output then still holds a labelled table.
 */
#include "calc/Histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/FormulaMessages.h"
#include "calc/ProcessOutput.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/NumberText.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/IntlSettings.h"

namespace {

constexpr int kLabelSize = 40;  // 39 characters and the NUL
constexpr double kPi = 3.14159265358979323846;

// Equal bins over [min, max]; a range that is not positive counts as 1.
struct Bins {
  // Lower edge of the first bin, or its centre when rounding is on. With min 0, max 10 and 5 bins
  // the width is 2 and bin 3 starts at 4.
  double min = 0;
  double width = 1;
  int count = 1;
  // Rounding moves each bin half a width down, so that Start(k) becomes its centre. The index in
  // Of and the edge in LabelStart must shift together, or the labels would not describe what was
  // counted.
  bool rounding = false;
  // With priors the first bin also takes everything below it, and with successors the last bin
  // takes everything above it; without them such values go uncounted.
  bool priors = false;
  bool successors = false;

  double Start(int k) const { return min + (k - 1) * width; }
  double LabelStart(int k) const { return Start(k) - (rounding ? width / 2 : 0); }
  // The 0-based bin of v, or -1 when it is dropped. The index is truncated
  // toward zero, compared in doubles before it becomes an integer.
  int Of(double v) const {
    // With min 0, width 2 and 5 bins, v = 5 gives t = 2.5 and bin 2. With rounding, v = 1 gives t
    // = 1 and bin 1, which is labelled 1 to 3.
    double t = (v - min) / width + (rounding ? 0.5 : 0.0);
    // Written as a negation so that a NaN also lands here and never reaches the integer cast.
    if (!(t > -1.0)) return priors ? 0 : -1;
    // The upper end is exclusive: v = 10 in five bins of width 2 gives t = 5 and is dropped unless
    // the last bin takes successors.
    if (t >= count) return successors ? count - 1 : -1;
    return static_cast<int>(t);
  }
};

// Makes bins that can always be divided by: at least one bin, a finite lower edge and a positive
// range. A maximum at or below the minimum gives a range of 1, so min 3, max 3 and 4 bins yield a
// width of 0.25.
Bins MakeBins(double min, double max, int16_t count, const HistogramParams& p) {
  Bins b;
  b.count = count < 1 ? 1 : count;
  b.min = std::isfinite(min) ? min : 0.0;
  double range = max - b.min;
  if (!(range > 0) || !std::isfinite(range)) range = 1.0;
  b.width = range / b.count;
  b.rounding = p.binRounding != 0;
  b.priors = p.firstBinPriors != 0;
  b.successors = p.lastBinSuccessors != 0;
  return b;
}

// The buffer must have room for kLabelSize characters, since both calls are given that size. The
// number is printed with six significant digits and then localized in place.
void FormatNumber(char* buffer, double v) {
  std::snprintf(buffer, kLabelSize, "%lg", v);
  const CIntlSettings& intl = AppIntlSettings();
  LocalizeNumberTextIn(buffer, kLabelSize, intl.decimal_sign, intl.thousands_sign);
}

// "< s1+w" for the first bin taking the values below, "sn+" for the last bin
// taking those above, else "s to s+w".
std::string BinLabel(const Bins& b, int k) {
  // The joined label has room for two full numbers, the " to " between them and the NUL: 39 + 39 +
  // 4 + 1 = 83 of 88 bytes. The cut to 39 characters comes only at the return.
  char low[kLabelSize], high[kLabelSize], label[2 * kLabelSize + 8];
  double start = b.LabelStart(k);
  // The first-bin test goes first, so a single bin that takes both priors and successors is
  // labelled as "<".
  if (k == 1 && b.priors) {
    FormatNumber(high, start + b.width);
    std::snprintf(label, sizeof label, "< %s", high);
  } else if (k == b.count && b.successors) {
    FormatNumber(low, start);
    std::snprintf(label, sizeof label, "%s+", low);
  } else {
    FormatNumber(low, start);
    FormatNumber(high, start + b.width);
    std::snprintf(label, sizeof label, "%s to %s", low, high);
  }
  return std::string(label).substr(0, kLabelSize - 1);
}

// Both vectors must have the same length. Dividing the sum by n - 1 gives the sample covariance,
// as Histogram2D does.
double CrossProducts(const std::vector<double>& x, double mx, const std::vector<double>& y, double my) {
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) sum += (x[i] - mx) * (y[i] - my);
  return sum;
}

// Column 0 takes the bin labels, 1 the counts, 2 the running count, and 3 and 4 the fitted density
// and distribution. The zeros stay where a later step is not reached.
void WriteDistributionFrame(Worksheet* out, const Bins& b) {
  EnsureOutputTables(out, 2);
  NameOutputTable(out, 0, IDS_HIST_DISTRIBUTION);
  NameOutputTable(out, 1, IDS_HIST_STATISTICS);
  // The five headings are fetched by adding the column to the first id, so their string ids must
  // stay consecutive and in column order.
  for (int c = 0; c < 5; ++c) SetOutputText(out, 0, 0, c, FormulaString(IDS_HIST_SAMPLE_VALUE + c));
  for (int k = 1; k <= b.count; ++k) {
    SetOutputText(out, 0, k, 0, BinLabel(b, k));
    for (int c = 1; c < 5; ++c) WorksheetSetNumber(out, 0, k, c, 0.0);
  }
}

// Counts the numbers of the range into column 1; false on the user's abort.
bool CountValues(const Worksheet* source, const CellRange& r, const Bins& b, Worksheet* out,
                 std::vector<double>* values, std::vector<int32_t>* counts) {
  for (int t = 0; t < r.table_count; ++t) {
    for (int c = 0; c < r.column_count; ++c) {
      for (int32_t row = 0; row < r.row_count; ++row) {
        if (CheckUserAbort()) return false;
        double v;
        if (!ReadFiniteNumber(source, r.first_table + t, r.first_row + row, r.first_column + c, &v)) continue;
        // Kept before the bin is known: values outside the bins still take part in the mean, the
        // deviation and n.
        values->push_back(v);
        int bin = b.Of(v);
        if (bin < 0) continue;
        ++(*counts)[bin];
        // The cell is refreshed with every counted value, so after an abort the sheet shows the
        // counts reached so far.
        WorksheetSetNumber(out, 0, bin + 1, 1, (*counts)[bin]);
      }
    }
  }
  return true;
}

// Evaluates the normal curve with variance q and deviation s at each Start(k). s must not be 0, as
// it divides; Histogram1D returns before the call in that case.
void WriteFittedNormal(Worksheet* out, const Bins& b, int bins, double mean, double q, double s,
                       double n, bool densities) {
  for (int k = 1; k <= bins; ++k) {
    double d = b.Start(k) - mean;
    double density = std::exp(-d * d / (2 * q)) / (std::sqrt(2 * kPi) * s);
    double distribution = (1 + std::erf(d / (s * std::sqrt(2.0)))) / 2;
    // Scales the curves to the counts: with n = 100 and width 2, a density of 0.1 becomes 20
    // expected values in the bin, and the distribution then runs up to 100 instead of 1.
    if (!densities) {
      density *= n * b.width;
      distribution *= n;
    }
    WorksheetSetNumber(out, 0, k, 3, density);
    WorksheetSetNumber(out, 0, k, 4, distribution);
  }
}

void WriteStatistics(Worksheet* out, int table, const char* head, const char* value,
                     const char* const* names, const double* values, int count) {
  SetOutputText(out, table, 0, 0, head);
  SetOutputText(out, table, 0, 1, value);
  for (int i = 0; i < count; ++i) {
    SetOutputText(out, table, i + 1, 0, names[i]);
    WorksheetSetNumber(out, table, i + 1, 1, values[i]);
  }
}

// Y bins lie across the columns; none lies past the sheet's last column.
int ColumnsOf(int bins) { return std::min<int>(bins, kMaxColumn); }

// Tables 0 to 2 share one layout, x bins down the rows and y bins across the columns. Table 3 is
// only named here and is filled once the statistics are known.
void WriteGridFrame(Worksheet* out, const Bins& bx, const Bins& by) {
  EnsureOutputTables(out, 4);
  static const unsigned kTables[] = {IDS_HIST_DISTRIBUTION, IDS_HIST_CUMULATIVE_COUNT,
                                     IDS_HIST_GAUSSIAN_DISTRIBUTION};
  for (int t = 0; t < 3; ++t) {
    NameOutputTable(out, t, kTables[t]);
    SetOutputText(out, t, 0, 0, FormulaString(kTables[t]));
    for (int i = 1; i <= bx.count; ++i) SetOutputText(out, t, i, 0, BinLabel(bx, i));
    for (int j = 1; j <= ColumnsOf(by.count); ++j) SetOutputText(out, t, 0, j, BinLabel(by, j));
  }
  NameOutputTable(out, 3, IDS_HIST_STATISTICS);
  for (int i = 1; i <= bx.count; ++i)
    for (int j = 1; j <= ColumnsOf(by.count); ++j) WorksheetSetNumber(out, 0, i, j, 0.0);
}

struct Pairs {
  std::vector<double> x, y;
};

// The pairs at the same offsets of both ranges where both cells are numbers,
// counted into table 0.
Pairs CountPairs(const Worksheet* source, const CellRange& rx, const CellRange& ry, const Bins& bx,
                 const Bins& by, Worksheet* out) {
  // Every numeric pair is kept for the statistics, including those that fall outside the bins.
  Pairs pairs;
  // Copies: the packed fields cannot bind to std::min's references.
  int tables = std::min<int>(+rx.table_count, +ry.table_count);
  int columns = std::min<int>(+rx.column_count, +ry.column_count);
  int32_t rows = std::min<int32_t>(+rx.row_count, +ry.row_count);
  for (int t = 0; t < tables; ++t) {
    for (int c = 0; c < columns; ++c) {
      for (int32_t row = 0; row < rows; ++row) {
        double x, y;
        if (!ReadFiniteNumber(source, rx.first_table + t, rx.first_row + row, rx.first_column + c, &x) ||
            !ReadFiniteNumber(source, ry.first_table + t, ry.first_row + row, ry.first_column + c, &y))
          continue;
        pairs.x.push_back(x);
        pairs.y.push_back(y);
        int i = bx.Of(x), j = by.Of(y);
        if (i < 0 || j < 0) continue;
        // The output sheet itself holds the tally: the cell is read, raised by one and written
        // back, so table 0 must be zeroed beforehand.
        double count = 0;
        WorksheetGetNumber(out, 0, i + 1, j + 1, &count);
        WorksheetSetNumber(out, 0, i + 1, j + 1, count + 1);
      }
    }
  }
  return pairs;
}

// Cell (i, j) of table 1 holds the pairs of the bins up to row i and column j.
void WriteCumulativeGrid(Worksheet* out, int xbins, int ybins) {
  if (xbins < 1 || ybins < 1) return;
  // left[i - 1] holds the cumulative value of row i up to the current column, while column sums
  // the current column downwards. Counts 1 2 over 3 4 give 1 3 over 4 10.
  std::vector<double> left(xbins, 0.0);
  for (int j = 1; j <= ColumnsOf(ybins); ++j) {
    double column = 0;
    for (int i = 1; i <= xbins; ++i) {
      double count = 0;
      WorksheetGetNumber(out, 0, i, j, &count);
      column += count;
      left[i - 1] += column;
      WorksheetSetNumber(out, 1, i, j, left[i - 1]);
    }
  }
}

// Means, variances, deviations, covariance and correlation of the pairs, the spreads taken with n
// - 1.
struct PairStats {
  double mx, my, vx, vy, sx, sy, c, rho;
};

void WriteGaussianGrid(Worksheet* out, const HistogramParams& p, const Bins& bx, const Bins& by,
                       const PairStats& st, double n) {
  // Used as a divisor here and under a root, so the correlation must lie strictly between -1 and
  // 1, which the caller checks.
  double spread = 1 - st.rho * st.rho;
  double norm = 1 / (2 * kPi * st.sx * st.sy * std::sqrt(spread));
  // Turns the density into expected pairs per bin, the bin's area times the number of pairs,
  // comparable with table 0.
  if (!p.densities) norm *= n * bx.width * by.width;
  for (int i = 0; i <= p.xBins; ++i) {
    for (int j = 0; j <= ColumnsOf(p.yBins); ++j) {
      double x = bx.Start(i), y = by.Start(j);
      if (i == 0 && j == 0) continue;
      // Row 0 and column 0 get the numeric bin starts in place of the text labels; the corner
      // keeps its heading.
      if (i == 0) {
        WorksheetSetNumber(out, 2, 0, j, y);
      } else if (j == 0) {
        WorksheetSetNumber(out, 2, i, 0, x);
      } else {
        double dx = x - st.mx, dy = y - st.my;
        double e = dx * dx / st.vx + dy * dy / st.vy - 2 * st.rho * dx * dy / (st.sx * st.sy);
        WorksheetSetNumber(out, 2, i, j, norm * std::exp(-e / (2 * spread)));
      }
    }
  }
}

}  // namespace

int Histogram1D(const Worksheet* source, const HistogramParams* params, Worksheet* out) {
  const HistogramParams& p = *params;
  Bins b = MakeBins(p.xMin, p.xMax, p.xBins, p);
  WriteDistributionFrame(out, b);
  CellRange r;
  if (!ClipRangeToSheet(source, p.x, &r)) return 1;
  std::vector<double> values;
  std::vector<int32_t> counts(b.count, 0);
  if (!CountValues(source, r, b, out, &values, &counts)) return 1;
  int32_t running = 0;
  for (int k = 1; k <= b.count; ++k) {
    running += counts[k - 1];
    WorksheetSetNumber(out, 0, k, 2, running);
  }
  if (values.empty()) return 1;
  Moments m = MomentsOf(values);
  double n = static_cast<double>(values.size());
  double q = m.squares / n;  // the population variance
  // Equal values give a variance of 0, and without a spread there is no curve to fit, so the
  // function ends with the counts alone.
  double s = q > 0 ? std::sqrt(q) : q;
  if (s == 0) return 1;
  WriteFittedNormal(out, b, p.xBins, m.mean, q, s, n, p.densities != 0);
  static const char* const kNames[] = {"mean", "stddev"};
  double stats[] = {m.mean, s};
  WriteStatistics(out, 1, "Parameter", "Value", kNames, stats, 2);
  return 1;
}

int Histogram2D(const Worksheet* source, const HistogramParams* params, Worksheet* out) {
  const HistogramParams& p = *params;
  Bins bx = MakeBins(p.xMin, p.xMax, p.xBins, p);
  Bins by = MakeBins(p.yMin, p.yMax, p.yBins, p);
  WriteGridFrame(out, bx, by);
  CellRange rx, ry;
  if (!ClipRangeToSheet(source, p.x, &rx) || !ClipRangeToSheet(source, p.y, &ry)) return 1;
  Pairs pairs = CountPairs(source, rx, ry, bx, by, out);
  // Runs before the test for pairs, so the cumulative table is filled with zeros even when no pair
  // was found.
  WriteCumulativeGrid(out, p.xBins, p.yBins);
  if (pairs.x.empty()) return 1;
  double n = static_cast<double>(pairs.x.size());
  Moments mx = MomentsOf(pairs.x), my = MomentsOf(pairs.y);
  PairStats st{mx.mean, my.mean, 0, 0, 0, 0, 0, 0};
  // A single pair leaves the variances at 0 and avoids dividing by n - 1 = 0; the test of the
  // deviations below then ends the work.
  if (pairs.x.size() > 1) {
    st.vx = mx.squares / (n - 1);
    st.vy = my.squares / (n - 1);
    st.c = CrossProducts(pairs.x, mx.mean, pairs.y, my.mean) / (n - 1);
  }
  st.sx = std::sqrt(std::max(st.vx, 0.0));
  st.sy = std::sqrt(std::max(st.vy, 0.0));
  if (st.sx == 0 || st.sy == 0) return 1;
  st.rho = st.c / (st.sx * st.sy);
  // Pairs on a straight line have a correlation of 1 or -1, for which the bivariate density does
  // not exist. The negated test also stops a NaN.
  if (!(std::fabs(st.rho) < 1)) return 1;
  WriteGaussianGrid(out, p, bx, by, st, n);
  static const char* const kNames[] = {"x-mean", "y-mean", "x-stddev", "y-stddev", "covariance",
                                       "cross-correlation"};
  double stats[] = {st.mx, st.my, st.sx, st.sy, st.c, st.rho};
  WriteStatistics(out, 3, "parameter", "value", kNames, stats, 6);
  return 1;
}
