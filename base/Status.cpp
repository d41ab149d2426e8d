// The message bar's status text and progress bar.
#include "base/Status.h"

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {
HWND g_readyPane;  // the pane that shows "Ready", if any

HWND MessageBar() { return AppFrame() ? GetDlgItem(AppFrame(), IDC_MSG_BAR) : HWND(); }

// A negative string_id leaves the pane as it is, 0 empties it, and a positive one loads that
// string.
void SetPane(HWND bar, int pane_id, int string_id) {
  if (string_id < 0) return;
  HWND pane = GetDlgItem(bar, pane_id);
  if (!pane) return;
  char text[256] = "";
  if (string_id > 0) LoadString(AppInstance(), static_cast<UINT>(string_id), text, sizeof text);
  SetWindowText(pane, text);
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
}

}  // namespace

int ShowStatusId(UINT id) {
  if (id == 0) return SetStatusText(nullptr);
  char text[256];
  // A missing string leaves the previous status on the screen.
  if (LoadString(HINSTANCE(), id, text, sizeof text) <= 0) return 0;
  return SetStatusText(text);
}

int SetStatusText(const char* text) {
  HWND pane = AppMessageWindows().status_pane;
  if (!pane || !IsWindow(pane)) return 0;
  bool idle = !text || !*text;
  // Repeated idle requests skip the repaint. Comparing the window, not just a flag, means that a
  // pane with another handle still gets its text.
  if (idle && g_readyPane == pane) return 1;
  g_readyPane = idle ? pane : HWND();
  SetWindowText(pane, idle ? "Ready" : text);
  InvalidateRect(pane, nullptr, FALSE);
  // Paints before returning, so the text appears even if the caller goes on working without
  // handling messages.
  UpdateWindow(pane);
  return 1;
}

void SetStatusProgress(int percent, const char* text) {
  HWND pane = AppMessageWindows().status_pane;
  if (!pane || !IsWindow(pane)) return;
  // The percentage travels in wParam and the text pointer in lParam. SendMessage returns only
  // after the pane has handled them, so the text must stay valid until then.
  SendMessage(pane, WM_COMMAND, static_cast<WPARAM>(percent), PtrToLParam(text));
}

void SetStatusPanes(int main_id, int second_id, int third_id) {
  HWND bar = MessageBar();
  if (!bar) return;
  // The main pane shows the status text: emptied, it says "Ready" again,
  // and the status text knows what it shows.
  if (main_id == 0) SetStatusText(nullptr);
  // A negative main_id matches neither test and leaves the main pane alone, as SetPane does for
  // the other two.
  if (main_id > 0) ShowStatusId(static_cast<UINT>(main_id));
  SetPane(bar, IDC_PANE_2, second_id);
  SetPane(bar, IDC_PANE_3, third_id);
}

int SetPaneText(int pane_id, const char* text) {
  HWND bar = MessageBar();
  HWND pane = bar ? GetDlgItem(bar, pane_id) : HWND();
  if (!pane) return 0;
  SetWindowText(pane, text);
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
  return 1;
}

// Switching off empties the pane's text; the pane itself is not hidden.
void ShowEndModeIndicator(BOOL on) {
  HWND bar = MessageBar();
  HWND pane = bar ? GetDlgItem(bar, IDC_PANE_END) : HWND();
  if (!pane) return;
  SetWindowText(pane, on ? "END" : "");
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
}
