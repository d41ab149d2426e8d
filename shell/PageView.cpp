// The zoom and scroll arithmetic of a chart window: fitting the page, the
// scroll bars of a fixed zoom, scrolling, and the layout of the window's
// children.
#include <algorithm>
#include <cstdint>

#include "base/AppState.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "shell/TextBar.h"
#include "shell/ToolbarState.h"
#include "win/kernel.h"

namespace {

// Twips of pixels at 100 %, never below 1 so that the ratios below divide.
int64_t Twips(int pixels, int dpi) {
  // At 96 dpi 96 pixels give 1440; a dpi of zero or less counts as 0 and so comes out as 1.
  int64_t t = dpi > 0 ? static_cast<int64_t>(pixels) * 1440 / dpi : 0;
  return std::max<int64_t>(t, 1);
}

// The printable extent, at least 1 twip when the margins leave nothing.
int64_t PrintableWidth(const PrintSetup& p) {
  return std::max<int64_t>(static_cast<int64_t>(p.width) - p.left - p.right, 1);
}
int64_t PrintableHeight(const PrintSetup& p) {
  return std::max<int64_t>(static_cast<int64_t>(p.height) - p.top - p.bottom, 1);
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

HWND Child(HWND window, int id) { return GetDlgItem(window, id); }

void ShowChild(HWND window, int id, bool show) {
  if (HWND c = Child(window, id)) ShowWindow(c, show ? SW_SHOWNA : SW_HIDE);
}

// The visible extent of `twips` at the zoom, the numerator at least 1.
int64_t AtZoom(int64_t twips, int num, int den) { return twips * std::max(den, 1) / std::max(num, 1); }

}  // namespace

void ScalePair(int64_t num, int64_t den, int16_t* outNum, int16_t* outDen) {
  // Zoom pairs are stored in 16 bits, so both parts are divided by the same factor, rounded up:
  // 40000 and 20000 give the factor 2 and the pair 20000/10000. A part that falls to 0 is raised
  // to 1, which keeps the zoom from dividing by zero.
  int64_t top = std::max(num, den);
  int64_t f = top > 32767 ? (top + 32766) / 32767 : 1;
  *outNum = static_cast<int16_t>(std::clamp<int64_t>(num / f, 1, 32767));
  *outDen = static_cast<int16_t>(std::clamp<int64_t>(den / f, 1, 32767));
}

PageFit FitPageToClient(const PrintSetup& page, int w, int h, int dpiX, int dpiY) {
  const int64_t wtw = Twips(w + 1, dpiX), htw = Twips(h + 1, dpiY);
  // The page is fitted with 360 twips to spare on either side, hence 720 in both directions.
  const int64_t pwf = PrintableWidth(page) + 720, phf = PrintableHeight(page) + 720;
  PageFit fit{};
  // The cross products tell whether the height is the tighter side; it then sets the zoom and the
  // page is centred across. For a printable 2880 by 5040 in a client of 2880 by 2880 twips, the
  // zoom is 2880/5760, 5760 twips show across and originX is (3600 - 5760) / 2 - 360 = -1440.
  if (pwf * htw < phf * wtw) {
    ScalePair(htw, phf, &fit.zoomNum, &fit.zoomDen);
    fit.originX = Clamp32((pwf - wtw * phf / htw) / 2 - 360);
    fit.originY = 360;
  } else {
    ScalePair(wtw, pwf, &fit.zoomNum, &fit.zoomDen);
    fit.originX = -360;
    // Page y grows upward with the top edge at 0, so spare height raises the origin instead of
    // lowering it.
    fit.originY = Clamp32((htw * pwf / wtw - phf) / 2 + 360);
  }
  return fit;
}

// The bars take room from each other, so the order counts: a horizontal bar shortens the view
// before the height is tested, and a vertical one narrows it, after which the width is measured
// again because that loss may itself call for the horizontal bar.
PageBars PlacePageBars(const PrintSetup& page, int w, int h, int zoomNum, int zoomDen, int32_t x, int32_t y,
                       int dpiX, int dpiY) {
  const int64_t pw = PrintableWidth(page), ph = PrintableHeight(page);
  int64_t vw = AtZoom(Twips(w, dpiX), zoomNum, zoomDen);
  if (vw < pw) h -= GetSystemMetrics(SM_CYHSCROLL);
  const int64_t vh = AtZoom(Twips(h, dpiY), zoomNum, zoomDen);
  if (vh < ph) {
    w -= GetSystemMetrics(SM_CXVSCROLL);
    vw = AtZoom(Twips(w, dpiX), zoomNum, zoomDen);
  }
  PageBars b{};
  b.horizontal = vw < pw;
  b.vertical = vh < ph;
  if (b.horizontal) {
    b.rangeX = Clamp32(pw - vw);
    b.originX = Clamp32(std::clamp<int64_t>(x - vw / 2, 0, pw - vw));
  } else {
    b.originX = Clamp32((pw - vw) / 2);
  }
  if (b.vertical) {
    b.rangeY = Clamp32(ph - vh);
    // The y origin runs from -(ph - vh) to 0: with ph 10000, vh 4000 and y -3000 it is -1000, so
    // -1000 to -5000 shows, centred on -3000.
    b.originY = Clamp32(std::clamp<int64_t>(y + vh / 2, -(ph - vh), 0));
  } else {
    b.originY = Clamp32((vh - ph) / 2);
  }
  return b;
}

void LayoutPageWindow(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  RECT r;
  GetClientRect(window, &r);
  const int cy = GetSystemMetrics(SM_CYHSCROLL), cx = GetSystemMetrics(SM_CXVSCROLL);
  // Bit 2 stands for the horizontal bar and bit 1 for the vertical, as SetPageScrollBars sets
  // them. Room is taken in a fixed order: the horizontal bar, the title bar above it, then the
  // vertical bar, which leaves the title bar its full width.
  if (doc->session.windowBits & 2) r.bottom -= cy;
  // The axis title bar stands across the window above the horizontal bar.
  const LONG scroll_y = r.bottom, full_width = r.right;
  HWND text_bar = Child(window, IDC_TEXT_BAR);
  const int bar_height = text_bar ? std::clamp<int>(TextBarHeight(), 0, std::max<int>(r.bottom, 0)) : 0;
  r.bottom -= bar_height;
  if (doc->session.windowBits & 1) r.right -= cx;
  const int w = std::max(r.right - r.left, 0), h = std::max(r.bottom - r.top, 0);
  if (HWND draw = Child(window, IDC_PAGE_DRAW)) MoveWindow(draw, r.left, r.top, w, h, TRUE);
  if (text_bar) MoveWindow(text_bar, 0, r.bottom, full_width, bar_height, TRUE);
  if (HWND bar = Child(window, IDC_PAGE_HSCROLL)) MoveWindow(bar, r.left, scroll_y, w, cy, TRUE);
  if (HWND bar = Child(window, IDC_PAGE_VSCROLL)) MoveWindow(bar, r.right, r.top, cx, h, TRUE);
  if (HWND box = Child(window, IDC_PAGE_CORNER)) MoveWindow(box, r.right, scroll_y, cx, cy, TRUE);
}

void FitPageView(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  RECT r;
  GetClientRect(window, &r);
  if (Child(window, IDC_TEXT_BAR)) r.bottom = std::max<LONG>(r.top, r.bottom - TextBarHeight());
  const DisplayResolution& dpi = AppDisplayResolution();
  PageFit fit = FitPageToClient(doc->pageSetup, r.right - r.left, r.bottom - r.top, dpi.x, dpi.y);
  doc->zoomNum = static_cast<uint16_t>(fit.zoomNum);
  doc->zoomDen = static_cast<uint16_t>(fit.zoomDen);
  doc->originX = fit.originX;
  doc->originY = fit.originY;
  // Both bar bits are cleared because a fitted page has nothing to scroll; ViewCentre and
  // LayoutPageWindow read them later.
  doc->session.windowBits &= static_cast<uint8_t>(~3);
  UpdateToolbarZoom(doc);
  ShowChild(window, IDC_PAGE_HSCROLL, false);
  ShowChild(window, IDC_PAGE_VSCROLL, false);
  ShowChild(window, IDC_PAGE_CORNER, false);
}

void SetPageScrollBars(HWND window, int32_t x, int32_t y) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  RECT r;
  GetClientRect(window, &r);
  const DisplayResolution& dpi = AppDisplayResolution();
  PageBars b = PlacePageBars(doc->pageSetup, r.right - r.left, r.bottom - r.top, static_cast<int16_t>(doc->zoomNum),
                             static_cast<int16_t>(doc->zoomDen), x, y, dpi.x, dpi.y);
  doc->session.windowBits =
      static_cast<uint8_t>((doc->session.windowBits & ~3) | (b.horizontal ? 2 : 0) | (b.vertical ? 1 : 0));
  doc->originX = b.originX;
  doc->originY = b.originY;
  if (HWND bar = Child(window, IDC_PAGE_HSCROLL); bar && b.horizontal) {
    SetScrollRange(bar, SB_CTL, 0, static_cast<int16_t>(b.rangeX), FALSE);
    SetScrollPos(bar, SB_CTL, b.originX, TRUE);
  }
  if (HWND bar = Child(window, IDC_PAGE_VSCROLL); bar && b.vertical) {
    SetScrollRange(bar, SB_CTL, 0, static_cast<int16_t>(b.rangeY), FALSE);
    // The thumb moves down from 0 while originY falls from 0, hence the sign.
    SetScrollPos(bar, SB_CTL, -b.originY, TRUE);
  }
  ShowChild(window, IDC_PAGE_HSCROLL, b.horizontal);
  ShowChild(window, IDC_PAGE_VSCROLL, b.vertical);
  ShowChild(window, IDC_PAGE_CORNER, b.horizontal && b.vertical);
}

// With no document the outputs are left as they were.
void ViewCentre(HWND window, int32_t* x, int32_t* y) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  RECT r;
  GetClientRect(window, &r);
  // The centre of what shows: the scroll bars take their room, as when they were placed.
  if (doc->session.windowBits & 1) r.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (doc->session.windowBits & 2) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  const DisplayResolution& dpi = AppDisplayResolution();
  const int num = static_cast<int16_t>(doc->zoomNum), den = static_cast<int16_t>(doc->zoomDen);
  *x = Clamp32(doc->originX + AtZoom(Twips(r.right - r.left, dpi.x), num, den) / 2);
  *y = Clamp32(doc->originY - AtZoom(Twips(r.bottom - r.top, dpi.y), num, den) / 2);
}

void UpdatePageView(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  if (doc->zoomMode != 0) {
    int32_t x = 0, y = 0;
    ViewCentre(window, &x, &y);
    SetPageScrollBars(window, x, y);
  } else {
    FitPageView(window);
  }
  if (HWND draw = Child(window, IDC_PAGE_DRAW)) {
    if (!IsWindowVisible(draw)) ShowWindow(draw, SW_SHOWNA);
    InvalidateRect(draw, nullptr, TRUE);
  }
}

void PageScroll(HWND window, UINT msg, int code, int pos) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  const bool horizontal = msg == WM_HSCROLL;
  HWND bar = Child(window, horizontal ? IDC_PAGE_HSCROLL : IDC_PAGE_VSCROLL);
  if (!bar) return;
  const int num = std::max<int>(static_cast<int16_t>(doc->zoomNum), 1);
  const int den = std::max<int>(static_cast<int16_t>(doc->zoomDen), 1);
  int lo = 0, hi = 0;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  const int old = GetScrollPos(bar, SB_CTL);
  int64_t next = old;
  switch (code) {
    // Steps are in page twips but scaled to cover the same distance on screen whatever the zoom:
    // at 1024/3072 a line of 90 becomes 270 and a page of 720 becomes 2160.
    case SB_LINEUP: next = old - static_cast<int64_t>(90) * den / num; break;
    case SB_LINEDOWN: next = old + static_cast<int64_t>(90) * den / num; break;
    case SB_PAGEUP: next = old - static_cast<int64_t>(720) * den / num; break;
    case SB_PAGEDOWN: next = old + static_cast<int64_t>(720) * den / num; break;
    case SB_THUMBPOSITION: next = pos; break;
    // While the thumb is dragged it alone moves; the page follows on SB_THUMBPOSITION.
    case SB_THUMBTRACK: SetScrollPos(bar, SB_CTL, std::clamp(pos, lo, hi), TRUE); return;
    case SB_TOP: next = lo; break;
    case SB_BOTTOM: next = hi; break;
    default: return;
  }
  next = std::clamp<int64_t>(next, lo, hi);
  // After a drag the bar already stands at the new position, so next equals old although the
  // origin has not changed yet; returning then would leave the page behind.
  if (next == old && code != SB_THUMBPOSITION) return;
  SetScrollPos(bar, SB_CTL, static_cast<int>(next), TRUE);
  // The page point 0, 0 is mapped to pixels under the old and the new origin, and the difference
  // is the distance to scroll, so it matches the rounding of the mapping.
  RECT before{0, 0, 0, 0};
  SetCurrentView(doc);
  LogicalToDeviceRect(&before, true);
  if (horizontal)
    doc->originX = static_cast<int32_t>(next);
  else
    doc->originY = static_cast<int32_t>(-next);
  RECT after{0, 0, 0, 0};
  SetCurrentView(doc);
  LogicalToDeviceRect(&after, true);
  HWND draw = Child(window, IDC_PAGE_DRAW);
  if (!draw) return;
  RECT client;
  GetClientRect(draw, &client);
  ScrollWindow(draw, after.left - before.left, after.top - before.top, &client, &client);
}

void ApplyPageZoom(int choice) {
  HWND window = AppCurrentChart();
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc || choice < 0 || choice > 4) return;
  doc->zoomMode = static_cast<uint8_t>(choice);
  if (choice == 0) {
    FitPageView(window);
  } else {
    // The choices 1 to 4 are one third, one half, two thirds and full size.
    static constexpr uint16_t kPairs[4][2] = {{1024, 3072}, {1024, 2048}, {2048, 3072}, {1024, 1024}};
    int32_t x = 0, y = 0;
    // The centre depends on the zoom, so it is taken before the new pair is stored; the same page
    // point then stays in the middle where the page edges allow.
    ViewCentre(window, &x, &y);
    doc->zoomNum = kPairs[choice - 1][0];
    doc->zoomDen = kPairs[choice - 1][1];
    UpdateToolbarZoom(doc);
    SetPageScrollBars(window, x, y);
  }
  UpdatePageView(window);
  // Layout comes last since it reads the bar bits that the steps above set.
  LayoutPageWindow(window);
}

void InvalidatePageChild(HWND window, BOOL erase) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return;
  if (HWND draw = Child(window, IDC_PAGE_DRAW)) {
    RECT r;
    GetPageDeviceRect(doc, &r);
    // The page rectangle's first column and row are left alone, matching the clip in
    // DrawObjectNow.
    ++r.left;
    ++r.top;
    InvalidateRect(draw, &r, erase);
  }
  for (int id : {IDC_PAGE_HSCROLL, IDC_PAGE_VSCROLL, IDC_PAGE_CORNER})
    if (HWND c = Child(window, id); c && IsWindowVisible(c)) InvalidateRect(c, nullptr, FALSE);
}
