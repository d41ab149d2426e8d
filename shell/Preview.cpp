/*
 * Puts one chart page on a popup window as large as the screen and holds control until the user
 * ends it. ShowFullScreenPreview passes the document as the creation parameter, WM_CREATE keeps it
 * in the window's extra bytes and each paint reads it from there. A WM_COMMAND sent to the window
 * runs the nested message loop inside SendMessage, so the call returns only when the preview is
 * over and the window can be destroyed. Painting borrows the application's shared current view and
 * drawing DC.
 */
#include "shell/Preview.h"

#include <algorithm>

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/PageDraw.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "gfx/ViewMapping.h"
#include "shell/ChartCommandTargets.h"
#include "shell/PageWindow.h"
#include "win/gdi.h"

namespace {

constexpr int kTwipsPerInch = 1440;

// Margins are taken off as inclusive positions: a page 12240 wide with margins of 1440 gives 9361.
// The result is zero or negative when the margins meet or cross, so callers must test it before
// dividing.
int64_t AreaWidth(const PrintSetup& p) { return int64_t{p.width} - p.left - p.right + 1; }
int64_t AreaHeight(const PrintSetup& p) { return int64_t{p.height} - p.top - p.bottom + 1; }

bool EndsPreview(const MSG& msg) {
  if (msg.message == WM_LBUTTONDOWN) return true;
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_F3:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT: return true;
    default: return false;
  }
}

// Alt combinations arrive as WM_SYSKEYDOWN. They are dropped too, so Alt+F4 never reaches
// DefWindowProc and cannot close a window from inside the loop.
bool IsKeyPress(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// The page's printable area drawn into the fitted rectangle: window units
// are page twips, y up from the area's top left corner.
void PaintPreview(HWND window, HDC dc) {
  auto* doc = reinterpret_cast<ChartDoc*>(GetWindowLong(window, 0));
  if (!doc) return;
  WaitCursor wait;
  RECT client;
  GetClientRect(window, &client);
  const RECT fit = FitPreviewArea(doc->pageSetup, client.right, client.bottom, GetDeviceCaps(dc, LOGPIXELSX),
                                  GetDeviceCaps(dc, LOGPIXELSY));
  // This also covers a printable area below one twip, so the scale further down never gets a zero
  // width.
  if (IsRectEmpty(&fit)) return;
  const PrintSetup& page = doc->pageSetup;
  const int32_t area_w = static_cast<int32_t>(AreaWidth(page)), area_h = static_cast<int32_t>(AreaHeight(page));
  // What the drawing layer reads of the view: the zoom that shows the area at the fitted width.
  const CurrentViewValues saved = AppCurrentView();
  int16_t num = 1, den = 1;
  // The zoom is shown inches over real inches. 800 pixels at 96 dpi for 9361 twips give 1152000 to
  // 898656, about 1.28. The products are made in 64 bits.
  ScalePair(int64_t{fit.right - fit.left} * kTwipsPerInch, int64_t{area_w} * GetDeviceCaps(dc, LOGPIXELSX), &num, &den);
  SetCurrentViewValues(num, den, 0, 0);
  AppCurrentDrawDC() = dc;
  // The mode comes first because Windows ignores extents set in the fixed modes. The negative
  // height turns y upward: 0 falls on the top of the fitted rectangle and -area_h on its bottom.
  SetMapModeTracked(dc, MM_ANISOTROPIC);
  SetWindowOrgTracked(dc, 0, 0);
  SetWindowExtTracked(dc, area_w, -area_h);
  SetViewportOrgTracked(dc, fit.left, fit.top);
  SetViewportExtTracked(dc, fit.right - fit.left, fit.bottom - fit.top);
  ClearUserAbort();
  PaletteResetRamps();
  DrawPageObjects(dc, doc, DocCurrentPage(doc), nullptr);
  // The DC is good only until EndPaint, so the shared handle is cleared before this returns.
  AppCurrentDrawDC() = HDC();
  LineStylePoolFreePens(doc->lineStyles.get());
  AppCurrentView() = saved;
}

}  // namespace

RECT FitPreviewArea(const PrintSetup& page, int client_width, int client_height, int dpi_x, int dpi_y) {
  const int64_t area_w = AreaWidth(page), area_h = AreaHeight(page);
  if (area_w < 1 || area_h < 1 || client_width < 1 || client_height < 1 || dpi_x < 1 || dpi_y < 1) return RECT{};
  const int64_t client_w_twips = int64_t{client_width} * kTwipsPerInch / dpi_x;
  const int64_t client_h_twips = int64_t{client_height} * kTwipsPerInch / dpi_y;
  // Compares the two shapes by cross multiplication, without rounding. An area of 9361 by 12961
  // twips on 1024 by 768 pixels at 96 dpi is relatively narrower than the client's 15360 by 11520,
  // so the height decides: w is 554, left is 235 and the rectangle runs from 235 to 789.
  if (area_w * client_h_twips >= area_h * client_w_twips) {
    const int64_t h = int64_t{client_width} * area_h * dpi_y / (area_w * dpi_x);
    const int top = static_cast<int>((client_height - h) / 2);
    return RECT{0, top, client_width, top + static_cast<int>(h)};
  }
  const int64_t w = int64_t{client_height} * area_w * dpi_x / (area_h * dpi_y);
  const int left = static_cast<int>((client_width - w) / 2);
  return RECT{left, 0, left + static_cast<int>(w), client_height};
}

void RunPreviewLoop() {
  MSG msg;
  for (;;) {
    const BOOL got = GetMessage(&msg, HWND(), 0, 0);
    if (got <= 0) {
      // The program is asked to end: the preview goes, the request stays.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // Tested before dispatch, so the key or click that ends the preview is not delivered to a
    // window as well.
    if (EndsPreview(msg)) return;
    if (IsKeyPress(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

LRESULT CALLBACK PreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(LParamToPtr<CREATESTRUCT>(lp)->lpCreateParams));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPreview(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND: RunPreviewLoop(); return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

int ShowFullScreenPreview(ChartDoc* doc) {
  if (!doc) return 0;
  HWND had_focus = GetFocus();
  HWND preview = CreateWindow("QDVMPreview", "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), AppFrame(), HMENU(), AppInstance(), doc);
  if (!preview) return 0;
  SetFocus(preview);
  SendMessage(preview, WM_COMMAND, 0, AppFrame().value);
  DestroyWindow(preview);
  // The loop dispatches messages for the whole thread, so the window that had the focus may be
  // gone by now.
  if (had_focus && IsWindow(had_focus)) SetFocus(had_focus);
  return 1;
}

void RegisterPreview() { AppChartCommandTargets().showFullScreenPreview = ShowFullScreenPreview; }
