/*
 * Builds the parameter record of a processing and keeps its data-dependent fields current.
 * CreateProcessingParams gets the curve's ranges from the procSource service, allocates a zeroed
 * block and lets the kind's defaults fill it. SetDefaultProcessingParams later recomputes extents,
 * counts and levels from the worksheet, mostly through RangeExtent, unless the record's own
 * automatic or sampling settings say to keep them. Both dispatchers switch on the kind and cast an
 * untyped pointer, so the kind passed must be the one the block was created for.
 */
#include "calc/ProcessingParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "calc/RegressionSheet.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr double kBinMaxRaise = 0.0001;
constexpr int kBinsPerDecade = 5;
constexpr int kGridLines = 21;
constexpr int kRingPoints = 10;
constexpr int kInterpolationSamples = 100;
constexpr double kPercentiles[7] = {0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95};
constexpr int kXModeValues = 2, kXModePoints = 1;
constexpr uint8_t kSampleAtInputs = 1, kSampleCountsOnly = 2;
constexpr int kLinearOrderSubtypes = 3;  // subtypes 0-3 start at order 1

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool SourceIs3D(int kind) { return In(kind, {11, 13, 24, 25, 33, 34}); }

// The value-initialised range clears whatever is not set here. The table count is fixed at one, so
// these helpers never span several tables.
CellRange Make(uint8_t table, uint8_t flags, int32_t row, int16_t column, int32_t rows, int16_t columns) {
  CellRange r{};
  r.first_table = table;
  r.table_count = 1;
  r.flags = flags;
  r.first_row = row;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = columns;
  return r;
}
// The three shapes start at index 1 along their open directions, which leaves out row 0 and column
// 0. Column(0), for instance, is column 0 from row 1 down.
CellRange Column(int16_t c) { return Make(0, kRangeFormColumn, 1, c, kOpenRows, 1); }
CellRange Row(int32_t r) { return Make(0, kRangeFormRow, r, 1, 1, kOpenColumns); }
CellRange Body(uint8_t t) { return Make(t, kRangeFormBlock, 1, 1, kOpenRows, kOpenColumns); }
// A source range widened to the whole column from its first cell down.
CellRange Widened(const CellRange& r) {
  return Make(r.first_table, kRangeFormColumn, r.first_row, r.first_column, kOpenRows, 1);
}

// Finite numbers of a range, resolved against the worksheet: NaN and
// infinities count as missing, so that they spoil no extent.
struct Extent {
  // Both ends stay 0 when count is 0, so test count before reading them as data.
  double min = 0.0, max = 0.0;
  int32_t count = 0;   // numbers
  int32_t filled = 0;  // non-empty cells
};

// ClipRangeToSheet first turns the range into one that can be looped over; without a sheet, or
// when clipping fails, the extent is empty. Cells holding 3, text, nothing and 7 give min 3, max
// 7, count 2 and filled 3.
Extent RangeExtent(const Worksheet* sheet, const CellRange& given) {
  Extent e;
  CellRange r;
  if (!sheet || !ClipRangeToSheet(sheet, given, &r)) return e;
  for (int t = r.first_table; t <= RangeLastTable(r); ++t)
    for (int32_t row = r.first_row; row <= RangeLastRow(r); ++row)
      for (int c = r.first_column; c <= RangeLastColumn(r); ++c) {
        if (WorksheetIsCellEmpty(sheet, t, row, c)) continue;
        ++e.filled;
        double v;
        if (!WorksheetGetNumber(sheet, t, row, c, &v) || !std::isfinite(v)) continue;
        // The first number seeds both ends, so the initial zeros never widen the result: 5 and 8
        // give 5 to 8, not 0 to 8.
        if (e.count++ == 0) e.min = e.max = v;
        e.min = std::min(e.min, v);
        e.max = std::max(e.max, v);
      }
  return e;
}

// Without the niceAxisRange service the ends stay as given and the step is 1.
void NiceRange(double* low, double* high, double* step) {
  *step = 1.0;
  if (auto nice = AppDataVariableServices().niceAxisRange) nice(low, high, step);
}

// ---- creation defaults ----
void ContourDefaults(const ProcSource&, ContourParams* p) {
  p->autoLevel = 1;
  p->x = Column(0);
  p->y = Row(0);
  p->z = Body(0);
}
void HistogramDefaults(const ProcSource& s, HistogramParams* p) {
  p->autoBinning = 1;
  // The record's variables field later picks the worker's one- or two-dimensional path, so it is
  // settled here from the graph type.
  p->variables = s.graphType == kGraphTypeTwoVariable ? 2 : 1;
  p->x = Column(0);
  p->y = Column(1);
}
void GriddingDefaults(const ProcSource& s, GriddingParams* p) {
  p->normalize = 1;
  p->reserved1 = 1;
  p->exponent = 2.0;
  p->xLines = kGridLines;
  p->yLines = kGridLines;
  // A 3D source is read as a matrix, with x down column 0, y along row 0 and z in the body; any
  // other source is read as three parallel columns. The extents stay zero until RefreshGridding.
  bool solid = SourceIs3D(s.sourceKind);
  p->x = Column(0);
  p->y = solid ? Row(0) : Column(1);
  p->z = solid ? Body(0) : Column(2);
}
void BoxWhiskerDefaults(const ProcSource&, BoxWhiskerParams* p) {
  std::memcpy(p->fractions, kPercentiles, sizeof kPercentiles);
  p->reserved56 = 1;
  p->values = Column(0);
  p->names = Row(0);
  p->tests = Body(0);
}
void ErrorBarDefaults(const ProcSource&, ErrorBarParams* p) {
  p->x = Column(0);
  p->y = Body(0);
}
void SortDefaults(const ProcSource& s, SortParams* p) {
  p->reserved[2] = p->reserved[3] = 1;
  p->key = s.selected ? s.y : Column(1);
  p->key2 = p->key3 = p->key;
  p->titles = Row(0);
  // Unlike Body, this block starts at column 0, so the first column belongs to the values as well.
  p->values = Make(0, kRangeFormBlock, 1, 0, kOpenRows, kOpenColumns);
}
void RegressionDefaults(int kind, int subtype, const ProcSource& s, RegressionParams* p) {
  bool surface = kind == kProcSurfaceRegression;
  p->cycles = 1.0;
  p->subtype = static_cast<uint8_t>(subtype);
  // Surfaces and subtypes above 3 start at order 4, the others at 1: subtype 2 gives 1 and subtype
  // 4 gives 4. Only surfaces get a second order.
  p->order = surface || subtype > kLinearOrderSubtypes ? 4 : 1;
  p->yOrder = surface ? 4 : 0;
  // The mode chosen here steers RefreshRegression. Surfaces refresh under either of these two
  // modes, curves only under kSampleAtInputs.
  p->sampling = !surface || SourceIs3D(s.sourceKind) ? kSampleAtInputs : kSampleCountsOnly;
  p->xInput = static_cast<uint8_t>(surface ? kXModeValues : CurveKindXMode(s.sourceKind));
  p->x = s.x;
  p->y = s.y;
  p->z = s.z;
}
void InterpolationDefaults(const ProcSource& s, InterpolationParams* p) {
  p->samples = kInterpolationSamples;
  p->xInput = static_cast<uint8_t>(CurveKindXMode(s.sourceKind));
  // Without a selected series the ranges fall back to fixed places on the sheet, x in column 0 and
  // y in the body.
  p->x = s.selected ? s.x : Column(0);
  p->y = s.selected ? s.y : Body(0);
}
void FftDefaults(const ProcSource& s, FftParams* p) {
  p->forward = p->scaled = p->magnitudePhase = p->degrees = 1;
  p->x = s.selected ? s.x : Column(0);
  p->y = s.selected ? s.y : Column(1);
  p->z = s.selected ? s.z : Column(2);
}
void TubeDefaults(const ProcSource& s, TubeParams* p) {
  p->ringPoints = kRingPoints;
  p->radius = 1.0;
  // Opening the row count lets the ranges take in points further down the column. The radii range
  // is not set and keeps the zeros of the allocation.
  p->x = Widened(s.x);
  p->y = Widened(s.y);
  p->z = Widened(s.z);
}

// ---- refreshes ----
void RefreshContour(const ProcSource& s, ContourParams* p) {
  // With automatic levels off, the stored levels are kept whatever the data hold.
  if (!p->autoLevel) return;
  Extent e = RangeExtent(s.sheet, p->z);
  // No numbers means no levels to derive: the increment becomes 0, while lowest and highest keep
  // their previous values.
  if (e.count == 0) {
    p->increment = 0.0;
    return;
  }
  double low = e.min, high = e.max, step = 0.0;
  // A span beyond the doubles has no tidy step: the levels stay.
  if (!std::isfinite(high - low)) {
    p->increment = 0.0;
    return;
  }
  NiceRange(&low, &high, &step);
  p->lowest = low;
  p->highest = high;
  p->increment = step;
}

// Five bins for each started power of ten: 100 numbers give 10 bins and 101 give 15. Zero is
// handled apart because its logarithm is minus infinity.
int16_t BinCount(int32_t n) {
  if (n == 0) return 1;
  return static_cast<int16_t>(kBinsPerDecade * std::ceil(std::log10(static_cast<double>(n))));
}

struct Span {
  double min, max;
  int32_t count;
};

// The top is raised by a ten-thousandth of the span before rounding, so data from 0 to 10 enter
// NiceRange as 0 to 10.001. A span that overflows skips the rounding. The step is dropped, since
// BinCount sets the number of bins.
Span Binning(const Worksheet* sheet, const CellRange& range) {
  Extent e = RangeExtent(sheet, range);
  double low = e.min, high = e.max + std::fabs(e.max - e.min) * kBinMaxRaise, step;
  if (std::isfinite(high - low)) NiceRange(&low, &high, &step);
  return Span{low, high, e.count};
}

void RefreshHistogram(const ProcSource& s, HistogramParams* p) {
  if (!p->autoBinning) return;
  Span x = Binning(s.sheet, p->x);
  p->xMin = x.min;
  p->xMax = x.max;
  // The source's graph type decides here, not the record's variables field. With one variable the
  // y fields are left untouched.
  if (s.graphType != kGraphTypeTwoVariable) {
    p->xBins = BinCount(x.count);
    return;
  }
  Span y = Binning(s.sheet, p->y);
  p->yMin = y.min;
  p->yMax = y.max;
  // With two variables, the count of y numbers sets the bins of both axes.
  p->xBins = p->yBins = BinCount(y.count);
}

// The extent of a range's numbers, or 0 to (cells - 1) when it has none.
Span Sampling(const Worksheet* sheet, const CellRange& range) {
  Extent e = RangeExtent(sheet, range);
  if (e.count > 0) return Span{e.min, e.max, e.count};
  // Without numbers the filled cells act as positions: five text cells give 0 to 4 with a count of
  // 5.
  return Span{0.0, static_cast<double>(e.filled - 1), e.filled};
}

// There is no automatic flag to test, so the extents are overwritten on every refresh; line
// counts, limits and exponent are kept.
void RefreshGridding(const ProcSource& s, GriddingParams* p) {
  Span x = Sampling(s.sheet, p->x), y = Sampling(s.sheet, p->y);
  p->xMin = x.min;
  p->xMax = x.max;
  p->yMin = y.min;
  p->yMax = y.max;
}

void RefreshRegression(const ProcSource& s, RegressionParams* p) {
  if (p->subtype == kSurfaceSubtype) {
    // Any other sampling mode keeps the extents and counts already stored in the record.
    if (p->sampling != kSampleAtInputs && p->sampling != kSampleCountsOnly) return;
    Span x = Sampling(s.sheet, p->x), y = Sampling(s.sheet, p->y);
    p->xMin = x.min;
    p->xMax = x.max;
    p->xSamples = std::min(x.count, kMaxSeries);
    p->yMin = y.min;
    p->yMax = y.max;
    // The cap is applied before narrowing, because the record stores the y count in 16 bits and
    // the x count in 32.
    p->ySamples = static_cast<int16_t>(std::min(y.count, kMaxSeries));
    return;
  }
  if (p->sampling != kSampleAtInputs) return;
  CellRange r;
  // A missing sheet or failed clip leaves an all-zero range, so the point count below never works
  // on unset fields.
  if (!s.sheet || !ClipRangeToSheet(s.sheet, p->x, &r)) r = CellRange{};
  // The count follows from the clipped range's shape alone, so empty or text cells inside it are
  // not subtracted.
  p->xSamples = std::min(ShapePointCount(r), kMaxSeries);
  // In point-number mode the cell contents do not matter: 20 points run from 0 to 19.
  if (p->xInput == kXModePoints) {
    p->xMin = 0.0;
    p->xMax = p->xSamples - 1;
    return;
  }
  Span x = Sampling(s.sheet, p->x);
  p->xMin = x.min;
  p->xMax = x.max;
}

template <typename T>
T* As(void* record) {
  return static_cast<T*>(record);
}

}  // namespace

// Zero doubles as the sign for a kind without a record, on which CreateProcessingParams gives up.
// Both regressions share one layout. A changed layout needs no edit here, but the size checks then
// turn away shorter stored records.
size_t ProcessingRecordSize(int kind) {
  switch (kind) {
    case kProcContour: return sizeof(ContourParams);
    case kProcHistogram: return sizeof(HistogramParams);
    case kProcGridding: return sizeof(GriddingParams);
    case kProcBoxWhisker: return sizeof(BoxWhiskerParams);
    case kProcErrorBars: return sizeof(ErrorBarParams);
    case kProcSort: return sizeof(SortParams);
    case kProcRegression:
    case kProcSurfaceRegression: return sizeof(RegressionParams);
    case kProcInterpolation: return sizeof(InterpolationParams);
    case kProcFft: return sizeof(FftParams);
    case kProcTube: return sizeof(TubeParams);
    default: return 0;
  }
}

// The list is tested first, then the exclusions, and whatever remains up to 36 counts by points: 4
// gives 2, 20 gives 0, 6 gives 1 and 37 gives 0.
int CurveKindXMode(int kind) {
  if (In(kind, {4, 5, 9, 10, 11, 15, 16, 18, 21, 22, 28, 29, 30, 32, 33, 34})) return kXModeValues;
  if (kind == 20 || kind == 27 || kind < 0 || kind > 36) return 0;
  return kXModePoints;
}

// The defaults set only some fields and rely on the rest being zero, so the block must be cleared
// beforehand. An unknown kind leaves it untouched.
void FillProcessingDefaults(int kind, int subtype, const ProcSource& s, void* r) {
  switch (kind) {
    case kProcContour: return ContourDefaults(s, As<ContourParams>(r));
    case kProcHistogram: return HistogramDefaults(s, As<HistogramParams>(r));
    case kProcGridding: return GriddingDefaults(s, As<GriddingParams>(r));
    case kProcBoxWhisker: return BoxWhiskerDefaults(s, As<BoxWhiskerParams>(r));
    case kProcErrorBars: return ErrorBarDefaults(s, As<ErrorBarParams>(r));
    case kProcSort: return SortDefaults(s, As<SortParams>(r));
    case kProcRegression:
    case kProcSurfaceRegression: return RegressionDefaults(kind, subtype, s, As<RegressionParams>(r));
    case kProcInterpolation: return InterpolationDefaults(s, As<InterpolationParams>(r));
    case kProcFft: return FftDefaults(s, As<FftParams>(r));
    case kProcTube: return TubeDefaults(s, As<TubeParams>(r));
    default: return;
  }
}

// Kinds not listed have no field that follows the data, and their records pass through unchanged.
void RefreshProcessingParams(int kind, const ProcSource& s, void* r) {
  switch (kind) {
    case kProcContour: return RefreshContour(s, As<ContourParams>(r));
    case kProcHistogram: return RefreshHistogram(s, As<HistogramParams>(r));
    case kProcGridding: return RefreshGridding(s, As<GriddingParams>(r));
    case kProcRegression:
    case kProcSurfaceRegression: return RefreshRegression(s, As<RegressionParams>(r));
    default: return;
  }
}

// Returns a null handle when the kind has no record, the source cannot be read or memory runs out;
// otherwise the new block passes to the caller.
HGLOBAL CreateProcessingParams(ChartDoc* doc, HGLOBAL curve, int kind, int subtype) {
  size_t size = ProcessingRecordSize(kind);
  auto source_of = AppDataVariableServices().procSource;
  ProcSource s{};
  if (!size || !source_of || !source_of(doc, curve, &s)) return HGLOBAL();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!h) return HGLOBAL();
  {
    // The inner scope ends the lock before the handle is handed out.
    DataLock<uint8_t> record(h);
    FillProcessingDefaults(kind, subtype, s, record.get());
  }
  // Curve regressions set the display byte to 1, surface regressions only when the source is 3D.
  // Other kinds leave the byte alone.
  bool residuals = kind == kProcRegression || (kind == kProcSurfaceRegression && SourceIs3D(s.sourceKind));
  if (kind == kProcRegression || kind == kProcSurfaceRegression)
    if (auto set_display = AppDataVariableServices().setDisplayByte) set_display(curve, residuals ? 1 : 0);
  return h;
}

void SetDefaultProcessingParams(ChartDoc* doc, HGLOBAL curve, HGLOBAL record, int kind) {
  auto source_of = AppDataVariableServices().procSource;
  ProcSource s{};
  // The size test comes before the refresh because a short block would be written past its end. On
  // any failure the record keeps its old values.
  if (!record || GlobalSize(record) < ProcessingRecordSize(kind) || !source_of || !source_of(doc, curve, &s)) return;
  DataLock<uint8_t> r(record);
  if (r) RefreshProcessingParams(kind, s, r.get());
}
