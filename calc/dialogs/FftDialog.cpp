/*
 * Runs the modal dialog that edits an FftParams record. The window procedure fills the controls
 * from the record when the dialog opens, relabels the range fields when a direction or format
 * button is clicked, and on OK checks the ranges before it writes anything. The record written is
 * the one TargetRecord hands back: the block's own, or a detached copy when graph output is
 * unticked. Cancel closes the dialog without writing.
 */
#include "calc/dialogs/FftDialog.h"

#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/CurveData.h"
#include "res/ssdlg.h"
#include "sheet/CellRange.h"
#include "ui/DialogLook.h"
#include "calc/dialogs/ProcDialogCommon.h"
#include "win/kernel/DataLock.h"
#include "win/user/Dialog.h"

namespace {

constexpr int kRangeFields[3] = {IDC_FFT_RANGE_1, IDC_FFT_RANGE_2, IDC_FFT_RANGE_3};

// The labels and the third field follow the direction and format chosen.
void Relabel(HWND dialog) {
  const bool forward = Checked(dialog, IDC_FFT_FORWARD);
  const bool magnitude = Checked(dialog, IDC_FFT_MAGNITUDE);
  SetDlgItemText(dialog, IDC_FFT_LABEL_1, forward ? "&Time:" : "&Frequency:");
  SetDlgItemText(dialog, IDC_FFT_LABEL_2, forward ? "&Amplitude:" : magnitude ? "&Magnitude:" : "R&eal:");
  SetDlgItemText(dialog, IDC_FFT_LABEL_3, forward ? "" : magnitude ? "&Phase:" : "&Imag:");
  // The inverse transform needs the third range, so its field is live only in that direction;
  // AcceptFftDialog checks and reads it under the same condition.
  EnableWindow(GetDlgItem(dialog, IDC_FFT_RANGE_3), !forward);
}

void InitFftDialog(HWND dialog, LPARAM lp) {
  // Has to come first: it stores the state in the window, where ProcStateOf looks for it.
  InitProcDialog(dialog, lp);
  ProcDialogState* state = ProcStateOf(dialog);
  FftParams p{};
  if (DataLock<const FftParams> r(state->block->record); r) p = *r;
  CheckRadioButton(dialog, IDC_FFT_FORWARD, IDC_FFT_INVERSE, p.forward ? IDC_FFT_FORWARD : IDC_FFT_INVERSE);
  CheckRadioButton(dialog, IDC_FFT_MAGNITUDE, IDC_FFT_REAL, p.magnitudePhase ? IDC_FFT_MAGNITUDE : IDC_FFT_REAL);
  CheckDlgButton(dialog, IDC_FFT_DEGREES, p.degrees ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_FFT_GRAPH_OUTPUT, BST_CHECKED);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) ShowRange(dialog, kRangeFields[i], state->sheet, ranges[i]);
  CellRange first = p.x;
  // The points are counted on the x range after it is clipped to the sheet; without a sheet the
  // stored range is counted as it is.
  if (state->sheet) ClipRangeToSheet(state->sheet, p.x, &first);
  SetDlgItemInt(dialog, IDC_FFT_POINT_COUNT, static_cast<UINT>(RangePointCount(first)), FALSE);
  SetDlgItemInt(dialog, IDC_FFT_EXTRA_ZEROS, static_cast<UINT>(p.extraZeros), TRUE);
  // CheckRadioButton sends no click notification, so the labels have to be set once here.
  Relabel(dialog);
}

void AcceptFftDialog(HWND dialog) {
  ProcDialogState* state = ProcStateOf(dialog);
  const bool forward = Checked(dialog, IDC_FFT_FORWARD);
  if (!(forward ? CheckRangeFields(dialog, state->sheet, {kRangeFields[0], kRangeFields[1]})
                : CheckRangeFields(dialog, state->sheet, {kRangeFields[0], kRangeFields[1], kRangeFields[2]})))
    return;
  CellRange ranges[3] = {};
  for (int i = 0; i < (forward ? 2 : 3); ++i) ranges[i] = ReadRangeField(dialog, kRangeFields[i], state->sheet);
  // Asked for only after the ranges have passed, because the call frees any earlier detached copy.
  // A null result leaves the dialog open.
  HGLOBAL target = TargetRecord(dialog, state->block->record, IDC_FFT_GRAPH_OUTPUT);
  if (!target) return;
  BOOL ok = FALSE;
  const int zeros = static_cast<int>(GetDlgItemInt(dialog, IDC_FFT_EXTRA_ZEROS, &ok, TRUE));
  {
    DataLock<FftParams> p(target);
    p->forward = forward ? 1 : 0;
    p->degrees = Checked(dialog, IDC_FFT_DEGREES) ? 1 : 0;
    p->magnitudePhase = Checked(dialog, IDC_FFT_MAGNITUDE) ? 1 : 0;
    p->x = ranges[0];
    p->y = ranges[1];
    // A forward transform leaves the z range already in the record as it was.
    if (!forward) p->z = ranges[2];
    // An edit that holds no number counts as no extra zeros.
    p->extraZeros = ok ? zeros : 0;
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL FftParamsDialog(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: InitFftDialog(dialog, lp); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: AcceptFftDialog(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_FFT_FORWARD:
        case IDC_FFT_INVERSE:
        case IDC_FFT_MAGNITUDE:
        case IDC_FFT_REAL: Relabel(dialog); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

int RunFftParamsDialog(HINSTANCE instance, HWND owner, ProcessingDialogBlock* block) {
  return RunProcDialog(instance, IDD_PROC_FFT, FftParamsDialog, owner, block);
}
