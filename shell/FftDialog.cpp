/*
 * Runs the modal dialog that edits the parameters of a Fourier transform: direction, output
 * format, cell ranges and extra zeros. RunFftParamsDialog keeps the state on its stack and passes
 * it to the dialog, which stores the pointer in its window data. The controls are filled from the
 * parameter record, and nothing is written back until OK finds each needed range valid. The values
 * then go into the curve's own record or into a detached copy, which is left in DetachedParams for
 * the code that runs the transform.
 */
#include "shell/FftDialog.h"

#include <string>

#include "calc/CellReference.h"
#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/ObjectList.h"
#include "res/ssdlg.h"
#include "sheet/CellRange.h"
#include "shell/DialogLook.h"
#include "shell/services/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/Dialog.h"

namespace {

constexpr size_t kRangeTextChars = 127;
constexpr int kRangeFields[3] = {IDC_FFT_RANGE_1, IDC_FFT_RANGE_2, IDC_FFT_RANGE_3};

// What the dialog edits: the record it was given and the worksheet its
// ranges name cells of.
struct FftDialogState {
  ProcessingDialogBlock* block;
  const Worksheet* sheet;
};

FftDialogState* StateOf(HWND dialog) { return reinterpret_cast<FftDialogState*>(GetWindowLong(dialog, DWL_USER)); }

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The labels and the third field follow the direction and format chosen.
void Relabel(HWND dialog) {
  const bool forward = Checked(dialog, IDC_FFT_FORWARD);
  const bool magnitude = Checked(dialog, IDC_FFT_MAGNITUDE);
  SetDlgItemText(dialog, IDC_FFT_LABEL_1, forward ? "&Time:" : "&Frequency:");
  SetDlgItemText(dialog, IDC_FFT_LABEL_2, forward ? "&Amplitude:" : magnitude ? "&Magnitude:" : "R&eal:");
  SetDlgItemText(dialog, IDC_FFT_LABEL_3, forward ? "" : magnitude ? "&Phase:" : "&Imag:");
  EnableWindow(GetDlgItem(dialog, IDC_FFT_RANGE_3), !forward);
}

void ShowRange(HWND dialog, int id, const Worksheet* sheet, const CellRange& stored) {
  CellRange range = stored;
  // Only the copy that is shown gets clipped, and the record stays as it was. Accepting the dialog
  // reads the shown text, so the clipped range is then what gets stored.
  if (sheet) ClipRangeToSheet(sheet, stored, &range);
  std::string text;
  RangeRefOrVariableText(sheet, &text, range, kRangeTextChars);
  SetDlgItemText(dialog, id, text.c_str());
}

void InitFftDialog(HWND dialog, FftDialogState* state) {
  SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(state));
  SubclassDialogButtons(dialog);
  FftParams p{};
  // If the record cannot be locked the zeroed parameters are used, which select the inverse
  // direction and the real format.
  if (DataLock<const FftParams> r(state->block->record); r) p = *r;
  CheckRadioButton(dialog, IDC_FFT_FORWARD, IDC_FFT_INVERSE, p.forward ? IDC_FFT_FORWARD : IDC_FFT_INVERSE);
  CheckRadioButton(dialog, IDC_FFT_MAGNITUDE, IDC_FFT_REAL, p.magnitudePhase ? IDC_FFT_MAGNITUDE : IDC_FFT_REAL);
  CheckDlgButton(dialog, IDC_FFT_DEGREES, p.degrees ? BST_CHECKED : BST_UNCHECKED);
  // Not part of the record, so it starts checked each time the dialog opens.
  CheckDlgButton(dialog, IDC_FFT_GRAPH_OUTPUT, BST_CHECKED);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) ShowRange(dialog, kRangeFields[i], state->sheet, ranges[i]);
  CellRange first = p.x;
  // The count is taken from the clipped range, so it agrees with the text shown in the first
  // field.
  if (state->sheet) ClipRangeToSheet(state->sheet, p.x, &first);
  SetDlgItemInt(dialog, IDC_FFT_POINT_COUNT, static_cast<UINT>(RangePointCount(first)), FALSE);
  SetDlgItemInt(dialog, IDC_FFT_EXTRA_ZEROS, static_cast<UINT>(p.extraZeros), TRUE);
  Relabel(dialog);
}

bool ReadRange(HWND dialog, int id, const Worksheet* sheet, CellRange* out) {
  // Has room for the 127 characters that ShowRange allows, plus the terminator.
  char text[kRangeTextChars + 1] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return ParseRangeText(sheet, text, out) != 0;
}

// The record that receives the values: the curve's own, or with "&Graph
// output" cleared a copy the driver runs into a worksheet of its own.
HGLOBAL TargetRecord(HWND dialog, HGLOBAL record) {
  // A reference to the shared handle, so the assignments below change what others see. The copy
  // from an earlier run is freed first, and after OK the handle is set only if graph output is
  // cleared.
  HGLOBAL& detached = DetachedParams();
  if (detached) GlobalFree(detached);
  detached = 0;
  if (Checked(dialog, IDC_FFT_GRAPH_OUTPUT)) return record;
  // The whole block is copied by its allocated size and not by the size of FftParams, so anything
  // stored behind the parameters comes along.
  const DWORD size = GlobalSize(record);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return 0;
  DataLock<uint8_t> to(copy);
  DataLock<const uint8_t> from(record);
  std::copy(from.get(), from.get() + size, to.get());
  detached = copy;
  return copy;
}

void AcceptFftDialog(HWND dialog, FftDialogState* state) {
  const bool forward = Checked(dialog, IDC_FFT_FORWARD);
  CellRange ranges[3] = {};
  // The third field is not parsed for a forward transform, so text left in the disabled field
  // cannot block OK.
  for (int i = 0; i < (forward ? 2 : 3); ++i) {
    if (!ReadRange(dialog, kRangeFields[i], state->sheet, &ranges[i])) {
      WarningId(IDS_INVALID_RANGE);
      SetFocus(GetDlgItem(dialog, kRangeFields[i]));
      // The dialog stays open with the focus in the bad field, and neither the record nor the
      // detached copy has been touched.
      return;
    }
  }
  // Comes after the checks because it frees the earlier detached copy.
  HGLOBAL target = TargetRecord(dialog, state->block->record);
  if (!target) {
    NoMemoryMessage();
    return;
  }
  BOOL ok = FALSE;
  const int zeros = static_cast<int>(GetDlgItemInt(dialog, IDC_FFT_EXTRA_ZEROS, &ok, TRUE));
  {
    DataLock<FftParams> p(target);
    p->forward = forward ? 1 : 0;
    p->degrees = Checked(dialog, IDC_FFT_DEGREES) ? 1 : 0;
    p->magnitudePhase = Checked(dialog, IDC_FFT_MAGNITUDE) ? 1 : 0;
    p->x = ranges[0];
    p->y = ranges[1];
    // A forward transform leaves the stored third range alone, so it is there again when the
    // direction is switched back.
    if (!forward) p->z = ranges[2];
    // Text that is not a number clears ok and counts as no extra zeros.
    p->extraZeros = ok ? zeros : 0;
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL FftParamsDialog(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  // The shared dialog look sees each message first, and what it handles does not reach the switch.
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: InitFftDialog(dialog, reinterpret_cast<FftDialogState*>(lp)); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: AcceptFftDialog(dialog, StateOf(dialog)); return TRUE;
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
  ChartDoc* doc = block->doc;
  // The state may live on the stack because DialogBoxParam returns only after the dialog has
  // closed. The worksheet may be null, and then the ranges are shown unclipped.
  FftDialogState state{block, DocGetWorksheet(doc, DocCurveWorksheet(doc, block->curve, 1))};
  return DialogBoxParam(instance, MAKEINTRESOURCE(IDD_PROC_FFT), owner, FftParamsDialog, PtrToLParam(&state));
}
