// Picking the worksheet a graph reads: the "Select Spreadsheet Resource"
// list, a new worksheet when none is picked, and the spreadsheet window that
// shows one.
#include "sheet/window/SheetChooser.h"

#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MdiChildren.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/TextRoutines.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/FileDialogs.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetFrameSlots.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "ui/DialogLook.h"
#include "win/user/Controls.h"

namespace {

// Showing a sheet ends the chart's editing modes and its tool, as a click
// on the frame does.
void EndToolAndPageModes() {
  // Each service is called only if the frame has filled its slot, and the modes end before the
  // tool does.
  if (auto end_modes = AppFrameServices().endActivePageModes) end_modes();
  if (auto end_tool = AppFrameServices().endCurrentTool) end_tool();
}

// What the list dialog works on and hands back. ChooseSpreadsheetResource keeps it on its stack
// and the dialog procedure reaches it through g_choice.
struct SheetChoice {
  ChartDoc* doc;
  Worksheet* chosen;
};
// Set only while the list dialog runs, and null otherwise. ImportSheetFile relies on that to tell
// which document it should load into.
SheetChoice* g_choice = nullptr;

// Walks the children of the MDI client and compares their worksheets by address. Children that are
// not spreadsheet windows yield no object and are passed over; a null handle means the worksheet
// is not on show.
HWND SheetWindowShowing(const Worksheet* sheet) {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (CSheetWindow* object = SheetWindowObject(c); object && SheetWindowGetWorksheet(object) == sheet) return c;
  return HWND();
}

// Rebuilds the list from the document, so it is called again after a rename, a deletion or a click
// on the filter. With the filter on, list positions no longer match worksheet indexes: if the
// first of three sheets is in use, the second stands at position 0.
void FillSheetList(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_SS_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  bool unreferenced = IsDlgButtonChecked(dlg, IDC_SS_UNREFERENCED);
  ChartDoc* doc = g_choice->doc;
  for (int i = 0; i < DocWorksheetCount(doc); ++i) {
    if (unreferenced && DocIsSheetInUse(doc, i)) continue;
    char name[128];
    if (DocWorksheetName(doc, i, name, sizeof name)) SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(name));
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // An empty list does not get the focus, which would leave the user on a control with nothing to
  // pick.
  if (SendMessage(list, LB_GETCOUNT, 0, 0) > 0) SetFocus(list);
}

Worksheet* SelectedSheet(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_SS_LIST);
  LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
  char name[128] = "";
  // The selected entry is turned back into a worksheet through its name, since its position may
  // differ from the index. The buffer is as large as the one FillSheetList read the names into, so
  // an entry fits. Null means nothing is selected.
  if (at < 0 || SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(at), PtrToLParam(name)) < 0) return nullptr;
  return DocFindWorksheet(g_choice->doc, name);
}

void DeleteSelectedSheet(HWND dlg) {
  Worksheet* sheet = SelectedSheet(dlg);
  int index = -1;
  if (!sheet || !DocWorksheetIndex(g_choice->doc, sheet, &index)) return;
  // A worksheet that a window shows or a curve reads is refused before the question is even asked,
  // since deleting it would leave them pointing at nothing.
  if (DocIsSheetInUse(g_choice->doc, index)) {
    WarningIdOwner(dlg, IDS_SHEET_IN_USE);
    return;
  }
  if (MessageBoxId(dlg, MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_DELETE_SHEET, sheet->name) != IDYES) return;
  DocDeleteWorksheet(g_choice->doc, index);
  DocSetModified(g_choice->doc, 1);
  FillSheetList(dlg);
}

// The name being given to one of the document's worksheets.
struct SheetRename {
  ChartDoc* doc;
  int index;
  char name[128];
};
// Set only while the name dialog runs; the dialog procedure and NameRefused read it.
SheetRename* g_rename = nullptr;

// Empty, or the name of another worksheet of the document (a worksheet may
// keep its own).
bool NameRefused(const char* name) {
  int other = -1;
  // The index comparison lets the user press OK without changing the name: the worksheet found is
  // then the one being renamed, not another.
  return !*name || (DocFindWorksheetName(g_rename->doc, name, &other) && other != g_rename->index);
}

BOOL SheetNameDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: {
      SubclassDialogButtons(dlg);
      HWND edit = GetDlgItem(dlg, IDC_SN_NAME);
      SetWindowText(edit, g_rename->name);
      SetFocus(edit);
      // Selects the whole old name, so typing replaces it.
      SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
      // first control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: {
          char name[sizeof g_rename->name] = "";
          GetDlgItemText(dlg, IDC_SN_NAME, name, sizeof name);
          if (NameRefused(name)) {
            WarningIdOwner(dlg, IDS_SHEET_NAME_USED);
            // The dialog stays open after the warning and g_rename keeps the old name, so the user
            // can try again or cancel.
            return TRUE;
          }
          // Both buffers have the same size, so the whole array is copied at once. The new name
          // reaches the document only in RenameSelectedSheet, after the dialog has closed with OK.
          std::memcpy(g_rename->name, name, sizeof name);
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// The selected worksheet takes the name the user gives it, and every window
// titled with the old name's file-name part the new one's.
void RenameSelectedSheet(HWND dlg) {
  ChartDoc* doc = g_choice->doc;
  SheetRename rename{doc, -1, ""};
  Worksheet* sheet = SelectedSheet(dlg);
  if (!sheet || !DocWorksheetIndex(doc, sheet, &rename.index)) return;
  DocWorksheetName(doc, rename.index, rename.name, sizeof rename.name);
  char old_name[sizeof rename.name];
  // Kept aside because the dialog overwrites rename.name, and the window titles are found by the
  // old name.
  std::memcpy(old_name, rename.name, sizeof old_name);
  // The previous pointer is put back afterwards, so the global never points at this stack frame
  // once the function has returned.
  SheetRename* outer = g_rename;
  g_rename = &rename;
  const int answer = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_NAME), dlg, SheetNameDlgProc);
  g_rename = outer;
  if (answer != IDOK) return;
  DocRenameWorksheet(doc, rename.index, rename.name);
  RenameChildWindows(FileNamePart(old_name), FileNamePart(rename.name));
  DocSetModified(doc, 1);
  FillSheetList(dlg);
}

BOOL SheetListDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: {
      SubclassDialogButtons(dlg);
      bool none = DocWorksheetCount(g_choice->doc) == 0;
      // With no worksheets there is nothing to accept, rename or delete, so only the other buttons
      // stay usable and New gets the focus below.
      for (int id : {IDOK, IDC_SS_RENAME, IDC_SS_DELETE}) EnableWindow(GetDlgItem(dlg, id), !none);
      FillSheetList(dlg);
      if (none) SetFocus(GetDlgItem(dlg, IDC_SS_NEW));
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_SS_LIST:
          // A double click on an entry counts as OK; other notifications from the list are left
          // alone.
          if (HIWORD(lp) != LBN_DBLCLK) return FALSE;
          [[fallthrough]];
        case IDOK:
          // May be null when the filter has emptied the list. The dialog still ends with OK, and
          // ChooseOrNewSheet then makes a new worksheet as it does for New.
          g_choice->chosen = SelectedSheet(dlg);
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          g_choice->chosen = nullptr;
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case IDC_SS_NEW:
          // New creates nothing here. It clears the choice, and the null that comes back tells the
          // caller to make the worksheet.
          g_choice->chosen = nullptr;
          DocSetModified(g_choice->doc, 1);
          EndDialog(dlg, IDC_SS_NEW);
          return TRUE;
        case IDC_SS_IMPORT: {
          int index = -1;
          // A cancelled or failed import keeps the list open with the earlier choice in place.
          if (!ImportSheetFile(dlg, &g_choice->chosen, &index)) return TRUE;
          DocSetModified(g_choice->doc, 1);
          EndDialog(dlg, IDC_SS_IMPORT);
          return TRUE;
        }
        case IDC_SS_RENAME: RenameSelectedSheet(dlg); return TRUE;
        case IDC_SS_DELETE: DeleteSelectedSheet(dlg); return TRUE;
        case IDC_SS_UNREFERENCED: FillSheetList(dlg); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int DocIsSheetInUse(ChartDoc* doc, int index) {
  Worksheet* sheet = DocGetWorksheet(doc, index);
  if (!sheet) return 0;
  // The window test comes first, as it needs no search through the page objects.
  if (SheetWindowShowing(sheet)) return 1;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE) continue;
    HGLOBAL data = PageObjGetData(o);
    // The output worksheet counts only for a curve that has processing; without it the stored
    // output index is not looked at.
    if (CurveGetSourceSheet(data) == index || (CurveHasProcessing(data) && CurveGetOutputSheet(data) == index))
      return 1;
  }
  return 0;
}

int ChooseSpreadsheetResource(HWND owner, ChartDoc* doc, Worksheet** inout) {
  if (!doc || !inout) return 0;
  // Starts from the caller's worksheet. The dialog changes this copy, so the caller's pointer
  // stays as it was on cancel or failure.
  SheetChoice choice{doc, *inout};
  SheetChoice* outer = g_choice;
  g_choice = &choice;
  int r = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_SELECT_SHEET), owner, SheetListDlgProc);
  g_choice = outer;
  // DialogBox returns -1 when the dialog cannot be made, and that counts as cancelled. OK, New and
  // Import all count as a choice.
  if (r == IDCANCEL || r < 0) return 0;
  *inout = choice.chosen;
  return 1;
}

int ChooseOrNewSheet(HWND owner, ChartDoc* doc, Worksheet** inout, int* index) {
  if (!ChooseSpreadsheetResource(owner, doc, inout)) return 0;
  // A null choice, or a worksheet the document does not know, falls through to making a new one.
  if (*inout && DocWorksheetIndex(doc, *inout, index)) return 1;
  char name[128];
  MakeWorksheetName(doc, name, sizeof name);
  Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
  if (!sheet) return NoMemoryMessage(), 0;
  if (!DocAddWorksheet(doc, index, sheet, name)) {
    // A refused worksheet is not the document's: nothing may read it.
    WorksheetDelete(sheet);
    return 0;
  }
  *inout = sheet;
  return 1;
}

int ImportSheetFile(HWND owner, Worksheet** out, int* index) {
  // Inside the list dialog the file goes to the document being chosen for; elsewhere it goes to
  // that of the current chart.
  ChartDoc* doc = g_choice ? g_choice->doc : DocOfChartWindow(AppCurrentChart());
  char file[256] = "", title[256] = "";
  int type = 0;
  if (!doc || !out || !ShowOpenDataFileDialog(owner, file, title, &type)) return 0;
  auto load = AppSheetFrameSlots().loadDataFileSheet;
  Worksheet* sheet = load ? load(doc, file, type, index) : nullptr;
  if (!sheet) return 0;
  // The worksheet is already loaded when this is asked. No only marks it as having no data file,
  // so its contents stay.
  if (MessageBoxId(owner, MB_YESNO | MB_ICONQUESTION, IDS_KEEP_FILE_LINK, sheet->path) == IDNO)
    sheet->file_type = kNoDataFile;
  *out = sheet;
  return 1;
}

HWND ShowSheetForCurve(ChartDoc* doc, Worksheet* sheet, HGLOBAL curve, int side) {
  if (!doc || !sheet) return HWND();
  if (HWND shown = SheetWindowShowing(sheet)) {
    EndToolAndPageModes();
    // A window that is already active keeps its present binding; the curve and side passed in are
    // not applied.
    if (HWND(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0)) == shown) return shown;
    CSheetWindow* object = SheetWindowObject(shown);
    // The old association is dropped before the window comes to the top, and the new one is set
    // only afterwards. Without a curve the window stays unbound.
    object->dataSide = 0;
    object->boundCurve = 0;
    HandleListFreeAll(&object->curveList);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, shown.value, 0);
    if (!curve) return shown;
    object->dataSide = static_cast<uint8_t>(side);
    object->boundCurve = curve.Word();
    RebuildSheetCurveList(object);
    // Highlight number 0 stands for no association, so the curve list's numbers are shifted up by
    // one: entry 0 is highlight 1.
    SetHighlightRange(shown, static_cast<uint16_t>(SheetCurveListIndex(object) + 1), 1);
    return shown;
  }
  // A new window gets its curve and side when its object is made, so the steps above are not
  // repeated.
  CSheetWindow* object = NewSheetWindow(doc, sheet, curve.Word(), side);
  if (!object) return NoMemoryMessage(), HWND();
  EndToolAndPageModes();
  char title[128];
  lstrcpyn(title, sheet->name, sizeof title);
  return CreateSheetMdiChild(title, nullptr, object);
}

HWND OpenNewSheetWindow(ChartDoc* doc) {
  CSheetWindow* object = doc ? NewSheetWindow(doc, nullptr, 0, 0) : nullptr;
  if (!object) return HWND();
  char title[80];
  // The title is cut to 79 characters and the terminator; the worksheet's own name is not changed.
  lstrcpyn(title, object->worksheet->name, sizeof title);
  HWND window = CreateSheetMdiChild(title, nullptr, object);
  if (window) SheetWindowSetModified(object, true);
  return window;
}

int ShowSheetWindow(HWND page_window, Worksheet* sheet, HGLOBAL curve) {
  ChartDoc* doc = DocOfChartWindow(page_window);
  if (!doc || !sheet) return 0;
  if (HWND shown = SheetWindowShowing(sheet)) {
    // An open window is bound again even when it is already active, and to side 0, unlike in
    // ShowSheetForCurve.
    SheetWindowBind(SheetWindowObject(shown), doc, sheet, curve.Word(), 0);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, shown.value, 0);
    return 1;
  }
  CSheetWindow* object = NewSheetWindow(doc, sheet, curve.Word(), 0);
  if (!object) return NoMemoryMessage(), 0;
  return CreateSheetMdiChild(sheet->name, nullptr, object) ? 1 : 0;
}
