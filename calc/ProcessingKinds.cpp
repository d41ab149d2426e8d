/*
 * Ties each processing kind to its dialog, status text, output name and worker through one
 * constant table. The queries look up a kind's row and return a fixed fallback when there is none.
 * RunProcessingWorker uses the same row, but checks and locks the record before its worker gets
 * it. Adapter functions give workers with differently typed records one common signature, so a
 * row's kind and record type must agree. Two function-local statics hold state that callers share
 * by reference.
 */
#include "calc/ProcessingKinds.h"

#include "calc/Contour.h"
#include "calc/Fft.h"
#include "calc/Gridding.h"
#include "calc/Histogram.h"
#include "calc/Interpolation.h"
#include "calc/ProcessingParams.h"
#include "calc/Regression.h"
#include "calc/SortStatistics.h"
#include "calc/Tube.h"
#include "res/ssdlg.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

namespace {

using Worker = int (*)(const Worksheet* source, void* record, Worksheet* out);

// The worker is a template argument, so each instantiation is a plain function that fits Worker.
// Nothing checks the cast: Params must be the layout that ProcessingRecordSize measures for the
// row's kind.
template <typename Params, int (*Run)(const Worksheet*, const Params*, Worksheet*)>
int Call(const Worksheet* source, void* record, Worksheet* out) {
  return Run(source, static_cast<const Params*>(record), out);
}

// Interpolation may set its record's parametric flag, which is kept.
int RunInterpolation(const Worksheet* source, void* record, Worksheet* out) {
  return InterpolateCurveData(source, static_cast<InterpolationParams*>(record), out);
}

// The fits may lower the record's orders to what the data bear.
int RunRegression(const Worksheet* source, void* record, Worksheet* out) {
  return RegressionCurveData(source, static_cast<RegressionParams*>(record), out);
}

// Only a variables value of exactly 2 selects the two-dimensional histogram; any other value, 0
// included, runs the one-dimensional one.
int RunHistogram(const Worksheet* source, void* record, Worksheet* out) {
  const auto* p = static_cast<const HistogramParams*>(record);
  return p->variables == 2 ? Histogram2D(source, p, out) : Histogram1D(source, p, out);
}

struct KindRow {
  int kind;
  UINT dialog, status, name;
  Worker worker;  // null: not built
};

// Kind numbers have gaps (2, then 4 to 10, 12, 13 and 16), so rows are searched by kind and not
// indexed. Both regressions share a worker and a status text.
const KindRow kKinds[] = {
    {kProcContour, IDD_PROC_CONTOUR, IDS_PROC_CONTOURS, IDS_PROC_NAME_CONTOUR, Call<ContourParams, ContourCurveData>},
    {kProcHistogram, IDD_PROC_HISTOGRAM, IDS_PROC_HISTOGRAM, IDS_PROC_NAME_HISTOGRAM, RunHistogram},
    {kProcGridding, IDD_PROC_GRIDDING, IDS_PROC_GRID, IDS_PROC_NAME_SURFACE_GRID, Call<GriddingParams, GridCurveData>},
    {kProcBoxWhisker, IDD_PROC_BOX_WHISKER, IDS_PROC_DISTRIBUTION, IDS_PROC_NAME_BOX_WHISKER,
     Call<BoxWhiskerParams, BoxWhiskerStatistics>},
    {kProcErrorBars, IDD_PROC_ERROR_BARS, IDS_PROC_CONFIDENCE, IDS_PROC_NAME_ERROR_BAR,
     Call<ErrorBarParams, ErrorBarStatistics>},
    {kProcSort, IDD_PROC_SORT, IDS_PROC_SORTING, IDS_PROC_NAME_SORTED, Call<SortParams, SortCurveData>},
    {kProcRegression, IDD_PROC_REGRESSION, IDS_PROC_REGRESSION, IDS_PROC_NAME_REGRESSION, RunRegression},
    {kProcSurfaceRegression, IDD_PROC_SURFACE_REGRESSION, IDS_PROC_REGRESSION, IDS_PROC_NAME_SURFACE_REGRESSION,
     RunRegression},
    {kProcInterpolation, IDD_PROC_INTERPOLATION, IDS_PROC_INTERPOLATING, IDS_PROC_NAME_INTERPOLATED, RunInterpolation},
    {kProcFft, IDD_PROC_FFT, IDS_PROC_FFT, IDS_PROC_NAME_FFT, Call<FftParams, ProcessFft>},
    {kProcTube, IDD_PROC_TUBE, IDS_PROC_TUBULATING, IDS_PROC_NAME_TUBE, Call<TubeParams, TubulateCurve>},
};

// The pointer refers to the static table and stays valid. A kind without a row, such as 3 or 11,
// gives null, which the callers must test.
const KindRow* RowOf(int kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// The curve-regression dialog of each form: linear, exponential, power,
// Fourier, polynomial, reciprocal polynomial, surface, and no fit, whose
// template the parameter editing never opens.
constexpr UINT kRegressionDialogs[8] = {IDD_PROC_REGRESSION,
                                        IDD_PROC_REGRESSION,
                                        IDD_PROC_REGRESSION,
                                        IDD_PROC_CYCLICAL_REGRESSION,
                                        IDD_PROC_POLYNOMIAL_REGRESSION,
                                        IDD_PROC_POLYNOMIAL_REGRESSION,
                                        IDD_PROC_SURFACE_REGRESSION,
                                        IDD_PROC_REGRESSION_NO_RANGES};

}  // namespace

UINT ProcessingDialogOf(int kind, int subtype) {
  if (kind == kProcRegression) {
    // Curve regression goes by subtype and not by its row's dialog: subtype 3 gives the cyclical
    // template, while -1 gives 0.
    return subtype >= 0 && subtype <= kFitNone ? kRegressionDialogs[subtype] : 0;
  }
  const KindRow* row = RowOf(kind);
  return row ? row->dialog : 0;
}

UINT ProcessingStatusOf(int kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->status : 0;
}

// Unlike the dialog and status queries, this one falls back to a real string id, so an output
// sheet can be named for an unknown kind too.
UINT ProcessingOutputNameOf(int kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->name : IDS_PROC_NAME_OTHER;
}

bool ProcessingHasWorker(int kind) {
  const KindRow* row = RowOf(kind);
  return row && row->worker;
}

void RunProcessingWorker(int kind, HGLOBAL /*curve*/, HGLOBAL record, const Worksheet* source, Worksheet* out) {
  const KindRow* row = RowOf(kind);
  if (!row || !row->worker || !record) return;
  // A record read from a file may be shorter than its kind's layout.
  if (GlobalSize(record) < ProcessingRecordSize(kind)) return;
  // The lock spans the whole run because some workers write back into the record.
  DataLock<uint8_t> bytes(record);
  if (bytes) row->worker(source, bytes.get(), out);
}

ProcessingDialogs& AppProcessingDialogs() {
  // Built on the first call, so the slot is usable however early its owner fills it.
  static ProcessingDialogs dialogs;
  return dialogs;
}

// Returned by reference so that callers can both set and clear the handle; this function neither
// allocates nor frees the block.
HGLOBAL& DetachedParams() {
  static HGLOBAL params = 0;
  return params;
}
