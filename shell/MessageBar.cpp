// The message bar: the main text pane through which status and progress
// texts show, and three indicator panes.
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "win/kernel.h"
#include "win/user.h"

LRESULT CALLBACK MessageBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
      const int ids[] = {IDC_PANE_MAIN, IDC_PANE_2, IDC_PANE_3, IDC_PANE_END};
      for (int id : ids) {
        HWND pane = CreateWindow("ZCSStatic", id == IDC_PANE_MAIN ? "Ready" : "", style, 0, 0, 0, 0, hwnd,
                                 HMENU(static_cast<uint16_t>(id)), AppInstance(), nullptr);
        // Answering -1 makes the bar's own creation fail, so it never stands with a pane missing.
        if (!pane) return -1;
        // Recorded so that status texts from elsewhere find the main pane.
        if (id == IDC_PANE_MAIN) StartupMessageWindows().status_pane = pane;
      }
      return 0;
    }
    case WM_SIZE: {
      RECT frame{};
      if (GetParent(hwnd)) GetClientRect(GetParent(hwnd), &frame);
      // The main pane takes what the fixed panes leave. In a frame 800 wide w is 558: the panes
      // span 4-562, 564-664, 666-766 and 768-798, with gaps of 2. Changing a width means changing
      // 242 and the offsets after it.
      const int w = frame.right - 242;
      const int h = GetSystemMetrics(SM_CYCAPTION);
      MoveWindow(GetDlgItem(hwnd, IDC_PANE_MAIN), 4, 2, w, h, TRUE);
      MoveWindow(GetDlgItem(hwnd, IDC_PANE_2), w + 6, 2, 100, h, TRUE);
      MoveWindow(GetDlgItem(hwnd, IDC_PANE_3), w + 108, 2, 100, h, TRUE);
      MoveWindow(GetDlgItem(hwnd, IDC_PANE_END), w + 210, 2, 30, h, TRUE);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_COMMAND:
      return AppFrame() ? SendMessage(AppFrame(), msg, wp, lp) : 0;
    case WM_LBUTTONDBLCLK:
      if (AppFrame()) PostMessage(AppFrame(), WM_COMMAND, IDM_MSG_BAR, 0);
      return 0;
    case WM_DESTROY:
      // Children still exist during WM_DESTROY, so IsChild can tell whether the recorded pane is
      // this bar's; a pane of another bar stays recorded.
      if (AppMessageWindows().status_pane && IsChild(hwnd, AppMessageWindows().status_pane))
        StartupMessageWindows().status_pane = HWND();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}
