// Painting the tool bar: the grey face with its lines, the tabs, and the
// shown group's buttons up or down.
#include "base/MessageWindows.h"
#include "shell/ToolBarParts.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"

namespace {

// The lines at rows 25 to 27 cross the foot of the tabs, which span 5 to 28. The face must
// therefore be painted before the tabs: the selected tab's fill, from row 25 up to 29, wipes the
// lines beneath it.
constexpr int kTabLineY = 25;
constexpr int kTabPiece = 6;
constexpr int kTabHeight = 23;
// Columns in the tab bitmap where the 6-pixel end pieces start.
constexpr int kSelectedLeftX = 12, kSelectedRightX = 6, kOtherLeftX = 36, kOtherRightX = 30;
constexpr int kDownRowY = 21;

// LineTo leaves out the end point, so a line to x = w ends in the last column, w - 1.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

void PaintFace(HDC dc, const RECT& client) {
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  FillRect(dc, &client, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  const int w = client.right, h = client.bottom;
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, 0, 0, w, 0);
  HPEN grey = AppInterfaceObjects().greyPen;
  SelectObject(dc, grey ? HGDIOBJ(grey) : GetStockObject(BLACK_PEN));
  Line(dc, 0, h - 2, w, h - 2);
  Line(dc, 0, h - 1, w, h - 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, 0, kTabLineY, w, kTabLineY);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, 0, kTabLineY + 1, w, kTabLineY + 1);
  Line(dc, 0, kTabLineY + 2, w, kTabLineY + 2);
  SelectObject(dc, old_pen);
}

// `pieces` must have the tab bitmap selected. The two ends are copied from it and the top edge
// between them is drawn with lines, so the tab's width is not tied to the bitmap.
void PaintTab(HWND bar, HDC dc, HDC pieces, const ToolBarState* s, int tab) {
  RECT r;
  if (!GetToolTabRect(bar, tab, &r)) return;
  const bool selected = tab == s->shownGroup;
  BitBlt(dc, r.left, r.top, kTabPiece, kTabHeight, pieces, selected ? kSelectedLeftX : kOtherLeftX, 0, SRCCOPY);
  BitBlt(dc, r.right - kTabPiece, r.top, kTabPiece, kTabHeight, pieces, selected ? kSelectedRightX : kOtherRightX, 0,
         SRCCOPY);
  r.left += kTabPiece;
  r.right -= kTabPiece;
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, r.left, r.top, r.right, r.top);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, r.left, r.top + 1, r.right, r.top + 1);
  SelectObject(dc, old_pen);
  if (selected) {
    // Open the tab towards the buttons.
    RECT open{r.left - 3, r.bottom - 3, r.right + 4, r.bottom + 1};
    FillRect(dc, &open, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  }
  RECT text = r;
  text.top += 2;
  text.bottom -= 3;
  HFONT font = selected ? AppInterfaceObjects().boldFont : AppMessageWindows().normal_font;
  HGDIOBJ old_font = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(ANSI_VAR_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, s->groups[tab].title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old_font);
}

// A toggle shows its stored state. A plain button needs both tests, since pressedCommand keeps the
// last button pressed and the flag alone tells whether it is down now.
bool ShowsDown(const ToolBarState* s, const ToolGroup& g, const ToolButton& b) {
  if (b.flags & kToolToggle) return (b.flags & kToolDown) != 0;
  return b.command == g.pressedCommand && (s->flags & kToolPressed);
}

void PaintButtons(HDC dc, HDC cells, const ToolBarState* s) {
  if (s->shownGroup < 0) return;
  const ToolGroup& g = s->groups[s->shownGroup];
  for (int i = 0; i < g.count; ++i) {
    const ToolButton& b = g.buttons[i];
    RECT r;
    if ((b.flags & kToolControl) || b.bitmap >= kToolGroupBitmaps || !ToolEntryRect(s, i, &r)) continue;
    SelectObject(cells, s->bitmaps[b.bitmap]);
    // Each cell is copied one pixel larger than the button, so the next button's first column
    // covers the extra one. Cell 2 of 24-pixel buttons starts at column 48.
    BitBlt(dc, r.left, r.top, s->buttonWidth + 1, s->buttonHeight + 1, cells, b.cell * s->buttonWidth,
           ShowsDown(s, g, b) ? kDownRowY : 0, SRCCOPY);
  }
}

}  // namespace

void PaintToolBar(HWND bar, HDC dc, ToolBarState* s) {
  RECT client;
  GetClientRect(bar, &client);
  PaintFace(dc, client);
  if (!s) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  // PaintButtons leaves a group bitmap selected in this DC. The original must go back in before
  // DeleteDC, so that none of the state's bitmaps is still selected when the DC goes.
  HGDIOBJ old = SelectObject(mem, s->tabBitmap);
  for (int tab = 0; tab < s->tabCount; ++tab) PaintTab(bar, dc, mem, s, tab);
  PaintButtons(dc, mem, s);
  SelectObject(mem, old);
  DeleteDC(mem);
  DrawControlInsets(dc, bar);
}

void InvalidateToolEntry(ToolBarState* s, UINT command, bool now) {
  RECT r;
  if (!GetToolButtonRect(s->window, command, &r)) return;
  // The cell is one pixel wider and taller than the button: neighbours share the outline.
  ++r.right;
  ++r.bottom;
  InvalidateRect(s->window, &r, FALSE);
  // UpdateWindow paints before returning, for a change that must be seen at once; otherwise the
  // area waits for the next paint message.
  if (now) UpdateWindow(s->window);
}
