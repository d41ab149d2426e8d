/*
 * Attaches a processing kind to a curve, runs it from the curve's source worksheet into an output
 * worksheet, and runs it again when data change. The curve carries the state: its parameter
 * record, its kind, its output sheet index and the OF_PROCESSED flag. SetCurveProcessing either
 * edits a matching record or attaches a new one, then goes through ProcessWithDefaults and
 * ProcessCurveData to RunProcessingKind, which calls the worker. A confirmed dialog can instead
 * leave a detached record, which is run into a sheet with its own window and then freed.
 * RegisterCurveProcessing must fill the slots before dialogs can run.
 */
#include "shell/CurveProcessing.h"

#include <cstdio>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "base/WaitCursor.h"
#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "calc/Regression.h"
#include "calc/dialogs/FftDialog.h"
#include "calc/dialogs/ProcDialogCommon.h"
#include "calc/dialogs/ProcParamsDialogs.h"
#include "calc/dialogs/ProcessedSide.h"
#include "calc/dialogs/RegressionDialog.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/ProcessingSeam.h"
#include "dialogs/ElementAttrs.h"
#include "res/ssdlg.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"

namespace {

constexpr int kBaseNameChars = 64;

// For these kinds the record begins as RegressionParams and its subtype takes part in matching;
// for other kinds the subtype is ignored.
bool CarriesSubtype(int kind) { return kind == kProcRegression || kind == kProcSurfaceRegression; }

int RecordSubtype(HGLOBAL record) {
  // A record too short for RegressionParams must not be read as one; -1 stands for no subtype.
  if (GlobalSize(record) < sizeof(RegressionParams)) return -1;
  DataLock<const RegressionParams> r(record);
  return r ? r->subtype : -1;
}

// True when the curve's own record can be edited in place. A regression curve asked for a
// different regression subtype gives false, so it receives a new record and a new output sheet.
bool EditsExisting(HGLOBAL data, HGLOBAL record, int kind, int subtype) {
  if (CurveGetProcessKind(data) != kind || !record) return false;
  return !CarriesSubtype(kind) || RecordSubtype(record) == subtype;
}

Worksheet* OutputSheet(ChartDoc* doc, HGLOBAL data) {
  int index = CurveGetOutputSheet(data);
  // A negative index means that the curve has no output sheet.
  return index >= 0 ? DocGetWorksheet(doc, index) : nullptr;
}

// A new named output worksheet added to the document; its index, or -1
// after the message.
int AddOutputSheet(ChartDoc* doc, int kind, Worksheet** made) {
  char name[128];
  MakeProcessSheetName(doc, kind, name, sizeof name);
  Worksheet* sheet = WorksheetCreate(name, kNoDataFile, 1);
  if (!sheet) {
    NoMemoryMessage();
    return -1;
  }
  int index = -1;
  if (!DocAddWorksheet(doc, &index, sheet, name)) {
    // The document did not take the sheet, so it still belongs to this function and is deleted
    // here.
    WorksheetDelete(sheet);
    return -1;
  }
  if (made) *made = sheet;
  return index;
}

// Surface regression samples at the input values or shows residuals only
// over a surface's own grid: asks to go on uniformly, false when declined.
bool ConfirmSurfaceSampling(HGLOBAL curve, HGLOBAL record) {
  HGLOBAL data = PageObjGetData(curve);
  DataLock<CurveRecord> c(data);
  if (!c || c->curveKind[0] == 11 || GlobalSize(record) < sizeof(RegressionParams)) return true;
  DataLock<RegressionParams> p(record);
  if (!p || (p->sampling != 1 && !(c->displayByte & 0x01))) return true;
  if (MessageBoxId(AppFrame(), MB_OKCANCEL | MB_ICONQUESTION, IDS_PROC_NON_SURFACE) != IDOK) return false;
  // Accepting clears both settings that raise the question, so the worker samples uniformly and a
  // later run with the same record does not ask again.
  c->displayByte &= ~0x01;
  p->sampling = 0;
  return true;
}

// Kind and record are read from the curve, so both must be attached before this is called.
void ProcessWithDefaults(ChartDoc* doc, HGLOBAL curve) {
  HGLOBAL record = PageObjGetProcParams(curve);
  int kind = CurveGetProcessKind(PageObjGetData(curve));
  SetDefaultProcessingParams(doc, curve, record, kind);
  ProcessCurveData(doc, curve, kind, record);
}

bool IsLiveCurve(HGLOBAL object) { return PageObjGetKind(object) == OBJ_CURVE && !PageObjIsUndoCopy(object); }

// Attaches a new record of the kind with its output worksheet; false leaves
// the curve as it was.
bool AttachNewProcessing(HWND window, ChartDoc* doc, HGLOBAL curve, int kind, int subtype, int withDialog) {
  HGLOBAL record = CreateProcessingParams(doc, curve, kind, subtype);
  if (!record) return false;
  SetDefaultProcessingParams(doc, curve, record, kind);
  // Until the reset further down the curve still holds its old record and kind. A cancelled
  // dialog, a run diverted to its own sheet or a failed output sheet therefore needs just the new
  // record freed.
  if (withDialog && !EditProcessingParams(window, curve, record, kind, subtype)) {
    GlobalFree(record);
    return false;
  }
  int index = AddOutputSheet(doc, kind, nullptr);
  if (index < 0) {
    GlobalFree(record);
    return false;
  }
  HGLOBAL data = PageObjGetData(curve);
  CurveSetOutputSheet(data, index);
  // The reset frees the curve's present record and sets its kind to 0, so it must come before the
  // new record and kind are stored. From PageObjSetProcParams on, the record belongs to the curve.
  ResetCurveProcessing(doc, curve);
  PageObjSetProcParams(curve, record);
  CurveSetProcessKind(data, kind);
  SetUpProcessedSide(doc, curve, kind);
  return true;
}

}  // namespace

void SetCurveProcessing(HWND chartWindow, HGLOBAL curve, int kind, int subtype, int withDialog) {
  // Without a window (a document being read) the curve names its document.
  ChartDoc* doc = chartWindow ? PageWindowDoc(chartWindow) : PageObjGetDoc(curve);
  HGLOBAL data = PageObjGetData(curve);
  if (!doc || !data) return;
  HGLOBAL record = PageObjGetProcParams(curve);
  // A match keeps the record and its output sheet; otherwise a new pair is attached. Either way a
  // refused or diverted dialog returns before the curve is run.
  if (EditsExisting(data, record, kind, subtype)) {
    if (withDialog && !EditProcessingParams(chartWindow, curve, record, kind, subtype)) return;
    // Confirmed again: the output may be overwritten though typed into.
    if (Worksheet* out = OutputSheet(doc, data)) out->calc_flags &= ~kCalcEdited;
  } else if (!AttachNewProcessing(chartWindow, doc, curve, kind, subtype, withDialog)) {
    return;
  }
  ClearCurveProcessed(curve);
  ProcessWithDefaults(doc, curve);
  // The output is announced as changed: its formulas recalculate, its
  // window and the curves drawing from it refresh.
  if (Worksheet* out = OutputSheet(doc, data))
    if (auto notify = AppChildHandlers().sheetChanged) notify(doc, out, 1);
  InvalidatePageChild(chartWindow, TRUE);
}

// The result tells the caller whether to go on with the curve itself, so a kind without a dialog
// counts the same as a cancelled one.
int EditProcessingParams(HWND chartWindow, HGLOBAL curve, HGLOBAL record, int kind, int subtype) {
  // A regression that fits nothing has a template but no dialog.
  if (kind == kProcRegression && subtype == kFitNone) return 0;
  UINT dialog = ProcessingDialogOf(kind, subtype);
  auto run = AppProcessingDialogs().run;
  if (!dialog || !run) return 0;
  ChartDoc* doc = PageWindowDoc(chartWindow);
  ProcessingDialogBlock block{doc, curve, record};
  if (run(dialog, AppFrame(), &block) != IDOK) return 0;
  SetDefaultProcessingParams(doc, curve, PageObjGetProcParams(curve), kind);
  // A confirmed dialog leaves a record here when its run is to go to a separate sheet. It is owned
  // here: it is freed after the run and the slot is zeroed, or the next confirmed dialog would be
  // taken for a detached run too. Returning 0 keeps the caller from processing the curve as well.
  HGLOBAL& detached = DetachedParams();
  if (!detached) return 1;
  ProcessIntoNewSheet(chartWindow, curve, detached, kind);
  GlobalFree(detached);
  detached = 0;
  return 0;
}

int ProcessCurveData(ChartDoc* doc, HGLOBAL curve, int kind, HGLOBAL record) {
  HGLOBAL data = PageObjGetData(curve);
  if (!doc || !CurveHasProcessing(data)) return 0;
  Worksheet* source = DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 1));
  Worksheet* out = OutputSheet(doc, data);
  // An output the user typed into is kept until the processing is confirmed.
  if (!source || !out || source == out || (out->calc_flags & kCalcEdited)) return 0;
  WorksheetClearAllCells(out);
  RunProcessingKind(curve, record, kind, source, out);
  // This flag makes ProcessPageCurves pass over the curve until ClearCurveProcessed is called for
  // it.
  PageObjSetFlags(curve, PageObjGetFlags(curve) | OF_PROCESSED);
  return 0;
}

int RunProcessingKind(HGLOBAL curve, HGLOBAL record, int kind, const Worksheet* source, Worksheet* out) {
  WaitCursor wait;
  if (UINT status = ProcessingStatusOf(kind)) ShowStatusId(status);
  // Surface regression alone can be declined by the user; the worker is then skipped, but the
  // status text is still reset below.
  if (kind != kProcSurfaceRegression || ConfirmSurfaceSampling(curve, record)) {
    RunProcessingWorker(kind, curve, record, source, out);
  }
  ShowStatusId(0);
  return 1;
}

void MakeProcessSheetName(ChartDoc* doc, int kind, char* out, int size) {
  // Room for 64 characters and the terminator; the zero fill leaves an empty base name if the
  // string cannot be loaded.
  char base[kBaseNameChars + 1] = {};
  LoadString(HINSTANCE(), ProcessingOutputNameOf(kind), base, sizeof base);
  MakeNumberedWorksheetName(doc, base, out, size);
}

int ProcessIntoNewSheet(HWND chartWindow, HGLOBAL curve, HGLOBAL record, int kind) {
  ChartDoc* doc = PageWindowDoc(chartWindow);
  if (!doc) return 0;
  Worksheet* sheet = nullptr;
  // The new sheet's index is not stored in the curve, so the curve keeps its own output sheet and
  // parameters.
  if (AddOutputSheet(doc, kind, &sheet) < 0) return 0;
  Worksheet* source = DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 1));
  if (source) RunProcessingKind(curve, record, kind, source, sheet);
  CSheetWindow* object = NewSheetWindow(doc, sheet, 0, 0);
  char name[128] = {};
  // One byte less than the zeroed buffer is offered, which keeps a terminator at its end.
  WorksheetGetName(sheet, name, sizeof name - 1);
  if (!object || !CreateSheetMdiChild(name, nullptr, object)) {
    NoMemoryMessage();
    return 0;
  }
  SheetWindowSetModified(object, true);
  DocSetModified(doc, 1);
  return 1;
}

// With run at 0 this is a query that changes nothing; otherwise it processes the curves it finds.
// The result is 1 if any curve was pending on entry, even when this call has just run it: of three
// curves with one unprocessed, both forms return 1.
int ProcessPageCurves(ChartDoc* doc, int run) {
  int pending = 0;
  const int count = DocObjectTotal(doc);
  for (int i = 0; i < count; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!IsLiveCurve(object) || !CurveGetProcessKind(PageObjGetData(object))) continue;
    if (PageObjGetFlags(object) & OF_PROCESSED) continue;
    if (run) ProcessWithDefaults(doc, object);
    pending = 1;
  }
  return pending;
}

void ReprocessSheetCurves(ChartDoc* doc, Worksheet* sheet) {
  bool any = false;
  const int count = DocObjectTotal(doc);
  for (int i = 0; i < count; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    HGLOBAL data = PageObjGetData(object);
    if (!IsLiveCurve(object) || !CurveHasProcessing(data) || !CurveGetProcessKind(data)) continue;
    // The comparison is with the curve's source sheet, so a change in an output sheet reruns just
    // those curves that read from it.
    if (DocGetWorksheet(doc, DocCurveWorksheet(doc, object, 1)) != sheet) continue;
    ClearCurveProcessed(object);
    InvalidateGraphScaling(DocOwningGraph(doc, object));
    ProcessWithDefaults(doc, object);
    any = true;
  }
  // One repaint after the loop covers the whole batch, and none is asked for when no curve used
  // the sheet.
  if (HWND window = any ? FindPageWindow(doc) : HWND()) InvalidatePageChild(window, TRUE);
}

// Takes the curve back to having no processing. The output sheet itself is not deleted, and the
// graph's scaling is invalidated because it may have rested on the processed data.
void ResetCurveProcessing(ChartDoc* doc, HGLOBAL curve) {
  HGLOBAL data = PageObjGetData(curve);
  PageObjFreeProcParams(curve);
  CurveSetProcessKind(data, 0);
  {
    DataLock<const CurveRecord> record(data);
    DropOutputSideOverrides(record.get());
  }
  InvalidateGraphScaling(DocOwningGraph(doc, curve));
}

// The five regression dialogs share one procedure and differ by template. The -1 for an unknown id
// is not IDOK, so EditProcessingParams treats it as a cancelled dialog.
int RunProcessingDialog(UINT id, HWND owner, ProcessingDialogBlock* block) {
  switch (id) {
    case IDD_PROC_FFT: return RunFftParamsDialog(AppInstance(), owner, block);
    case IDD_PROC_REGRESSION:
    case IDD_PROC_REGRESSION_NO_RANGES:
    case IDD_PROC_POLYNOMIAL_REGRESSION:
    case IDD_PROC_SURFACE_REGRESSION:
    case IDD_PROC_CYCLICAL_REGRESSION: return RunProcDialog(AppInstance(), id, RegressionParamsDlgProc, owner, block);
    case IDD_PROC_GRIDDING: return RunProcDialog(AppInstance(), id, GridParamsDlgProc, owner, block);
    case IDD_PROC_SORT: return RunProcDialog(AppInstance(), id, SortParamsDlgProc, owner, block);
    case IDD_PROC_CONTOUR: return RunProcDialog(AppInstance(), id, ContourParamsDlgProc, owner, block);
    case IDD_PROC_INTERPOLATION: return RunProcDialog(AppInstance(), id, InterpParamsDlgProc, owner, block);
    case IDD_PROC_HISTOGRAM: return RunProcDialog(AppInstance(), id, HistogramParamsDlgProc, owner, block);
    case IDD_PROC_BOX_WHISKER: return RunProcDialog(AppInstance(), id, BoxWhiskerParamsDlgProc, owner, block);
    case IDD_PROC_ERROR_BARS: return RunProcDialog(AppInstance(), id, ErrorBarParamsDlgProc, owner, block);
    case IDD_PROC_TUBE: return RunProcDialog(AppInstance(), id, TubeParamsDlgProc, owner, block);
    default: return -1;
  }
}

void RegisterCurveProcessing() {
  // While this slot is empty EditProcessingParams returns 0 without showing anything.
  AppProcessingDialogs().run = RunProcessingDialog;
  CurveProcessingServices& s = AppCurveProcessing();
  s.setCurveProcessing = SetCurveProcessing;
  s.processPageCurves = ProcessPageCurves;
  s.reprocessSheetCurves = ReprocessSheetCurves;
  s.resetCurveProcessing = ResetCurveProcessing;
}
