// Painting a tabbed dialog: the cards of the rows and the tabs on them.
#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "ui/TabDialog.h"
#include "win/gdi.h"

namespace {

constexpr COLORREF kDarkGrey = RGB(127, 127, 127);

// Answers in the host's client coordinates; a zero id or an absent control gives the whole client
// area.
RECT AreaRect(HWND host, int id) {
  RECT r{};
  HWND area = id ? GetDlgItem(host, id) : HWND();
  if (!area) {
    GetClientRect(host, &r);
    return r;
  }
  GetWindowRect(area, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(HWND(), host, pts, 2);
  return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

// Right and bottom are exclusive, so b = t + 1 paints a line one pixel high.
void Fill(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, brush);
}

void PaintCards(HDC dc, CTabDialog* d, int w) {
  const RECT strip = AreaRect(d->host, d->stripAreaId);
  const RECT page = AreaRect(d->host, d->pageAreaId);
  HBRUSH grey = CreateSolidBrush(kDarkGrey);
  HBRUSH black(GetStockObject(BLACK_BRUSH));
  HBRUSH white(GetStockObject(WHITE_BRUSH));
  HBRUSH light(GetStockObject(LTGRAY_BRUSH));
  // Rows go from back to front so that the front card covers the others, leaving only their right
  // and bottom edges in sight. Each row further back sits 12 pixels right, its top 23 higher and
  // its bottom 12 higher: with the strip at left 10 and bottom 60 and the page bottom at 300, row
  // 2 gets l = 34, t = 14, b = 276.
  for (int n = TabRowCount(d) - 1; n >= 0; --n) {
    const int l = strip.left + 12 * n, r = l + w * d->tabsPerRow;
    const int t = strip.bottom - 23 * n, b = page.bottom - 12 * n;
    if (n > 0) {
      Fill(dc, l, b - 3, r, b - 2, grey);
      Fill(dc, l, b - 2, r, b, black);
      Fill(dc, r - 1, t, r, b - 2, grey);
    } else {
      Fill(dc, l, t, r, b, light);
      Fill(dc, l, t, r, t + 1, black);
      Fill(dc, l, b - 1, r, b, black);
      Fill(dc, l, t, l + 1, b, black);
      Fill(dc, r - 1, t, r, b, black);
      Fill(dc, l + 1, t + 1, r - 1, t + 2, white);
      Fill(dc, l + 1, t + 1, l + 2, b - 1, white);
      // Painted after the white lines, so the corner pixels that both cover end up grey.
      Fill(dc, l + 1, b - 2, r - 1, b - 1, grey);
      Fill(dc, r - 2, t + 1, r - 1, b - 1, grey);
    }
  }
  DeleteObject(grey);
}

void PaintTabs(HDC dc, CTabDialog* d) {
  // Without a bitmap the tabs are still drawn, only lacking their 6-pixel end pieces.
  HDC pieces = d->tabBitmap ? CreateCompatibleDC(dc) : HDC();
  HGDIOBJ old_piece = pieces ? SelectObject(pieces, d->tabBitmap) : HGDIOBJ();
  HBRUSH black(GetStockObject(BLACK_BRUSH));
  HBRUSH white(GetStockObject(WHITE_BRUSH));
  HBRUSH light(GetStockObject(LTGRAY_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  const int n = static_cast<int>(d->pages.size());
  for (int i = 0; i < n; ++i) {
    const CTabPage* p = d->pages[static_cast<size_t>(i)];
    const RECT t = GetTabPageRect(i, d);
    const bool current = p->pageId == d->currentPageId;
    const bool first = i % d->tabsPerRow == 0;
    // The final page also ends its row when that row is not full: with 7 pages at 4 per row, page
    // 6 is third in its row and still last.
    const bool last = i % d->tabsPerRow == d->tabsPerRow - 1 || i == n - 1;
    // The bitmap holds 6-pixel pieces side by side, those for the current tab from 0 and those for
    // the rest 24 further on. A current tab alone in its row takes its ends from 0 and 18.
    const int left_x = current ? (first ? 0 : 12) : (first ? 24 : 36);
    const int right_x = current ? (last ? 18 : 6) : (last ? 42 : 30);
    const int h = current ? 23 : 20;
    if (pieces) {
      BitBlt(dc, t.left, t.top, 6, h, pieces, left_x, 0, SRCCOPY);
      BitBlt(dc, t.right - 6, t.top, 6, h, pieces, right_x, 0, SRCCOPY);
    }
    Fill(dc, t.left + 6, t.top, t.right - 6, t.top + 1, black);
    if (current) {
      Fill(dc, t.left + 6, t.top + 1, t.right - 6, t.top + 4, white);
      Fill(dc, t.left + 6, t.top + 4, t.right - 6, t.bottom, light);
      // Reaches below the tab and a little past both sides to open the card's top edge under it,
      // so the cards have to be painted first.
      Fill(dc, t.left - 3, t.bottom, t.right + 4, t.bottom + 4, light);
    } else {
      Fill(dc, t.left + 6, t.top + 1, t.right - 6, t.top + 2, white);
    }
    HFONT font = current ? AppInterfaceObjects().boldFont : AppMessageWindows().normal_font;
    HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    RECT text{t.left + 6, t.top + 2, t.right - 6, t.bottom - 1};
    DrawText(dc, p->title, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
  }
  if (pieces) {
    // The bitmap belongs to the dialog data and can be selected into only one memory DC at a time,
    // so it is released before this DC goes.
    SelectObject(pieces, old_piece);
    DeleteDC(pieces);
  }
}

void PaintTabStrip(HDC dc, CTabDialog* d) {
  if (d->pages.empty()) return;
  const RECT strip = AreaRect(d->host, d->stripAreaId);
  const int rows = TabRowCount(d);
  // Each row behind the front one costs 12 pixels of width for its offset. A strip 424 wide with 3
  // rows of 4 tabs gives (424 - 24) / 4 = 100; any remainder is dropped.
  const int w = (strip.right - strip.left - 12 * (rows - 1)) / d->tabsPerRow;
  PaintCards(dc, d, w);
  PaintTabs(dc, d);
}

}  // namespace

void PaintTabDialog(HWND dlg, CTabDialog* d) {
  const bool own_look = DrawsOwnDialogLook();
  if (own_look) DrawDialogFrame(dlg);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  RECT client;
  GetClientRect(dlg, &client);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = mem ? CreateCompatibleBitmap(dc, client.right, client.bottom) : HBITMAP();
  // Composes off screen and copies the result in one step; if the DC or bitmap cannot be had, the
  // tabs are painted straight to the window.
  if (mem && bm) {
    HGDIOBJ old = SelectObject(mem, bm);
    FillRect(mem, &client, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    PaintTabStrip(mem, d);
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
  } else {
    PaintTabStrip(dc, d);
  }
  if (bm) DeleteObject(bm);
  if (mem) DeleteDC(mem);
  // From here on drawing goes directly to the window, after the copy, which would otherwise cover
  // it.
  if (own_look) DrawControlInsets(dc, dlg);
  // A negative id means no current page and must be caught before the cast, which would turn -1
  // into 65535.
  if (d->currentPageId >= 0)
    if (CTabPage* p = GetTabPage(static_cast<uint16_t>(d->currentPageId), d); p && p->paint) p->paint(d, p, dc);
  EndPaint(dlg, &ps);
}
