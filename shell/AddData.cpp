// Add Data: a curve of another kind for the selected graph, from the style
// records whose axes the graph has.
#include "shell/AddData.h"

#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "sheet/window/SheetChooser.h"
#include "shell/AppOptions.h"
#include "ui/DialogLists.h"
#include "ui/DialogLook.h"
#include "win/user/Controls.h"

namespace {

// The command fills in the graph; the dialog sets the curve, which stays null unless one was
// added.
struct AddDataState {
  HGLOBAL graph;
  HGLOBAL curve;
};
// The dialog is started without a parameter, so its procedure finds its state here. It is set
// while AddDataCommand has the dialog open.
AddDataState* g_state = nullptr;

bool FillList(HWND dlg) {
  std::vector<int> records;
  ListAddDataStyles(g_state->graph, &records);
  HWND combo = GetDlgItem(dlg, IDC_AD_STYLES);
  for (int index : records) {
    GraphStyleRecord r;
    char name[128];
    // A record that cannot be read or has no name is left out, so list positions need not match
    // record numbers.
    if (!GetGraphStyle(index, &r) || LoadString(HINSTANCE(), r.nameId, name, sizeof name) <= 0) continue;
    LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(name));
    // The record number travels with the entry, and ChosenRecord reads it back whatever the
    // entry's place in the list.
    if (at >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), index);
  }
  // False means that nothing fits the graph; the dialog then says so and ends.
  if (SendMessage(combo, CB_GETCOUNT, 0, 0) <= 0) return false;
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  return true;
}

int ChosenRecord(HWND dlg) { return ComboChosenData(dlg, IDC_AD_STYLES); }

// OK: the curve of the chosen record on a worksheet the user picks; the
// dialog stays open when either is missing.
bool AddChosenCurve(HWND dlg) {
  int record = ChosenRecord(dlg);
  if (record < 0) {
    MessageBoxId(dlg, MB_OK | MB_ICONEXCLAMATION, IDS_INVALID_DATA_TYPE);
    return false;
  }
  ChartDoc* doc = PageObjGetDoc(g_state->graph);
  Worksheet* sheet = nullptr;
  int index = -1;
  // When no sheet comes back the dialog stays open, and the user can choose again or cancel.
  if (!ChooseOrNewSheet(dlg, doc, &sheet, &index)) return false;
  g_state->curve = AddCurveToGraph(g_state->graph, sheet, record);
  return g_state->curve != HGLOBAL();
}

BOOL AddDataDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      if (!FillList(dlg)) {
        MessageBoxId(dlg, MB_OK | MB_ICONEXCLAMATION, IDS_NO_COMPATIBLE_DATA);
        // Ending the dialog during WM_INITDIALOG closes it before it is shown.
        EndDialog(dlg, IDCANCEL);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_AD_STYLES:
          // A double click on an entry does the same as OK.
          if (HIWORD(lp) == CBN_DBLCLK && AddChosenCurve(dlg)) EndDialog(dlg, IDOK);
          return TRUE;
        case IDOK:
          if (AddChosenCurve(dlg)) EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

// Answers 1 when a curve was added and 0 otherwise: no document, a selection that is not part of a
// graph, or a dialog left without a curve.
int AddDataCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  if (!doc || !IsGraphPart(PageObjGetKind(first))) return 0;
  AddDataState state{DocOwningGraph(doc, first), HGLOBAL()};
  if (!state.graph) return 0;
  // The earlier state is put back after the dialog, so a nested call does not leave the outer one
  // with a pointer to a finished stack frame.
  AddDataState* outer = g_state;
  g_state = &state;
  DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_ADD_DATA), AppFrame(), AddDataDlgProc);
  g_state = outer;
  if (!state.curve) return 0;
  // The new curve's worksheet is opened for data entry unless the options turn spreadsheets off.
  if (!(g_appOptions && g_appOptions->noSpreadsheet))
    ShowSheetWindow(window, DocGetWorksheet(doc, CurveGetSourceSheet(PageObjGetData(state.curve))), state.curve);
  return 1;
}
