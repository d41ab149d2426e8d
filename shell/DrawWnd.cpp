/*
 * Runs the child window in which a chart page is shown: it creates the view object, routes window
 * messages to it, and paints the page with its surround, objects, marks and guides. The view
 * pointer travels through the create parameter into window long 0, where ViewWndProc finds it for
 * later messages. Mouse input goes to the tracking code first and to the context menu if tracking
 * does not claim it. While a printer DC is set, paint requests are gathered in the view's deferred
 * rectangle, and EndPagePrinting turns them back into invalid areas.
 */
#include "shell/DrawWnd.h"

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/Guides.h"
#include "chart/PageDraw.h"
#include "chart/Selection.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/ContextMenu.h"
#include "shell/MouseTracking.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "shell/ToolbarState.h"
#include "win/classlib/Exceptions.h"
#include "win/gdi.h"

IMPLEMENT_DYNAMIC(CDrawWnd, CWindowObject)

namespace {

// The view object behind a drawing window, kept in its window long 0.
CDrawWnd* ViewOf(HWND window) { return reinterpret_cast<CDrawWnd*>(GetWindowLong(window, 0)); }

// The words are signed: with the mouse captured, a point left of the window arrives as 0xFFFB and
// must read as -5, not 65531.
POINT PointOf(LPARAM lp) { return POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}; }

// The drawing windows of every chart window, for the end of printing.
void ForEachView(void (*visit)(CDrawWnd*)) {
  HWND client = AppMdiClient();
  for (HWND child = client ? GetWindow(client, GW_CHILD) : HWND(); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // MDI children without a chart document are passed over.
    HWND draw = PageWindowDoc(child) ? GetDlgItem(child, IDC_PAGE_DRAW) : HWND();
    if (CDrawWnd* view = draw ? ViewOf(draw) : nullptr) visit(view);
  }
}

void UniteDeferred(CDrawWnd* view, const RECT& r) {
  // Without the flag the rectangle may be left from an earlier print, so the first area replaces
  // it and later ones are united with it. (0,0,10,10) and (20,20,30,30) give (0,0,30,30).
  if (!view->hasDeferred) {
    view->deferred = r;
  } else {
    UnionRect(&view->deferred, &view->deferred, &r);
  }
  view->hasDeferred = true;
}

// The objects of the update area on the page, the editor's area left out,
// and the selection marks over them.
void DrawPageView(HDC dc, HWND window, ChartDoc* doc, const RECT& update) {
  SetCurrentView(doc);
  RECT clip = update;
  DeviceToLogicalRect(&clip, true);
  SetMapMode(dc, MM_TEXT);
  HWND editor = GetDlgItem(window, IDC_TEXT_EDITOR);
  const CurrentViewValues saved_view = AppCurrentView();
  int saved_dc = 0;
  if (editor) {
    RECT r;
    GetWindowRect(editor, &r);
    // A RECT is laid out as two POINTs, so each corner is converted in place.
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.right));
    // One extra pixel is left out on each side: an editor at (10,10)-(50,30) excludes
    // (9,9)-(51,31). The DC is saved after this, so the final RestoreDC brings back a clip region
    // that still leaves the editor out.
    ExcludeClipRect(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    saved_dc = SaveDC(dc);
  }
  PaletteResetRamps();
  // While a data point is dragged only its marks are drawn again.
  if (!PointDragReplacesPage(window)) {
    RECT page;
    // This also narrows the clip region to the inside of the page, which keeps the objects drawn
    // next from spilling over its edge.
    PaintPageSurround(dc, window, doc, &page);
    AppCurrentDrawDC() = dc;
    SetViewMapping(dc, true);
    DrawPageObjects(dc, doc, DocCurrentPage(doc), &clip);
    AppCurrentDrawDC() = HDC();
    // Dropping the clip region lets marks of objects at the page edge extend beyond it; the area
    // BeginPaint allows still applies.
    SelectClipRgn(dc, HRGN());
    DrawMarksOfList(dc, doc, DocSelectionList(doc), 0, kMarkBoth, DocCurrentPage(doc));
  }
  SetCurrentView(doc);
  DrawPointEditOverlays(dc, window);
  int guide_x, guide_y;
  if (DocGuidesShown(doc) && DocGetGuidePoint(doc, &guide_x, &guide_y, 1))
    DrawGuideLines(dc, window, guide_x, guide_y, 3);
  if (editor) {
    AppCurrentView() = saved_view;
    RestoreDC(dc, saved_dc);
  }
}

}  // namespace

CDrawWnd::~CDrawWnd() {
  // Messages that still come to the window find no view.
  if (window && IsWindow(window) && ViewOf(window) == this) SetWindowLong(window, 0, 0);
}

void CDrawWnd::OnVScroll(UINT code, int pos, HWND bar) {
  // The window has no scrolling of its own; the message is passed on to an open text editor and
  // otherwise dropped.
  if (HWND editor = GetDlgItem(window, IDC_TEXT_EDITOR))
    SendMessage(editor, WM_VSCROLL, code, MAKELPARAM(pos, bar.value));
}
void CDrawWnd::OnLButtonDown(UINT keys, POINT point) { TrackLButtonDown(window, keys, point); }
void CDrawWnd::OnLButtonDblClk(UINT, POINT) {
  if (PageTool() != IDM_EXPLORE_DATA) OpenSelectionFormat(window);
}
void CDrawWnd::OnLButtonUp(UINT keys, POINT point) { TrackLButtonUp(window, keys, point); }
void CDrawWnd::OnRButtonDown(UINT keys, POINT point) {
  SelectAccelTable(ACCEL_FULL);
  if ((keys & MK_LBUTTON) || PageTool() == IDM_EXPLORE_DATA) return;
  // With an editor open, tracking is not offered the press, so it reaches ContextButtonDown, which
  // closes the editor.
  if (!GetDlgItem(window, IDC_TEXT_EDITOR) && TrackRButtonDown(window, point)) return;
  ContextButtonDown(window, keys, point);
}
void CDrawWnd::OnRButtonDblClk(UINT, POINT) {}
void CDrawWnd::OnRButtonUp(UINT, POINT point) {
  if (PageTool() == IDM_EXPLORE_DATA) return;
  // The menu appears only if no tracking is under way and TrackRButtonUp does not claim the
  // release.
  if (TrackingActive() || TrackRButtonUp()) return;
  ContextButtonUp(window, point);
}
void CDrawWnd::OnMouseMove(UINT keys, POINT point) { TrackMouseMove(window, keys, point); }
void CDrawWnd::OnTimer(UINT) { TrackTimer(window); }
int CDrawWnd::OnCreate(const CREATESTRUCT*) { return 0; }

void CDrawWnd::PaintPageView() {
  ClearUserAbort();
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint are needed even when nothing is drawn: they validate the update area,
  // without which WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &ps);
  if (AppCurrentPrinterDC() || IsRectEmpty(&ps.rcPaint) || !doc) {
    // Painted once the page is printed.
    if (AppCurrentPrinterDC() && !IsRectEmpty(&ps.rcPaint)) UniteDeferred(this, ps.rcPaint);
    EndPaint(window, &ps);
    return;
  }
  // Palette use is suppressed unless the chart window is the active MDI child; the earlier setting
  // is put back after the paint.
  const int16_t palette = SetPaletteSuppressed(GetParent(window) == AppActiveChild() ? 0 : 1);
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  DrawPageView(dc, window, doc, ps.rcPaint);
  EndPaint(window, &ps);
  SetCursor(cursor);
  ClearUserAbort();
  SetPaletteSuppressed(palette);
  LineStylePoolFreePens(doc->lineStyles.get());
  SyncToolbarWithSelection();
}

// The document's window must exist already, since it becomes the parent. Null is returned when
// memory or the window cannot be had.
CDrawWnd* CreateDrawWnd(ChartDoc* doc) {
  CDrawWnd* view = nullptr;
  try {
    view = new CDrawWnd;
  } catch (const CMemoryException&) {
    return nullptr;
  }
  view->doc = doc;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  HWND w = CreateWindow("ZCDrawWnd", "", style, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, doc->window,
                        HMENU(uint16_t{IDC_PAGE_DRAW}), AppInstance(), view);
  if (!w) {
    delete view;
    return nullptr;
  }
  return view;
}

LRESULT ViewWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages sent before WM_CREATE find no view in the window long and fall through to
  // DefWindowProc.
  if (msg == WM_CREATE) {
    auto* cs = LParamToPtr<const CREATESTRUCT>(lp);
    auto* view = cs ? static_cast<CDrawWnd*>(cs->lpCreateParams) : nullptr;
    if (!view) return 0;
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(view));
    view->window = window;
    return view->OnCreate(cs);
  }
  // Commands from child controls go up to the chart window whether or not a view is attached.
  if (msg == WM_COMMAND) return SendMessage(GetParent(window), msg, wp, lp);
  CDrawWnd* view = ViewOf(window);
  if (!view) return DefWindowProc(window, msg, wp, lp);
  const UINT keys = static_cast<UINT>(wp);
  switch (msg) {
    case WM_VSCROLL: view->OnVScroll(keys, static_cast<int16_t>(LOWORD(lp)), HWND::FromWord(HIWORD(lp))); return 0;
    case WM_LBUTTONDOWN: view->OnLButtonDown(keys, PointOf(lp)); return 0;
    case WM_LBUTTONDBLCLK: view->OnLButtonDblClk(keys, PointOf(lp)); return 0;
    case WM_LBUTTONUP: view->OnLButtonUp(keys, PointOf(lp)); return 0;
    case WM_RBUTTONDOWN: view->OnRButtonDown(keys, PointOf(lp)); return 0;
    case WM_RBUTTONDBLCLK: view->OnRButtonDblClk(keys, PointOf(lp)); return 0;
    case WM_RBUTTONUP: view->OnRButtonUp(keys, PointOf(lp)); return 0;
    case WM_MOUSEMOVE: view->OnMouseMove(keys, PointOf(lp)); return 0;
    case WM_TIMER: view->OnTimer(keys); return 0;
    case WM_PAINT: view->PaintPageView(); return 0;
    default: return DefWindowProc(window, msg, wp, lp);
  }
}

void PaintPageSurround(HDC dc, HWND window, ChartDoc* doc, RECT* page) {
  SetMapMode(dc, MM_TEXT);
  RECT client;
  GetClientRect(window, &client);
  InflateRect(&client, 1, 1);
  GetPageDeviceRect(doc, page);
  HRGN surround = CreateRectRgn(client.left, client.top, client.right, client.bottom);
  HRGN area = CreateRectRgn(page->left, page->top, page->right, page->bottom);
  // Filling just the client area outside the page avoids painting grey under the page first, which
  // would flicker.
  CombineRgn(surround, surround, area, RGN_DIFF);
  FillRgn(dc, surround, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  DeleteObject(surround);
  DeleteObject(area);
  const RECT& p = *page;
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
  HGDIOBJ old = SelectObject(dc, grey);
  // Draws a sunken frame: grey at the left and top, white at the bottom and right. LineTo leaves
  // out its end point, hence the extra pixel. For a page (10,10)-(110,90) the outer grey top runs
  // from x 9 to 111 at y 9, and the white edges lie at y 91 and x 111.
  MoveTo(dc, p.left - 1, p.bottom + 1);
  LineTo(dc, p.left - 1, p.top - 1);
  LineTo(dc, p.right + 2, p.top - 1);
  MoveTo(dc, p.left, p.bottom);
  LineTo(dc, p.left, p.top);
  LineTo(dc, p.right + 1, p.top);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, p.left, p.bottom + 1);
  LineTo(dc, p.right + 1, p.bottom + 1);
  LineTo(dc, p.right + 1, p.top - 1);
  // The old pen goes back into the DC before the grey one is deleted, as a pen must not be deleted
  // while selected.
  SelectObject(dc, old);
  DeleteObject(grey);
  // For the same page this leaves x 11 to 109 and y 11 to 89, so later drawing cannot cover the
  // inner grey lines.
  IntersectClipRect(dc, p.left + 1, p.top + 1, p.right, p.bottom);
}

void EndPagePrinting() {
  // The printer DC has to be cleared first, or the paints requested below would be deferred again.
  AppCurrentPrinterDC() = HDC();
  ForEachView([](CDrawWnd* view) {
    if (!view->hasDeferred) return;
    InvalidateRect(view->window, &view->deferred, TRUE);
    view->hasDeferred = false;
  });
}
