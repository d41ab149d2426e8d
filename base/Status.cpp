// The message bar's status text and progress bar.
#include "base/Status.h"

#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {
HWND g_readyPane;  // the pane that shows "Ready", if any
}  // namespace

int ShowStatusId(UINT id) {
  if (id == 0) return SetStatusText(nullptr);
  char text[256];
  if (LoadString(HINSTANCE(), id, text, sizeof text) <= 0) return 0;
  return SetStatusText(text);
}

int SetStatusText(const char* text) {
  HWND pane = AppMessageWindows().status_pane;
  if (!pane || !IsWindow(pane)) return 0;
  bool idle = !text || !*text;
  if (idle && g_readyPane == pane) return 1;
  g_readyPane = idle ? pane : HWND();
  SetWindowText(pane, idle ? "Ready" : text);
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
  return 1;
}

void SetStatusProgress(int percent, const char* text) {
  HWND pane = AppMessageWindows().status_pane;
  if (!pane || !IsWindow(pane)) return;
  SendMessage(pane, WM_COMMAND, static_cast<WPARAM>(percent), PtrToLParam(text));
}
