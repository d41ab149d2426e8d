// The kind data records of page objects: packed little-endian byte images,
// in memory as in the document file. A 4-byte pointer slot holds a 32-bit
// registry id (never a machine pointer); unnamed bytes are zero at creation
// and whole-record copies carry them unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/FontRecord.h"
#include "base/TaggedRecord.h"
#include "win/base.h"

#pragma pack(push, 1)

// Attribute bits of StyleAttrs::flags.
constexpr uint16_t SA_TRANSPARENT = 0x0001;
constexpr uint16_t SA_FILLED = 0x0002;
constexpr uint16_t SA_FRAME_STYLE_MASK = 0x0F00;  // 0 none, 1 single, 2 offset, 3 raised
constexpr int SA_FRAME_STYLE_SHIFT = 8;
inline int FrameStyleOf(uint16_t flags) { return (flags & SA_FRAME_STYLE_MASK) >> SA_FRAME_STYLE_SHIFT; }
inline uint16_t WithFrameStyle(uint16_t flags, int style) {
  return static_cast<uint16_t>((flags & ~SA_FRAME_STYLE_MASK) |
                               ((style << SA_FRAME_STYLE_SHIFT) & SA_FRAME_STYLE_MASK));
}
// The frame styles, which the drawing layer takes as its effect: a single
// frame (legend entries), an offset (drop) shadow, raised (a bevel).
constexpr int kEffectSingle = 1, kEffectShadow = 2, kEffectBevel = 3;

// Field mask bits of StyleAttrs: which fields a block sets; a merge copies
// exactly the fields of each set bit.
constexpr uint16_t kAttrFont = 0x0001;
constexpr uint16_t kAttrNumberFormat = 0x0002;
constexpr uint16_t kAttrLineStyle = 0x0004;
constexpr uint16_t kAttrFillStyle = 0x0008;
constexpr uint16_t kAttrParagraph = 0x0010;
constexpr uint16_t kAttrTransparent = 0x0020;  // flag bit 0
constexpr uint16_t kAttrFilled = 0x0040;       // flag bit 1
constexpr uint16_t kAttrGradient = 0x0080;     // flag bits 2-7
constexpr uint16_t kAttrFrame = 0x0100;        // flag bits 8-11 and the frame value
constexpr uint16_t kAttrStyle = 0x0200;        // the byte at 26 and the word at 28
constexpr uint16_t kAttrSecondColor = 0x0400;
constexpr uint16_t kAttrShadowColor = 0x0800;
constexpr uint16_t kAttrAll = 0x0FFF;

constexpr uint16_t kFlagsGradientMask = 0x00FC;
constexpr int kFlagsGradientShift = 2;
constexpr int16_t kFrameValue = 90;  // set whenever a frame style is chosen

// The attribute block at the head of every kind data record.
struct StyleAttrs {
  uint16_t mask;       // field mask, bits 0-11
  uint8_t font;        // index into the document's font list
  uint8_t numberFormat;
  uint8_t lineStyle;   // index into the line style pool
  uint8_t fillStyle;   // index into the fill style pool
  uint16_t flags;      // SA_*; bits 2-7 gradient kind
  uint16_t frameValue;
  ParagraphLayout paragraph;
  uint8_t styleByte;
  uint8_t zero27;
  uint16_t styleWord;
  uint32_t secondColor;
  uint32_t shadowColor;
  uint8_t reserved[26];
};

// Placement and 3-D view of a placed object.
struct ViewParams {
  int16_t angleX, angleY, angleZ;  // degrees
  int32_t originX, originY;        // page twips, y up
  int32_t perspective;             // 0 none
  int32_t scaleX, scaleY, scaleZ;  // size of the unit frame, twips
  uint8_t flags;                   // VP_*
  uint8_t zero;
};
constexpr uint8_t VP_3D = 0x01;
constexpr uint8_t VP_2D_FONTS = 0x02;

struct GraphRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t colorMap[208];
  uint16_t graphType;   // 1-13
  uint8_t graphByte;    // 0 from graph creation
  uint8_t cubeLimit;    // 1 from graph creation
  uint8_t quadrants;    // bit 0 raised, bit 1 separated
  uint8_t overlayGrid;
  uint8_t pad310;
  uint8_t savedByte;
  uint16_t frameThickness;  // 480 from graph creation
  uint8_t pad314[2];
};

struct TextRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint16_t param96, param98, param100;
  uint8_t unnamed102[2];
  uint8_t textFlags;  // bit 0 drop shadow
  uint8_t bulleted;
  uint8_t zero106;
  uint8_t title;
  uint8_t unnamed108, unnamed109;
  TextData textData;
  uint8_t paragraphs[8][24];
};

struct ArrowRecord {
  StyleAttrs attrs;
  ViewParams view;  // origin = middle; scales = first end, angles x/y = second end
  uint8_t headStyle;  // 0 none, 1 one head, 2 two heads
  uint8_t unnamed97;
  uint8_t headSize;   // points
  uint8_t unnamed99;
};

struct FrameRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t frameByte;
  uint8_t unnamed97;
};

struct LegendRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t orderFlags;  // bit 1 inverted
  uint8_t unnamed97;
  uint8_t secondFont;  // older files only
  uint8_t layout;      // 0 vertical, 1 horizontal, 2 columns
  uint8_t runTime[46];
  uint8_t entryKind;   // low byte of the column word
  uint8_t columns;     // high byte of the column word
  uint8_t unnamed148[6];
  char title[256];
};

struct AxisRecord {
  StyleAttrs attrs;      // label font, number format, axis line style
  uint8_t scaleClass;    // 0 value, 1 label, 2 category, 3 date
  uint8_t scale;         // 0 linear, 1 log, 2 probability
  uint8_t axisType;      // 0 X, 1 Y, 2 Z, 3-4 polar, 5-6 Smith
  uint8_t location;
  double offset;
  double worldOrigin;
  double worldLength;
  uint8_t dateUnits;
  uint8_t seriesLabels;  // 1: a label axis names series (the Y side), not points
  double multiplier;
  double rangeStart, rangeEnd;
  double majorStep, minorStep;
  double breakLow, breakHigh;
  uint8_t conversion;
  uint8_t tickFlags;
  uint8_t unnamed152;
  uint8_t majorTickLength;  // 10 twips
  uint8_t showFlags;
  uint8_t unnamed155;
  uint8_t labelFlags;
  uint8_t labelOrientation;
  uint8_t gridMajorStyle, gridMinorStyle, tickMajorStyle, tickMinorStyle;
  uint8_t autoscale;
  uint8_t unnamed163;
  uint8_t flags;  // bit 0 axis break, 1 reverse, 2 multiplier, 3-5 first weekday
  uint8_t transient;
  uint8_t otherLimitsHeld;
  uint8_t unnamed167;
  double otherMin, otherMax;
  uint8_t twoLevelDates;
  uint8_t unnamed185;
  uint8_t minorTickLength;  // 10 twips
  uint8_t unnamed187;
  double dataMin, dataMax;
  uint8_t unnamed204[6];
  int16_t labelDistance;  // 10 twips
  int16_t labelIncrement;
  uint8_t titlePosition;
  uint8_t titlePerpendicular;
  uint8_t twist3D;
  int16_t titleDistance;  // 10 twips
  StyleAttrs titleAttrs;
  TextData title;
};

constexpr uint8_t CURVE_SIDE_PROCESSED = 0x40;
constexpr uint8_t CURVE_SIDE_KEEP_SOURCE = 0x80;
constexpr uint8_t CURVE_FUNCTION_PLOT = 0x20;

struct CurveRecord {
  StyleAttrs attrs;
  uint8_t curveKind[2];  // side 0, side 1
  uint8_t processKind;
  uint8_t sheet[2];      // worksheet index + 1 of side 0, side 1 (0 none)
  uint8_t sideFlags;     // CURVE_SIDE_*
  uint32_t roles[2];     // role array ids of side 0, side 1
  uint8_t curveFlags;    // 0 stacked, 1 percent, 2 degrees, 3-4 system, 5 function plot
  uint8_t zero79;
  uint8_t axisNumber[3];
  uint8_t axisProjection;
  uint8_t areaMode;
  uint8_t colorOptions;
  uint8_t styleOptions;
  uint8_t displayByte;
  uint8_t symbolWidth;
  int16_t displayWord;
  int16_t boxDepth;
  uint16_t functionPlot;
  uint8_t unnamed95[4];
  uint8_t anchors;
  uint8_t lineMode;
  uint8_t labelByte;
  uint8_t labelDistance;
  int16_t labelIncrement;
  uint32_t overrides;    // override array id
  uint8_t contourLabels;
  uint8_t unnamed110;
  int32_t symbolIncrement;
  uint16_t symbolSize;
  uint16_t symbolWord;
  uint8_t unnamed119[16];
};

struct BackdropRecord {
  StyleAttrs attrs;
};

constexpr int kPolygonMaxPoints = 16;
struct PolygonRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t shape;  // 0 Bezier, 1 polyline, 2 polygon
  uint8_t unnamed97;
  uint16_t count;
  struct { int32_t x, y; } points[kPolygonMaxPoints];
  uint8_t unnamed228[4];
};

struct ArcRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t shape;  // 0 arc, 1 wedge, 2 chord, 3 ellipse, 4 circle
  uint8_t unnamed97;
  int32_t startX, startY, endX, endY;  // relative to the centre
};

struct PictureObjectRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t source;  // 'c' from the clipboard
  uint8_t unnamed97;
  int32_t zero98, zero102;
  int32_t width, height;
  char fileName[256];
  uint32_t size;
  uint16_t unitsPerInch;
  int32_t frameLeft, frameTop, frameRight, frameBottom;
};

struct GroupRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t byte96, byte97;
  uint16_t members;      // HandleList of member objects, owned
  uint16_t memberCount;
  uint32_t document;     // registry id of the owning document
  uint8_t bytes106[3];
  uint8_t unnamed109;
  uint8_t bytes110[6];
  uint8_t unnamed116[264];
};

struct OleObjectRecord {
  StyleAttrs attrs;
  ViewParams view;
  uint8_t byte96;
  char source[65];
  uint8_t unnamed162[4];
  uint16_t documentAtom;
  uint16_t itemAtom;
  int32_t objectType;  // 0 embedded, 1 link, 2 static
  uint16_t updateOption;
  uint16_t unnamed176;
  uint16_t verbMenu;
  uint16_t resize;
  uint32_t client;        // registry ids of the client objects
  uint32_t secondClient;
  char name[15];
  uint8_t unnamed205[2];
  char className[80];
  char documentName[80];
  char itemName[120];
};

#pragma pack(pop)

// ---- Sizes and the offsets that the stored forms rely on ------------------------
static_assert(sizeof(StyleAttrs) == 64);
static_assert(offsetof(StyleAttrs, paragraph) == 10 && offsetof(StyleAttrs, styleByte) == 26 &&
              offsetof(StyleAttrs, styleWord) == 28 && offsetof(StyleAttrs, secondColor) == 30 &&
              offsetof(StyleAttrs, shadowColor) == 34);
static_assert(sizeof(ViewParams) == 32);
static_assert(offsetof(ViewParams, originX) == 6 && offsetof(ViewParams, perspective) == 14 &&
              offsetof(ViewParams, scaleX) == 18 && offsetof(ViewParams, scaleZ) == 26 &&
              offsetof(ViewParams, flags) == 30);

static_assert(sizeof(GraphRecord) == 316);
static_assert(offsetof(GraphRecord, colorMap) == 96 && offsetof(GraphRecord, graphType) == 304 &&
              offsetof(GraphRecord, cubeLimit) == 307 && offsetof(GraphRecord, overlayGrid) == 309 &&
              offsetof(GraphRecord, savedByte) == 311 && offsetof(GraphRecord, frameThickness) == 312);

static_assert(sizeof(TextRecord) == 314);
static_assert(offsetof(TextRecord, textFlags) == 104 && offsetof(TextRecord, bulleted) == 105 &&
              offsetof(TextRecord, title) == 107 && offsetof(TextRecord, textData) == 110 &&
              offsetof(TextRecord, paragraphs) == 122);

static_assert(sizeof(ArrowRecord) == 100 && offsetof(ArrowRecord, headSize) == 98);
static_assert(sizeof(FrameRecord) == 98);

static_assert(sizeof(LegendRecord) == 410);
static_assert(offsetof(LegendRecord, layout) == 99 && offsetof(LegendRecord, entryKind) == 146 &&
              offsetof(LegendRecord, columns) == 147 && offsetof(LegendRecord, title) == 154);

static_assert(sizeof(AxisRecord) == 295);
static_assert(offsetof(AxisRecord, scaleClass) == 64 && offsetof(AxisRecord, axisType) == 66 &&
              offsetof(AxisRecord, offset) == 68 && offsetof(AxisRecord, dateUnits) == 92 &&
              offsetof(AxisRecord, multiplier) == 94 && offsetof(AxisRecord, rangeStart) == 102 &&
              offsetof(AxisRecord, breakHigh) == 142 && offsetof(AxisRecord, conversion) == 150 &&
              offsetof(AxisRecord, majorTickLength) == 153 && offsetof(AxisRecord, labelFlags) == 156 &&
              offsetof(AxisRecord, gridMajorStyle) == 158 && offsetof(AxisRecord, autoscale) == 162 &&
              offsetof(AxisRecord, flags) == 164 && offsetof(AxisRecord, otherMin) == 168 &&
              offsetof(AxisRecord, twoLevelDates) == 184 && offsetof(AxisRecord, minorTickLength) == 186 &&
              offsetof(AxisRecord, dataMin) == 188 && offsetof(AxisRecord, labelDistance) == 210 &&
              offsetof(AxisRecord, titlePosition) == 214 && offsetof(AxisRecord, titleDistance) == 217 &&
              offsetof(AxisRecord, titleAttrs) == 219 && offsetof(AxisRecord, title) == 283);

static_assert(sizeof(CurveRecord) == 135);
static_assert(offsetof(CurveRecord, sheet) == 67 && offsetof(CurveRecord, sideFlags) == 69 &&
              offsetof(CurveRecord, roles) == 70 && offsetof(CurveRecord, curveFlags) == 78 &&
              offsetof(CurveRecord, axisNumber) == 80 && offsetof(CurveRecord, displayWord) == 89 &&
              offsetof(CurveRecord, functionPlot) == 93 && offsetof(CurveRecord, anchors) == 99 &&
              offsetof(CurveRecord, labelIncrement) == 103 && offsetof(CurveRecord, overrides) == 105 &&
              offsetof(CurveRecord, contourLabels) == 109 && offsetof(CurveRecord, symbolIncrement) == 111 &&
              offsetof(CurveRecord, symbolSize) == 115 && offsetof(CurveRecord, symbolWord) == 117);

static_assert(sizeof(BackdropRecord) == 64);
static_assert(sizeof(PolygonRecord) == 232 && offsetof(PolygonRecord, count) == 98 &&
              offsetof(PolygonRecord, points) == 100);
static_assert(sizeof(ArcRecord) == 114 && offsetof(ArcRecord, startX) == 98 && offsetof(ArcRecord, endY) == 110);
static_assert(sizeof(PictureObjectRecord) == 392 && offsetof(PictureObjectRecord, width) == 106 &&
              offsetof(PictureObjectRecord, fileName) == 114 && offsetof(PictureObjectRecord, size) == 370 &&
              offsetof(PictureObjectRecord, unitsPerInch) == 374 &&
              offsetof(PictureObjectRecord, frameLeft) == 376);
static_assert(sizeof(GroupRecord) == 380 && offsetof(GroupRecord, document) == 102 &&
              offsetof(GroupRecord, bytes106) == 106 && offsetof(GroupRecord, bytes110) == 110);
static_assert(sizeof(OleObjectRecord) == 487 && offsetof(OleObjectRecord, source) == 97 &&
              offsetof(OleObjectRecord, objectType) == 170 && offsetof(OleObjectRecord, updateOption) == 174 &&
              offsetof(OleObjectRecord, verbMenu) == 178 && offsetof(OleObjectRecord, resize) == 180 &&
              offsetof(OleObjectRecord, className) == 207 && offsetof(OleObjectRecord, documentName) == 287 &&
              offsetof(OleObjectRecord, itemName) == 367);
