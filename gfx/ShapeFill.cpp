/*
 * Draws filled shapes with the current pen and brush where that is enough, and composes picture
 * and scaled pattern fills itself. Each public shape call wraps its GDI call in a callback and
 * hands it, with logical bounds, to Fill, which reads the shared draw state and context to pick a
 * route. The pattern and picture routes prepare a Content whose paint callback covers the area,
 * and BitmapFill confines that to the shape by a clip path or a mask. The shape callback may run
 * several times on different DCs, so it must draw the same thing each time.
 */
#include "gfx/ShapeFill.h"

#include <algorithm>
#include <functional>

#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/ViewMapping.h"
#include "base/Abort.h"
#include "base/FillBitmaps.h"
#include "base/MessageBox.h"
#include "win/kernel/Strings.h"

// BandSize keeps the area whole only below this size, so a bitmap of exactly this many bytes is
// already split. It divides by the limit plus one, so 0 works too.
long g_shapeFillBandBytes = 65535;

namespace {

// Draws the shape on a DC with its current pen and brush.
using ShapeCall = std::function<void(HDC)>;

// Logical units of the target DC. The corners may come in either order, as BitmapFill takes the
// minimum and the absolute difference after mapping them to device pixels.
struct Bounds {
  int x0, y0, x1, y1;
};

// The scaled pattern of kind 5: each pattern pixel an sx x sy block.
HBITMAP ScalePatternBitmap(HDC device, int pattern, int sx, int sy, COLORREF fore, COLORREF back) {
  // The source is not deleted here, while the returned bitmap belongs to the caller. Null comes
  // back when the source or a GDI object cannot be had.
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
        // A black pattern pixel takes the fore brush, another one the back brush. With sx = 3,
        // pattern column 2 fills x from 6 up to but not including 9, so neighbouring blocks meet
        // without overlap.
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
  // Below 8 bits a row is rounded up to whole bytes: 10 pixels at 1 bit give 17 / 8 = 2. Row
  // padding is not counted, so this is an estimate.
  long row = bits < 8 ? (long(w) * bits + 7) / 8 : long(w) * bits / 8;
  return row * h;
}

// The band: the whole area unless a bitmap of it would pass the limit.
void BandSize(int w, int h, int bits, int tileW, int tileH, int* bw, int* bh) {
  *bw = w, *bh = h;
  // The height is cut first, to whole tile rows but at least one. For 1000 x 1000 at 32 bits and
  // 8-pixel tiles, 4000000 bytes give 62 units, 1000 / 62 = 16, and a 1000 x 16 band takes 64000
  // bytes.
  long bytes = BitmapBytes(w, h, bits);
  if (bytes < g_shapeFillBandBytes) return;
  long units = bytes / (g_shapeFillBandBytes + 1) + 1;
  *bh = std::max<int>(tileH, static_cast<int>(h / units) / tileH * tileH);
  // One tall tile row can still pass the limit, so the width is cut as well. With 100 x 100 tiles
  // in the same area, 400000 bytes give 7 units and 1000 / 7 = 142 rounds down to 100. A single
  // tile is the least, even if it is over the limit.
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
  if (AppDrawContext().metafile) {
    // A recording cannot be asked: its mapping is the tracked one.
    const TrackedMapping& m = AppTrackedMapping();
    // Same layout as the GetWindowOrg family: x in the low word, y in the high one. Going through
    // uint16_t keeps a negative x from spilling into y; ApplyMapping casts back to int16_t to
    // recover the sign.
    auto pack = [](int x, int y) { return static_cast<DWORD>(uint16_t(x) | (uint32_t(uint16_t(y)) << 16)); };
    return Mapping{MM_ANISOTROPIC, pack(m.windowOrgX, m.windowOrgY), pack(m.windowExtX, m.windowExtY),
                   pack(m.viewportOrgX, m.viewportOrgY), pack(m.viewportExtX, m.viewportExtY)};
  }
  return Mapping{GetMapMode(dc), GetWindowOrg(dc), GetWindowExt(dc), GetViewportOrg(dc), GetViewportExt(dc)};
}

// The shape's mapping on another DC, shifted so that device (dx, dy) is at 0.
void ApplyMapping(HDC to, const Mapping& m, int dx, int dy) {
  auto lo = [](DWORD v) { return static_cast<int16_t>(LOWORD(v)); };
  auto hi = [](DWORD v) { return static_cast<int16_t>(HIWORD(v)); };
  // The mode comes first because GDI ignores extents under the fixed modes, and the window extent
  // precedes the viewport extent as isotropic mapping requires. The viewport origin is in device
  // units, so subtracting dx and dy there shifts by whole pixels whatever the scale.
  SetMapMode(to, m.mode);
  SetWindowExt(to, lo(m.we), hi(m.we));
  SetViewportExt(to, lo(m.ve), hi(m.ve));
  SetWindowOrg(to, lo(m.wo), hi(m.wo));
  SetViewportOrg(to, lo(m.vo) - dx, hi(m.vo) - dy);
}

// What a bitmap fill puts inside the shape: tiles of a prepared pattern or
// of the picture, in device pixels, the area's corner at (x, y).
struct Content {
  int tileW = 8, tileH = 8;
  // BitmapFill calls this for each band with the same w and h but a moved corner, often negative,
  // and twice per band for transparent content. It must therefore draw the same picture relative
  // to (x, y) on each call.
  std::function<void(HDC dst, int x, int y, int w, int h)> paint;  // the whole area from (x, y)
  bool transparent = false;  // only the picture's own pixels are copied
};

int BitsPerPixel(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }

// Fills the shape with the content: through the printer's path clip where it
// has one, else band by band through a mask of the shape.
void BitmapFill(HDC hdc, const Bounds& logical, const ShapeCall& shape, const Content& content) {
  DrawContext& ctx = AppDrawContext();
  POINT corners[2] = {{logical.x0, logical.y0}, {logical.x1, logical.y1}};
  if (ctx.metafile)
    GfxLPtoDP(corners, 2);
  else
    LPtoDP(hdc, corners, 2);
  // A mapping can flip an axis, so the smaller device coordinate is the corner. Both ends count:
  // device x from 10 to 19 gives a width of 10.
  int dx0 = std::min(corners[0].x, corners[1].x), dy0 = std::min(corners[0].y, corners[1].y);
  int w = std::abs(corners[1].x - corners[0].x) + 1, h = std::abs(corners[1].y - corners[0].y) + 1;
  // Bitmaps are made for the screen when the output is a metafile.
  HDC ref = ctx.metafile ? HDC() : hdc;
  int bits = ctx.metafile ? 32 : BitsPerPixel(hdc);
  int bw, bh;
  BandSize(w, h, bits, content.tileW, content.tileH, &bw, &bh);
  bool escapes = ctx.pathEscapes && !ctx.metafile;
  HDC maskDC = CreateCompatibleDC(ref), workDC = CreateCompatibleDC(ref), keyDC = CreateCompatibleDC(ref);
  // Colour bitmaps like the output's, or the screen's (32 bits) for a recording.
  auto colorBitmap = [&] { return ref ? CreateCompatibleBitmap(ref, bw, bh) : CreateBitmap(bw, bh, 1, 32, nullptr); };
  HBITMAP mask = CreateBitmap(bw, bh, 1, 1, nullptr), work = colorBitmap();
  HBITMAP key = content.transparent ? colorBitmap() : HBITMAP();
  HBITMAP key2 = content.transparent ? CreateBitmap(bw, bh, 1, 1, nullptr) : HBITMAP();
  bool ok = maskDC && workDC && keyDC && mask && work && (!content.transparent || (key && key2));
  if (!ok) {
    // Whatever was created is released, and the shape is drawn with the DC's current brush instead
    // of the content.
    NoMemoryMessage();
    for (HDC d : {maskDC, workDC, keyDC})
      if (d) DeleteDC(d);
    for (HBITMAP b : {mask, work, key, key2})
      if (b) DeleteObject(b);
    shape(hdc);
    return;
  }
  HGDIOBJ oldMask = SelectObject(maskDC, mask), oldWork = SelectObject(workDC, work);
  HGDIOBJ oldKey = SelectObject(keyDC, key ? key : work);
  // Taken before the DC is switched to MM_TEXT below, since the mask must draw the shape under its
  // original mapping.
  Mapping mapping = MappingOf(hdc);
  if (escapes) {
    // The path is also recorded under the original mapping. This clip is saved outside the SaveDC
    // below and so is restored after the matching RestoreDC.
    GfxSaveClip();
    PathEscapeBegin();
    shape(hdc);
    PathEscapeEnd();
    PathEscapeClip();
  }
  SaveDC(hdc);
  // From here on coordinates on hdc are device pixels, which the band positions and bitmap copies
  // are given in.
  SetMapMode(hdc, MM_TEXT);
  SetWindowOrg(hdc, 0, 0);
  SetViewportOrg(hdc, 0, 0);
  bool aborted = false;
  for (int by = 0; by < h && !aborted; by += bh) {
    for (int bx = 0; bx < w; bx += bw) {
      if (CheckUserAbort()) {
        // The flag ends the outer loop too, and the cleanup after the loops still runs.
        aborted = true;
        break;
      }
      int cw = std::min(bw, w - bx), ch = std::min(bh, h - by);
      if (escapes) {
        SaveDC(hdc);
        // The clip path already gives the shape, so a band needs only its rectangle. The content
        // is painted at its true corner, and RestoreDC drops the rectangle before the next band.
        IntersectClipRect(hdc, dx0 + bx, dy0 + by, dx0 + bx + cw, dy0 + by + ch);
        content.paint(hdc, dx0, dy0, w, h);
        RestoreDC(hdc, -1);
        continue;
      }
      // The mask: white inside the shape.
      PatBlt(maskDC, 0, 0, bw, bh, BLACKNESS);
      // The mapping, brush and pen last only for the shape call. The copies below need maskDC back
      // in pixel coordinates with the band at (0, 0).
      SaveDC(maskDC);
      ApplyMapping(maskDC, mapping, dx0 + bx, dy0 + by);
      SelectObject(maskDC, GetStockObject(WHITE_BRUSH));
      SelectObject(maskDC, GetStockObject(NULL_PEN));
      SetPolyFillMode(maskDC, ALTERNATE);
      shape(maskDC);
      RestoreDC(maskDC, -1);
      // The content of the band, its area's corner shifted by the band.
      PatBlt(workDC, 0, 0, bw, bh, BLACKNESS);
      content.paint(workDC, -bx, -by, w, h);
      if (content.transparent) {
        // Played over white too: where the two differ the picture drew nothing.
        PatBlt(keyDC, 0, 0, bw, bh, WHITENESS);
        content.paint(keyDC, -bx, -by, w, h);
        // A drawn pixel has the same colour in both and XORs to black; an untouched one is black
        // against white and XORs to white. Copying to monochrome sets a bit where the source
        // equals its background colour, here black, so the AND leaves only drawn pixels in the
        // mask.
        BitBlt(keyDC, 0, 0, cw, ch, workDC, 0, 0, SRCINVERT);
        HDC monoDC = CreateCompatibleDC(ref);
        if (monoDC) {
          HGDIOBJ old2 = SelectObject(monoDC, key2);
          SetBkColor(keyDC, RGB(0, 0, 0));
          BitBlt(monoDC, 0, 0, cw, ch, keyDC, 0, 0, SRCCOPY);  // 1 where the two agree
          BitBlt(maskDC, 0, 0, cw, ch, monoDC, 0, 0, SRCAND);
          SelectObject(monoDC, old2);
          DeleteDC(monoDC);
        }
      }
      // work AND mask; mask inverted; output AND inverted mask; output OR work.
      SetTextColor(workDC, 0);
      SetBkColor(workDC, RGB(255, 255, 255));
      // Black text and white background colours expand mask bits to zeros and ones. Inside the
      // shape, work is kept, the output is cleared and the OR puts work there; outside, work
      // becomes 0 and the output stays. The mask is inverted only after work has used it.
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
  // The bitmaps must leave their DCs before they are deleted, as GDI does not delete a selected
  // one properly.
  SelectObject(maskDC, oldMask);
  SelectObject(workDC, oldWork);
  SelectObject(keyDC, oldKey);
  for (HDC d : {maskDC, workDC, keyDC}) DeleteDC(d);
  for (HBITMAP b : {mask, work, key, key2})
    if (b) DeleteObject(b);
}

// A kind-5 pattern fill on a printer: the pattern scaled to the display's
// size and tiled from the shape's corner.
void ScaledPatternFill(HDC hdc, const Bounds& bounds, const ShapeCall& shape) {
  DrawState& s = AppDrawState();
  int dispX = std::max<int>(1, AppDisplayResolution().x), dispY = std::max<int>(1, AppDisplayResolution().y);
  // Rounded up, at least 1: a 600 dpi printer against a 96 dpi display gives 695 / 96 = 7, so the
  // 8-pixel pattern becomes a 56-pixel tile.
  int sx = std::max(1, (GetDeviceCaps(hdc, LOGPIXELSX) + dispX - 1) / dispX);
  int sy = std::max(1, (GetDeviceCaps(hdc, LOGPIXELSY) + dispY - 1) / dispY);
  COLORREF fore = s.fillColor, back = s.fillBackColor;
  if (GetDeviceCaps(hdc, NUMCOLORS) == 2) fore = 0, back = RGB(255, 255, 255);
  HBITMAP pattern = ScalePatternBitmap(hdc, s.fillPattern, sx, sy, fore, back);
  HDC patDC = pattern ? CreateCompatibleDC(hdc) : HDC();
  if (!patDC) {
    if (pattern) DeleteObject(pattern);
    NoMemoryMessage();
    shape(hdc);
    return;
  }
  HGDIOBJ old = SelectObject(patDC, pattern);
  Content content;
  content.tileW = 8 * sx, content.tileH = 8 * sy;
  // Tiles at the right and bottom may run past the area; the mask or clip cuts them. The captured
  // locals stay valid because BitmapFill finishes before they go away.
  content.paint = [&](HDC dst, int x, int y, int w, int h) {
    for (int ty = 0; ty < h; ty += content.tileH)
      for (int tx = 0; tx < w; tx += content.tileW)
        BitBlt(dst, x + tx, y + ty, content.tileW, content.tileH, patDC, 0, 0, SRCCOPY);
  };
  BitmapFill(hdc, bounds, shape, content);
  SelectObject(patDC, old);
  DeleteDC(patDC);
  DeleteObject(pattern);
}

// The tile of a picture fill over a shape of a x b device pixels.
bool PictureTileSize(int a, int b, const PictureRecord& pic, const uint8_t flags[3], int* tw, int* th) {
  const CurrentViewValues& view = AppCurrentView();
  int64_t num = int64_t(AppDisplayResolution().x) * std::max<int>(1, view.zoomNum);
  int64_t den = 2540 * int64_t(std::max<int>(1, view.zoomDen));
  int64_t numY = int64_t(AppDisplayResolution().y) * std::max<int>(1, view.zoomNum);
  // The picture's size in display pixels at the current zoom: at resolution 96 and zoom 1/1 an
  // extent of 2540 gives 96. A size that comes to 0 is refused below, before it can be a divisor.
  int64_t n = std::abs(int64_t(pic.right) - pic.left) * num / den;
  int64_t m = std::abs(int64_t(pic.top) - pic.bottom) * numY / den;
  if (n <= 0 || m <= 0 || a <= 0 || b <= 0) return false;
  bool fitW = flags[0], fitH = flags[1], aspect = flags[2];
  // The results are clamped to 1 to 32767 at the end, as BandSize divides by the tile height and
  // the tile loops step by both sizes.
  int64_t w, h;
  if (aspect) {
    // Compares a / b with n / m without dividing, to find the side that limits the tile. A 200 x
    // 100 picture in a 300 x 100 shape gives 30000 >= 20000, so the height rules and the tile is
    // 200 x 100.
    if (int64_t(a) * m >= int64_t(b) * n)
      w = n * b / m, h = b;
    else
      w = a, h = m * a / n;
  } else if (fitW && fitH) {
    w = a, h = b;
  } else if (fitW) {
    w = a, h = m * a / n;
  } else if (fitH) {
    w = n * b / m, h = b;
  } else {
    w = MulDiv(AppDisplayResolution().x, std::max<int>(1, view.zoomNum), std::max<int>(1, view.zoomDen));
    h = w * m / n;
  }
  *tw = static_cast<int>(std::clamp<int64_t>(w, 1, 32767));
  *th = static_cast<int>(std::clamp<int64_t>(h, 1, 32767));
  return true;
}

void PictureFill(HDC hdc, const Bounds& bounds, const ShapeCall& shape) {
  const DrawState& s = AppDrawState();
  POINT corners[2] = {{bounds.x0, bounds.y0}, {bounds.x1, bounds.y1}};
  if (AppDrawContext().metafile)
    GfxLPtoDP(corners, 2);
  else
    LPtoDP(hdc, corners, 2);
  int a = std::abs(corners[1].x - corners[0].x) + 1, b = std::abs(corners[1].y - corners[0].y) + 1;
  Content content;
  if (!s.picture.metafile || !PictureTileSize(a, b, s.picture, s.pictureFlags, &content.tileW, &content.tileH))
    return;
  // With b = 100 and th = 30 the phase is 30 - 10 = 20, so rows start at -20, 10, 40 and 70 and
  // end at 100. A shape 20 high gets phase 10 and shows the lower 20 pixels of one row.
  int th = content.tileH;
  // Rows of tiles end at the shape's bottom.
  int phase = b < th ? th - b : (b % th ? th - b % th : 0);
  PictureRecord picture = s.picture;
  bool opaque = s.bkMode == OPAQUE;
  COLORREF fill = s.fillColor;
  content.transparent = !opaque;
  content.paint = [&, picture, phase, opaque, fill](HDC dst, int x, int y, int w, int h) {
    // Opaque content has no key mask, so without this fill the parts the picture leaves untouched
    // would come out black from the cleared work bitmap.
    if (opaque) {
      HBRUSH brush = CreateSolidBrush(fill);
      RECT r{x, y, x + w, y + h};
      if (brush) {
        FillRect(dst, &r, brush);
        DeleteObject(brush);
      }
    }
    DrawPictureTiles(dst, x, y, w, h, picture, 0, phase, content.tileW, content.tileH);
  };
  BitmapFill(hdc, bounds, shape, content);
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
  if (s.fillKind != kPictureFill) {
    shape(hdc);
    return;
  }
  // A picture's background is the solid brush of the fill colour.
  if (s.bkMode == OPAQUE) shape(hdc);
  bool canBlt = (GetDeviceCaps(hdc, RASTERCAPS) & RC_BITBLT) != 0;
  // A recording goes on regardless of this capability, and path escapes let the content be painted
  // straight onto the DC. Otherwise an opaque fill keeps just its background.
  if (!ctx.metafile && !canBlt && !ctx.pathEscapes) return;
  PictureFill(hdc, bounds, shape);
}

}  // namespace

void DrawPictureTiles(HDC hdc, int x, int y, int width, int height, const PictureRecord& picture, int phaseX,
                      int phaseY, int tileW, int tileH) {
  // Only zero extents are refused; negative ones pass and mirror the picture through the window
  // extent.
  int fw = picture.right - picture.left, fh = picture.bottom - picture.top;
  if (!picture.metafile || fw == 0 || fh == 0 || tileW <= 0 || tileH <= 0) return;
  int startX = phaseX ? -phaseX : 0, startY = phaseY ? -phaseY : 0;
  for (int ty = startY; ty < height; ty += tileH) {
    for (int tx = startX; tx < width; tx += tileW) {
      if (CheckUserAbort()) return;
      // Records in a metafile can change the DC's state, so each tile starts from the saved one.
      SaveDC(hdc);
      SetMapMode(hdc, MM_ANISOTROPIC);
      SetWindowOrg(hdc, picture.left, picture.top);
      SetWindowExt(hdc, fw, fh);
      SetViewportOrg(hdc, x + tx, y + ty);
      SetViewportExt(hdc, tileW, tileH);
      PlayMetaFile(hdc, picture.metafile);
      RestoreDC(hdc, -1);
    }
  }
}

void ShapeFillPolygon(HDC hdc, const POINT* points, int count) {
  if (count <= 0) return;
  Bounds b;
  PointsBounds(points, count, &b.x0, &b.y0, &b.x1, &b.y1);
  Fill(hdc, b, [&](HDC dc) { Polygon(dc, points, count); });
}

void ShapeFillPolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
  int total = 0;
  // PointsBounds takes one flat run of points, so the polygons' counts are added up first.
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
  // The points a and b only give the directions of the cut, so the bounding box of the full
  // ellipse serves as bounds.
  Fill(hdc, Bounds{r.left, r.top, r.right, r.bottom},
       [&](HDC dc) { Pie(dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y); });
}

void ShapeFillChord(HDC hdc, const RECT& r, POINT a, POINT b) {
  Fill(hdc, Bounds{r.left, r.top, r.right, r.bottom},
       [&](HDC dc) { Chord(dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y); });
}
