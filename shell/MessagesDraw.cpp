/*
 * Copies a whole bitmap at its own size through a temporary memory context; the bitmap is
 * deselected before that context is deleted.
 */
#include "shell/Messages.h"

#include "win/gdi.h"

BOOL DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap) {
  if (!dc || !bitmap) return FALSE;
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return FALSE;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return FALSE;
  HGDIOBJ old = SelectObject(mem, bitmap);
  BOOL done = BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  return done;
}
