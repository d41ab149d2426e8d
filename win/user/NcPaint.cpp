// The frame in the 3.1 look: borders, caption with its boxes, menu bar and
// scroll bars.
#include "win/gdi.h"
#include "win/gdi/Screen.h"
#include "win/user/Cursor.h"
#include "win/user/Draw.h"
#include "win/user/Frame.h"
#include "win/user/Internal.h"
#include "win/user/Metrics.h"
#include "win/user/Rect.h"
#include "win/user/VisRgn.h"

namespace win::user {
namespace {

// Draws from the outside in: an outline, the coloured band, then an inner outline. Coordinates are
// relative to the window's corner.
void PaintBorder(HDC hdc, const Wnd* w, const FrameLayout& f, int width, int height, bool active) {
  if (f.border == 0) return;
  RECT all{0, 0, width, height};
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FrameColor(hdc, all, frame);
  if (f.border == 1) return;
  // A sizing frame takes the border colours, while a dialog frame takes those of the caption.
  COLORREF fill = f.thick ? GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                          : GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  int b = f.border;
  RECT inner{1, 1, width - 1, height - 1};
  // The top and bottom strips run the full width inside the outline and the side strips fit
  // between them, so nothing is filled twice.
  FillColor(hdc, {inner.left, inner.top, inner.right, b}, fill);
  FillColor(hdc, {inner.left, height - b, inner.right, inner.bottom}, fill);
  FillColor(hdc, {inner.left, b, b, height - b}, fill);
  FillColor(hdc, {width - b, b, inner.right, height - b}, fill);
  // Lies on the innermost border pixel. With b = 4 and a width of 100 it spans 3 to 97, leaving
  // two coloured pixels on each side.
  FrameColor(hdc, {b - 1, b - 1, width - b + 1, height - b + 1}, frame);
  // A maximized window shows no sizing corners.
  if (f.thick && !(w->style & WS_MAXIMIZE)) {
    // The notches that mark the sizing corners.
    int g = GetSystemMetrics(SM_CYCAPTION) + b - 1;
    FillColor(hdc, {g, 0, g + 1, b}, frame);
    FillColor(hdc, {width - g - 1, 0, width - g, b}, frame);
    FillColor(hdc, {g, height - b, g + 1, height}, frame);
    // Mirrors the left notch: with g = 23 and a width of 100 it fills column 76, leaving 23
    // columns on either side.
    FillColor(hdc, {width - g - 1, height - b, width - g, height}, frame);
    FillColor(hdc, {0, g, b, g + 1}, frame);
    FillColor(hdc, {0, height - g - 1, b, height - g}, frame);
    FillColor(hdc, {width - b, g, width, g + 1}, frame);
    FillColor(hdc, {width - b, height - g - 1, width, height - g}, frame);
  }
}

void PaintSysBox(HDC hdc, const RECT& r) {
  FillColor(hdc, r, GetSysColor(COLOR_BTNFACE));
  FillColor(hdc, {r.right - 1, r.top, r.right, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  // Leaves out the separator column on the right, so the bar is centred on the grey part.
  int w = r.right - r.left - 1, h = r.bottom - r.top;
  RECT bar{r.left + w / 2 - 6, r.top + h / 2 - 2, r.left + w / 2 + 6, r.top + h / 2 + 1};
  // The shadow goes first, one pixel down and right, so the bar covers all but its edge.
  FillColor(hdc, {bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, GetSysColor(COLOR_BTNSHADOW));
  FillColor(hdc, bar, GetSysColor(COLOR_BTNHIGHLIGHT));
  FrameColor(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
}

void PaintCaptionButton(HDC hdc, const RECT& r, bool maximized_box, bool maximized, bool pressed) {
  FillColor(hdc, {r.left, r.top, r.left + 1, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  RECT face{r.left + 1, r.top, r.right, r.bottom};
  DrawBevel(hdc, face, pressed);
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  if (!maximized_box) {
    DrawArrow(hdc, face, Arrow::Down, 4, ink);
  } else if (!maximized) {
    DrawArrow(hdc, face, Arrow::Up, 4, ink);
  } else {
    // A maximized window shows the restore sign: the face is split at mid-height, and the offsets
    // below pull the two arrows towards each other.
    RECT up = face, down = face;
    up.bottom = (face.top + face.bottom) / 2;
    down.top = up.bottom;
    DrawArrow(hdc, {up.left, up.top + 2, up.right, up.bottom + 2}, Arrow::Up, 3, ink);
    DrawArrow(hdc, {down.left, down.top - 1, down.right, down.bottom - 1}, Arrow::Down, 3, ink);
  }
}

void PaintCaption(HDC hdc, Wnd* w, const FrameLayout& f, bool active) {
  if (IsRectEmpty(&f.caption)) return;
  COLORREF back = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  FillColor(hdc, f.caption, back);
  // This line lies just below the caption rectangle, not inside it.
  FillColor(hdc, {f.caption.left, f.caption.bottom, f.caption.right, f.caption.bottom + 1},
            GetSysColor(COLOR_WINDOWFRAME));
  RECT text = f.caption;
  if (!IsRectEmpty(&f.sysbox)) {
    PaintSysBox(hdc, f.sysbox);
    text.left = f.sysbox.right;
  }
  if (!IsRectEmpty(&f.minbox)) {
    PaintCaptionButton(hdc, f.minbox, false, false, false);
    text.right = f.minbox.left;
  }
  if (!IsRectEmpty(&f.maxbox)) {
    PaintCaptionButton(hdc, f.maxbox, true, (w->style & WS_MAXIMIZE) != 0, false);
    // With a minimize box present, the text already ends at that box and must not be widened
    // again.
    if (IsRectEmpty(&f.minbox)) text.right = f.maxbox.left;
  }
  // DT_NOPREFIX shows an ampersand in the title as it is.
  DrawMenuText(hdc, w->text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
}

}  // namespace

// Clips to the visible part of the window minus its client area, so frame painting cannot touch
// the contents. The origin is the window's top left corner, and the caller must delete the DC.
HDC FrameDC(Wnd* w) {
  gdi::Region vis = VisibleRegion(w, VisKind::Window);
  vis.Subtract(gdi::Region(ScreenClientRect(w)));
  RECT wr = ScreenWindowRect(w);
  return gdi::CreateScreenDC({wr.left, wr.top}, vis);
}

void PaintFrame(Wnd* w) {
  if (!ReallyVisible(w)) return;
  bool active = w->nc_active;
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  HDC hdc = FrameDC(w);
  // A minimized window has no frame parts: the desktop colour and the class icon, if there is one,
  // are all it shows.
  if (w->style & WS_MINIMIZE) {
    RECT all{0, 0, width, height};
    FillColor(hdc, all, GetSysColor(COLOR_BACKGROUND));
    if (w->cls->icon) DrawIcon(hdc, 0, 0, w->cls->icon);
    DeleteDC(hdc);
    return;
  }
  // An empty rectangle in the layout means that the window lacks that part.
  FrameLayout f = LayoutFrame(w, width, height);
  PaintBorder(hdc, w, f, width, height, active);
  PaintCaption(hdc, w, f, active);
  if (!IsRectEmpty(&f.menubar)) {
    PaintMenuBar(hdc, w, f.menubar);
    FillColor(hdc, {f.menubar.left, f.menubar.bottom, f.menubar.right, f.menubar.bottom + 1},
              GetSysColor(COLOR_WINDOWFRAME));
  }
  if (!IsRectEmpty(&f.vscroll)) PaintScrollBar(hdc, w, SB_VERT, f.vscroll);
  if (!IsRectEmpty(&f.hscroll)) PaintScrollBar(hdc, w, SB_HORZ, f.hscroll);
  if (!IsRectEmpty(&f.sizebox)) FillColor(hdc, f.sizebox, GetSysColor(COLOR_BTNFACE));
  DeleteDC(hdc);
}

void DefNcPaint(HWND hwnd) {
  if (Wnd* w = GetWnd(hwnd)) PaintFrame(w);
}

void RedrawCaption(HWND hwnd, bool active) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  // Stored before painting because PaintFrame reads it, and stored even without a repaint so that
  // later painting uses the right state.
  w->nc_active = active;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a plain & would also match a window with
  // just a border. The last test catches dialog frames without a caption, whose band also changes
  // with activation.
  if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_THICKFRAME) ||
      (w->style & WS_CAPTION) == WS_DLGFRAME)
    PaintFrame(w);
}

}  // namespace win::user
