/*
 * Drawing helpers for flat rectangles, frames, bevels, arrows and menu text. Bevels and arrows are
 * built from filled rectangles, so FillColor does their painting. Text is drawn and measured in
 * the same system font, so that measured sizes agree with what is drawn.
 */
#include "win/user/Draw.h"

#include <algorithm>

#include "win/gdi.h"
#include "win/user/Metrics.h"
#include "win/user/MenuStore.h"

namespace win::user {

void FillColor(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void FrameColor(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(hdc, &r, b);
  DeleteObject(b);
}

void DrawBevel(HDC hdc, const RECT& r, bool pressed) {
  FillColor(hdc, r, GetSysColor(COLOR_BTNFACE));
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  if (pressed) std::swap(light, dark);
  // The light edges stop one pixel short, which leaves the top right and bottom left corners to
  // the dark edges.
  FillColor(hdc, {r.left, r.top, r.right - 1, r.top + 1}, light);
  FillColor(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
  FillColor(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
  FillColor(hdc, {r.right - 1, r.top, r.right, r.bottom}, dark);
  // A raised bevel gets a second dark line inside the first, but not when it is 6 pixels or less
  // either way.
  if (!pressed && r.right - r.left > 6 && r.bottom - r.top > 6) {
    FillColor(hdc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, dark);
    FillColor(hdc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, dark);
  }
}

void DrawArrow(HDC hdc, const RECT& r, Arrow dir, int size, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Rows of a triangle: width 1, 3, 5 ... 2*size-1, drawn as filled lines.
  for (int i = 0; i < size; ++i) {
    // The tip is drawn first and the base last. For Down with size 3 and cy 10, the rows are y 11,
    // 10 and 9, with widths 1, 3 and 5.
    int half = i;
    RECT line;
    switch (dir) {
      case Arrow::Up: line = {cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}; break;
      case Arrow::Down: line = {cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1}; break;
      case Arrow::Left: line = {cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}; break;
      case Arrow::Right: line = {cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1}; break;
    }
    FillColor(hdc, line, color);
  }
}

void DrawMenuText(HDC hdc, const std::string& text, const RECT& r, UINT format, COLORREF color) {
  HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int old_mode = SetBkMode(hdc, TRANSPARENT);
  COLORREF old_color = SetTextColor(hdc, color);
  // DrawText takes a rectangle it may change, so it gets a copy.
  RECT rr = r;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rr, format);
  // Color, mode and font are put back so that the caller's context is left as it was.
  SetTextColor(hdc, old_color);
  SetBkMode(hdc, old_mode);
  SelectObject(hdc, old_font);
}

SIZE MeasureText(const std::string& text) {
  // An information context is enough to measure with, so no window is needed.
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SelectObject(ic, GetStockObject(SYSTEM_FONT));
  std::string label = ItemLabel(text);
  SIZE s{};
  GetTextExtentPoint(ic, label.c_str(), static_cast<int>(label.size()), &s);
  // Empty text has no height of its own; the font's height is used so that the item still takes up
  // a line.
  if (label.empty()) {
    TEXTMETRIC tm;
    GetTextMetrics(ic, &tm);
    s.cy = tm.tmHeight;
  }
  DeleteDC(ic);
  return s;
}

}  // namespace win::user
