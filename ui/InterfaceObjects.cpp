/*
 * Keeps one program-wide copy of the shared pens and font, replaced as a whole by its setter, and
 * draws raised boxes with them.
 */
#include "ui/InterfaceObjects.h"

namespace {
InterfaceObjects g_objects;
}  // namespace

const InterfaceObjects& AppInterfaceObjects() { return g_objects; }
void SetInterfaceObjects(const InterfaceObjects& objects) { g_objects = objects; }

void DrawRaisedBox(HDC dc, const RECT* r, BOOL outline) {
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, outline ? GetStockObject(BLACK_PEN) : AppInterfaceObjects().lightGreyPen);
  Rectangle(dc, r->left, r->top, r->right, r->bottom);
  // With an outline the white edge moves in one pixel, to keep the black border: for left 10 it is
  // drawn at 11.
  const int e = outline ? 1 : 0;
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, r->left + e, r->bottom);
  LineTo(dc, r->left + e, r->top + e);
  LineTo(dc, r->right, r->top + e);
  SelectObject(dc, AppInterfaceObjects().greyPen);
  MoveTo(dc, r->left + e, r->bottom);
  LineTo(dc, r->right, r->bottom);
  LineTo(dc, r->right, r->top - 1 + e);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
}
