// Labels: a text block is a story placed at an anchor point, turned by an
// angle or laid on a plane in 3-D, and drawn by axes, legends, titles and the
// curve renderers. Every caller follows one order: InitTextBlock; per label
// ResetTextBlock, SetTextBlockPlacement (and SetTextBlockAngle), a filler, a
// position, LayoutTextBlock (or MeasureTextBlock), then the hits and extents;
// DestroyTextBlock at the end.
#pragma once

#include <cstdint>

#include "text/TextStory.h"

struct StyleAttrs;
struct AxisRecord;

// Anchor codes along the baseline and across it.
constexpr int kAnchorAfter = 69;     // starts the gap past the anchor
constexpr int kAnchorBefore = 70;    // ends the gap before it
constexpr int kAnchorCentre = 71;
constexpr int kAnchorAt = 74;        // starts at the anchor
constexpr int kAnchorEnd = 75;       // ends at the anchor
constexpr int kAnchorBelow = 65;     // glyph tops the gap below the anchor
constexpr int kAnchorAbove = 66;
constexpr int kAnchorMiddle = 67;
constexpr int kAnchorTop = 72;       // glyph tops at the anchor
constexpr int kAnchorBottom = 73;

// Block flags.
constexpr uint8_t kBlockCornersValid = 0x01;
constexpr uint8_t kBlock3D = 0x04;
constexpr uint8_t kBlockLaidOut = 0x08;
constexpr uint8_t kBlockHollow = 0x10;

// FormatNumberLabel flags.
constexpr int kLabelPrefix = 0x10;
constexpr int kLabelValue = 0x20;
constexpr int kLabelPercent = 0x40;

struct ShortPoint {
  int16_t x, y;
};

class CTextBlock : public CTextStory {
 public:
  CTextBlock() = default;
  ~CTextBlock() override;

  int16_t bkMode = 1;                 // 1 transparent, 2 opaque
  int16_t left = 0, top = 0, right = 0, bottom = 0;  // drawn bounds, y up
  uint8_t blockFlags = 0;             // kBlock*
  int16_t angle = 0;                  // tenths of a degree, counter-clockwise
  int16_t hCode = kAnchorAfter, vCode = kAnchorBelow;
  int16_t gap = 0;                    // twips
  ShortPoint corners[4] = {};         // 3-D: bottom-left, bottom-right, top-left, top-right
  double placement[9] = {};           // 3-D: origin O, baseline U, up V
  uint32_t brushColor = 0, penColor = 0;
  HBRUSH brush;
  HPEN pen;
};

// Where a tick label of a category axis reads its text: `read` copies the
// text of entry `index` of the X (side 0) or Y (side 1) label range.
struct TickLabelSource {
  int (*read)(const void* context, int side, int index, char* out, int size);
  const void* context;
};

void InitTextBlock(HGLOBAL object, CTextBlock* block);
void DestroyTextBlock(CTextBlock* block);
void ResetTextBlock(CTextBlock* block);
void SetTextBlockDefaults(const StyleAttrs* attrs, CTextBlock* block);
void SetTextBlockPlacement(int hCode, int vCode, int gap, CTextBlock* block);
void SetTextBlockAngle(int angle, CTextBlock* block);
void SetTextBlockPosition(int32_t x, int32_t y, CTextBlock* block);
void SetTextBlockPosition3D(const double placement[9], CTextBlock* block);
int OffsetTextAnchorByAngle(int32_t along, int32_t across, CTextBlock* block);

void FormatNumberLabel(const StyleAttrs* attrs, int flags, const char* prefix, double value, double percent,
                       CTextBlock* block);
void SetNumberLabelText(const StyleAttrs* attrs, double value, CTextBlock* block);
void SetTickLabelText(double value, const AxisRecord* axis, const TickLabelSource* source, CTextBlock* block);
void SetTextBlockLines(const StyleAttrs* attrs, const char* text, CTextBlock* block);

int LayoutTextBlock(HDC dc, CTextBlock* block);
// Lays out without drawing: out[0] the width, out[1] the height.
int MeasureTextBlock(HDC dc, int32_t out[2], CTextBlock* block);
void AddTextBlockHits(int side, int index, int series, int32_t point, CTextBlock* block);
void AddTextBlockExtents(CTextBlock* block);
void DeviceOffsetToWorld(int dx, int dy, double* x, double* y, double* z);
// A point of the flat laid-out text on the projected 3-D quad.
POINT MapToTextQuad(int32_t x, int32_t y, const CTextBlock* block);
