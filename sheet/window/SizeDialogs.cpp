/*
 * Asks for a row height or column width in a modal dialog. AskRowHeight and AskColumnWidth differ
 * in dialog and units; both go through AskSize, which keeps a SizeDialogRecord on its stack and
 * hands its address to the dialog procedure. The procedure fills the controls from the record and
 * writes it back on OK, and AskSize then copies the result to the caller.
 */
#include "sheet/window/SizeDialogs.h"

#include <algorithm>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "res/ssdlg.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"

namespace {

constexpr int kMaxTwips = 0x7FFF;  // what a row or column record holds

void ShowValue(HWND dialog, const SizeDialogRecord& r) {
  // A size of 0 leaves the field as the dialog template has it.
  if (!r.value) return;
  if (r.units == kSizeUnitsPoints)
    SetDlgItemLineWidth(dialog, IDC_SIZE_VALUE, r.value);
  else
    SetDlgItemMeasure(dialog, IDC_SIZE_VALUE, r.value);
}

int ReadValue(HWND dialog, const SizeDialogRecord& r) {
  const int twips = r.units == kSizeUnitsPoints ? GetDlgItemLineWidth(dialog, IDC_SIZE_VALUE)
                                                : GetDlgItemMeasure(dialog, IDC_SIZE_VALUE);
  // 40000 twips becomes 32767, and a negative entry becomes 0, which Confirm refuses.
  return std::clamp(twips, 0, kMaxTwips);
}

// OK: the automatic box, else a value that must not be 0 (the dialog stays).
bool Confirm(HWND dialog, SizeDialogRecord* r) {
  // With the box checked the field is not read, so the record keeps the value it came with.
  if (Checked(dialog, IDC_SIZE_AUTOMATIC)) {
    r->automatic = 1;
    return true;
  }
  const int twips = ReadValue(dialog, *r);
  if (twips == 0) {
    WarningIdOwner(dialog, IDS_DIMENSION_NOT_ZERO);
    SetFocus(GetDlgItem(dialog, IDC_SIZE_VALUE));
    return false;
  }
  r->value = static_cast<uint16_t>(twips);
  r->automatic = 0;
  return true;
}

BOOL CALLBACK SizeDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  // This is null until WM_INITDIALOG has stored the record, which is why WM_COMMAND tests it.
  auto* r = reinterpret_cast<SizeDialogRecord*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      r = LParamToPtr<SizeDialogRecord>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(r));
      SubclassDialogButtons(dialog);
      ShowValue(dialog, *r);
      SetChecked(dialog, IDC_SIZE_AUTOMATIC, r->automatic != 0);
      r->typed = r->changed = 0;
      SendDlgItemMessage(dialog, IDC_SIZE_VALUE, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      SetFocus(GetDlgItem(dialog, IDC_SIZE_VALUE));
      // FALSE tells the dialog manager to leave the focus where it was just set.
      return FALSE;
    case WM_COMMAND:
      if (!r) return FALSE;
      // The focus test tells typing from text set by the program: only a change made while the
      // field has the focus unchecks the automatic box.
      if (LOWORD(wp) == IDC_SIZE_VALUE && HIWORD(lp) == EN_CHANGE && GetFocus() == GetDlgItem(dialog, IDC_SIZE_VALUE)) {
        SetChecked(dialog, IDC_SIZE_AUTOMATIC, false);
        r->typed = r->changed = 1;
      } else if (LOWORD(wp) == IDC_SIZE_AUTOMATIC) {
        r->changed = 1;
      } else if (wp == IDOK) {
        if (Confirm(dialog, r)) EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

bool AskSize(HWND owner, UINT dialog_id, uint16_t units, int* twips, bool* automatic) {
  if (!twips || !automatic) return false;
  SizeDialogRecord r{};
  r.units = units;
  r.value = static_cast<uint16_t>(std::clamp(*twips, 0, kMaxTwips));
  r.automatic = *automatic ? 1 : 0;
  // Any answer but OK leaves both of the caller's values untouched.
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(dialog_id), owner, SizeDlgProc, PtrToLParam(&r)) != IDOK)
    return false;
  *twips = r.value;
  *automatic = r.automatic != 0;
  return true;
}

}  // namespace

bool AskRowHeight(HWND owner, int* twips, bool* automatic) {
  return AskSize(owner, IDD_ROW_HEIGHT, kSizeUnitsPoints, twips, automatic);
}

bool AskColumnWidth(HWND owner, int* twips, bool* automatic) {
  return AskSize(owner, IDD_COLUMN_WIDTH, kSizeUnitsLength, twips, automatic);
}
