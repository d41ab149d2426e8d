// Masked merges and the effective attributes of one curve element.
#include "dialogs/ElementAttrs.h"

#include <cstring>

#include "chart/ChartDoc.h"
#include "gfx/DashMasks.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"

const COLORREF CycleColors[kCycleColorCount] = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(255, 255, 0), RGB(255, 0, 255),
    RGB(0, 255, 255), RGB(127, 0, 0),   RGB(0, 127, 0), RGB(0, 0, 127),   RGB(127, 127, 0),
    RGB(127, 0, 127), RGB(0, 127, 127), RGB(0, 0, 0),
};

namespace {

// 260 is a multiple of 13 colours, 20 patterns and 5 pen styles, so the restart falls at the end
// of a whole cycle in all three and leaves no visible jump.
constexpr int kCyclePointPeriod = 260;  // by-point cycles start again at this slice
constexpr int kCyclePatterns = 20;
constexpr int kCyclePenStyles = 5;
constexpr int kDashPeriod = 8;
// The font bits, 11-15, are left out, so hiding a symbol keeps its font.
constexpr uint16_t kSymbolShownBits = kSymbolTypeMask | kSymbolClassMask;  // bits 0-10

// Replaces the bits named by `bits` and keeps the rest: target 0x0F, source 0x30 and bits 0x11
// give 0x0E | 0x10 = 0x1E.
void CopyBits(uint16_t* target, uint16_t source, uint16_t bits) {
  *target = static_cast<uint16_t>((*target & ~bits) | (source & bits));
}

// Does element `point` fall on the increment? Increments of 0 or below show none.
bool OnIncrement(int32_t increment, int32_t point) {
  // This test also keeps a zero increment away from the modulo below. An increment of 3 shows
  // points 0, 3, 6 and so on.
  if (increment <= 0) return false;
  return increment == 1 || point % increment == 0;
}

int CycleIndex(const CurveRecord& curve, const ElementKey& key) {
  int index = key.series;
  switch (CurveKindCycleClass(curve.curveKind[key.side ? 1 : 0])) {
    case kCycleByPoint: index = key.point % kCyclePointPeriod; break;
    case kCycleByPart: index = key.part; break;
    case kCycleBySeries: break;
  }
  // A key field of -1 stays negative through the modulo, and a negative index would read before
  // the start of CycleColors.
  return index < 0 ? 0 : index;
}

// Starts from the curve's own fill so that a property not being cycled keeps its value. With both
// options on, index 14 gives pattern 14 and colour 14 % 13 = 1, green.
void CycleFill(ChartDoc* doc, const CurveRecord& curve, int index, ElementAttrs* out) {
  FillStyleRecord fill;
  if (const FillStyle* own = DocGetFillStyle(doc, curve.attrs.fillStyle))
    FillStyleToRecord(&fill, own);
  else
    DefaultFillStyleRecord(&fill);
  if (curve.colorOptions & kIndexFillPatterns) fill.pattern = static_cast<uint8_t>(index % kCyclePatterns);
  if (curve.colorOptions & kIndexFillColors) fill.color = CycleColors[index % kCycleColorCount];
  // A full pool leaves the element with the curve's own fill.
  const int pooled = FillStylePoolAddRecord(fill, doc->fillStyles.get());
  if (pooled < 0) return;
  out->attrs.fillStyle = static_cast<uint8_t>(pooled);
  // The curve's mask bits were cleared beforehand, so this bit tells a reader that the element's
  // fill differs in origin from the curve's.
  out->attrs.mask |= kAttrFillStyle;
}

// Works as CycleFill does, on the line pool: index 7 gives pen style 7 % 5 = 2 and colour 7. When
// the pool takes no more, the element keeps the curve's line and the mask bit stays clear.
void CycleLine(ChartDoc* doc, const CurveRecord& curve, int index, ElementAttrs* out) {
  LineStyleRecord line;
  if (const LineStyle* own = DocGetLineStyle(doc, curve.attrs.lineStyle))
    LineStyleToRecord(&line, own);
  else
    DefaultLineStyleRecord(&line);
  if (curve.colorOptions & kIndexLineStyles)
    line.dashMask = ExpandDashMask(DashMaskForPenStyle(index % kCyclePenStyles), kDashPeriod);
  if (curve.colorOptions & kIndexLineColors) line.color = CycleColors[index % kCycleColorCount];
  const int pooled = LineStylePoolAddRecord(line, doc->lineStyles.get());
  if (pooled < 0) return;
  out->attrs.lineStyle = static_cast<uint8_t>(pooled);
  out->attrs.mask |= kAttrLineStyle;
}

void FillCurveDefaults(ChartDoc* doc, const CurveRecord& curve, const ElementKey& key, ElementAttrs* out) {
  out->attrs = curve.attrs;
  // The values come from the curve but its mask bits do not: in the result, a bit in the block's
  // mask marks a field that cycling or an override has set.
  CopyElementAttrMask(out, nullptr);
  out->elementMask |= kElemSymbol;
  out->symbolSize = curve.symbolSize;
  out->symbolWord = curve.symbolWord;
  // Clearing the class bits gives kSymbolNone; the size and font remain for an override that
  // merges later.
  if (!OnIncrement(curve.symbolIncrement, key.point)) out->symbolWord &= ~kSymbolShownBits;
  out->elementMask |= kElemLabel;
  out->labelByte = curve.labelByte;
  // Off the increment the show bits go, while the label position stays.
  if (!OnIncrement(curve.labelIncrement, key.point)) out->labelByte &= ~kLabelTextMask;
  const int index = CycleIndex(curve, key);
  if (curve.colorOptions & (kIndexFillColors | kIndexFillPatterns)) CycleFill(doc, curve, index, out);
  if (curve.colorOptions & (kIndexLineColors | kIndexLineStyles)) CycleLine(doc, curve, index, out);
}

// Looks for an override with exactly this key; a -1 here is compared as a value and does not act
// as a wildcard.
void ApplyKey(const CurvePtrArray* list, const ElementKey& key, ElementAttrs* out) {
  const CElementOverride* o = OverrideAt(list, FindOverrideIndex(key.part, key.series, key.point, key.side, list));
  if (o) ApplyOverrideToAttrs(out, o->record);
}

// From the whole side to the exact element, so that later ones win field by field.
void ApplyMatchingOverrides(const CurvePtrArray* list, const ElementKey& key, ElementAttrs* out) {
  const int16_t p = key.part, s = key.series;
  const int32_t n = key.point;
  const uint8_t side = key.side;
  // For part 0, series 2, point 5 the lookups run {-1,-1,-1}, {0,-1,-1}, {0,-1,5}, {0,2,-1},
  // {0,2,5}. An override of the series therefore beats one of the point where both set the same
  // field.
  ApplyKey(list, {-1, -1, -1, side}, out);
  if (p == -1) return;
  ApplyKey(list, {p, -1, -1, side}, out);
  if (n != -1) ApplyKey(list, {p, -1, n, side}, out);
  if (s != -1) ApplyKey(list, {p, s, -1, side}, out);
  if (s != -1 && n != -1) ApplyKey(list, {p, s, n, side}, out);
}

}  // namespace

ElementKey KeyOf(const ElementAttrs& r) { return ElementKey{r.keyPart, r.keySeries, r.keyPoint, r.keySide}; }

void SetKey(ElementAttrs* r, const ElementKey& key) {
  r->keyPart = key.part;
  r->keySeries = key.series;
  r->keyPoint = key.point;
  r->keySide = key.side;
}

void MergeAttrOverride(StyleAttrs* t, const StyleAttrs& s) {
  const uint16_t m = s.mask & kAttrAll;
  // Bits gather in the target over successive merges, and a field whose bit is clear in the source
  // keeps its earlier value.
  t->mask |= m;
  if (m & kAttrFont) t->font = s.font;
  if (m & kAttrNumberFormat) t->numberFormat = s.numberFormat;
  if (m & kAttrLineStyle) t->lineStyle = s.lineStyle;
  if (m & kAttrFillStyle) t->fillStyle = s.fillStyle;
  if (m & kAttrParagraph) t->paragraph = s.paragraph;
  if (m & kAttrTransparent) CopyBits(&t->flags, s.flags, SA_TRANSPARENT);
  if (m & kAttrFilled) CopyBits(&t->flags, s.flags, SA_FILLED);
  if (m & kAttrGradient) CopyBits(&t->flags, s.flags, kFlagsGradientMask);
  // One mask bit covers both the frame style and the frame value, so they travel together.
  if (m & kAttrFrame) {
    CopyBits(&t->flags, s.flags, SA_FRAME_STYLE_MASK);
    t->frameValue = s.frameValue;
  }
  if (m & kAttrStyle) {
    t->styleByte = s.styleByte;
    t->styleWord = s.styleWord;
  }
  if (m & kAttrSecondColor) t->secondColor = s.secondColor;
  if (m & kAttrShadowColor) t->shadowColor = s.shadowColor;
}

void ApplyOverrideToAttrs(ElementAttrs* t, const ElementAttrs& s) {
  MergeAttrOverride(&t->attrs, s.attrs);
  const uint16_t m = s.elementMask & kElemAll;
  t->elementMask |= m;
  // The flag values lie outside kElemAll and are not carried by the OR above. Copying the bit also
  // lets a source value of 0 clear a flag set earlier.
  if (m & kElemFlag1) CopyBits(&t->elementMask, s.elementMask, kElemFlag1Value);
  if (m & kElemFlag2) CopyBits(&t->elementMask, s.elementMask, kElemFlag2Value);
  if (m & kElemSymbol) {
    t->symbolSize = s.symbolSize;
    t->symbolWord = s.symbolWord;
  }
  if (m & kElemLabel) t->labelByte = s.labelByte;
  // The four value bits are consecutive: v = 2 tests 0x0010 << 2 = 0x0040, kElemValue3.
  for (int v = 0; v < 4; ++v)
    if (m & (kElemValue1 << v)) t->values[v] = s.values[v];
  if (m & kElemExtra) std::memcpy(t->extra, s.extra, sizeof t->extra);
}

void CopyAttrMask(StyleAttrs* target, const StyleAttrs* source) {
  CopyBits(&target->mask, source ? source->mask : 0, kAttrAll);
}

// The two flag values, 0x0400 and 0x0800, are outside the copied bits and stay in the target.
void CopyElementAttrMask(ElementAttrs* target, const ElementAttrs* source) {
  CopyAttrMask(&target->attrs, source ? &source->attrs : nullptr);
  CopyBits(&target->elementMask, source ? source->elementMask : 0, kElemAll);
}

// Decides which key field drives the colour cycle. Kinds above 36 go by part; a kind not listed,
// such as 2 or 23, goes by series.
CycleClass CurveKindCycleClass(int kind) {
  switch (kind) {
    case 3:
    case 5:
    case 15:
    case 19:  // pie, pie-bubbles, bubbles, star
      return kCycleByPoint;
    case 11:
    case 13:
    case 27:
    case 33:
    case 34:  // surfaces and the second histogram
      return kCycleByPart;
    default: return kind > 36 ? kCycleByPart : kCycleBySeries;
  }
}

void GetElementAttrs(ChartDoc* doc, const CurveRecord* curve, int part, int series, int32_t point, int side,
                     ElementAttrs* out) {
  // The zeroing gives a defined result when the document or the curve is null and no defaults are
  // filled in.
  std::memset(out, 0, sizeof *out);
  const ElementKey key{static_cast<int16_t>(part), static_cast<int16_t>(series), point, static_cast<uint8_t>(side)};
  SetKey(out, key);
  // The defaults have to come before the overrides, since they assign the whole block and would
  // wipe out anything merged earlier.
  if (doc && curve) FillCurveDefaults(doc, *curve, key, out);
  const CurvePtrArray* list = CurveOverrideList(curve);
  if (list && !list->items.empty()) ApplyMatchingOverrides(list, key, out);
}
