// The stored forms of a curve's overrides: the 128-byte record of the
// document file, and the 164-byte element record of older chart files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dialogs/ElementAttrs.h"

#pragma pack(push, 1)
struct LegacyElementRecord {
  uint8_t filled;
  uint8_t frameStyle;
  uint8_t gradient;
  uint8_t transparent;
  FontRecord font;
  ParagraphLayout paragraph;
  uint8_t styleByte;
  uint8_t formatFlags;
  uint8_t formatKind;
  uint8_t formatDecimals;
  uint8_t lineFlag;
  uint8_t penStyle;
  uint8_t lineWidth;  // points
  uint8_t fillKind;
  uint8_t fillPattern;
  uint8_t styleWord;
  uint32_t lineColor;
  uint32_t fillColor;
  uint32_t fontColor;
  uint32_t secondColor;
  uint32_t shadowColor;
  uint8_t elementFlag1;
  uint8_t elementFlag2;
  uint8_t symbolSize;
  uint8_t symbolType;
  int16_t keyPart;
  int32_t keyPoint;
  int16_t keySeries;
  uint8_t labelByte;
  uint8_t keySide;
  uint8_t templateFlag;  // nonzero: the mask template of the record with the same key
  uint8_t reserved[41];
  int16_t values[4];
};
#pragma pack(pop)
static_assert(sizeof(LegacyElementRecord) == 164);
static_assert(offsetof(LegacyElementRecord, paragraph) == 54 && offsetof(LegacyElementRecord, styleByte) == 70 &&
              offsetof(LegacyElementRecord, lineColor) == 80 && offsetof(LegacyElementRecord, shadowColor) == 96 &&
              offsetof(LegacyElementRecord, keyPart) == 104 && offsetof(LegacyElementRecord, keySeries) == 110 &&
              offsetof(LegacyElementRecord, templateFlag) == 114 && offsetof(LegacyElementRecord, values) == 156);

// A new override holding the stored record's fields; bits and bytes the
// record has no use for are zero. Null when out of memory.
std::unique_ptr<CElementOverride> LoadElementOverride(const ElementAttrs& stored);
// The stored record of an override, written field by field.
void SaveElementOverride(ElementAttrs* stored, const CElementOverride& source);

// Converts an older element record; with a template only the groups the
// template names are taken. Styles, fonts and number formats are found or
// added in the document when one is given. Null when out of memory.
std::unique_ptr<CElementOverride> OverrideFromLegacyRecord(ChartDoc* doc, const LegacyElementRecord* old,
                                                           const LegacyElementRecord* templ);
