// Masked changes to line and fill styles, as the line and colour dialogs
// produce them, carried to the selection: each reference the change reaches
// gets the pool style its old style becomes under the change, found or added.
#pragma once

#include <cstdint>

#include "gfx/StyleRecords.h"
#include "win/base.h"

class ChartDoc;

// Mask 1 of a line change: which fields it sets.
constexpr uint8_t kLineDashMask = 0x01;
constexpr uint8_t kLineCrossMask = 0x02;
constexpr uint8_t kLineWidth = 0x04;
constexpr uint8_t kLineMaskLength = 0x08;
constexpr uint8_t kLinePeriod = 0x10;
constexpr uint8_t kLineColor = 0x20;
constexpr uint8_t kLineSecondColor = 0x40;
constexpr uint8_t kLineTransparentGaps = 0x80;  // bit 0 of the bit fields
// Mask 2.
constexpr uint8_t kLineCap = 0x01;       // bits 1-2
constexpr uint8_t kLineJoin = 0x02;      // bits 3-4
constexpr uint8_t kLineDashMode = 0x04;  // bits 5-6
constexpr uint8_t kLineMiterLimit = 0x08;

struct LineStyleDelta {
  uint8_t mask1, mask2;
  uint32_t dashMask, crossMask;
  uint8_t maskLength, period;
  uint8_t bits;   // bit 0 transparent gaps, 1-2 cap, 3-4 join, 5-6 dash mode
  int16_t width;  // twips
  int16_t miterLimit;
  uint32_t color, secondColor;
};

// Mask 1 of a fill change; the flag bits k = 0..5 of the style under
// kFillFlagBit0 << k.
constexpr uint8_t kFillKind = 0x01;
constexpr uint8_t kFillPattern = 0x02;
constexpr uint8_t kFillFlagBit0 = 0x04;
// Mask 2.
constexpr uint8_t kFillColor = 0x01;
constexpr uint8_t kFillSecondColor = 0x02;
constexpr uint8_t kFillSizeX = 0x04;
constexpr uint8_t kFillSizeY = 0x08;

struct FillStyleDelta {
  uint8_t mask1, mask2;
  uint8_t kind;
  uint8_t pattern;  // the picture index for picture fills
  uint8_t flags;    // bits 0-5
  uint32_t color, secondColor;
  uint32_t sizeX, sizeY;
};

void ApplyLineDelta(LineStyleRecord* record, const LineStyleDelta& delta);
void ApplyFillDelta(FillStyleRecord* record, const FillStyleDelta& delta);

// The selection (or the edited point): 1 when something was visited and no
// pool refused a style. A full pool keeps the old index where it was
// reached and shows "Insufficient memory" once.
int ApplyLineDeltaToSelection(ChartDoc* doc, const LineStyleDelta& delta);
int ApplyFillDeltaToSelection(ChartDoc* doc, const FillStyleDelta& delta);
// One object's selected references: 1 when one of them changed.
int ApplyLineDeltaToObject(HGLOBAL object, const LineStyleDelta& delta);
int ApplyFillDeltaToObject(HGLOBAL object, const FillStyleDelta& delta);
// The index of the style that `index` becomes: the same index when nothing
// changed or the pool is full.
int ApplyLineDeltaToIndex(ChartDoc* doc, int index, const LineStyleDelta& delta);
int ApplyFillDeltaToIndex(ChartDoc* doc, int index, const FillStyleDelta& delta);
