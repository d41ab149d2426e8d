/*
 * Works out where a window may draw by starting from its own rectangle and cutting away the rest.
 * The walk climbs towards the desktop, keeping what lies inside each ancestor's client area and
 * removing higher siblings where clipping applies. The window's own children are taken out last.
 */
#include "win/user/VisRgn.h"

#include "win/gdi/Screen.h"
#include "win/user/Internal.h"

namespace win::user {

using win::gdi::Region;

Region VisibleRegion(const Wnd* w, VisKind kind) {
  if (!ReallyVisible(w)) return Region();
  // One ancestor with redrawing switched off is enough to silence the window.
  for (const Wnd* a = w; a; a = GetWnd(a->parent))
    if (a->no_redraw) return Region();
  auto s = gdi::Screen();
  Region vis(kind == VisKind::Client ? ScreenClientRect(w) : ScreenWindowRect(w));
  vis.Intersect(RECT{0, 0, s.width, s.height});
  // Inside every ancestor's client area, and not under the siblings above
  // (top-level windows always clip each other; children when they ask).
  const Wnd* node = w;
  while (node && node->self != Desktop()->self) {
    const Wnd* parent = GetWnd(node->parent);
    if (!parent) break;
    if (parent->self != Desktop()->self) vis.Intersect(ScreenClientRect(parent));
    bool clip = IsTopLevel(node) || (node->style & WS_CLIPSIBLINGS);
    if (clip) {
      for (HWND sib : parent->children) {
        // Siblings are listed from the top down, so those after this one lie below it.
        if (sib == node->self) break;
        const Wnd* sw = GetWnd(sib);
        if (sw->style & WS_VISIBLE) vis.Subtract(Region(ScreenWindowRect(sw)));
      }
    }
    node = parent;
  }
  if (kind != VisKind::WindowWithChildren && (w->style & WS_CLIPCHILDREN)) {
    for (HWND c : w->children) {
      const Wnd* cw = GetWnd(c);
      if (cw->style & WS_VISIBLE) vis.Subtract(Region(ScreenWindowRect(cw)));
    }
  }
  return vis;
}

}  // namespace win::user
