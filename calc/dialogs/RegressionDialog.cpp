/*
 * Runs the regression dialogs with one procedure for several templates, testing for controls that
 * a template may lack. The dialog's ProcDialogState leads to two records: the regression
 * parameters, and the curve record, which holds whether the source and the residuals are shown.
 * Opening copies both into the controls, the check box commands keep dependent controls in step,
 * and OK checks the ranges before it writes anything. The enabled state of the sample-at-inputs
 * box also carries information: once disabled on opening, it tells the OK path to leave the
 * sampling mode alone.
 */
#include "calc/dialogs/RegressionDialog.h"

#include <algorithm>

#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "res/ssdlg.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "calc/dialogs/ProcDialogCommon.h"
#include "win/kernel/DataLock.h"
#include "win/user/Dialog.h"

namespace {

// Values of RegressionParams::sampling. Uniform uses the range and the counts, at-inputs uses
// neither, and counts-only uses just the counts.
constexpr uint8_t kSampleUniform = 0, kSampleAtInputs = 1, kSampleCountsOnly = 2;
constexpr uint8_t kXInputPoints = 1, kXInputValues = 2;
constexpr uint8_t kShowResiduals = 0x01;
constexpr int kGridSurfaceKind = 11;
// Orders are stored in a uint8_t, so 255 is the largest that survives the cast.
constexpr int kMaxOrder = 255;

// The minimum and maximum edits of both samplings, with their labels, and
// the sample numbers with theirs.
void EnableSamplingRange(HWND dialog, bool on) {
  EnableItems(dialog,
              {IDC_REG_X_MIN, IDC_REG_X_MAX, IDC_REG_Y_MIN, IDC_REG_Y_MAX, IDC_REG_X_MIN_LABEL, IDC_REG_X_MAX_LABEL,
               IDC_REG_Y_MIN_LABEL, IDC_REG_Y_MAX_LABEL},
              on);
}
void EnableSamplingCounts(HWND dialog, bool on) {
  EnableItems(dialog, {IDC_REG_X_COUNT, IDC_REG_Y_COUNT, IDC_REG_X_COUNT_LABEL, IDC_REG_Y_COUNT_LABEL}, on);
}

// Returns a copy, so no lock is held while controls are filled; the record is all zero when the
// curve's data cannot be locked.
CurveRecord CurveOf(const ProcDialogState* s) {
  CurveRecord r{};
  if (DataLock<const CurveRecord> c(PageObjGetData(s->block->curve)); c) r = *c;
  return r;
}

// The member pointer lets one function serve both sideFlags and displayByte. Bits outside `bits`
// are kept, and nothing happens when the record cannot be locked.
void SetCurveBits(const ProcDialogState* s, uint8_t CurveRecord::*field, uint8_t bits, bool on) {
  DataLock<CurveRecord> c(PageObjGetData(s->block->curve));
  if (c) c.get()->*field = on ? (c.get()->*field | bits) : (c.get()->*field & ~bits);
}

// A surface of other data than a grid surface is only sampled uniformly.
bool UniformOnly(HWND dialog) { return !IsWindowEnabled(GetDlgItem(dialog, IDC_REG_SAMPLE_INPUT)); }

// Counts-only leaves the counts enabled and the range disabled. The check box is set but not
// enabled here, so a box that InitRegression disabled stays that way.
void ShowSampling(HWND dialog, uint8_t mode) {
  EnableSamplingRange(dialog, mode == kSampleUniform);
  EnableSamplingCounts(dialog, mode != kSampleAtInputs);
  SetChecked(dialog, IDC_REG_SAMPLE_INPUT, mode == kSampleAtInputs);
}

void InitRegression(HWND dialog, LPARAM lp) {
  InitProcDialog(dialog, lp);
  ProcDialogState* s = ProcStateOf(dialog);
  RegressionParams p{};
  if (DataLock<const RegressionParams> r(s->block->record); r) p = *r;
  const bool surface = p.subtype == kSurfaceSubtype;
  CurveRecord curve = CurveOf(s);
  // Written to the curve as the dialog opens, not on OK.
  if (surface && EditsCurveRecord(s)) SetCurveBits(s, &CurveRecord::sideFlags, CURVE_SIDE_KEEP_SOURCE, false);
  // A surface fit never offers its source. For other fits the box starts checked unless the dialog
  // edits the curve's own record and its keep-source flag is clear.
  SetChecked(dialog, IDC_REG_SHOW_SOURCE,
             !surface && (!EditsCurveRecord(s) || (curve.sideFlags & CURVE_SIDE_KEEP_SOURCE)));
  EnableItems(dialog, {IDC_REG_SHOW_SOURCE}, !surface);
  // A surface fitted to a source of another kind is forced to uniform sampling, both in the local
  // copy that fills the controls and in the record itself. Disabling the sample-at-inputs box here
  // is what UniformOnly tests later.
  if (surface && curve.curveKind[0] != kGridSurfaceKind) {
    p.sampling = kSampleUniform;
    SetCurveBits(s, &CurveRecord::displayByte, kShowResiduals, false);
    if (DataLock<RegressionParams> r(s->block->record); r) r->sampling = kSampleUniform;
    EnableItems(dialog, {IDC_REG_SAMPLE_INPUT, IDC_REG_SHOW_RESIDUALS}, false);
  }
  CheckRadioButton(dialog, IDC_REG_POINT_NUMBERS, IDC_REG_VALUES,
                   p.xInput == kXInputPoints ? IDC_REG_POINT_NUMBERS : IDC_REG_VALUES);
  // The curve is read again because the residuals bit may just have been cleared, while `curve`
  // still holds the earlier state.
  SetChecked(dialog, IDC_REG_SHOW_RESIDUALS, (CurveOf(s).displayByte & kShowResiduals) != 0);
  SetChecked(dialog, IDC_PROC_GRAPH_OUTPUT, true);
  SetDlgItemInt(dialog, IDC_REG_ORDER, p.order, FALSE);
  SetDlgItemInt(dialog, IDC_REG_Y_ORDER, p.yOrder, FALSE);
  SetDlgItemDouble(dialog, IDC_REG_CYCLES, p.cycles);
  SetDlgItemDouble(dialog, IDC_REG_X_MIN, p.xMin);
  SetDlgItemDouble(dialog, IDC_REG_X_MAX, p.xMax);
  SetDlgItemLong(dialog, IDC_REG_X_COUNT, p.xSamples);
  SetDlgItemDouble(dialog, IDC_REG_Y_MIN, p.yMin);
  SetDlgItemDouble(dialog, IDC_REG_Y_MAX, p.yMax);
  SetDlgItemLong(dialog, IDC_REG_Y_COUNT, p.ySamples);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  const int fields[3] = {IDC_PROC_RANGE_1, IDC_PROC_RANGE_2, IDC_PROC_RANGE_3};
  // A range is shown only where the template has an edit for it.
  for (int i = 0; i < 3; ++i)
    if (GetDlgItem(dialog, fields[i])) ShowRange(dialog, fields[i], s->sheet, ranges[i]);
  ShowSampling(dialog, p.sampling);
  // Residuals can be chosen only while the fit is sampled at the input points.
  if (!IsWindowEnabled(GetDlgItem(dialog, IDC_REG_SAMPLE_INPUT)) || p.sampling != kSampleAtInputs)
    EnableItems(dialog, {IDC_REG_SHOW_RESIDUALS}, false);
}

// Values above the limit are cut, so 300 becomes 255; text that is not a number keeps the old
// order.
int OrderField(HWND dialog, int id, int old) {
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
  return ok ? static_cast<int>(std::min<UINT>(v, kMaxOrder)) : old;
}

// The number of the edit, or `old` when it holds none (or there is no edit).
double DoubleField(HWND dialog, int id, double old) {
  double v;
  return GetDlgItem(dialog, id) && GetDlgItemDouble(dialog, id, &v) ? v : old;
}

// Goes by the mode already stored in `p`, so the caller has to set that first. With sampling at
// the inputs the stored range and counts stay untouched.
void ReadSamplingFields(HWND dialog, RegressionParams* p) {
  if (p->sampling == kSampleUniform) {
    p->xMin = DoubleField(dialog, IDC_REG_X_MIN, p->xMin);
    p->xMax = DoubleField(dialog, IDC_REG_X_MAX, p->xMax);
    p->yMin = DoubleField(dialog, IDC_REG_Y_MIN, p->yMin);
    p->yMax = DoubleField(dialog, IDC_REG_Y_MAX, p->yMax);
  }
  if (p->sampling == kSampleUniform || p->sampling == kSampleCountsOnly) {
    if (GetDlgItem(dialog, IDC_REG_X_COUNT)) p->xSamples = GetDlgItemLong(dialog, IDC_REG_X_COUNT);
    // The Y count is held in 16 bits: 40000 is stored as 32767 and -5 as 0.
    if (GetDlgItem(dialog, IDC_REG_Y_COUNT))
      p->ySamples = static_cast<int16_t>(std::clamp<LONG>(GetDlgItemLong(dialog, IDC_REG_Y_COUNT), 0, INT16_MAX));
  }
}

// A failed range check or a null target returns without EndDialog, so the dialog stays open and
// neither record has been written.
void AcceptRegression(HWND dialog) {
  ProcDialogState* s = ProcStateOf(dialog);
  // The template of a fit without data has no range edits: its ranges stay.
  const bool hasRanges = GetDlgItem(dialog, IDC_PROC_RANGE_1) != HWND();
  const bool hasZ = GetDlgItem(dialog, IDC_PROC_RANGE_3) != HWND();
  if (hasRanges && !(hasZ ? CheckRangeFields(dialog, s->sheet, {IDC_PROC_RANGE_1, IDC_PROC_RANGE_2, IDC_PROC_RANGE_3})
                          : CheckRangeFields(dialog, s->sheet, {IDC_PROC_RANGE_1, IDC_PROC_RANGE_2})))
    return;
  const bool graph = Checked(dialog, IDC_PROC_GRAPH_OUTPUT);
  HGLOBAL target = TargetRecord(dialog, s->block->record, IDC_PROC_GRAPH_OUTPUT);
  if (!target) return;
  // False when InitRegression disabled the box. Its unchecked state is then not a choice of the
  // user, and neither the mode nor the residuals bit is taken from the controls.
  const bool sampling = !UniformOnly(dialog);
  // These bits belong to the curve and not to the parameter record, so a run without graph output
  // must not change them.
  if (graph) {
    SetCurveBits(s, &CurveRecord::sideFlags, CURVE_SIDE_KEEP_SOURCE, Checked(dialog, IDC_REG_SHOW_SOURCE));
    if (sampling) SetCurveBits(s, &CurveRecord::displayByte, kShowResiduals, Checked(dialog, IDC_REG_SHOW_RESIDUALS));
  }
  {
    DataLock<RegressionParams> p(target);
    p->xInput = Checked(dialog, IDC_REG_POINT_NUMBERS) ? kXInputPoints : kXInputValues;
    if (hasRanges) {
      p->x = ReadRangeField(dialog, IDC_PROC_RANGE_1, s->sheet);
      p->y = ReadRangeField(dialog, IDC_PROC_RANGE_2, s->sheet);
    }
    if (hasZ) p->z = ReadRangeField(dialog, IDC_PROC_RANGE_3, s->sheet);
    // Has to come before ReadSamplingFields, which chooses the edits to read by this mode.
    if (sampling) p->sampling = Checked(dialog, IDC_REG_SAMPLE_INPUT) ? kSampleAtInputs : kSampleUniform;
    if (GetDlgItem(dialog, IDC_REG_ORDER)) p->order = static_cast<uint8_t>(OrderField(dialog, IDC_REG_ORDER, p->order));
    if (GetDlgItem(dialog, IDC_REG_Y_ORDER))
      p->yOrder = static_cast<uint8_t>(OrderField(dialog, IDC_REG_Y_ORDER, p->yOrder));
    // A template without a cycles edit keeps the stored number.
    p->cycles = DoubleField(dialog, IDC_REG_CYCLES, p->cycles);
    ReadSamplingFields(dialog, p.get());
  }
  EndDialog(dialog, IDOK);
}

// Follows a click with the same enabling as ShowSampling. Unticking also clears the residuals box,
// which would otherwise stay checked while disabled.
void SampleAtInputToggled(HWND dialog) {
  const bool at = Checked(dialog, IDC_REG_SAMPLE_INPUT);
  EnableItems(dialog, {IDC_REG_SHOW_RESIDUALS}, at);
  if (!at) SetChecked(dialog, IDC_REG_SHOW_RESIDUALS, false);
  EnableSamplingRange(dialog, !at);
  EnableSamplingCounts(dialog, !at);
}

BOOL RegressionCommand(HWND dialog, int id) {
  switch (id) {
    case IDOK: AcceptRegression(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    // Both options show something in the graph, so ticking either turns graph output on; clearing
    // graph output below clears both in return.
    case IDC_REG_SHOW_SOURCE:
    case IDC_REG_SHOW_RESIDUALS:
      if (Checked(dialog, id)) SetChecked(dialog, IDC_PROC_GRAPH_OUTPUT, true);
      return TRUE;
    case IDC_REG_SAMPLE_INPUT: SampleAtInputToggled(dialog); return TRUE;
    case IDC_PROC_GRAPH_OUTPUT:
      if (!Checked(dialog, id)) {
        SetChecked(dialog, IDC_REG_SHOW_SOURCE, false);
        SetChecked(dialog, IDC_REG_SHOW_RESIDUALS, false);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

BOOL RegressionParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  // The look handler sees each message first, and what it handles does not reach the switch.
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: InitRegression(dialog, lp); return TRUE;
    case WM_COMMAND: return RegressionCommand(dialog, LOWORD(wp));
    default: return FALSE;
  }
}
