// The frame's MDI children, found through the MDI client.
#include "base/MdiChildren.h"

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/user/Mdi.h"

HWND ActiveMdiChild(BOOL* maximized) {
  // Cleared first, so the caller has a defined value even when there is no MDI client.
  if (maximized) *maximized = FALSE;
  if (!AppMdiClient()) return HWND();
  // The reply packs the child's handle into the low word and its maximized state into the high
  // word.
  LRESULT r = SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0);
  if (maximized) *maximized = HIWORD(r) != 0;
  return HWND(static_cast<uint16_t>(LOWORD(r)));
}

int32_t ChildKind(HWND child) {
  if (!child) return 0;
  LONG_PTR kind = GetWindowLong(child, CHILD_LONG_KIND);
  return kind == KIND_CHART || kind == KIND_SHEET ? static_cast<int32_t>(kind) : 0;
}

// Collects the handles before the caller acts on them, so activating a child, which changes the
// window order, cannot upset the walk.
std::vector<HWND> MdiChildren() {
  std::vector<HWND> out;
  HWND client = AppMdiClient();
  for (HWND c = client ? GetWindow(client, GW_CHILD) : HWND(); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

int CountMdiChildren(HWND client) {
  int n = 0;
  if (client)
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

void RenameChildWindows(const char* old_title, const char* new_title) {
  char upper[256];
  // Cut to 255 characters and the NUL, then upper-cased in place, which leaves new_title
  // untouched.
  lstrcpyn(upper, new_title, sizeof upper);
  AnsiUpper(upper);
  for (HWND c : MdiChildren()) {
    char title[256] = "";
    GetWindowText(c, title, sizeof title);
    if (lstrcmpi(title, old_title) == 0) SetWindowText(c, upper);
  }
}
