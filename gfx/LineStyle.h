// Line styles: dash and cross masks, widths fitted to a device resolution,
// caps and joins, and the GDI tools the styled-line renderer paints with.
#pragma once

#include <cstdint>

#include "gfx/StyleRecords.h"
#include "win/classlib/Object.h"
#include "win/base.h"

// Line caps of a style.
constexpr uint8_t kCapRounded = 0, kCapSquare = 1, kCapFlat = 2;

class LineStyle : public CObject {
 public:
  LineStyle() = default;
  ~LineStyle() override;
  LineStyle(const LineStyle&) = delete;
  LineStyle& operator=(const LineStyle&) = delete;

  int16_t presetId = -1;
  int16_t variant = -1;
  int16_t resX = 96, resY = 96;
  uint8_t dashMask = 0xFF;
  uint8_t crossMask = 0xFF;
  int16_t width = 0;       // twips
  int16_t drawWidth = 0;   // units of the DC drawn on
  int16_t period = 1;
  COLORREF color = 0;
  COLORREF secondColor = RGB(255, 255, 255);
  int16_t transparentGaps = 1;
  uint8_t cap = 1;   // kCapRounded, kCapSquare or kCapFlat
  uint8_t join = 2;  // 0 rounded, 1 plain, 2 mitred
  int16_t dashMode = 1;
  int16_t miterLimit = 10;
  uint8_t toolsValid = 0;
  HBRUSH dashBrush[2];   // horizontal, vertical
  HBRUSH colorBrush[2];  // colour, second colour
  // The line being drawn.
  POINT start{}, second{}, third{};
  POINT window[3]{};
  int16_t vertexCount = 0;
  int32_t dashPhase = 0;
  int16_t halfNegX = 0, halfNegY = 0, halfPosX = 0, halfPosY = 0;  // twips
  int16_t deviceWidth = 1;
  HPEN colorPen[2];
  double miterThreshold = 0;
};

void LineStyleInit(uint8_t dashMask, uint8_t crossMask, int width, int period, COLORREF color,
                   COLORREF secondColor, int transparentGaps, int cap, int join, int dashMode, int resX,
                   int resY, LineStyle* style);
void LineStyleFromRecord(const LineStyleRecord& record, LineStyle* style);
// A copy of `from`'s fields and resolution (not its tools), or the defaults for null.
void LineStyleInitFrom(const LineStyle* from, LineStyle* style);
// True when `copy` already holds what LineStyleInitFrom(from, copy) would
// give it and its tools, if made, have the colours a fresh copy's would
// get; then only its line starts again. Keeping such a copy draws the same
// pixels without making its pens and brushes anew.
bool LineStyleKeepCopy(const LineStyle* from, LineStyle* copy);
void LineStyleSetScale(int resX, int resY, LineStyle* style);
// What a style's realised tools were made from. When a pen style switched
// off and back (as for an unoutlined fill) leaves those settings as they
// were, the tools still fit and realising them again would make the same.
struct LineStyleToolsMark {
  const LineStyle* style = nullptr;  // null: nothing to keep
  uint8_t dashMask = 0;
  int16_t dashMode = 0, period = 0, drawWidth = 0, miterLimit = 0;
  COLORREF color = 0, secondColor = 0;
  HBRUSH dashBrush[2], colorBrush[2];
  HPEN colorPen[2];
};
LineStyleToolsMark LineStyleMarkTools(const LineStyle* style);
// Marks `style`'s tools valid again when they are still the marked ones.
void LineStyleKeepMarkedTools(const LineStyleToolsMark& mark, LineStyle* style);
// Builds the tools; false when one could not be made.
bool LineStyleRealize(LineStyle* style);
void LineStyleFreeTools(LineStyle* style);
void LineStyleToRecord(LineStyleRecord* out, const LineStyle* style);

int LineStyleSetWidth(LineStyle* style, int width);
COLORREF LineStyleSetColor(LineStyle* style, COLORREF color);
int LineStyleSetCap(LineStyle* style, int cap);
int LineStyleSetJoin(LineStyle* style, int join);
int LineStyleSetPenStyle(LineStyle* style, int penStyle);

int DashPatternToPenStyle(const LineStyle* style);

// The 34-byte forms of the formatting dialogs: a word of their own, then the record.
void LineStyleRecordFromDialog(const uint8_t dialog[34], LineStyleRecord* out);
void LineStyleRecordToDialog(const LineStyleRecord& record, uint8_t dialog[34]);

// A new style through the class library's allocator; null (after the
// out-of-memory message) when memory runs short.
LineStyle* NewLineStyle();
