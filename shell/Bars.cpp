// The tool bar and entry bar windows in their places. Their buttons, fields
// and tabs are added by the tool-bar and entry-bar code; until then the
// tool bar has no button under any point.
#include "shell/FrameProcs.h"
#include "shell/services/Abort.h"

LRESULT CALLBACK ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TOOLBAR_HITCOMMAND) return 0;
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK EntryBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}
