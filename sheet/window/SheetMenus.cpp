// The spreadsheet menu's state when it opens: what the clipboard, the
// worksheet's data file and links allow, the Range Association's choices
// with the current one checked, one Graph item per data role of the
// association's curve, and the calculation and gridline check marks.
#include <cstdio>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MdiChildren.h"
#include "base/MenuItems.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "res/misc.h"
#include "sheet/SheetLinks.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"
#include "win/user/Menu.h"

namespace {

// These are positions counted from 0, not command ids, so adding or moving an item in the menu
// resource means changing them here.
constexpr int kGraphMenu = 3;
constexpr int kRangeAssociationPosition = 2;
// Everything from this position to the end of the Graph menu is taken to be a role item and is
// replaced on each update.
constexpr int kFirstRoleItemPosition = 4;
constexpr int kRoleNameLength = 40;

void Enable(HMENU menu, UINT id, bool on) { EnableMenuCommand(menu, id, on); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuCommand(menu, id, on); }
// GetMenuState answers with all bits set when the menu has no such item.
bool HasItem(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

void EditAndFileItems(HMENU menu, const CSheetWindow& object) {
  const Worksheet* ws = object.worksheet;
  CellRange selection;
  SelectionToRange(object.selection, &selection);
  const bool links = SelectionHasLinks(ws, selection);
  const bool text = IsClipboardFormatAvailable(CF_TEXT) != 0;
  const bool data_file = WorksheetHasDataFile(ws);
  Enable(menu, IDM_UNDO, SheetUndoAvailable(&object));
  Enable(menu, IDM_PASTE, text);
  // Pasting a link needs both text and the "Link" format on the clipboard, and is refused where
  // the selection already holds links. Registering a name again just returns the number it already
  // has.
  Enable(menu, IDM_PASTE_LINK, !links && text && IsClipboardFormatAvailable(RegisterClipboardFormat("Link")));
  Enable(menu, IDM_SHEET_LINKS, data_file || (ws && ws->links != HGLOBAL()));
  Enable(menu, IDM_SHEET_SAVE_DATA, ws && ws->file_type == kDataFileNative);
  Enable(menu, IDM_CLEAR_TAG, data_file);
  Enable(menu, IDM_CLEAR_LINK, links);
}

// One item per entry of the curve list, "&k  kind", the association checked.
void RangeAssociationItems(HMENU popup, const CSheetWindow& object) {
  // The list and the ids are walked side by side. Entries beyond the last id get no item.
  HGLOBAL node = object.curveList;
  for (UINT id = IDM_RANGE_ASSOCIATION_FIRST; id <= IDM_RANGE_ASSOCIATION_LAST; ++id) {
    const bool present = HasItem(popup, id);
    if (!node) {
      // The list has ended, so an item still present is left from an earlier, longer list.
      if (present) DeleteMenu(popup, id, MF_BYCOMMAND);
      continue;
    }
    char text[160];
    {
      // The inner block ends the lock on the entry before the menu is changed and the list is
      // stepped on.
      DataLock<const SheetCurveEntry> e(HandleListItem(node));
      std::snprintf(text, sizeof text, "&%u  %s", id - IDM_RANGE_ASSOCIATION_FIRST + 1, e ? e->name : "");
    }
    if (present)
      ModifyMenu(popup, id, MF_BYCOMMAND | MF_STRING, id, text);
    else
      AppendMenu(popup, MF_STRING, id, text);
    node = HandleListNext(node);
  }
  // Without an association the index is -1, which makes this the id of the "none" item; index 0
  // gives the id right after it.
  const UINT checked = static_cast<UINT>(IDM_RANGE_ASSOCIATION_NONE + SheetCurveListIndex(&object) + 1);
  for (UINT id = IDM_RANGE_ASSOCIATION_NONE; id <= IDM_RANGE_ASSOCIATION_LAST; ++id)
    if (HasItem(popup, id)) Check(popup, id, id == checked);
}

// The association's curve data and side; false when there is none.
bool AssociationData(const CSheetWindow& object, HGLOBAL* data, int* side) {
  // The data and side are meant for use only when the result is true, as the early returns leave
  // them unset.
  int position = SheetCurveListIndex(&object);
  if (position < 0) return false;
  DataLock<const SheetCurveEntry> e(HandleListNth(object.curveList, position));
  HGLOBAL curve = e ? HGLOBAL::FromWord(e->curve) : HGLOBAL();
  // The entry's handle is checked to be a curve before its data is asked for.
  if (!curve || PageObjGetKind(curve) != OBJ_CURVE) return false;
  *data = PageObjGetData(curve);
  *side = e->sideCode & 1;
  return *data != HGLOBAL();
}

// Default Ranges and, after it, one "&k  role..." item per role of the
// association's side, in place of the ones the menu showed before.
void DefaultRangeItems(HMENU graph, const CSheetWindow& object) {
  // With seven items in the menu, three are stale, and their ids run on from the first role id
  // without gaps, as the loop below adds them. A failed count gives a negative number, and nothing
  // is deleted.
  const int stale = GetMenuItemCount(graph) - kFirstRoleItemPosition;
  for (int i = 0; i < stale; ++i) DeleteMenu(graph, static_cast<UINT>(IDM_DEFAULT_RANGE_FIRST + i), MF_BYCOMMAND);
  HGLOBAL data;
  int side = 0;
  const bool association = object.curveList && AssociationData(object, &data, &side);
  Enable(graph, IDM_DEFAULT_RANGES, association);
  if (!association) return;
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int count = 0;
  LoadCurveRoles(rows, &count, CurveGetKind(data, side));
  // The number of items is held to the reserved ids as well as to the roles found, so an item
  // never takes another command's id.
  for (int i = 0; i < count && i <= IDM_DEFAULT_RANGE_LAST - IDM_DEFAULT_RANGE_FIRST; ++i) {
    char name[kRoleNameLength + 1] = {}, text[64];
    LoadString(AppInstance(), static_cast<UINT>(rows[i].nameId), name, sizeof name);
    std::snprintf(text, sizeof text, "&%d  %s...", i + 1, name);
    AppendMenu(graph, MF_STRING, static_cast<UINT>(IDM_DEFAULT_RANGE_FIRST + i), text);
  }
}

void GraphItems(HMENU menu, const CSheetWindow& object, bool maximized) {
  // A maximized MDI child puts its system menu in front of the menu bar, which moves each popup
  // one place to the right.
  HMENU graph = GetSubMenu(menu, kGraphMenu + (maximized ? 1 : 0));
  if (!graph) return;
  if (HMENU association = GetSubMenu(graph, kRangeAssociationPosition)) RangeAssociationItems(association, object);
  const RangeWindows& windows = AppRangeWindows();
  Enable(graph, IDM_RANGE_HIGHLIGHTER, object.curveList != HGLOBAL());
  Check(graph, IDM_RANGE_HIGHLIGHTER, windows.highlighter || windows.hints);
  DefaultRangeItems(graph, object);
}

void DataItems(HMENU menu, const CSheetWindow& object) {
  Check(menu, IDM_AUTO_RECALC, object.options & CSheetWindow::kAutoRecalc);
  Check(menu, IDM_AUTO_REDRAW, object.options & CSheetWindow::kAutoRedraw);
  Check(menu, IDM_DISPLAY_GRIDLINES, object.worksheet && (object.worksheet->display_flags & kDisplayGridlines));
}

void UpdateActiveSheetMenus(HWND /*frame*/, HMENU menu) {
  BOOL maximized = FALSE;
  HWND child = ActiveMdiChild(&maximized);
  // The active child need not be a spreadsheet or exist at all; UpdateSheetMenus then finds no
  // object and leaves the menu as it is.
  UpdateSheetMenus(child, menu, maximized != FALSE);
}

}  // namespace

void UpdateSheetMenus(HWND window, HMENU menu, bool maximized) {
  const CSheetWindow* object = SheetWindowObject(window);
  if (!object || !menu) return;
  EditAndFileItems(menu, *object);
  GraphItems(menu, *object, maximized);
  DataItems(menu, *object);
}

// The sheet menus are updated through this handler, so it has to be set before the first menu
// opens.
void RegisterSheetMenus() { AppChildHandlers().sheetMenus = UpdateActiveSheetMenus; }
