// ScrollWindow: moves the pixels of a client area and invalidates what was
// uncovered or could not be copied.
#include <cstring>
#include <vector>

#include "win/gdi/Screen.h"
#include "win/user/Caret.h"
#include "win/user/Internal.h"
#include "win/user/Paint.h"
#include "win/user/Rect.h"
#include "win/user/VisRgn.h"

using namespace win::user;
using win::gdi::Region;

namespace {

// Moves the pixels of every box of `moved` (destinations) by (dx, dy). All
// sources are read before anything is written: a box may take its pixels
// from where another box lands (a region stepped round a window over the
// area).
void CopyBoxes(const std::vector<RECT>& boxes, int dx, int dy) {
  auto s = win::gdi::Screen();
  auto row = [&](int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.stride);
  };
  std::vector<std::vector<uint32_t>> saved;
  for (const RECT& dst : boxes) {
    const int w = dst.right - dst.left, h = dst.bottom - dst.top;
    std::vector<uint32_t>& tmp = saved.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      std::memcpy(&tmp[static_cast<size_t>(y * w)], row(dst.top + y - dy) + dst.left - dx, static_cast<size_t>(w) * 4);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    const RECT& dst = boxes[i];
    const int w = dst.right - dst.left, h = dst.bottom - dst.top;
    for (int y = 0; y < h; ++y)
      std::memcpy(row(dst.top + y) + dst.left, &saved[i][static_cast<size_t>(y * w)], static_cast<size_t>(w) * 4);
  }
}

}  // namespace

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Wnd* w = GetWnd(hwnd);
  if (!w || (dx == 0 && dy == 0)) return;
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT area = client;
  if (scroll && !IntersectRect(&area, scroll, &client)) return;
  if (clip && !IntersectRect(&area, &area, clip)) return;
  RECT sc = ScreenClientRect(w);
  RECT sa = area;
  OffsetRect(&sa, sc.left, sc.top);
  // The caret must not be moved with the pixels.
  CaretOff(hwnd);
  Region vis = VisibleRegion(w, VisKind::Client);
  vis.Intersect(sa);
  Region moved(vis);
  moved.Offset(dx, dy);
  moved.Intersect(vis);
  CopyBoxes(moved.Rects(), dx, dy);
  if (!moved.Empty()) ScreenChanged(moved.Box());

  // The update region inside the area moves with the pixels.
  RECT cb = w->client;
  OffsetRect(&cb, -w->rect.left, -w->rect.top);
  RECT aw = area;
  OffsetRect(&aw, cb.left, cb.top);
  Region inside(w->update);
  inside.Intersect(aw);
  if (!inside.Empty()) {
    w->update.Subtract(inside);
    inside.Offset(dx, dy);
    inside.Intersect(aw);
    w->update.Unite(inside);
    NotePaintPending();
  }

  if (!scroll) {
    for (HWND c : std::vector<HWND>(w->children)) {
      Wnd* cw = GetWnd(c);
      if (!cw) continue;
      SetWindowPos(c, HWND(), cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      if ((w->style & WS_CLIPCHILDREN) && (cw = GetWnd(c)) && (cw->style & WS_VISIBLE))
        for (HWND d : Subtree(c)) InvalidateWhole(d);
    }
  }

  // What was uncovered, or lay under something and could not be copied.
  Region invalid(sa);
  invalid.Subtract(moved);
  invalid.Offset(-sc.left, -sc.top);
  for (const RECT& box : invalid.Rects()) InvalidateRect(hwnd, &box, TRUE);
  CaretOn(hwnd);
}
