/*
 * Moves curve element overrides between their stored records and CElementOverride objects, and
 * builds such objects from a LegacyElementRecord. Stored records pass through one field-by-field
 * copy in both directions, which drops mask and flag bits outside the stored sets. A
 * LegacyElementRecord holds fonts, number formats, lines and fills by value, so these are first
 * found or added in the document's list and pools, and the override keeps their indexes. An
 * optional template record picks the groups to convert through its non-zero fields, while the
 * values themselves come from the old record; without a template every group is considered.
 */
#include "dialogs/StoredOverrides.h"

#include <cstring>

#include "chart/ChartDoc.h"
#include "text/FontCheck.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "win/classlib/Exceptions.h"

namespace {

// Keeps the low twelve flag bits: 0xF123 is stored as 0x0123.
constexpr uint16_t kStoredFlags = 0x0FFF;
// The two value bits are listed beside the group bits because they carry the on or off state of
// the element flags; without them a stored flag would lose its setting.
constexpr uint16_t kStoredElementMask = kElemAll | kElemFlag1Value | kElemFlag2Value;
constexpr int kTwipsPerPoint = 20;

// The fields a stored record carries, from one record into a zeroed one.
void CopyStoredFields(const ElementAttrs& from, ElementAttrs* to) {
  // Zeroing first also clears whatever is not copied below, so no leftover bytes reach a stored
  // record. Source and target must be different records, or the source would be wiped here.
  std::memset(to, 0, sizeof *to);
  const StyleAttrs& a = from.attrs;
  StyleAttrs& b = to->attrs;
  b.mask = a.mask & kAttrAll;
  b.font = a.font;
  b.numberFormat = a.numberFormat;
  b.lineStyle = a.lineStyle;
  b.fillStyle = a.fillStyle;
  b.flags = a.flags & kStoredFlags;
  b.frameValue = a.frameValue;
  b.paragraph = a.paragraph;
  b.styleByte = a.styleByte;
  b.styleWord = a.styleWord;
  b.secondColor = a.secondColor;
  b.shadowColor = a.shadowColor;
  to->elementMask = from.elementMask & kStoredElementMask;
  to->symbolSize = from.symbolSize;
  to->symbolWord = from.symbolWord;
  SetKey(to, KeyOf(from));
  to->labelByte = from.labelByte;
  std::memcpy(to->values, from.values, sizeof to->values);
  std::memcpy(to->extra, from.extra, sizeof to->extra);
}

// Turns the memory exception into a null pointer, so the loading functions report failure by their
// result.
std::unique_ptr<CElementOverride> NewOverride(const ElementKey& key) {
  try {
    return std::unique_ptr<CElementOverride>(new CElementOverride(key));
  } catch (const CMemoryException&) {
    return nullptr;
  }
}

bool Any(std::initializer_list<uint32_t> values) {
  for (uint32_t v : values)
    if (v) return true;
  return false;
}

// Tests a whole struct bytewise, so a template can mark a group such as the font through any one
// of its fields.
bool NonZero(const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i)
    if (p[i]) return true;
  return false;
}

// Replaces just the named bits: flags 0x00F0 with bits 0x0030 and value 0x0010 become 0x00D0.
// Value bits outside the named ones are dropped, so a group cannot spill into its neighbours.
void SetFlagBits(StyleAttrs* a, uint16_t bits, uint16_t value) {
  a->flags = static_cast<uint16_t>((a->flags & ~bits) | (value & bits));
}

// The style groups, which need the document's lists and pools.
void ConvertStyles(ChartDoc* doc, const LegacyElementRecord& old, const LegacyElementRecord* t, StyleAttrs* a) {
  if (!t || NonZero(&t->font, sizeof t->font) || t->fontColor) {
    a->mask |= kAttrFont;
    FontRecord font;
    CopyLogFontChecked(&font, old.font);
    uint8_t index = 0;
    if (doc && font.lfFaceName[0] && DocFindOrAddFont(doc, &index, font, old.fontColor)) a->font = index;
  }
  if (!t || Any({t->formatFlags, t->formatKind, t->formatDecimals})) {
    a->mask |= kAttrNumberFormat;
    const int index =
        doc ? FindOrAddNumberFormat(doc, old.formatKind, old.formatDecimals, old.formatFlags, nullptr, nullptr) : -1;
    // The index is stored in a byte and -1 means none, so it is checked against both limits before
    // the cast.
    if (index >= 0 && index < kMaxPoolEntries) a->numberFormat = static_cast<uint8_t>(index);
  }
  // A full pool leaves the element with the curve's style: the bit stays clear.
  if (!t || Any({t->lineFlag, t->penStyle, t->lineWidth, t->lineColor})) {
    // Widths are scaled by 20 for the pool, so a width of 3 is looked up as 60. Without a document
    // there is no pool to ask, and index 0 is taken.
    const int index = doc ? LineStylePoolFindOrAdd(1, old.penStyle, kTwipsPerPoint * old.lineWidth, old.lineColor,
                                                   doc->lineStyles.get())
                          : 0;
    if (index >= 0) {
      a->mask |= kAttrLineStyle;
      a->lineStyle = static_cast<uint8_t>(index);
    }
  }
  // secondColor marks two groups: here it selects the fill, and in ConvertFlags the separate
  // second colour. A template with only that field set therefore converts both.
  if (!t || Any({t->fillKind, t->fillPattern, t->fillColor, t->secondColor})) {
    const int index = doc ? FillStylePoolFindOrAdd(old.fillKind, old.fillPattern, old.fillColor, old.secondColor, 1,
                                                   doc->fillStyles.get())
                          : 0;
    if (index >= 0) {
      a->mask |= kAttrFillStyle;
      a->fillStyle = static_cast<uint8_t>(index);
    }
  }
}

void ConvertFlags(const LegacyElementRecord& old, const LegacyElementRecord* t, StyleAttrs* a) {
  if (!t || t->filled) {
    a->mask |= kAttrFilled;
    SetFlagBits(a, SA_FILLED, (old.filled & 1) ? SA_FILLED : 0);
  }
  if (!t || NonZero(&t->paragraph, sizeof t->paragraph)) {
    a->mask |= kAttrParagraph;
    a->paragraph = old.paragraph;
    // A paragraph with neither a line spacing nor the automatic flag would have no spacing rule at
    // all, so it is made automatic.
    if (a->paragraph.lineSpacing == 0 && a->paragraph.autoFlag == 0) a->paragraph.autoFlag = 1;
  }
  if (!t || t->transparent) {
    a->mask |= kAttrTransparent;
    SetFlagBits(a, SA_TRANSPARENT, old.transparent & 1);
  }
  if (!t || t->gradient) {
    a->mask |= kAttrGradient;
    SetFlagBits(a, kFlagsGradientMask, static_cast<uint16_t>(old.gradient << kFlagsGradientShift));
  }
  if (!t || t->frameStyle) {
    a->mask |= kAttrFrame;
    // Only the low four bits of the old style are kept, so 0x23 gives style 3. The frame value
    // beside it is a constant and does not come from the old record.
    SetFlagBits(a, SA_FRAME_STYLE_MASK, static_cast<uint16_t>((old.frameStyle & 0x0F) << SA_FRAME_STYLE_SHIFT));
    a->frameValue = kFrameValue;
  }
  if (!t || t->styleByte || t->styleWord) {
    a->mask |= kAttrStyle;
    a->styleByte = old.styleByte;
    a->styleWord = old.styleWord;
  }
  if (!t || t->secondColor) {
    a->mask |= kAttrSecondColor;
    a->secondColor = old.secondColor;
  }
  if (!t || t->shadowColor) {
    a->mask |= kAttrShadowColor;
    a->shadowColor = old.shadowColor;
  }
}

void ConvertElementFields(const LegacyElementRecord& old, const LegacyElementRecord* t, ElementAttrs* r) {
  if (!t || t->elementFlag1) {
    // One bit says that the override decides the flag, the other what it decides. A template that
    // marks the flag with an old value of 0 sets only the first, which turns the flag off for this
    // element instead of leaving it to be inherited.
    r->elementMask |= kElemFlag1 | ((old.elementFlag1 & 1) ? kElemFlag1Value : 0);
  }
  if (!t || t->elementFlag2) {
    r->elementMask |= kElemFlag2 | ((old.elementFlag2 & 1) ? kElemFlag2Value : 0);
  }
  if (!t || t->symbolSize || t->symbolType) {
    r->elementMask |= kElemSymbol;
    r->symbolSize = old.symbolSize;
    // The old type fills the low part of the word, and the constant shape class is placed above it
    // by the shift.
    r->symbolWord = static_cast<uint16_t>(old.symbolType | (kSymbolShape << kSymbolClassShift));
  }
  if (!t || t->labelByte) {
    r->elementMask |= kElemLabel;
    r->labelByte = old.labelByte;
  }
  // Each value has its own mask bit, and the shift relies on the four bits being adjacent: index 2
  // sets kElemValue1 << 2. A template can thus select single values rather than all four.
  for (int v = 0; v < 4; ++v) {
    if (t && !t->values[v]) continue;
    r->elementMask |= static_cast<uint16_t>(kElemValue1 << v);
    r->values[v] = static_cast<uint16_t>(old.values[v]);
  }
}

}  // namespace

// The copy overwrites the record that the constructor set up, key included, so the result rests on
// the stored record alone.
std::unique_ptr<CElementOverride> LoadElementOverride(const ElementAttrs& stored) {
  std::unique_ptr<CElementOverride> o = NewOverride(KeyOf(stored));
  if (o) CopyStoredFields(stored, &o->record);
  return o;
}

void SaveElementOverride(ElementAttrs* stored, const CElementOverride& source) {
  CopyStoredFields(source.record, stored);
}

std::unique_ptr<CElementOverride> OverrideFromLegacyRecord(ChartDoc* doc, const LegacyElementRecord* old,
                                                           const LegacyElementRecord* templ) {
  // Without an old record there is nothing to convert: the result is a new override for the whole
  // curve, and the template is ignored.
  if (!old) return NewOverride(kWholeSide);
  // The key comes from the old record even when a template is given; the template has a say in the
  // format groups only.
  std::unique_ptr<CElementOverride> o =
      NewOverride(ElementKey{old->keyPart, old->keySeries, old->keyPoint, old->keySide});
  if (!o) return nullptr;
  ConvertStyles(doc, *old, templ, &o->record.attrs);
  ConvertFlags(*old, templ, &o->record.attrs);
  ConvertElementFields(*old, templ, &o->record);
  return o;
}
