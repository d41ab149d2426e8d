// The chart window's procedure and the drawing window's: the children made at
// creation, sizing, activation, scrolling, the close question, and the page
// shown on its grey surround.
#include "shell/PageWindow.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/Selection.h"
#include "dialogs/CurrentAttrs.h"
#include "gfx/AppPalette.h"
#include "gfx/Gradient.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetWindow.h"
#include "shell/DrawWnd.h"
#include "shell/DrawingTools.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PointEdit.h"
#include "shell/Settings.h"
#include "shell/ToolbarState.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// Ties document and window to each other before any child is made. A null document returns first,
// so the window is not marked here as a chart window.
void CreatePageChildren(HWND window, ChartDoc* doc) {
  if (!doc) return;
  SetWindowLong(window, CHILD_LONG_KIND, KIND_CHART);
  SetWindowLong(window, CHILD_LONG_OBJECT, reinterpret_cast<LONG_PTR>(doc));
  doc->window = window;
  // WS_VISIBLE is left out, so the two scroll bars and the grey corner start hidden, and the sizes
  // given at creation are only placeholders.
  const DWORD hidden = WS_CHILD | WS_CLIPCHILDREN;
  CreateWindow("scrollbar", "", hidden | SBS_VERT, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, window,
               HMENU(uint16_t{IDC_PAGE_VSCROLL}), AppInstance(), nullptr);
  CreateWindow("scrollbar", "", hidden | SBS_HORZ, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, window,
               HMENU(uint16_t{IDC_PAGE_HSCROLL}), AppInstance(), nullptr);
  CreateWindow("static", "", hidden | SS_GRAYRECT, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, window,
               HMENU(uint16_t{IDC_PAGE_CORNER}), AppInstance(), nullptr);
  doc->view = CreateDrawWnd(doc);
  DestroyRangeWindows();
  NoteCurrentChart(window);
  NoteActiveChild(window);
}

// A document's worksheet windows close before its worksheets are freed, so
// that none of them paints a worksheet that is gone.
void CloseDocumentSheetWindows(const ChartDoc* doc) {
  HWND client = AppMdiClient();
  if (!doc || !client) return;
  std::vector<HWND> sheets;
  // The windows are gathered first and destroyed afterwards, because each WM_MDIDESTROY takes a
  // window out of the sibling list that GW_HWNDNEXT is walking.
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (const CSheetWindow* sheet = SheetWindowObject(c); sheet && sheet->document == doc) sheets.push_back(c);
  for (HWND c : sheets)
    if (IsWindow(c)) SendMessage(client, WM_MDIDESTROY, c.value, 0);
}

// The order matters: the worksheet windows go while the document still exists, then the window's
// pointer is cleared so that PageWindowDoc answers null from then on, and the delete comes last. A
// null document passes through harmlessly.
void DestroyPageDoc(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  CloseDocumentSheetWindows(doc);
  SetWindowLong(window, CHILD_LONG_OBJECT, 0);
  ForgetCurrentChart(window);
  ForgetActiveChild(window);
  delete doc;
}

void ShowNoDocumentMenu() {
  HWND client = AppMdiClient();
  if (!client) return;
  // The high word, where the Window menu's handle would go, is 0, so no list of child windows is
  // kept. The message does not redraw the menu bar, hence DrawMenuBar below.
  SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(AppMenu(MENU_FRAME).value, 0));
  UpdateRecentFileMenu();
  DrawMenuBar(AppFrame());
}

// Runs for gaining and losing activation alike. Both end the point edit and the current tool
// first, since these belong to the chart being worked on; only then do the two cases part.
void OnActivate(HWND window, bool active) {
  EndPointEdit();
  if (auto end_tool = AppFrameServices().endCurrentTool) end_tool();
  if (!active) {
    ShowDrawingTools(false);
    ShowNoDocumentMenu();
    return;
  }
  DestroyRangeWindows();
  ShowEntryBar(false);
  if ((AppBarFlags() & BAR_DRAWINGTOOLS) && IsWindowVisible(window)) ShowDrawingTools(true);
  NoteCurrentChart(window);
  NoteActiveChild(window);
  SelectAccelTable(ACCEL_FULL);
  ChartDoc* doc = PageWindowDoc(window);
  // The application has one working colour scheme, so each activation overwrites it with the
  // colours of the document now in front.
  if (doc) std::memcpy(AppColorScheme().colors, doc->defaultColors, sizeof AppColorScheme().colors);
  UpdateToolbarZoom(doc);
  ShowChartMenu();
  SetEntryTextByProgram("");
  EnableEntryBar(false);
  if (doc) doc->currentLayer = 0;
  SetFocus(window);
  UpdatePickTolerance(window);
  if (auto reword = AppFrameServices().updateEmbeddingMenus) reword(window);
  SyncToolbarWithSelection();
}

// Another window changed the palette: the document's colour ramps go back
// into it, unless the palette is realising itself or this window did it.
void OnPaletteChanged(HWND window, HWND changer) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc || AppPalette().realizing || changer == window) return;
  HDC dc = GetDC(window);
  if (IsPaletteDevice(dc, &AppPalette())) {
    PaletteResetRamps();
    PaletteRestoreRamps(dc, doc->session.gradientRamps);
  }
  ReleaseDC(window, dc);
}

// A refusal returns 0 without reaching DefMDIChildProc, which keeps the window open. Otherwise the
// default handling destroys it, and the document is freed when WM_DESTROY arrives.
LRESULT OnClose(HWND window) {
  if (!QueryClosePage(window)) return 0;
  return DefMDIChildProc(window, WM_CLOSE, 0, 0);
}

}  // namespace

ChartDoc* PageWindowDoc(HWND window) {
  // The kind is tested before the object is read, because the stored pointer may be taken as a
  // ChartDoc only in a chart window.
  if (!window || !IsWindow(window) || GetWindowLong(window, CHILD_LONG_KIND) != KIND_CHART) return nullptr;
  return reinterpret_cast<ChartDoc*>(GetWindowLong(window, CHILD_LONG_OBJECT));
}

// Cases that break go on to DefMDIChildProc, which must see WM_SIZE and WM_SETFOCUS to manage
// maximised and active MDI children. Cases that return are finished here.
LRESULT PageChildWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      // The document arrives two levels down: the MDI client passes its MDICREATESTRUCT as
      // lpCreateParams, and that structure's lParam is the ChartDoc.
      auto* cs = LParamToPtr<const CREATESTRUCT>(lp);
      auto* mdi = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      CreatePageChildren(window, mdi ? reinterpret_cast<ChartDoc*>(mdi->lParam) : nullptr);
      return 0;
    }
    case WM_DESTROY:
      // An edit in this window refers to the document's curve, so it must end before
      // DestroyPageDoc deletes the document. An edit in another chart window is left running.
      if (AppPointEdit() && AppPointEdit()->chartWindow == window) EndPointEdit();
      DestroyPageDoc(window);
      break;
    case WM_CHAR: PointEditTypedKey(msg, wp, lp); return 0;
    case WM_SIZE:
      UpdatePageView(window);
      LayoutPageWindow(window);
      break;
    case WM_SETFOCUS:
      SelectAccelTable(ACCEL_FULL);
      break;
    case WM_CLOSE:
      return OnClose(window);
    case WM_QUERYENDSESSION:
      return QueryClosePage(window) ? 0 : 1;
    case WM_COMMAND:
      if (auto command = AppChildHandlers().chartCommand)
        return command(window, static_cast<UINT>(wp), lp);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The scroll code is the whole of wp, and the position is the low word of lp read as signed,
      // so 0xFFFF arrives as -1.
      PageScroll(window, msg, static_cast<int>(wp), static_cast<int16_t>(LOWORD(lp)));
      return 0;
    case WM_MDIACTIVATE:
      OnActivate(window, wp != 0);
      return 0;
    case WM_PALETTECHANGED: OnPaletteChanged(window, HWND::FromWord(static_cast<uint16_t>(wp))); return 0;
    default:
      break;
  }
  return DefMDIChildProc(window, msg, wp, lp);
}

void ShowChartMenu() {
  HWND client = AppMdiClient();
  if (!client) return;
  SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(AppMenu(MENU_CHART).value, AppWindowMenu(MENU_CHART).value));
  UpdateRecentFileMenu();
  DrawMenuBar(AppFrame());
}
