// Graph > 1 ... 12: the Graph Range dialog, which sets one data role of the
// Range Association's curve to a range or a variable typed or chosen, with
// the role's two scan modes.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/CellReference.h"
#include "calc/DataVariable.h"
#include "calc/SheetVariables.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "curves/RoleVariables.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetFormatCommands.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"

namespace {

// With " Range" added, the longest name makes 121 + 6 = 127 characters, which with the terminator
// just fills the request's 128-byte title.
constexpr int kRoleNameChars = 121;
// A button's place in this order is the number stored in the scan bits.
constexpr int kScanButtons = 4;  // fixed, by row, by column, by table

// What the dialog works on.
struct GraphRangeRequest {
  // Filled by AssociationRole along with the role lookup, and shown as the dialog's caption.
  char title[128];
  CSheetWindow* sheet;
  ChartDoc* document;
  Worksheet* worksheet;
  int role;
  CCurveRole* curveRole;
};

// Null until WM_INITDIALOG has stored the pointer.
GraphRangeRequest* Request(HWND dialog) {
  return reinterpret_cast<GraphRangeRequest*>(GetWindowLong(dialog, DWL_USER));
}

void SelectEdit(HWND dialog) {
  // In the Win16 form of EM_SETSEL `lp` carries the start in its low word and the end in its high
  // word, so 0 to 0xFFFF takes in the whole text.
  SendDlgItemMessage(dialog, IDC_GRAPH_RANGE_TEXT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(GetDlgItem(dialog, IDC_GRAPH_RANGE_TEXT));
}

// The selection when it is more than a cell, else the role's range, each
// clipped to the cells in use.
std::string StartText(const GraphRangeRequest& r) {
  const CellRange selected = SheetSelectedRange(*r.sheet);
  // A single cell, with all three counts 1, is taken as just the cursor's place, so the role's
  // present range is shown instead.
  const bool block = selected.table_count != 1 || selected.row_count != 1 || selected.column_count != 1;
  const CellRange shown = block ? selected : r.curveRole->given;
  CellRange clipped;
  // When clipping gives no range the unclipped one is shown, so the field still starts with a
  // reference.
  if (!ClipRangeToSheet(r.worksheet, shown, &clipped)) clipped = shown;
  return FormatRangeRef(clipped);
}

void Init(HWND dialog, GraphRangeRequest* r) {
  SubclassDialogButtons(dialog);
  SetWindowText(dialog, r->title);
  AddVariableNames(GetDlgItem(dialog, IDC_GRAPH_RANGE_NAMES), LB_ADDSTRING, r->worksheet);
  SetDlgItemText(dialog, IDC_GRAPH_RANGE_TEXT, StartText(*r).c_str());
  // The series buttons go with the point mask and the category buttons with the series mask. Apply
  // writes them back in the same pairing, so the two places have to change together.
  const int series = r->curveRole->scanFlags & kScanPointMask;
  const int category = (r->curveRole->scanFlags & kScanSeriesMask) >> kScanSeriesShift;
  CheckRadioButton(dialog, IDC_SERIES_SCAN_FIXED, IDC_SERIES_SCAN_TABLE, IDC_SERIES_SCAN_FIXED + series);
  CheckRadioButton(dialog, IDC_CATEGORY_SCAN_FIXED, IDC_CATEGORY_SCAN_TABLE, IDC_CATEGORY_SCAN_FIXED + category);
  SelectEdit(dialog);
}

// Puts the chosen variable's range into the text field but leaves the focus in the list. That
// matters because the EN_CHANGE this causes clears the list's selection only while the text field
// has the focus.
void NameChosen(HWND dialog, const GraphRangeRequest& r) {
  HWND list = GetDlgItem(dialog, IDC_GRAPH_RANGE_NAMES);
  const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  char name[160] = {};
  // Covers both no selection, where the index is negative, and a name that can't be read.
  if (index < 0 || SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), PtrToLParam(name)) < 0) return;
  CellRange range{};
  // A name without a range leaves the typed text as it was.
  if (!GetSheetVariableRange(r.worksheet, name, &range)) return;
  SetDlgItemText(dialog, IDC_GRAPH_RANGE_TEXT, FormatRangeRef(range).c_str());
  SendDlgItemMessage(dialog, IDC_GRAPH_RANGE_TEXT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// OK: one range or variable into the role with the checked scans; a bad
// text keeps the dialog.
bool Apply(HWND dialog, GraphRangeRequest* r) {
  char text[256] = {};
  GetDlgItemText(dialog, IDC_GRAPH_RANGE_TEXT, text, sizeof text);
  CellRange range{};
  // Parsing comes before any change to the role, so a bad text leaves the curve untouched and the
  // user can correct it in the selected field.
  if (!ParseRangeText(r->worksheet, text, &range)) {
    WarningIdOwner(dialog, IDS_INVALID_RANGE);
    SelectEdit(dialog);
    return false;
  }
  CCurveRole* role = r->curveRole;
  SetDataVariableRange(r->document, range, role);
  // An index past the last button is brought down to 3, by table, so it fits the stored scan
  // numbers.
  const int series =
      std::min(GetCheckedRadioIndex(dialog, IDC_SERIES_SCAN_FIXED, IDC_SERIES_SCAN_TABLE + 1), kScanButtons - 1);
  const int category =
      std::min(GetCheckedRadioIndex(dialog, IDC_CATEGORY_SCAN_FIXED, IDC_CATEGORY_SCAN_TABLE + 1), kScanButtons - 1);
  // Only the two scan fields are replaced; the other bits of the flags are carried over.
  role->scanFlags = static_cast<uint8_t>((role->scanFlags & ~(kScanPointMask | kScanSeriesMask)) | series |
                                         (category << kScanSeriesShift));
  // Resolving waits until the new range and the new scan bits are both in the role. The document
  // and the sheet are told after that.
  ResolveDataVariable(r->document, role);
  DocSetModified(r->document, 1);
  SheetChangedNotification(r->sheet);
  // An open highlighter is sent the role's number first and is then told to rebuild.
  if (HWND highlighter = AppRangeWindows().highlighter) {
    SendMessage(highlighter, WM_RANGE_HIGHLIGHTER, kHighlighterCheckRole, r->role);
    SendMessage(highlighter, WM_RANGE_HIGHLIGHTER, kHighlighterRebuild, 0);
  }
  return true;
}

BOOL CALLBACK GraphRangeDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  GraphRangeRequest* r = Request(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      r = LParamToPtr<GraphRangeRequest>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(r));
      Init(dialog, r);
      // FALSE keeps the focus where Init put it, in the text field; TRUE would let the dialog
      // manager move it to its default control.
      return FALSE;
    case WM_COMMAND:
      // Controls can send notifications before WM_INITDIALOG has stored the request.
      if (!r) return FALSE;
      if (LOWORD(wp) == IDC_GRAPH_RANGE_NAMES && HIWORD(lp) == LBN_SELCHANGE) {
        NameChosen(dialog, *r);
      } else if (LOWORD(wp) == IDC_GRAPH_RANGE_TEXT && HIWORD(lp) == EN_CHANGE &&
                 GetFocus() == GetDlgItem(dialog, IDC_GRAPH_RANGE_TEXT)) {
        // Typing makes the text differ from the chosen variable, so the list's selection is
        // dropped. The focus test leaves out text set by NameChosen.
        SendDlgItemMessage(dialog, IDC_GRAPH_RANGE_NAMES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      } else if (wp == IDOK) {
        // The dialog closes only when Apply accepted the text.
        if (Apply(dialog, r)) EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

// The role `index` of the association's side: its row's name and its object.
CCurveRole* AssociationRole(const CSheetWindow& object, int index, char* title, size_t size) {
  // Returns null at the first thing missing: no bound curve, an object of another kind, no data,
  // an index outside the rows, or no such role on this side. `title` may already be written when
  // the final lookup fails.
  HGLOBAL curve = HGLOBAL::FromWord(object.boundCurve);
  if (!object.boundCurve || PageObjGetKind(curve) != OBJ_CURVE) return nullptr;
  HGLOBAL data = PageObjGetData(curve);
  if (!data) return nullptr;
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int count = 0;
  // The rows depend on the kind of curve on the association's data side, so the same index can
  // mean different roles on different curves.
  LoadCurveRoles(rows, &count, CurveGetKind(data, object.dataSide));
  if (index < 0 || index >= count) return nullptr;
  char name[kRoleNameChars + 1] = {};
  LoadString(AppInstance(), static_cast<UINT>(rows[index].nameId), name, sizeof name);
  std::snprintf(title, size, "%s Range", name);
  CurvePtrArray* roles = SideRoles(data, object.dataSide);
  // A row's index is not its role's position in the array, so the role is found by the id in the
  // row's slot.
  const int found = roles ? FindById(rows[index].slot, RoleKey::RoleId, roles) : -1;
  return found >= 0 ? RoleAt(roles, found) : nullptr;
}

}  // namespace

bool GraphRangeCommand(HWND window, int role) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object || !object->document) return false;
  GraphRangeRequest request{};
  request.sheet = object;
  request.document = object->document;
  request.worksheet = object->worksheet;
  request.role = role;
  // The role is looked up before the undo snapshot, so a command that can't run leaves no snapshot
  // behind.
  request.curveRole = AssociationRole(*object, role, request.title, sizeof request.title);
  if (!request.curveRole) return false;
  // Taken before the dialog opens, because Apply changes the role directly.
  SaveUndoSnapshot(object, kUndoNone, nullptr);
  // The request is on this stack, which serves because the call returns only once the dialog has
  // closed. Any result but OK skips the repaint.
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_GRAPH_RANGE), AppFrame(), GraphRangeDlgProc,
                     PtrToLParam(&request)) != IDOK)
    return false;
  SheetWindowInvalidate(window, false);
  return true;
}
