// The drawing layer's one current state: the path buffer, colours, styles,
// fill kind, gradient and effect, and the pen and brush made from them when
// something is drawn. Saved and restored as a whole around nested drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/KindRecords.h"
#include "gfx/StylePools.h"
#include "base/FontRecord.h"
#include "win/gdi.h"

class LineStyle;
class FillStyle;
class SceneCapture;

constexpr int kPathPoints = 1028;
constexpr int kSubPaths = 8;
constexpr uint8_t kNoLine = 5;       // pen style 5
constexpr uint8_t kNoFill = 1;       // fill kind 1
constexpr uint8_t kPictureFill = 16;

// The path's points and sub-path starts, in the logical units of the output
// (16-bit values). The buffer grows past 1028 points and 8 sub-paths so that
// a fill is always filled whole; strokes are sent in pieces of at most 1028
// points.
struct PathBuffer {
  std::vector<POINT> points;
  std::vector<int> starts;
};

struct DrawState {
  int32_t pointCount;
  int32_t subPathCount;
  uint8_t gradient;
  uint8_t effect;
  uint8_t bkMode;
  uint8_t brushDirty;
  uint8_t fillKind;
  uint8_t fillPattern;
  COLORREF fillColor;
  COLORREF fillBackColor;
  COLORREF shadowColor;
  HBRUSH brush;
  uint8_t penDirty;
  uint8_t penStyle;
  COLORREF penColor;
  int16_t penWidth;
  HPEN pen;
  double strokeTextScale[3];
  int16_t lineCap;
  int16_t lineJoin;
  PictureRecord picture;
  uint8_t pictureFlags[3];
  LineStyle* lineStyle;      // not owned
  LineStyle* lineStyleCopy;  // owned
  FillStyle* fillStyle;      // not owned
  FillStyle* fillStyleCopy;  // owned
};

struct DrawContext {
  HDC outputDC;
  HDC printerDC;          // while printing
  bool metafile = false;
  bool pathEscapes = false;
  int16_t printerColors = -1;
  bool paletteInUse = false;
  bool paletteSuppressed = false;
  SceneCapture* capture = nullptr;
  bool outputSuppressed = false;
  HGLOBAL stateStack;     // HandleList of saved DrawState blocks
  bool pushFailed = false;
  bool bevelOutside = false;
  int16_t savedPointCount = 0, savedSubPathCount = 0;
};

// The current font and text colour, and the text parameters of the last
// applied attribute block.
struct DrawFont {
  FontRecord font;
  COLORREF textColor;
  uint8_t textParams[16];
};

// The one state, context and font, read on every drawing call: plain
// globals behind inline accessors, ready before any code runs.
extern DrawState g_appDrawState;
extern DrawContext g_appDrawContext;
extern DrawFont g_appDrawFont;
inline DrawState& AppDrawState() { return g_appDrawState; }
PathBuffer& AppPath();
inline DrawContext& AppDrawContext() { return g_appDrawContext; }
inline DrawFont& AppDrawFont() { return g_appDrawFont; }

// Whether drawing reaches the output device as it is made: no metafile,
// scene capture or recording DC keeps the calls, so that calls which change
// no pixel may be left out.
bool GfxCallsReachDevice();

int16_t GfxBeginDrawing(int16_t realizePalette);
void GfxPushState(HDC hdc);
int16_t GfxPopState(HDC hdc, int16_t savedDC);
void GfxSavePathCounts();
void GfxRestorePathCounts();
void GfxRealizeTools();

COLORREF GfxSetPenColor(COLORREF color);
uint8_t GfxSetPenStyle(uint8_t style);
int16_t GfxSetPenWidth(int16_t width);
void GfxSetLineCap(int16_t cap);
void GfxSetLineJoin(int16_t join);
COLORREF GfxSetFillColor(COLORREF color);
uint8_t GfxSetFillPattern(uint8_t pattern);
uint8_t GfxSetFillKind(uint8_t kind);
COLORREF GfxSetFillBackColor(COLORREF color);
COLORREF GfxSetShadowColor(COLORREF color);
uint8_t GfxSetGradient(uint8_t kind);
void GfxSetEffect(uint8_t effect);
void GfxSetBevelOutside(uint8_t flag);
int GfxSetBkMode(int mode);
void GfxSetTextColor(COLORREF color);
void GfxSetFont(const FontRecord* font);
void GfxSetPictureFill(const PictureRecord* picture, uint8_t f1, uint8_t f2, uint8_t f3);
LineStyle* GfxSelectLineStyle(LineStyle* style);
FillStyle* GfxSelectFillStyle(FillStyle* style);
// The output's resolution as line styles are fitted to it: the printer's
// while printing, else the display's at the current view's zoom.
void GfxOutputResolution(int* resX, int* resY);
// Makes an attribute block current. With pools: its line and fill style (a
// picture fill with its picture) and its font; without: the rest only.
void GfxApplyAttrs(const StylePools* pools, const StyleAttrs* attrs);

// Deletes the pen and brush the state holds and its style copies (at exit).
void GfxFreeDrawingTools();
