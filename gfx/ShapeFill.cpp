#include "gfx/ShapeFill.h"

#include <algorithm>
#include <functional>

#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "shell/FillBitmaps.h"
#include "shell/Messages.h"
#include "shell/ViewMapping.h"

long g_shapeFillBandBytes = 65535;

namespace {

// Draws the shape on a DC with its current pen and brush.
using ShapeCall = std::function<void(HDC)>;

struct Bounds {
  int x0, y0, x1, y1;
};

// The scaled pattern of kind 5: each pattern pixel an sx x sy block.
HBITMAP ScalePatternBitmap(HDC device, int pattern, int sx, int sy, COLORREF fore, COLORREF back) {
  HBITMAP source = FillBitmap(pattern);
  if (!source) return HBITMAP();
  HBITMAP out = CreateCompatibleBitmap(device, 8 * sx, 8 * sy);
  HDC src = CreateCompatibleDC(device), dst = CreateCompatibleDC(device);
  if (out && src && dst) {
    HGDIOBJ os = SelectObject(src, source), od = SelectObject(dst, out);
    HBRUSH brushes[2] = {CreateSolidBrush(fore), CreateSolidBrush(back)};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        RECT r{x * sx, y * sy, (x + 1) * sx, (y + 1) * sy};
        FillRect(dst, &r, brushes[GetPixel(src, x, y) == 0 ? 0 : 1]);
      }
    for (HBRUSH b : brushes)
      if (b) DeleteObject(b);
    SelectObject(src, os);
    SelectObject(dst, od);
  } else if (out) {
    DeleteObject(out);
    out = HBITMAP();
  }
  if (src) DeleteDC(src);
  if (dst) DeleteDC(dst);
  return out;
}

// Bytes of a device-compatible bitmap of that size.
long BitmapBytes(int w, int h, int bits) {
  long row = bits < 8 ? (long(w) * bits + 7) / 8 : long(w) * bits / 8;
  return row * h;
}

// The band: the whole area unless a bitmap of it would pass the limit.
void BandSize(int w, int h, int bits, int tileW, int tileH, int* bw, int* bh) {
  *bw = w, *bh = h;
  long bytes = BitmapBytes(w, h, bits);
  if (bytes < g_shapeFillBandBytes) return;
  long units = bytes / (g_shapeFillBandBytes + 1) + 1;
  *bh = std::max<int>(tileH, static_cast<int>(h / units) / tileH * tileH);
  if (BitmapBytes(*bw, *bh, bits) >= g_shapeFillBandBytes) {
    long wu = BitmapBytes(*bw, *bh, bits) / (g_shapeFillBandBytes + 1) + 1;
    int step = std::max(8, tileW);
    *bw = std::max<int>(step, static_cast<int>(w / wu) / step * step);
  }
}

struct Mapping {
  int mode;
  DWORD wo, we, vo, ve;
};

Mapping MappingOf(HDC dc) {
  return Mapping{GetMapMode(dc), GetWindowOrg(dc), GetWindowExt(dc), GetViewportOrg(dc), GetViewportExt(dc)};
}

// The shape's mapping on another DC, shifted so that device (dx, dy) is at 0.
void ApplyMapping(HDC to, const Mapping& m, int dx, int dy) {
  auto lo = [](DWORD v) { return static_cast<int16_t>(LOWORD(v)); };
  auto hi = [](DWORD v) { return static_cast<int16_t>(HIWORD(v)); };
  SetMapMode(to, m.mode);
  SetWindowExt(to, lo(m.we), hi(m.we));
  SetViewportExt(to, lo(m.ve), hi(m.ve));
  SetWindowOrg(to, lo(m.wo), hi(m.wo));
  SetViewportOrg(to, lo(m.vo) - dx, hi(m.vo) - dy);
}

// A kind-5 pattern fill on a printer: the pattern scaled to the display's
// size and tiled inside the shape, through a mask or the printer's path clip.
void ScaledPatternFill(HDC hdc, const Bounds& logical, const ShapeCall& shape) {
  DrawState& s = AppDrawState();
  DrawContext& ctx = AppDrawContext();
  POINT corners[2] = {{logical.x0, logical.y0}, {logical.x1, logical.y1}};
  LPtoDP(hdc, corners, 2);
  int dx0 = std::min(corners[0].x, corners[1].x), dy0 = std::min(corners[0].y, corners[1].y);
  int w = std::abs(corners[1].x - corners[0].x) + 1, h = std::abs(corners[1].y - corners[0].y) + 1;
  int sx = (GetDeviceCaps(hdc, LOGPIXELSX) + AppDisplayResolution().x - 1) / std::max<int>(1, AppDisplayResolution().x);
  int sy = (GetDeviceCaps(hdc, LOGPIXELSY) + AppDisplayResolution().y - 1) / std::max<int>(1, AppDisplayResolution().y);
  sx = std::max(1, sx), sy = std::max(1, sy);
  int tileW = 8 * sx, tileH = 8 * sy;
  int bits = GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES);
  int bw, bh;
  BandSize(w, h, bits, tileW, tileH, &bw, &bh);
  COLORREF fore = s.fillColor, back = s.fillBackColor;
  if (GetDeviceCaps(hdc, NUMCOLORS) == 2) fore = 0, back = RGB(255, 255, 255);
  HBITMAP pattern = ScalePatternBitmap(hdc, s.fillPattern, sx, sy, fore, back);
  HDC patDC = CreateCompatibleDC(hdc), maskDC = CreateCompatibleDC(hdc), workDC = CreateCompatibleDC(hdc);
  HBITMAP mask = CreateBitmap(bw, bh, 1, 1, nullptr), work = CreateCompatibleBitmap(hdc, bw, bh);
  HGDIOBJ oldPat{}, oldMask{}, oldWork{};
  bool ok = pattern && patDC && maskDC && workDC && mask && work;
  if (ok) {
    oldPat = SelectObject(patDC, pattern);
    oldMask = SelectObject(maskDC, mask);
    oldWork = SelectObject(workDC, work);
  } else {
    NoMemoryMessage();
  }
  auto tiles = [&](HDC dst, int ox, int oy, int tw, int th) {
    // Tiles anchored at the shape's corner.
    for (int y = 0; y < th; y += tileH)
      for (int x = 0; x < tw; x += tileW) BitBlt(dst, ox + x, oy + y, tileW, tileH, patDC, 0, 0, SRCCOPY);
  };
  if (ok) {
    bool escapes = ctx.pathEscapes;
    if (escapes) {
      GfxSaveClip();
      PathEscapeBegin();
      shape(hdc);
      PathEscapeEnd();
      PathEscapeClip();
    }
    Mapping mapping = MappingOf(hdc);
    SaveDC(hdc);
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrg(hdc, 0, 0);
    SetViewportOrg(hdc, 0, 0);
    for (int by = 0; by < h; by += bh) {
      for (int bx = 0; bx < w; bx += bw) {
        if (CheckUserAbort()) break;
        int cw = std::min(bw, w - bx), ch = std::min(bh, h - by);
        if (escapes) {
          SaveDC(hdc);
          IntersectClipRect(hdc, dx0 + bx, dy0 + by, dx0 + bx + cw, dy0 + by + ch);
          tiles(hdc, dx0 + bx, dy0 + by, cw, ch);
          RestoreDC(hdc, -1);
          continue;
        }
        // The mask: white inside the shape.
        PatBlt(maskDC, 0, 0, bw, bh, BLACKNESS);
        SaveDC(maskDC);
        ApplyMapping(maskDC, mapping, dx0 + bx, dy0 + by);
        SelectObject(maskDC, GetStockObject(WHITE_BRUSH));
        SelectObject(maskDC, GetStockObject(NULL_PEN));
        SetPolyFillMode(maskDC, ALTERNATE);
        shape(maskDC);
        RestoreDC(maskDC, -1);
        // The content, anchored at the shape's corner.
        SaveDC(workDC);
        SetBrushOrg(workDC, 0, 0);
        for (int y = -(by % tileH); y < ch; y += tileH)
          for (int x = -(bx % tileW); x < cw; x += tileW) BitBlt(workDC, x, y, tileW, tileH, patDC, 0, 0, SRCCOPY);
        RestoreDC(workDC, -1);
        // work AND mask; mask inverted; output AND inverted mask; output OR work.
        SetTextColor(workDC, 0);
        SetBkColor(workDC, RGB(255, 255, 255));
        BitBlt(workDC, 0, 0, cw, ch, maskDC, 0, 0, SRCAND);
        PatBlt(maskDC, 0, 0, cw, ch, DSTINVERT);
        SetTextColor(hdc, 0);
        SetBkColor(hdc, RGB(255, 255, 255));
        BitBlt(hdc, dx0 + bx, dy0 + by, cw, ch, maskDC, 0, 0, SRCAND);
        BitBlt(hdc, dx0 + bx, dy0 + by, cw, ch, workDC, 0, 0, SRCPAINT);
      }
    }
    RestoreDC(hdc, -1);
    if (escapes) GfxRestoreClip();
  }
  if (oldPat) SelectObject(patDC, oldPat);
  if (oldMask) SelectObject(maskDC, oldMask);
  if (oldWork) SelectObject(workDC, oldWork);
  for (HDC d : {patDC, maskDC, workDC})
    if (d) DeleteDC(d);
  for (HBITMAP b : {pattern, mask, work})
    if (b) DeleteObject(b);
  if (!ok) shape(hdc);
}

void Fill(HDC hdc, const Bounds& bounds, const ShapeCall& shape) {
  const DrawState& s = AppDrawState();
  const DrawContext& ctx = AppDrawContext();
  if (s.fillKind == 5) {
    bool canBlt = (GetDeviceCaps(hdc, RASTERCAPS) & RC_BITBLT) != 0;
    if (!ctx.printerDC || ctx.metafile || !canBlt) {
      shape(hdc);
      return;
    }
    ScaledPatternFill(hdc, bounds, shape);
    return;
  }
  // Solid, pattern and picture fills (whose background is the solid brush
  // of the fill colour) are plain shapes.
  if (s.fillKind != kPictureFill || s.bkMode == OPAQUE) shape(hdc);
}

}  // namespace

void ShapeFillPolygon(HDC hdc, const POINT* points, int count) {
  if (count <= 0) return;
  Bounds b;
  PointsBounds(points, count, &b.x0, &b.y0, &b.x1, &b.y1);
  Fill(hdc, b, [&](HDC dc) { Polygon(dc, points, count); });
}

void ShapeFillPolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
  int total = 0;
  for (int i = 0; i < polygons; ++i) total += counts[i];
  if (total <= 0) return;
  Bounds b;
  PointsBounds(points, total, &b.x0, &b.y0, &b.x1, &b.y1);
  Fill(hdc, b, [&](HDC dc) { PolyPolygon(dc, points, counts, polygons); });
}

void ShapeFillEllipse(HDC hdc, int x1, int y1, int x2, int y2) {
  Fill(hdc, Bounds{x1, y1, x2, y2}, [&](HDC dc) { Ellipse(dc, x1, y1, x2, y2); });
}

void ShapeFillPie(HDC hdc, const RECT& r, POINT a, POINT b) {
  Fill(hdc, Bounds{r.left, r.top, r.right, r.bottom},
       [&](HDC dc) { Pie(dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y); });
}

void ShapeFillChord(HDC hdc, const RECT& r, POINT a, POINT b) {
  Fill(hdc, Bounds{r.left, r.top, r.right, r.bottom},
       [&](HDC dc) { Chord(dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y); });
}
