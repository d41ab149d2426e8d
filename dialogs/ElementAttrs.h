// The attributes of one element of a curve (a point, bar, slice, symbol or
// label): the curve's own block, thinned and cycled per element, then the
// curve's sparse overrides from the most general key to the most specific.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"

class ChartDoc;

// ---- Element mask bits -----------------------------------------------------------------
constexpr uint16_t kElemFlag1 = 0x0001;
constexpr uint16_t kElemFlag2 = 0x0002;
constexpr uint16_t kElemSymbol = 0x0004;  // symbol size and the whole symbol word
constexpr uint16_t kElemLabel = 0x0008;
constexpr uint16_t kElemValue1 = 0x0010;  // slice separation, percent
constexpr uint16_t kElemValue2 = 0x0020;
constexpr uint16_t kElemValue3 = 0x0040;  // table row height
constexpr uint16_t kElemValue4 = 0x0080;  // table column width
constexpr uint16_t kElemExtra = 0x0100;   // the two 32-bit values
constexpr uint16_t kElemAll = 0x01FF;
// The values of the two element flags, kept in the element mask word.
constexpr uint16_t kElemFlag1Value = 0x0400;
constexpr uint16_t kElemFlag2Value = 0x0800;

// Symbol word: bits 0-7 type (picture index for pictures), 8-10 class, 11-15
// font of character symbols.
constexpr uint16_t kSymbolTypeMask = 0x00FF;
constexpr uint16_t kSymbolClassMask = 0x0700;
constexpr int kSymbolClassShift = 8;
constexpr uint16_t kSymbolFontMask = 0xF800;
constexpr int kSymbolFontShift = 11;
enum SymbolClass : uint16_t { kSymbolNone = 0, kSymbolShape = 1, kSymbolPicture = 2, kSymbolCharacter = 3 };

// Label byte: bits 0-2 position, 4 show labels, 5 show values, 6 show percentage.
constexpr uint8_t kLabelPositionMask = 0x07;
constexpr uint8_t kLabelTextMask = 0xF0;

// Index flags of a curve (its colour-options byte).
constexpr uint8_t kIndexColorMap = 0x02;
constexpr uint8_t kIndexFillColors = 0x04;
constexpr uint8_t kIndexLineColors = 0x08;
constexpr uint8_t kIndexLineStyles = 0x10;
constexpr uint8_t kIndexFillPatterns = 0x20;

// An element's key; -1 in part, series or point matches any value, the side
// always has to be equal.
struct ElementKey {
  int16_t part;
  int16_t series;
  int32_t point;
  uint8_t side;  // 0 source data, 1 processed output
  bool operator==(const ElementKey&) const = default;
};
constexpr ElementKey kWholeSide{-1, -1, -1, 0};

#pragma pack(push, 1)
struct ElementAttrs {
  StyleAttrs attrs;
  uint16_t elementMask;
  uint16_t symbolSize;  // 10 twips
  uint16_t symbolWord;
  int16_t keyPart;
  int16_t keySeries;
  int32_t keyPoint;
  uint8_t keySide;
  uint8_t labelByte;
  uint16_t values[4];
  uint32_t extra[2];
  uint8_t reserved[32];
};
#pragma pack(pop)
static_assert(sizeof(ElementAttrs) == 128);
static_assert(offsetof(ElementAttrs, elementMask) == 64 && offsetof(ElementAttrs, symbolSize) == 66 &&
              offsetof(ElementAttrs, symbolWord) == 68 && offsetof(ElementAttrs, keyPart) == 70 &&
              offsetof(ElementAttrs, keySeries) == 72 && offsetof(ElementAttrs, keyPoint) == 74 &&
              offsetof(ElementAttrs, keySide) == 78 && offsetof(ElementAttrs, labelByte) == 79 &&
              offsetof(ElementAttrs, values) == 80 && offsetof(ElementAttrs, extra) == 88 &&
              offsetof(ElementAttrs, reserved) == 96);

// Does `key`, whose -1 fields match any value, take in the key `k`?
bool KeyCovers(const ElementKey& key, const ElementKey& k);

ElementKey KeyOf(const ElementAttrs& record);
void SetKey(ElementAttrs* record, const ElementKey& key);

// The colours cycled over series, points or parts.
constexpr int kCycleColorCount = 13;
extern const COLORREF CycleColors[kCycleColorCount];

// One override of a curve: a masked record whose key names what it applies to.
class CElementOverride : public CurveArrayItem {
  DECLARE_DYNAMIC(CElementOverride)

 public:
  explicit CElementOverride(const ElementKey& key);
  ~CElementOverride() override = default;
  std::unique_ptr<CurveArrayItem> Clone() const override;

  ElementKey Key() const { return KeyOf(record); }

  ElementAttrs record;
};

// Fills the data variables' slot that asks whether an element is hidden.
void RegisterElementOverrides();

// ---- Merges -----------------------------------------------------------------------------
// For each of the twelve mask bits set in `source`, the same bit and its fields.
void MergeAttrOverride(StyleAttrs* target, const StyleAttrs& source);
// MergeAttrOverride on the blocks, then each of the nine element bits.
void ApplyOverrideToAttrs(ElementAttrs* target, const ElementAttrs& source);
// Copies the twelve mask bits (clears them for null); nothing else changes.
void CopyAttrMask(StyleAttrs* target, const StyleAttrs* source);
// The same with the nine element-mask bits too.
void CopyElementAttrMask(ElementAttrs* target, const ElementAttrs* source);

// ---- The override list: the curve's pointer array; null slots are skipped ---------------
CurvePtrArray* CurveOverrideList(const CurveRecord* curve);
// The override in a slot, or null (empty slot, another kind of item).
CElementOverride* OverrideAt(const CurvePtrArray* list, size_t index);
// The first slot with exactly this key, or -1.
int FindOverrideIndex(int part, int series, int32_t point, int side, const CurvePtrArray* list);
// 1 with the index when the curve has an override with that exact key; else 0
// with the insertion index (the count; 0 without a list). Without a curve the
// index is left alone.
int FindElementOverride(const CurveRecord* curve, int part, int series, int32_t point, int side, int* index);
// The slot with this key, a new empty override appended when absent; -1
// after "Insufficient memory".
int FindOrAddOverride(int part, int series, int32_t point, int side, CurvePtrArray* list);
void RemoveElementOverride(const ElementKey& key, CurvePtrArray* list);
// Merges the record into the key's own override and into every more specific
// override below it; the key's slot, or -1 when it cannot be added.
int MergeIntoMatchingOverrides(int part, int series, int32_t point, int side, const ElementAttrs& record,
                               CurvePtrArray* list);
// Removes empty slots and every override of the processed side.
void DropOutputSideOverrides(const CurveRecord* curve);
void DeleteOverrideList(CurvePtrArray* list);

// ---- Effective attributes ---------------------------------------------------------------
enum CycleClass { kCycleBySeries, kCycleByPoint, kCycleByPart };
CycleClass CurveKindCycleClass(int curve_kind);
// The effective attributes of one element: the curve's defaults (when both
// the document and the curve are given), then the matching overrides.
void GetElementAttrs(ChartDoc* doc, const CurveRecord* curve, int part, int series, int32_t point, int side,
                     ElementAttrs* out);
