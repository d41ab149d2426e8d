/*
 * Keeps line styles: their settings, the widths fitted to a resolution, and the pens and brushes
 * made from them. Settings enter through LineStyleInit, LineStyleSetScale derives the pixel
 * widths, and LineStyleRealize makes the tools when they are needed. The setters clear toolsValid
 * but leave the handles in place, so LineStyleRealize or LineStyleKeepMarkedTools can take them up
 * again if they still match. Each style owns its handles; copies take settings, never tools.
 */
#include "gfx/LineStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/AppPalette.h"
#include "gfx/DashMasks.h"
#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"
#include "base/MessageBox.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"

LineStyle::~LineStyle() { LineStyleFreeTools(this); }

LineStyle* NewLineStyle() {
  try {
    return new LineStyle;
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return nullptr;
  }
}

namespace {

// Forgets the vertices and dash position of the line in progress; settings and tools stay.
void ResetLine(LineStyle* s) {
  s->vertexCount = 0;
  s->dashPhase = 0;
}

// Periods and widths come from files: keep them where the strip and scaling
// arithmetic stays sound.
int SanePeriod(int period) { return std::clamp(period, 1, 32); }
// The upper limit is the largest value the 16-bit width field can hold.
int SaneWidth(int width) { return std::clamp(width, 0, 32767); }

}  // namespace

void LineStyleInit(uint8_t dashMask, uint8_t crossMask, int width, int period, COLORREF color,
                   COLORREF secondColor, int transparentGaps, int cap, int join, int dashMode, int resX,
                   int resY, LineStyle* s) {
  // Frees the handles first, so s must be a constructed style, not raw memory.
  LineStyleFreeTools(s);
  // No preset until the caller sets one; LineStyleInitFrom does so after this call.
  s->presetId = -1;
  s->variant = -1;
  s->dashMask = dashMask;
  s->crossMask = crossMask;
  s->width = static_cast<int16_t>(SaneWidth(width));
  s->period = static_cast<int16_t>(SanePeriod(period));
  s->color = color;
  s->secondColor = secondColor;
  s->transparentGaps = static_cast<int16_t>(transparentGaps);
  s->cap = static_cast<uint8_t>(cap);
  s->join = static_cast<uint8_t>(join);
  s->dashMode = static_cast<int16_t>(dashMode);
  // HoldsSettingsOf tests for the same 10, so the two must change together.
  s->miterLimit = 10;
  // Must follow the width and period, which it reads.
  LineStyleSetScale(resX, resY, s);
  ResetLine(s);
}

void LineStyleFromRecord(const LineStyleRecord& r, LineStyle* s) {
  int resX, resY;
  DisplayLogPixels(&resX, &resY);
  // Bit 0 is the gaps flag, bits 1-2 the cap, 3-4 the join and 5-6 the dash mode: 0x35 gives gaps
  // 1, cap 2, join 2, mode 1. LineStyleToRecord packs them the same way.
  uint16_t bits = r.bits;
  LineStyleInit(static_cast<uint8_t>(r.dashMask & 0xFF), static_cast<uint8_t>(r.crossMask & 0xFF),
                static_cast<int16_t>(r.width), r.period, r.color, r.secondColor, bits & 1, (bits >> 1) & 3,
                (bits >> 3) & 3, (bits >> 5) & 3, resX, resY, s);
}

void LineStyleInitFrom(const LineStyle* from, LineStyle* s) {
  // Without a source the style becomes a solid black line of width 0 with transparent gaps, fitted
  // to the display.
  if (!from) {
    int resX, resY;
    DisplayLogPixels(&resX, &resY);
    LineStyleInit(0xFF, 0xFF, 0, 1, 0, RGB(255, 255, 255), 1, 1, 2, 1, resX, resY, s);
    return;
  }
  LineStyleInit(from->dashMask, from->crossMask, from->width, from->period, from->color, from->secondColor,
                from->transparentGaps, from->cap, from->join, from->dashMode, from->resX, from->resY, s);
  s->presetId = from->presetId;
  s->variant = from->variant;
  // Copied over what LineStyleInit computed, because LineStyleRealize may have rounded the
  // source's drawWidth since it was scaled.
  s->drawWidth = from->drawWidth;
  s->deviceWidth = from->deviceWidth;
  s->halfNegX = from->halfNegX;
  s->halfNegY = from->halfNegY;
  s->halfPosX = from->halfPosX;
  s->halfPosY = from->halfPosY;
}

void LineStyleSetScale(int resX, int resY, LineStyle* s) {
  s->resX = static_cast<int16_t>(resX);
  s->resY = static_cast<int16_t>(resY);
  int d = std::min(resX, resY);
  int period = s->period;
  // Without a usable resolution nothing can be converted, and the line counts as one pixel wide.
  if (d <= 0) {
    s->drawWidth = s->width;
    s->deviceWidth = 1;
  } else {
    // Whole pixels: the width truncated to the device, then widened to the period.
    int a = s->width * d / 1440;
    // The line is at least one period wide. Width 20 at 96 per inch is 1 pixel; with period 4 it
    // becomes 4 pixels and drawWidth 60.
    if (a < period) {
      s->drawWidth = static_cast<int16_t>(MulDiv(period, 1440, d));
      s->deviceWidth = static_cast<int16_t>(MulDiv(s->drawWidth, d, 1440));
    } else if (period != 0 && a % period != 0) {
      // Rounds to the nearest multiple of the period. Width 90 at 96 is 6 pixels; with period 4
      // that gives 4 * ((2 + 6) / 4) = 8, and drawWidth 120.
      a = period * ((period / 2 + a) / period);
      s->drawWidth = static_cast<int16_t>(MulDiv(a, 1440, d));
      s->deviceWidth = static_cast<int16_t>(MulDiv(s->drawWidth, d, 1440));
    } else {
      s->drawWidth = s->width;
      s->deviceWidth = static_cast<int16_t>(a);
    }
  }
  int dev = s->deviceWidth;
  int h = dev / 2;
  if (resX > 0 && resY > 0) {
    s->halfNegX = static_cast<int16_t>(MulDiv(h, 1440, resX));
    s->halfNegY = static_cast<int16_t>(MulDiv(h, 1440, resY));
    // The positive side takes the odd pixel and one more. A 5-pixel line has 2 on the negative
    // side and 4 on the positive, or 30 and 60 units at 96.
    s->halfPosX = static_cast<int16_t>(MulDiv(dev - h + 1, 1440, resX));
    s->halfPosY = static_cast<int16_t>(MulDiv(dev - h + 1, 1440, resY));
  }
  s->toolsValid = 0;
}

namespace {

// 8 x 8 monochrome: 0 bits take the text colour (the line), 1 bits the background.
HBITMAP DashPatternBitmap(uint8_t mask, bool vertical) {
  uint16_t rows[8];
  for (int r = 0; r < 8; ++r) {
    // The mask is inverted because 0 bits draw the line. Mask 0xF0 gives 0x0F in each row when
    // horizontal; when vertical, four rows of 0x00 and then four of 0xFF.
    uint8_t row = vertical ? ((mask & (0x80 >> r)) ? 0x00 : 0xFF) : static_cast<uint8_t>(~mask);
    rows[r] = static_cast<uint16_t>(row);  // rows aligned to 16 bits, first byte leftmost
  }
  return CreateBitmap(8, 8, 1, 1, rows);
}

// Under a palette the tools take palette indexes, which a ramp may move.
bool ToolsFollowPalette() { return !AppDrawContext().printerDC && AppDrawContext().paletteInUse; }

// While printing, or with no palette in use, the colour passes through unchanged.
COLORREF MappedColor(COLORREF c) {
  const DrawContext& ctx = AppDrawContext();
  if (!ctx.printerDC && ctx.paletteInUse) return PaletteIndexForColor(c, &AppPalette());
  return c;
}

// Whether `c` holds the settings LineStyleInitFrom(&from, c) would give it,
// read off `from` without making that copy.
bool HoldsSettingsOf(const LineStyle& from, const LineStyle& c) {
  // Width and period are compared after the clamping LineStyleInit would apply. A setting added to
  // LineStyleInitFrom must be added here too, or LineStyleKeepCopy would keep an outdated copy.
  return c.presetId == from.presetId && c.variant == from.variant && c.resX == from.resX && c.resY == from.resY &&
         c.dashMask == from.dashMask && c.crossMask == from.crossMask && c.width == SaneWidth(from.width) &&
         c.drawWidth == from.drawWidth && c.period == SanePeriod(from.period) && c.color == from.color &&
         c.secondColor == from.secondColor && c.transparentGaps == from.transparentGaps && c.cap == from.cap &&
         c.join == from.join && c.dashMode == from.dashMode && c.miterLimit == 10 && c.halfNegX == from.halfNegX &&
         c.halfNegY == from.halfNegY && c.halfPosX == from.halfPosX && c.halfPosY == from.halfPosY &&
         c.deviceWidth == from.deviceWidth;
}

bool PenColorIs(HPEN pen, COLORREF color) {
  LOGPEN lp;
  // GetObject returns 0 for a handle it cannot read, so such a pen counts as not matching.
  return pen && GetObject(pen, sizeof lp, &lp) == sizeof lp && lp.lopnColor == color;
}

bool SolidBrushColorIs(HBRUSH brush, COLORREF color) {
  LOGBRUSH lb;
  return brush && GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID && lb.lbColor == color;
}

// The tools a style still holds are those LineStyleRealize would make: the
// two colours' pens and brushes, and no dash brushes where none are made.
// (Dash brushes are made again: their pattern is not read back.) A change of
// pen style there and back, as every unoutlined fill makes, then costs no
// new tools.
bool ToolsStillFit(const LineStyle* s) {
  // Mask 0 uses no tools, and a dashed mask in a mode other than 1 needs dash brushes; in both
  // cases LineStyleRealize starts over.
  if (s->dashMask == 0 || (s->dashMask != 0xFF && s->dashMode != 1)) return false;
  if (s->dashBrush[0] || s->dashBrush[1]) return false;
  const COLORREF c0 = MappedColor(s->color), c1 = MappedColor(s->secondColor);
  return SolidBrushColorIs(s->colorBrush[0], c0) && SolidBrushColorIs(s->colorBrush[1], c1) &&
         PenColorIs(s->colorPen[0], c0) && PenColorIs(s->colorPen[1], c1);
}

}  // namespace

// Tells whether the existing copy can stand in for a new one made by LineStyleInitFrom. On false
// the copy is unchanged and the caller has to make it again; on true its tools are kept and its
// line state is reset.
bool LineStyleKeepCopy(const LineStyle* from, LineStyle* copy) {
  if (!from || !copy) return false;
  if (ToolsFollowPalette()) return false;
  if (!HoldsSettingsOf(*from, *copy)) return false;
  // Mask 0 is valid without pens, so it is exempt. The plain colours can be compared because the
  // palette case has already returned.
  if (copy->toolsValid && copy->dashMask != 0 &&
      !(PenColorIs(copy->colorPen[0], copy->color) && PenColorIs(copy->colorPen[1], copy->secondColor)))
    return false;
  // The line starts again, as in a fresh copy.
  copy->start = copy->second = copy->third = POINT{};
  std::fill(std::begin(copy->window), std::end(copy->window), POINT{});
  ResetLine(copy);
  return true;
}

namespace {

bool SameTools(const LineStyleToolsMark& m, const LineStyle& s) {
  for (int k = 0; k < 2; ++k)
    if (!(s.dashBrush[k] == m.dashBrush[k] && s.colorBrush[k] == m.colorBrush[k] && s.colorPen[k] == m.colorPen[k]))
      return false;
  return s.dashMask == m.dashMask && s.dashMode == m.dashMode && s.period == m.period && s.drawWidth == m.drawWidth &&
         s.miterLimit == m.miterLimit && s.color == m.color && s.secondColor == m.secondColor;
}

}  // namespace

// Notes the handles and the settings they depend on while the tools are valid. The mark owns
// nothing, so it is of use only as long as the style keeps its handles.
LineStyleToolsMark LineStyleMarkTools(const LineStyle* s) {
  LineStyleToolsMark m;
  if (!s || !s->toolsValid || ToolsFollowPalette()) return m;
  m.style = s;
  m.dashMask = s->dashMask, m.dashMode = s->dashMode, m.period = s->period, m.drawWidth = s->drawWidth;
  m.miterLimit = s->miterLimit, m.color = s->color, m.secondColor = s->secondColor;
  for (int k = 0; k < 2; ++k)
    m.dashBrush[k] = s->dashBrush[k], m.colorBrush[k] = s->colorBrush[k], m.colorPen[k] = s->colorPen[k];
  return m;
}

// Makes the tools valid again after changes that were undone, such as a pen style switched to none
// and back. Cap and join are not compared, since no pen or brush is made from them.
void LineStyleKeepMarkedTools(const LineStyleToolsMark& m, LineStyle* s) {
  if (!s || s != m.style || s->toolsValid || ToolsFollowPalette()) return;
  if (SameTools(m, *s)) s->toolsValid = 1;
}

bool LineStyleRealize(LineStyle* s) {
  // Decided before anything is freed, because the test reads the handles still held.
  const bool keep = ToolsStillFit(s);
  if (!keep) LineStyleFreeTools(s);
  // The cosine of the corner angle at which the miter reaches its limit: a limit of 10 gives 0.98.
  // Below 1 the arcsine is undefined, so the old threshold stays.
  if (s->miterLimit >= 1) s->miterThreshold = std::cos(2 * std::asin(1.0 / s->miterLimit));
  // Cuts the width down to whole periods, 62 with period 4 to 60, and never below 1.
  if (s->period > 1) s->drawWidth = static_cast<int16_t>(std::max(1, s->drawWidth / s->period * s->period));
  if (keep) {
    s->toolsValid = 1;
    return true;
  }
  // An empty mask needs no tools, so the style counts as valid with none.
  if (s->dashMask == 0) {
    s->toolsValid = 1;
    return true;
  }
  bool ok = true;
  COLORREF c0 = MappedColor(s->color), c1 = MappedColor(s->secondColor);
  s->colorBrush[0] = CreateSolidBrush(c0);
  s->colorBrush[1] = CreateSolidBrush(c1);
  s->colorPen[0] = CreatePen(PS_SOLID, 0, c0);
  s->colorPen[1] = CreatePen(PS_SOLID, 0, c1);
  ok = s->colorBrush[0] && s->colorBrush[1] && s->colorPen[0] && s->colorPen[1];
  if (s->dashMask != 0xFF && s->dashMode != 1) {
    for (int k = 0; k < 2; ++k) {
      HBITMAP bm = DashPatternBitmap(s->dashMask, k == 1);
      if (bm) {
        s->dashBrush[k] = CreatePatternBrush(bm);
        // The brush keeps its own copy of the pattern, so the bitmap can go at once.
        DeleteObject(bm);
      }
      ok = ok && s->dashBrush[k];
    }
  }
  // After a failure the handles that were made stay with the style; the next LineStyleRealize or
  // the destructor frees them.
  s->toolsValid = ok ? 1 : 0;
  return ok;
}

// Handles are cleared after deletion, so a second call does nothing more. None may still be
// selected into a DC, or DeleteObject fails.
void LineStyleFreeTools(LineStyle* s) {
  for (int k = 0; k < 2; ++k) {
    if (s->dashBrush[k]) DeleteObject(s->dashBrush[k]);
    if (s->colorBrush[k]) DeleteObject(s->colorBrush[k]);
    if (s->colorPen[k]) DeleteObject(s->colorPen[k]);
    s->dashBrush[k] = HBRUSH();
    s->colorBrush[k] = HBRUSH();
    s->colorPen[k] = HPEN();
  }
  s->toolsValid = 0;
}

// Resolution, preset and variant are not stored; a style read back gets the display's resolution
// and -1 for the other two.
void LineStyleToRecord(LineStyleRecord* out, const LineStyle* s) {
  std::memset(out, 0, sizeof *out);
  out->dashMask = ExpandDashMask(s->dashMask, 8);
  out->crossMask = ExpandDashMask(s->crossMask, s->period);
  out->maskBits = 32;
  out->period = static_cast<uint8_t>(s->period);
  out->bits = static_cast<uint16_t>((s->transparentGaps & 1) | ((s->cap & 3) << 1) | ((s->join & 3) << 3) |
                                    ((s->dashMode & 3) << 5));
  out->width = static_cast<uint16_t>(s->width);
  out->miterLimit = static_cast<uint16_t>(s->miterLimit);
  out->color = s->color;
  out->secondColor = s->secondColor;
}

// A new width goes through LineStyleSetScale, which refits the pixel widths and clears toolsValid.
// The old width is returned for restoring.
int LineStyleSetWidth(LineStyle* s, int width) {
  int old = s->width;
  if (old != width) {
    s->width = static_cast<int16_t>(SaneWidth(width));
    LineStyleSetScale(s->resX, s->resY, s);
  }
  return old;
}

COLORREF LineStyleSetColor(LineStyle* s, COLORREF color) {
  COLORREF old = s->color;
  if (old != color) {
    s->color = color;
    s->toolsValid = 0;
  }
  return old;
}

// Clears toolsValid although no pen or brush depends on the cap; ToolsStillFit can then let
// LineStyleRealize keep the tools of an undashed line.
int LineStyleSetCap(LineStyle* s, int cap) {
  int old = s->cap;
  if (old != cap) {
    s->cap = static_cast<uint8_t>(cap);
    s->toolsValid = 0;
  }
  return old;
}

int LineStyleSetJoin(LineStyle* s, int join) {
  int old = s->join;
  if (old != join) {
    s->join = static_cast<uint8_t>(join);
    s->toolsValid = 0;
  }
  return old;
}

// Marks the tools stale even if the mask stays the same, and leaves the handles for a later check
// to reuse.
int LineStyleSetPenStyle(LineStyle* s, int penStyle) {
  int old = DashMaskToPenStyle(s->dashMask);
  s->dashMask = DashMaskForPenStyle(penStyle);
  s->toolsValid = 0;
  return old;
}

int DashPatternToPenStyle(const LineStyle* s) { return DashMaskToPenStyle(s->dashMask); }

void LineStyleRecordFromDialog(const uint8_t dialog[34], LineStyleRecord* out) {
  std::memcpy(out, dialog + 2, sizeof *out);
}

// The two leading bytes are zeroed and the record follows at offset 2, where
// LineStyleRecordFromDialog reads it.
void LineStyleRecordToDialog(const LineStyleRecord& record, uint8_t dialog[34]) {
  dialog[0] = dialog[1] = 0;
  std::memcpy(dialog + 2, &record, sizeof record);
}
