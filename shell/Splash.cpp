// The splash window shown while the program starts.
#include "base/AppState.h"
#include "res/misc.h"
#include "shell/Application.h"
#include "shell/Messages.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"

namespace {

constexpr UINT kSplashTimer = 1;
// 14 seconds; the first tick destroys the window.
constexpr UINT kSplashMs = 14000;

// Both bitmaps are loaded by InitSplash, drawn by PaintSplash and deleted on WM_DESTROY. Being
// globals, they serve one splash window at a time.
HBITMAP g_picture;  // bitmap 40
HBITMAP g_line;     // bitmap 41

SIZE Size(HBITMAP bm) {
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

// The child's rectangle in the dialog's client coordinates, which is what SetWindowPos expects for
// a child; empty when the dialog has no such child.
RECT ChildRect(HWND dlg, int id) {
  RECT r{};
  HWND c = GetDlgItem(dlg, id);
  if (!c) return r;
  GetWindowRect(c, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(HWND(), dlg, pts, 2);
  return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void InitSplash(HWND dlg) {
  g_picture = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_SPLASH));
  g_line = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_SPLASH_LINE));
  if (g_picture) {
    const SIZE bm = Size(g_picture);
    const RECT version = ChildRect(dlg, IDC_SPLASH_VERSION);
    // Centres the version text under the picture: with a bitmap 400 wide and a text 200 wide at
    // left 10, dx is 100 - 10 = 90 and the text lands at 100. The other controls move by the same
    // amounts, so their places relative to it are kept.
    const int dx = (bm.cx - (version.right - version.left)) / 2 - version.left;
    // Moving down by the full picture height puts the controls below the bitmap, which is drawn at
    // the top.
    const int dy = bm.cy;
    HFONT font(GetStockObject(ANSI_VAR_FONT));
    int bottom = 0;
    for (int id : {IDC_SPLASH_VERSION, IDC_SPLASH_NOTICE, IDC_SPLASH_ANCHOR}) {
      HWND c = GetDlgItem(dlg, id);
      if (!c) continue;
      const RECT r = ChildRect(dlg, id);
      SetWindowPos(c, HWND(), r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessage(c, WM_SETFONT, font.value, 0);
      if (r.bottom + dy > bottom) bottom = r.bottom + dy;
    }
    SetDlgItemText(dlg, IDC_SPLASH_VERSION, "Version 1.0");
    char notice[129] = "";
    LoadString(AppInstance(), IDS_SPLASH_NOTICE, notice, sizeof notice);
    SetDlgItemText(dlg, IDC_SPLASH_NOTICE, notice);
    RECT wr, cr;
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    const int frame_x = GetSystemMetrics(SM_CXDLGFRAME);
    // The height of the caption and borders. A client rectangle starts at 0, so its bottom is its
    // height.
    const int extra_h = (wr.bottom - wr.top) - cr.bottom;
    const int w = bm.cx + 2 * frame_x;
    const int h = bottom + 4 + extra_h;
    SetWindowPos(dlg, HWND(), (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Set even when the picture did not load, so that the window still closes by itself.
  SetTimer(dlg, kSplashTimer, kSplashMs, nullptr);
}

void PaintSplash(HWND dlg) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  if (g_picture) DrawBitmapAt(dc, 0, 0, g_picture);
  if (g_line) {
    const RECT anchor = ChildRect(dlg, IDC_SPLASH_ANCHOR);
    const SIZE s = Size(g_line);
    DrawBitmapAt(dc, (anchor.left + anchor.right) / 2 - s.cx / 2, anchor.top, g_line);
  }
  EndPaint(dlg, &ps);
}

BOOL SplashDlgProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      InitSplash(dlg);
      return TRUE;
    case WM_PAINT:
      PaintSplash(dlg);
      return TRUE;
    case WM_TIMER:
      // The dialog is modeless, so it is ended with DestroyWindow and not with EndDialog.
      DestroyWindow(dlg);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dlg, kSplashTimer);
      if (g_picture) DeleteObject(g_picture);
      if (g_line) DeleteObject(g_line);
      // Emptied so that a later splash whose bitmaps fail to load does not draw or delete these
      // handles again.
      g_picture = HBITMAP();
      g_line = HBITMAP();
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND ShowSplash() {
  HWND dlg = CreateDialog(AppInstance(), MAKEINTRESOURCE(IDD_SPLASH), HWND(), SplashDlgProc);
  if (dlg) {
    ShowWindow(dlg, SW_SHOW);
    // Paints at once instead of waiting for the message loop. The timer that closes the window
    // does need messages to be dispatched.
    UpdateWindow(dlg);
  }
  return dlg;
}
