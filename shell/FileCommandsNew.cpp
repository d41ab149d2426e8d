// File > New: a new untitled chart, or a new worksheet of the current chart
// in its own spreadsheet window.
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "sheet/window/SheetChooser.h"
#include "shell/FileCommands.h"
#include "shell/FileTypes.h"
#include "shell/PageWindow.h"
#include "ui/DialogLook.h"
#include "win/user.h"

namespace {

// What the New File dialog offers: a worksheet only with a chart to hold it.
void InitNewFileDialog(HWND dialog) {
  SubclassDialogButtons(dialog);
  CheckRadioButton(dialog, IDC_NEW_CHART, IDC_NEW_SHEET, IDC_NEW_CHART);
  EnableWindow(GetDlgItem(dialog, IDC_NEW_SHEET), AppCurrentChart() ? TRUE : FALSE);
}

BOOL CALLBACK NewFileDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: InitNewFileDialog(dialog); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          EndDialog(dialog, IsDlgButtonChecked(dialog, IDC_NEW_CHART) == BST_CHECKED ? kChartWindowKind : kSheetWindowKind);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

HWND NewFileCommand() {
  int kind = kChartWindowKind;
  // With nothing open there is nothing to add a worksheet to: a chart it is.
  if (AppMdiClient() && GetWindow(AppMdiClient(), GW_CHILD))
    kind = DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_NEW_FILE), AppFrame(), NewFileDlgProc, 0);
  if (kind == kChartWindowKind) return NewUntitledChart();
  if (kind == kSheetWindowKind) return OpenNewSheetWindow(PageWindowDoc(AppCurrentChart()));
  return HWND();
}
