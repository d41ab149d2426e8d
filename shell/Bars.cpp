// The tool bar window in its place. Its buttons, fields and tabs are added
// by the tool-bar code; until then it has no button under any point.
#include "shell/FrameProcs.h"
#include "base/Abort.h"

LRESULT CALLBACK ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TOOLBAR_HITCOMMAND) return 0;
  return DefWindowProc(hwnd, msg, wp, lp);
}
