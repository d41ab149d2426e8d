/*
 * Holds one set of current attributes and one colour scheme, and converts between them and the
 * attribute blocks of chart objects. A new object's block is built by packing the flags and
 * turning the line, fill and font records into indexes of the document's pools; taking a block as
 * current does the reverse, looking the indexes up and copying the records out. The text part goes
 * through AppCurrentTextAttrs in both directions.
 */
#include "dialogs/CurrentAttrs.h"

#include <cstring>

#include "chart/ChartDoc.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "dialogs/DefaultRecords.h"

namespace {

constexpr uint8_t kGradientBits = 0x3F;
constexpr uint8_t kFrameStyleBits = 0x0F;

// The zeroing comes first: it gives no fill, no gradient, no frame and black second and shadow
// colours, and the lines after it set what differs.
void FillFromDefaults(CurrentAttrs* c) {
  const DefaultRecords& d = AppDefaultRecords();
  std::memset(c, 0, sizeof *c);
  c->transparent = 1;
  c->line = d.line;
  c->fill = d.fill;
  c->fill.color = RGB(255, 255, 255);
}

// Built on the first call, so it does not depend on the order in which other files' statics are
// initialised.
CurrentAttrs& Current() {
  static CurrentAttrs current = [] {
    CurrentAttrs c;
    FillFromDefaults(&c);
    return c;
  }();
  return current;
}

// A negative index, the pools' sign of a failed add, becomes entry 0 instead of wrapping to 255.
uint8_t PoolIndex(int index) { return static_cast<uint8_t>(index < 0 ? 0 : index); }

}  // namespace

CurrentAttrs& AppCurrentAttrs() { return Current(); }

ColorScheme& AppColorScheme() {
  static_assert(kSchemeColors == kInitialColorCount);
  static ColorScheme scheme = [] {
    ColorScheme s;
    std::memcpy(s.colors, kDefaultColors, sizeof s.colors);
    return s;
  }();
  return scheme;
}

// Overwrites the existing objects in place, so references handed out earlier stay valid and see
// the reset values.
void ResetCurrentAttrs() {
  FillFromDefaults(&Current());
  ResetCurrentTextAttrs(&AppCurrentTextAttrs());
  std::memcpy(AppColorScheme().colors, kDefaultColors, sizeof AppColorScheme().colors);
}

void InitAttrsFromDefaults(ChartDoc* doc, StyleAttrs* out) {
  const CurrentAttrs& c = Current();
  const CurrentTextAttrs& t = AppCurrentTextAttrs();
  std::memset(out, 0, sizeof *out);
  uint8_t font = 0;
  if (!DocFindOrAddFont(doc, &font, t.font, t.charFormat.color)) font = 0;
  out->font = font;
  // Transparent 1, filled 1, gradient 3 and frame style 2 pack to 0x001 + 0x002 + 0x00C + 0x200 =
  // 0x20F.
  out->flags = static_cast<uint16_t>((c.transparent & 1) | ((c.filled & 1) << 1) |
                                     ((c.gradient & kGradientBits) << kFlagsGradientShift) |
                                     ((c.frameStyle & kFrameStyleBits) << SA_FRAME_STYLE_SHIFT));
  out->paragraph = t.layout;
  // Without a document there are no pools to add to, and both indexes stay 0.
  if (doc) {
    out->lineStyle = PoolIndex(LineStylePoolAddRecord(c.line, doc->lineStyles.get()));
    out->fillStyle = PoolIndex(FillStylePoolAddRecord(c.fill, doc->fillStyles.get()));
  }
  out->secondColor = c.secondColor;
  out->shadowColor = c.shadowColor;
}

void SetCurrentAttrs(ChartDoc* doc, const StyleAttrs& block) {
  CurrentAttrs& c = Current();
  c.transparent = block.flags & SA_TRANSPARENT ? 1 : 0;
  c.filled = block.flags & SA_FILLED ? 1 : 0;
  c.gradient = static_cast<uint8_t>((block.flags & kFlagsGradientMask) >> kFlagsGradientShift);
  c.frameStyle = static_cast<uint8_t>((block.flags & SA_FRAME_STYLE_MASK) >> SA_FRAME_STYLE_SHIFT);
  CurrentTextAttrs& t = AppCurrentTextAttrs();
  COLORREF color = 0;
  DocGetFont(doc, block.font, &t.font, &color);
  t.charFormat.color = color;
  t.layout = block.paragraph;
  if (const LineStyle* line = DocGetLineStyle(doc, block.lineStyle)) LineStyleToRecord(&c.line, line);
  if (const FillStyle* fill = DocGetFillStyle(doc, block.fillStyle)) FillStyleToRecord(&c.fill, fill);
  c.secondColor = block.secondColor;
  c.shadowColor = block.shadowColor;
}

void SetAttrFlagsAndColours(StyleAttrs* attrs, int filled, int frameStyle, int gradient, COLORREF second,
                            COLORREF shadow) {
  uint16_t flags = attrs->flags & ~(SA_FILLED | SA_FRAME_STYLE_MASK | kFlagsGradientMask);
  if (filled) flags |= SA_FILLED;
  // The mask after the shift keeps an oversized value out of the neighbouring bits: style 17
  // becomes 0x1100 and is stored as 0x0100, style 1.
  flags |= static_cast<uint16_t>((frameStyle << SA_FRAME_STYLE_SHIFT) & SA_FRAME_STYLE_MASK);
  flags |= static_cast<uint16_t>((gradient << kFlagsGradientShift) & kFlagsGradientMask);
  attrs->flags = flags;
  attrs->secondColor = second;
  attrs->shadowColor = shadow;
}
