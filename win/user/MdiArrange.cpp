// Tiling, cascading and lining up the icons of MDI children.
#include <algorithm>
#include <cmath>

#include "win/user.h"
#include "win/user/Mdi.h"
#include "win/user/MdiInternal.h"
#include "win/user/WindowStore.h"

namespace win::user::mdi {
namespace {

// The children to arrange: shown, not minimised, enabled unless asked.
std::vector<HWND> Arrangeable(Client* c, WPARAM how) {
  std::vector<HWND> v;
  // Bottom of the z-order first, so that the active child ends in front.
  std::vector<HWND> z;
  for (HWND h = GetWindow(c->self, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
  std::reverse(z.begin(), z.end());
  for (HWND h : z) {
    if (std::find(c->children.begin(), c->children.end(), h) == c->children.end()) continue;
    if (!IsWindowVisible(h) || IsIconic(h)) continue;
    if ((how & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h)) continue;
    v.push_back(h);
  }
  return v;
}

bool AnyIcon(Client* c) {
  for (HWND h : c->children)
    if (IsWindowVisible(h) && IsIconic(h)) return true;
  return false;
}

void LeaveMaximized(Client* c) {
  if (c->maximized) Restore(c, c->maximized);
}

}  // namespace

void Tile(Client* c, WPARAM how) {
  LeaveMaximized(c);
  std::vector<HWND> v = Arrangeable(c, how);
  if (v.empty()) return;
  RECT area;
  GetClientRect(c->self, &area);
  if (AnyIcon(c)) area.bottom -= static_cast<int>(ArrangeIconicWindows(c->self));
  int n = static_cast<int>(v.size());
  // Rows of windows side by side (vertical tiling), or columns of windows
  // one above another (horizontal tiling); later lines take the extras.
  int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  int along = horizontal ? area.right : area.bottom;    // the lines share this
  int across = horizontal ? area.bottom : area.right;   // each line's windows share this
  int k = 0;
  // The active window (last in v) goes first, at the top left.
  std::reverse(v.begin(), v.end());
  for (int line = 0; line < lines; ++line) {
    int in_line = n / lines + (line >= lines - n % lines ? 1 : 0);
    int a0 = along * line / lines, a1 = along * (line + 1) / lines;
    for (int j = 0; j < in_line; ++j, ++k) {
      int b0 = across * j / in_line, b1 = across * (j + 1) / in_line;
      RECT r = horizontal ? RECT{a0, b0, a1, b1} : RECT{b0, a0, b1, a1};
      SetWindowPos(v[static_cast<size_t>(k)], HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void Cascade(Client* c, WPARAM how) {
  LeaveMaximized(c);
  std::vector<HWND> v = Arrangeable(c, how);
  if (v.empty()) return;
  RECT area;
  GetClientRect(c->self, &area);
  if (AnyIcon(c)) area.bottom -= static_cast<int>(ArrangeIconicWindows(c->self));
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int n = static_cast<int>(v.size());
  // As many steps as fit while each window keeps at least half the area.
  int fit = std::max(1, std::min(area.right, area.bottom) / 2 / std::max(1, step));
  int steps = std::min(n, fit);
  int cx = std::max(area.right - step * (steps - 1), GetSystemMetrics(SM_CXMINTRACK));
  int cy = std::max(area.bottom - step * (steps - 1), GetSystemMetrics(SM_CYMINTRACK));
  for (int i = 0; i < n; ++i) {
    int s = i % steps;
    SetWindowPos(v[static_cast<size_t>(i)], HWND_TOP, s * step, s * step, cx, cy, SWP_NOACTIVATE);
  }
  c->cascade_slot = 0;
}

}  // namespace win::user::mdi

using namespace win::user;

UINT ArrangeIconicWindows(HWND parent) {
  Wnd* p = GetWnd(parent);
  if (!p) return 0;
  int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
  int pw = p->client.right - p->client.left, ph = p->client.bottom - p->client.top;
  int per_row = std::max(1, pw / sx);
  int slot = 0;
  std::vector<HWND> icons;
  for (HWND h : p->children) {
    Wnd* w = GetWnd(h);
    if (w && (w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE)) icons.push_back(h);
  }
  // In creation order: the list of children is top of the z-order first.
  std::reverse(icons.begin(), icons.end());
  for (HWND h : icons) {
    POINT pt{(slot % per_row) * sx + (sx - GetSystemMetrics(SM_CXICON)) / 2,
             ph - (slot / per_row + 1) * sy + (sy - GetSystemMetrics(SM_CYICON)) / 2};
    SetWindowPos(h, HWND(), pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Wnd* w = GetWnd(h)) w->icon_pos = pt;
    ++slot;
  }
  if (icons.empty()) return 0;
  return static_cast<UINT>(((slot + per_row - 1) / per_row) * sy);
}
