// Abort polling: during a long operation only the tool bar's Stop button and
// Esc get through; every other pending message stays queued.
#include "base/Abort.h"

#include "res/misc.h"
#include "base/MessageWindows.h"
#include "base/Status.h"

#include "win/user.h"

int16_t g_abortFlag = 0;

namespace {
int g_injectCountdown = 0;

int Aborted() {
  ShowStatusId(IDS_REDRAW_ABORTED);
  g_abortFlag = 1;
  return 1;
}
}  // namespace

int CheckUserAbort() {
  if (g_abortFlag) return 1;
  if (g_injectCountdown > 0 && --g_injectCountdown == 0) return Aborted();

  // A null window would filter nothing: without a tool bar there is nothing to let through.
  HWND tool_bar = AppMessageWindows().tool_bar;
  MSG msg;
  if (tool_bar && PeekMessage(&msg, tool_bar, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE)) {
    LRESULT command = SendMessage(tool_bar, WM_TOOLBAR_HITCOMMAND, 0, msg.lParam);
    if (command == IDC_STOP) {
      SendMessage(tool_bar, msg.message, msg.wParam, msg.lParam);
      if (g_abortFlag) return Aborted();
    } else if (msg.message == WM_LBUTTONUP) {
      // A press is dropped; its release still goes, so that no button stays down.
      SendMessage(tool_bar, msg.message, msg.wParam, msg.lParam);
    }
  }
  if (PeekMessage(&msg, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_ESCAPE) Aborted();
  return g_abortFlag;
}

namespace shell::testing {
void InjectAbortAtPoll(int nth) { g_injectCountdown = nth; }
}  // namespace shell::testing
