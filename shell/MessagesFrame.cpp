/*
 * Draws a sunken frame just outside a rectangle, first filling the inside with light grey if
 * asked: grey and black lines at the top and left, white ones at the bottom and right.
 */
#include "shell/Messages.h"

#include "win/gdi.h"

namespace {

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

}  // namespace

void DrawSunkenFrame(HDC dc, const RECT* rect, BOOL fill) {
  const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  const COLORREF light = RGB(192, 192, 192);
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
  HGDIOBJ old_pen = GetCurrentObject(dc, OBJ_PEN);
  if (fill) {
    HPEN light_pen = CreatePen(PS_SOLID, 1, light);
    HBRUSH light_brush = CreateSolidBrush(light);
    SelectObject(dc, light_pen);
    HGDIOBJ old_brush = SelectObject(dc, light_brush);
    // Rectangle leaves out its right and bottom edges, so the extra 1 fills column r and row b
    // too.
    Rectangle(dc, l, t, r + 1, b + 1);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(light_brush);
    DeleteObject(light_pen);
  }
  SelectObject(dc, grey);
  Line(dc, l - 2, b + 1, l - 2, t - 2);
  Line(dc, l - 1, t - 2, r + 2, t - 2);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, l - 1, b + 1);
  LineTo(dc, l - 1, t - 1);
  LineTo(dc, r + 1, t - 1);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, l - 1, b + 2, r + 2, b + 2);
  Line(dc, r + 2, b + 1, r + 2, t - 2);
  // The grey pen must be out of the context before it is deleted.
  SelectObject(dc, old_pen);
  DeleteObject(grey);
}
