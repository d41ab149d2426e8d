#include "curves/Bars2DCover.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "win/gdi.h"

namespace {

// Pixels on a raster device, as the page draws them: no metafile, scene,
// printer, path escapes or recorded calls between the bars and their pixels.
bool PlainRasterPage() {
  const DrawContext& ctx = AppDrawContext();
  const ViewTransform& v = AppView();
  if (!ctx.outputDC || !GfxCallsReachDevice() || ctx.pathEscapes || ctx.printerDC || ctx.outputSuppressed) return false;
  if (ctx.printerColors != -1 || v.is3D || v.mxy != 0) return false;
  return GetDeviceCaps(ctx.outputDC, TECHNOLOGY) != DT_METAFILE;
}

bool Short(int v) { return v >= -32768 && v <= 32767; }

// Device pixels per page unit along x as d / w, w > 0. The extents come in
// 16-bit halves: they are taken only when mapping the window extent gives
// the viewport extent (to a pixel's rounding).
bool PixelsPerUnit(HDC dc, long long* d, long long* w) {
  if (GetMapMode(dc) == MM_TEXT) {
    *d = *w = 1;
    return true;
  }
  const DWORD window = GetWindowExt(dc), viewport = GetViewportExt(dc);
  const int wx = static_cast<int16_t>(LOWORD(window)), wy = static_cast<int16_t>(HIWORD(window));
  const int vx = static_cast<int16_t>(LOWORD(viewport)), vy = static_cast<int16_t>(HIWORD(viewport));
  POINT p[2] = {{0, 0}, {wx, wy}};
  LPtoDP(dc, p, 2);
  if (std::abs(p[1].x - p[0].x - vx) > 1 || std::abs(p[1].y - p[0].y - vy) > 1) return false;
  *d = std::abs(vx), *w = std::abs(wx);
  return *w != 0;
}

bool PenOf(HPEN pen, LOGPEN* out) { return pen && GetObject(pen, sizeof *out, out) == sizeof *out; }

}  // namespace

BarColumnCover::BarColumnCover() : raster_(PlainRasterPage()) {}

bool BarColumnCover::Covers(const StyleAttrs& attrs, double x1, double y1, double x2, double y2, Bar* bar) const {
  *bar = Bar{};
  if (!raster_) return false;
  POINT a, b;
  GfxProjectToPoint(x1, y1, 0, &a);
  GfxProjectToPoint(x2, y2, 0, &b);
  bar->left = std::min(a.x, b.x), bar->right = std::max(a.x, b.x);
  bar->top = std::max(a.y, b.y), bar->bottom = std::min(a.y, b.y);
  // The path keeps its points as shorts.
  if (!Short(bar->left) || !Short(bar->right) || !Short(bar->top) || !Short(bar->bottom)) return false;
  POINT d[2] = {{bar->left, bar->top}, {bar->right, bar->bottom}};
  LPtoDP(AppDrawContext().outputDC, d, 2);
  bar->valid = true;
  bar->oneColumn = d[0].x == d[1].x;
  bar->column = d[0].x;
  bar->topRow = std::min(d[0].y, d[1].y), bar->bottomRow = std::max(d[0].y, d[1].y);
  return run_ && bar->oneColumn && bar->column == column_ && std::memcmp(&attrs, &attrs_, sizeof attrs) == 0 &&
         bar->topRow >= top_ && bar->bottomRow <= bottom_;
}

void BarColumnCover::Skip(const Bar& bar) const {
  // The path's corners go to the extents; its one stroke polls for an
  // abort, and a styled line ends by moving to the path's end, the middle
  // of its top (a single point has no line).
  GfxAddToExtents(bar.left, bar.top);
  GfxAddToExtents(bar.right, bar.bottom);
  if (CheckUserAbort()) return;
  if (styledLine_ && (bar.left != bar.right || bar.top != bar.bottom))
    MoveTo(AppDrawContext().outputDC, (bar.left + bar.right) / 2, bar.top);
}

void BarColumnCover::Drawn(const StyleAttrs& attrs, const Bar& bar) {
  if (!bar.valid || !bar.oneColumn) {
    run_ = false;
    return;
  }
  if (!run_ || bar.column != column_ || std::memcmp(&attrs, &attrs_, sizeof attrs) != 0) {
    run_ = OneColourHairline(&styledLine_);
    column_ = bar.column;
    attrs_ = attrs;
    top_ = 1, bottom_ = 0;
  }
  // The bar's box paints its rows topRow .. bottomRow with the pen (a
  // single pixel paints none).
  if (!run_ || bar.topRow >= bar.bottomRow) return;
  if (top_ <= bottom_ && bar.topRow <= bottom_ + 1 && bar.bottomRow >= top_ - 1) {
    top_ = std::min(top_, bar.topRow), bottom_ = std::max(bottom_, bar.bottomRow);
  } else {
    top_ = bar.topRow, bottom_ = bar.bottomRow;
  }
}

// Whether the tools the last bar was drawn with paint one colour only: the
// box with a solid pen one pixel wide and no inside to fill, no gradient,
// shadow, bevel or picture over it, the line a solid hairline in the pen's
// colour with flat caps, which end where the box does (`styled`: drawn by
// the line style's painter).
bool BarColumnCover::OneColourHairline(bool* styled) const {
  const DrawState& s = AppDrawState();
  HDC dc = AppDrawContext().outputDC;
  if (s.effect == kEffectShadow || s.effect == kEffectBevel || s.gradient != 0) return false;
  if ((s.fillKind != 0 && s.fillKind != kNoFill) || s.penStyle != PS_SOLID || GetROP2(dc) != R2_COPYPEN) return false;
  LOGPEN pen;
  long long d, w;
  if (!PenOf(s.pen, &pen) || pen.lopnStyle != PS_SOLID || !PixelsPerUnit(dc, &d, &w)) return false;
  // Under 1.5 pixels the pen rounds to one, whichever way halves go.
  if (2 * std::llabs(pen.lopnWidth.x) * d >= 3 * w) return false;
  const LineStyle* line = s.lineStyleCopy;
  *styled = line != nullptr;
  if (!line) return true;  // the path goes to Polyline with the same pen
  LOGPEN hairline;
  return line->toolsValid && line->dashMask == 0xFF && line->dashMode == 1 && line->deviceWidth < 2 &&
         line->join != 0 && line->cap == kCapFlat && PenOf(line->colorPen[0], &hairline) &&
         hairline.lopnColor == pen.lopnColor;
}
