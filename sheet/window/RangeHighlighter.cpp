// The Range Highlighter: a modeless dialog in the screen's bottom-right
// corner with one button per data role of the spreadsheet window's bound
// curve. The checked role's range is coloured in the grid by its scan mode
// and shown in the edit field, where Set stores a new one and Default puts
// the kind's default back.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/CellReference.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/RoleVariables.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetWindow.h"
#include "ui/DialogLook.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

// Button i is addressed as IDC_RH_ROLE_1 + i throughout, so the role ids must stay consecutive.
constexpr int kRoleButtons = IDC_RH_ROLE_11 - IDC_RH_ROLE_1 + 1;

// The state of one open dialog, reached through DWL_USER and deleted on WM_DESTROY. The sheet,
// document and worksheet pointers are borrowed from the spreadsheet window by Bind, while side and
// curveIndex come from SetCurve.
class CRangeHighlighter {
 public:
  virtual ~CRangeHighlighter() = default;
  HWND dialog;
  HWND sheetWindow;
  HWND pageWindow;
  int curveIndex = -1;
  int side = 0;
  CSheetWindow* sheet = nullptr;
  ChartDoc* document = nullptr;
  Worksheet* worksheet = nullptr;
  uint16_t boundCurve = 0;
};

CRangeHighlighter* HighlighterOf(HWND dialog) {
  return reinterpret_cast<CRangeHighlighter*>(GetWindowLong(dialog, DWL_USER));
}

// The curve is kept as a handle word and checked again on each use: a zero word, or an object that
// is not a curve, gives a null handle, which callers treat as having no roles.
HGLOBAL CurveData(const CRangeHighlighter& h) {
  HGLOBAL curve = HGLOBAL::FromWord(h.boundCurve);
  return h.boundCurve && PageObjGetKind(curve) == OBJ_CURVE ? PageObjGetData(curve) : HGLOBAL();
}

// The checked role's index, -1 for None or none checked.
int CheckedRole(HWND dialog) {
  for (int i = 0; i < kRoleButtons; ++i)
    if (IsDlgButtonChecked(dialog, IDC_RH_ROLE_1 + i)) return i;
  return -1;
}

// The role object of the checked button, found by its kind's slot.
CCurveRole* SelectedRole(HWND dialog, const CRangeHighlighter& h) {
  HGLOBAL data = CurveData(h);
  int r = CheckedRole(dialog);
  if (!data || r < 0) return nullptr;
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int count = 0;
  // Loads the roles in the same order SetCurve used for the button labels, so row r describes
  // button r. The row's slot is then searched for in the curve's own array, because the position
  // there need not equal the button number.
  LoadCurveRoles(rows, &count, CurveGetKind(data, h.side));
  if (r >= count) return nullptr;
  DataLock<const CurveRecord> curve(data);
  CurvePtrArray* roles = SideRoles(curve.get(), h.side);
  int index = roles ? FindById(rows[r].slot, RoleKey::RoleId, roles) : -1;
  return index >= 0 ? RoleAt(roles, index) : nullptr;
}

// Fixed green, by row yellow, by column cyan, by table pink.
COLORREF ScanColor(const CCurveRole& role) {
  switch (role.PointDim()) {
    case ScanDim::Single: return RGB(130, 255, 130);
    case ScanDim::Rows: return RGB(255, 255, 0);
    case ScanDim::Columns: return RGB(0, 255, 255);
    case ScanDim::Tables: return RGB(255, 130, 255);
  }
  return RGB(255, 255, 255);
}

// Writes the range into the edit field, clipped to the sheet where clipping succeeds and as given
// otherwise. The field is rewritten only if its text would differ, and its text is selected either
// way.
void ShowRange(HWND dialog, const CRangeHighlighter& h, const CellRange& range) {
  if (!h.sheetWindow) return;
  CellRange clipped;
  if (!ClipRangeToSheet(h.worksheet, range, &clipped)) clipped = range;
  std::string text = FormatRangeRef(clipped);
  char shown[256] = {};
  GetDlgItemText(dialog, IDC_RH_RANGE, shown, sizeof shown);
  if (text != shown) SetDlgItemText(dialog, IDC_RH_RANGE, text.c_str());
  SendDlgItemMessage(dialog, IDC_RH_RANGE, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Returns false, leaving the output untouched, when no sheet is bound or the selection does not
// convert to a range. A range that cannot be clipped is passed on whole.
bool SelectionRange(const CRangeHighlighter& h, CellRange* out) {
  if (!h.sheetWindow || !h.sheet) return false;
  CellRange range;
  if (!SelectionToRange(h.sheet->selection, &range)) return false;
  if (!ClipRangeToSheet(h.worksheet, range, out)) *out = range;
  return true;
}

// Empties the sheet's highlight list and adds back at most one entry, the checked role's range.
// With None checked the list stays empty, and the repaint removes the old colour. `show` decides
// whether the edit field is overwritten too.
void RebuildHighlights(HWND dialog, const CRangeHighlighter& h, bool show) {
  if (!h.sheet) return;
  HandleListFreeAll(&h.sheet->highlightList);
  if (CCurveRole* role = SelectedRole(dialog, h)) {
    AddSheetHighlight(h.sheet, role->given, ScanColor(*role));
    if (show) ShowRange(dialog, h, role->given);
  }
  if (h.sheetWindow && IsWindow(h.sheetWindow)) SheetWindowInvalidate(h.sheetWindow, false);
}

// Copies what the dialog needs from the sheet window, or clears all of it when there is no window
// or no object behind it. The curve position and side are not touched, so a SetCurve has to
// follow.
void Bind(CRangeHighlighter* h, HWND window) {
  CSheetWindow* object = window ? SheetWindowObject(window) : nullptr;
  h->sheetWindow = object ? window : HWND();
  h->sheet = object;
  h->worksheet = object ? object->worksheet : nullptr;
  h->pageWindow = object ? object->pageWindow : HWND();
  h->document = object ? object->document : nullptr;
  h->boundCurve = object ? object->boundCurve : 0;
}

// Child controls are placed by MoveWindow in the dialog's client coordinates, whereas
// GetWindowRect answers in screen coordinates.
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(dialog, &a);
  ScreenToClient(dialog, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// Buttons for the kind's roles only; the dialog loses the height of the
// others from its top and the controls under them move up with it.
void FitRoleButtons(HWND dialog, int count) {
  HWND last = GetDlgItem(dialog, IDC_RH_ROLE_11);
  HWND kept = GetDlgItem(dialog, count > 0 ? IDC_RH_ROLE_1 + count - 1 : IDC_RH_NONE);
  if (!last || !kept || count >= kRoleButtons) return;
  // Measured before the surplus buttons are destroyed, since it needs the last one's position. If
  // that button ends at 260 and the last one kept at 140, the shift is 120.
  int shift = ClientRectOf(dialog, last).bottom - ClientRectOf(dialog, kept).bottom;
  for (int i = count; i < kRoleButtons; ++i)
    if (HWND b = GetDlgItem(dialog, IDC_RH_ROLE_1 + i)) DestroyWindow(b);
  for (int id : {IDC_RH_RANGE, IDC_RH_SET, IDC_RH_DEFAULT}) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) continue;
    RECT r = ClientRectOf(dialog, c);
    MoveWindow(c, r.left, r.top - shift, r.right - r.left, r.bottom - r.top, TRUE);
  }
  RECT w;
  GetWindowRect(dialog, &w);
  // The top goes down by the shift and the height shrinks by the same amount, so the bottom edge
  // stays where it was, in the corner of the screen.
  SetWindowPos(dialog, HWND(), w.left, w.top + shift, w.right - w.left, w.bottom - w.top - shift,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Records the list position, takes the side from the entry there and labels one button per role of
// the curve's kind on that side. It reads the sheet and curve that Bind stored, and without them
// only the position is kept.
void SetCurve(HWND dialog, CRangeHighlighter* h, int position) {
  h->curveIndex = position;
  if (!h->sheet || !h->boundCurve) return;
  DataLock<const SheetCurveEntry> entry(HandleListNth(h->sheet->curveList, position));
  if (!entry) return;
  // Bit 0 is the side; bit 1 is tested by ShowRangeAssociationWindows to choose the window. A code
  // of 1 gives side 1 here.
  h->side = entry->sideCode & 1;
  HGLOBAL data = CurveData(*h);
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int count = 0;
  if (data) LoadCurveRoles(rows, &count, CurveGetKind(data, h->side));
  count = count < kRoleButtons ? count : kRoleButtons;
  for (int i = 0; i < count; ++i) {
    char name[48] = {}, label[64];
    LoadString(AppInstance(), static_cast<UINT>(rows[i].nameId), name, sizeof name);
    // The ampersand makes the character a keyboard mnemonic. Indices 0 to 8 get 1 to 9, then
    // letters take over, so index 9 gets A and index 10 gets B.
    if (i < 9)
      std::snprintf(label, sizeof label, "&%d  %s", i + 1, name);
    else
      std::snprintf(label, sizeof label, "&%c  %s", 'A' + (i - 9), name);
    SetDlgItemText(dialog, IDC_RH_ROLE_1 + i, label);
  }
  FitRoleButtons(dialog, count);
}

void CheckRole(HWND dialog, int role) {
  int id = role < 0 ? IDC_RH_NONE : IDC_RH_ROLE_1 + role;
  CheckRadioButton(dialog, IDC_RH_NONE, IDC_RH_ROLE_11, id);
  // CheckRadioButton only changes the marks and raises no click, so the command is sent by hand to
  // make OnCommand update the highlight, the field and the buttons.
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

LRESULT OnHighlighterMessage(HWND dialog, CRangeHighlighter* h, WPARAM code, LPARAM lp) {
  switch (code) {
    case kHighlighterBind: Bind(h, HWND::FromWord(LOWORD(lp))); break;
    case kHighlighterSetCurve: SetCurve(dialog, h, static_cast<int>(lp)); break;
    case kHighlighterCheckRole: CheckRole(dialog, static_cast<int>(lp)); break;
    case kHighlighterShowRange:
      // lParam is a pointer into the sender's memory, so this code has to be sent, not posted, for
      // the range to be still there when it is read.
      if (lp) ShowRange(dialog, *h, *reinterpret_cast<const CellRange*>(lp));
      break;
    case kHighlighterShowSelection: {
      CellRange range;
      if (SelectionRange(*h, &range)) ShowRange(dialog, *h, range);
      break;
    }
    case kHighlighterRebuild: RebuildHighlights(dialog, *h, lp != 0); break;
    default: break;
  }
  return TRUE;
}

void EnableRoleCommands(HWND dialog, bool on) {
  EnableWindow(GetDlgItem(dialog, IDC_RH_SET), on);
  EnableWindow(GetDlgItem(dialog, IDC_RH_DEFAULT), on);
}

void RoleChanged(const CRangeHighlighter& h) {
  DocSetModified(h.document, 1);
  if (h.sheet && h.sheetWindow && IsWindow(h.sheetWindow)) SheetChangedNotification(h.sheet);
}

void SetCommand(HWND dialog, const CRangeHighlighter& h) {
  CCurveRole* role = SelectedRole(dialog, h);
  if (!role || !h.worksheet) return;
  char text[256] = {};
  GetDlgItemText(dialog, IDC_RH_RANGE, text, sizeof text);
  CellRange range;
  // Text that does not parse leaves the role unchanged and stays in the field, where it can be
  // corrected.
  if (!ParseRangeText(h.worksheet, text, &range)) {
    WarningIdOwner(dialog, IDS_INVALID_RANGE);
    return;
  }
  SetDataVariableRange(h.document, range, role);
  // The field already holds the text the user entered, so only the colouring is rebuilt.
  RebuildHighlights(dialog, h, false);
  RoleChanged(h);
}

void DefaultCommand(HWND dialog, const CRangeHighlighter& h) {
  int r = CheckedRole(dialog);
  HGLOBAL data = CurveData(h);
  // The role is only tested for here. RebuildHighlights looks it up again after BuildCurveRoles
  // has run, so no pointer to a role is held across the rebuild.
  if (r < 0 || !data || !SelectedRole(dialog, h)) return;
  BuildCurveRoles(data, r, h.side);
  ResolveDataVariables(h.document, SideRoles(data, h.side));
  // The range now comes from the defaults and not from the field, so the field has to be refreshed
  // as well.
  RebuildHighlights(dialog, h, true);
  RoleChanged(h);
}

void OnCommand(HWND dialog, CRangeHighlighter* h, int id) {
  if (id == IDC_RH_NONE) {
    // The None button is already checked at this point, so no role is found and the rebuild just
    // clears the highlight.
    RebuildHighlights(dialog, *h, false);
    SetDlgItemText(dialog, IDC_RH_RANGE, "");
    EnableRoleCommands(dialog, false);
  } else if (id >= IDC_RH_ROLE_1 && id <= IDC_RH_ROLE_11) {
    // A single cell selected shows the role's own range; a block keeps the
    // block's text for Set.
    CellRange range;
    // A missing selection counts as single. A block of 3 rows by 2 columns in one table does not,
    // so choosing a role then leaves the field's text alone.
    bool single = !SelectionRange(*h, &range) ||
                  (range.table_count == 1 && range.row_count == 1 && range.column_count == 1);
    RebuildHighlights(dialog, *h, single);
    EnableRoleCommands(dialog, true);
  } else if (id == IDOK || id == IDC_RH_SET) {
    SetCommand(dialog, *h);
  } else if (id == IDC_RH_DEFAULT) {
    DefaultCommand(dialog, *h);
  } else if (id == IDCANCEL) {
    DestroyWindow(dialog);
  }
}

BOOL CALLBACK RangeHighlighterDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  // Null before WM_INITDIALOG and again after WM_DESTROY; the highlighter message and WM_COMMAND
  // are therefore guarded.
  CRangeHighlighter* h = HighlighterOf(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      h = reinterpret_cast<CRangeHighlighter*>(lp);
      h->dialog = dialog;
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(h));
      AppRangeWindows().highlighter = dialog;
      if (!ModelessDialogAdd(dialog)) {
        DestroyWindow(dialog);
        return TRUE;
      }
      SubclassDialogButtons(dialog);
      MoveToScreenCorner(dialog);
      return TRUE;
    case WM_RANGE_HIGHLIGHTER: return h ? static_cast<BOOL>(OnHighlighterMessage(dialog, h, wp, lp)) : FALSE;
    case WM_COMMAND:
      if (h) OnCommand(dialog, h, static_cast<int>(LOWORD(wp)));
      return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY:
      ModelessDialogRemove(dialog);
      if (AppRangeWindows().highlighter == dialog) AppRangeWindows().highlighter = HWND();
      // Cleared before the object is deleted, so a message arriving later during destruction finds
      // null and not a freed pointer.
      SetWindowLong(dialog, DWL_USER, 0);
      delete h;
      return TRUE;
    default: return FALSE;
  }
}

// The Range Highlighter for the association at `position`, made when none
// is open; false when it cannot be made.
bool ShowRangeHighlighter(HWND sheet_window, int position) {
  DestroyHelpfulHints();
  // A reference to the shared slot, not a copy: WM_INITDIALOG fills it and WM_DESTROY empties it,
  // so it shows the current state after the creation call without being assigned here.
  HWND& dialog = AppRangeWindows().highlighter;
  if (!dialog) {
    CRangeHighlighter* h = new (std::nothrow) CRangeHighlighter;
    if (!h) return false;
    HWND made = CreateDialogParam(AppInstance(), MAKEINTRESOURCE(IDD_RANGE_HIGHLIGHTER), AppFrame(),
                                  RangeHighlighterDlgProc, reinterpret_cast<LPARAM>(h));
    if (!made) {
      delete h;
      return false;
    }
    if (!dialog) return false;  // refused and gone
  }
  // The order matters: SetCurve reads the sheet and curve stored by Bind, and checking None last
  // clears the highlight and disables Set and Default for the new curve.
  SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterBind, MAKELPARAM(sheet_window.value, 0));
  SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterSetCurve, position);
  SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterCheckRole, -1);
  // Shown without activation, so the keyboard focus stays where the user was working.
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  return true;
}

}  // namespace

void MoveToScreenCorner(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // On a 1024 by 768 screen a 200 by 300 window is placed at 824, 468. The zero size is ignored
  // because of SWP_NOSIZE.
  SetWindowPos(dialog, HWND(), GetSystemMetrics(SM_CXSCREEN) - w, GetSystemMetrics(SM_CYSCREEN) - h, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RangeWindows& AppRangeWindows() {
  static RangeWindows windows;
  return windows;
}

// Allocates a block for the range and colour and appends it to the window's list, which owns it
// from then on. On failure the block is freed here, the user is told and the list gains no entry.
bool AddSheetHighlight(CSheetWindow* object, const CellRange& range, COLORREF color) {
  if (!object) return false;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(SheetHighlight));
  {
    // The lock ends with this scope, so the block is no longer held by it when it is handed to the
    // list or freed after a failed append.
    DataLock<SheetHighlight> h(block);
    if (!h) {
      if (block) GlobalFree(block);
      NoMemoryMessage();
      return false;
    }
    h->color = color;
    h->range = range;
  }
  if (!HandleListAppend(&object->highlightList, block)) {
    GlobalFree(block);
    NoMemoryMessage();
    return false;
  }
  return true;
}

void DestroyRangeHighlighter() {
  // The shared slot is emptied by the dialog's WM_DESTROY handler, so it needs no clearing here.
  if (HWND dialog = AppRangeWindows().highlighter) DestroyWindow(dialog);
}

void DestroyRangeWindows() {
  DestroyRangeHighlighter();
  DestroyHelpfulHints();
}

void NotifyRangeHighlighter() {
  // Updates only the text in the edit field; the role keeps its range until Set is used.
  if (HWND dialog = AppRangeWindows().highlighter) SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterShowSelection, 0);
}

int ShowRangeAssociationWindows(HWND sheet_window) {
  CSheetWindow* object = SheetWindowObject(sheet_window);
  if (!object || !object->boundCurve || !object->curveList) {
    DestroyRangeHighlighter();
    return 1;
  }
  int position = SheetCurveListIndex(object);
  if (position < 0) {
    DestroyRangeWindows();
    return 1;
  }
  uint16_t side_code = 0;
  {
    // The side code is copied out so that the entry's lock is released before a window is created
    // or destroyed below.
    DataLock<const SheetCurveEntry> entry(HandleListNth(object->curveList, position));
    if (entry) side_code = entry->sideCode;
  }
  // Codes 2 and 3 lead to Helpful Hints, 0 and 1 to the Range Highlighter. An entry that could not
  // be read keeps code 0 and so takes the second path.
  if (side_code & 2) return ShowHelpfulHints(object, position);
  return ShowRangeHighlighter(sheet_window, position) ? 1 : 0;
}
