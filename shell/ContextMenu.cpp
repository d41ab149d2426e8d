/*
 * Maps the document's selection to a popup menu, tracks that menu beside the pointer, and sends
 * the format command for the first selected object. A right press settles the selection and the
 * release reads it to pick the menu, so the press has to be handled first. The loaded menu is
 * shared state that lasts from one showing to the next.
 */
#include "shell/ContextMenu.h"

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "win/user/Menu.h"

namespace {

constexpr int kMenuOffset = 2;  // pixels right of and below the pointer

// The context menu stays loaded until the next one replaces it.
HMENU& LoadedContextMenu() {
  static HMENU menu;
  return menu;
}

}  // namespace

// Several selected objects share the general object menu whatever their kinds; the kind counts
// only for a single object.
int ContextMenuFor(ChartDoc* doc) {
  HGLOBAL list = DocSelectionList(doc);
  if (!list) return IDR_CONTEXT_SCREEN;
  if (HandleListCount(list) > 1) return IDR_CONTEXT_OBJECT;
  HGLOBAL only = HandleListItem(list);
  switch (PageObjGetKind(only)) {
    case OBJ_GRAPH: return IDR_CONTEXT_GRAPH;
    case OBJ_TEXT: return IDR_CONTEXT_TEXT;
    case OBJ_LEGEND: return IDR_CONTEXT_LEGEND;
    case OBJ_AXIS: return PageObjGetDisplayKind(only) == DISPLAY_AXIS_TITLE ? IDR_CONTEXT_AXIS_TITLE : IDR_CONTEXT_AXIS;
    case OBJ_CURVE: return IDR_CONTEXT_DATA;
    case OBJ_OLE: return IDR_CONTEXT_OBJECT_SHORT;
    default: return IDR_CONTEXT_OBJECT;
  }
}

void ShowContextMenu(POINT device_point, HWND draw_window) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc) return;
  HMENU& loaded = LoadedContextMenu();
  // DestroyMenu takes the submenus with it, so the popup taken from the old menu needs no release
  // of its own.
  if (loaded) DestroyMenu(loaded);
  loaded = LoadMenu(AppInstance(), MAKEINTRESOURCE(ContextMenuFor(doc)));
  HMENU popup = loaded ? GetSubMenu(loaded, 0) : HMENU();
  if (!popup) return;
  // TrackPopupMenu wants screen coordinates: a click at client (10, 20), with the client origin at
  // (100, 50), opens the menu at (112, 72).
  POINT screen = device_point;
  ClientToScreen(draw_window, &screen);
  TrackPopupMenu(popup, TPM_LEFTBUTTON, screen.x + kMenuOffset, screen.y + kMenuOffset, 0, AppFrame(), nullptr);
}

void ContextButtonDown(HWND draw_window, UINT keys, POINT device_point) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc) return;
  if (HWND editor = GetDlgItem(draw_window, IDC_TEXT_EDITOR)) {
    SendMessage(editor, WM_CLOSE, 0, 0);
    return;
  }
  if (keys & MK_LBUTTON) return;
  // An existing selection is kept, so the menu can serve several objects.
  if (!DocSelectionList(doc)) SelectAtPoint(draw_window, keys, device_point);
}

void ContextButtonUp(HWND draw_window, POINT device_point) { ShowContextMenu(device_point, draw_window); }

void OpenSelectionFormat(HWND draw_window) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc || CurrentTool() == IDM_EXPLORE_DATA) return;
  SelectionShared& shared = AppSelectionShared();
  if (shared.bandShown) {
    DrawBandRect(draw_window, shared.band);
    shared.bandShown = false;
  }
  shared.band = {};
  // An axis selected on its title edits the title; anything else opens its
  // format dialog. Both go through the chart's command handler.
  if (HGLOBAL first = HandleListItem(DocSelectionList(doc))) {
    UINT command = PageObjGetDisplayKind(first) == DISPLAY_AXIS_TITLE ? IDM_ADD_AXIS_TITLE : IDM_STYLE;
    // SendMessage returns after the command is handled, so the status text below comes last.
    SendMessage(GetParent(draw_window), WM_COMMAND, command, 0);
  }
  ShowEditObjectStatus(HGLOBAL());
}
