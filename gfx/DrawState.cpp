/*
 * Keeps the one current drawing state and turns it into GDI pens and brushes when they are needed.
 * Setters and style selection record values and mark the pen or brush dirty; GfxRealizeTools later
 * makes or reuses the tool and selects it into the output DC. GfxBeginDrawing prepares the state
 * for a new drawing, and GfxApplyAttrs loads it from an element's attributes. GfxPushState and
 * GfxPopState nest whole states, together with the path and the DC, and must be paired. The state
 * owns its pen, brush and style copies; GfxFreeDrawingTools releases them.
 */
#include "gfx/DrawState.h"

#include <cstring>
#include <vector>

#include "gfx/AppPalette.h"
#include "gfx/DashMasks.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/Gradient.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "res/graphdlg.h"
#include "gfx/ViewMapping.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"


namespace {

constexpr DrawState MakeInitialState() {
  DrawState s{};
  s.penDirty = s.brushDirty = 1;
  s.bkMode = TRANSPARENT;
  s.lineCap = s.lineJoin = 2;
  return s;
}

// The paths of the saved states, in push order.
std::vector<PathBuffer>& SavedPaths() {
  static std::vector<PathBuffer> paths;
  return paths;
}

}  // namespace

constinit DrawState g_appDrawState = MakeInitialState();
constinit DrawContext g_appDrawContext{};
constinit DrawFont g_appDrawFont{};

bool GfxCallsReachDevice() {
  const DrawContext& ctx = AppDrawContext();
  return !ctx.metafile && !ctx.capture && !win::DcRecords(ctx.outputDC);
}

// Returns 1 when a palette is put in use, else the colour count of the printer, else 0. A nonzero
// realizePalette also resets the ramps before the palette is realised.
int16_t GfxBeginDrawing(int16_t realizePalette) {
  DrawContext& ctx = AppDrawContext();
  DrawState& s = AppDrawState();
  ClearUserAbort();
  GfxNewPath();
  HDC dc = ctx.outputDC;
  SetROP2(dc, R2_COPYPEN);
  GfxSetBkMode(TRANSPARENT);
  SetPolyFillMode(dc, ALTERNATE);
  GfxSetGradient(0);
  GfxSetEffect(0);
  GfxSetBevelOutside(0);
  GfxSetFillKind(0);
  GfxSetFillColor(0);
  GfxSetFillPattern(0);
  GfxSetPenStyle(0);
  GfxSetPenColor(0);
  GfxSetPenWidth(0);
  GfxSetLineCap(2);
  GfxSetLineJoin(2);
  GfxSetTextColor(0);
  GfxSetPictureFill(nullptr, 0, 0, 1);
  // The setters mark a tool only when its value changes, and the DC may be a new one, so both are
  // marked here in any case.
  s.penDirty = s.brushDirty = 1;
  ctx.paletteInUse = false;
  int16_t result = 0;
  if (ctx.printerDC && !ctx.metafile) {
    ctx.printerColors = static_cast<int16_t>(GetDeviceCaps(ctx.printerDC, NUMCOLORS));
    result = ctx.printerColors;
  } else {
    ctx.printerColors = -1;
  }
  if (!ctx.paletteSuppressed && IsPaletteDevice(dc, &AppPalette())) {
    if (realizePalette) PaletteResetRamps();
    PaletteSelect(dc, false, &AppPalette());
    PaletteRealize(dc, &AppPalette());
    ctx.paletteInUse = true;
    return 1;
  }
  return result;
}

// Saves the state in a global block on ctx.stateStack, the path in SavedPaths and the DC through
// SaveDC. The block and path stacks grow together, and GfxPopState relies on that. After a failed
// push, further ones save only the DC until a pop clears the flag.
void GfxPushState(HDC hdc) {
  DrawContext& ctx = AppDrawContext();
  DrawState& s = AppDrawState();
  if (!ctx.pushFailed) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DrawState));
    HGLOBAL node = block ? HandleListAppend(&ctx.stateStack, block) : HGLOBAL();
    DataLock<DrawState> saved(node ? block : HGLOBAL());
    if (!saved) {
      if (node) ctx.stateStack = HandleListRemove(&ctx.stateStack, block);
      if (block) GlobalFree(block);
      ctx.pushFailed = true;
    } else {
      std::memcpy(saved.get(), &s, sizeof s);
      SavedPaths().push_back(AppPath());
      // The saved pen, brush and copies belong to the saved block now.
      s.pen = HPEN();
      s.brush = HBRUSH();
      s.penDirty = s.brushDirty = 1;
      // The saved block keeps the old copies. The live state needs its own, since GfxPopState
      // deletes the live ones before it brings the saved pointers back.
      if (s.lineStyleCopy) {
        LineStyle* copy = NewLineStyle();
        if (copy) LineStyleInitFrom(s.lineStyleCopy, copy);
        s.lineStyleCopy = copy;
      }
      if (s.fillStyleCopy) {
        FillStyle* copy = NewFillStyle();
        if (copy) FillStyleCopy(*s.fillStyleCopy, copy);
        s.fillStyleCopy = copy;
      }
    }
  }
  // Runs also after a failed push, so that the RestoreDC of the matching pop has a level to return
  // to.
  SaveDC(hdc);
}

// savedDC goes to RestoreDC, where -1 means the latest SaveDC; the block taken is the last in the
// list whichever level is asked for.
int16_t GfxPopState(HDC hdc, int16_t savedDC) {
  DrawContext& ctx = AppDrawContext();
  DrawState& s = AppDrawState();
  int16_t result = static_cast<int16_t>(RestoreDC(hdc, savedDC));
  // The failed push left no block, and taking one now would consume that of an outer push.
  if (ctx.pushFailed) {
    ctx.pushFailed = false;
    return result;
  }
  HGLOBAL block = HandleListItem(HandleListLast(ctx.stateStack));
  if (!block) return result;
  {
    DataLock<const DrawState> saved(block);
    if (!saved) return result;
    // The saved tools are selected before the live ones are deleted, because GDI does not delete a
    // pen or brush that is still selected.
    SelectObject(hdc, saved->pen ? HGDIOBJ(saved->pen) : GetStockObject(NULL_PEN));
    SelectObject(hdc, saved->brush ? HGDIOBJ(saved->brush) : GetStockObject(NULL_BRUSH));
    if (s.pen) DeleteObject(s.pen);
    if (s.brush) DeleteObject(s.brush);
    delete s.lineStyleCopy;
    delete s.fillStyleCopy;
    // Ownership of the saved pen, brush and copies comes back with the bytes, so freeing the block
    // later releases only its memory.
    std::memcpy(&s, saved.get(), sizeof s);
  }
  if (!SavedPaths().empty()) {
    AppPath() = std::move(SavedPaths().back());
    SavedPaths().pop_back();
  }
  ctx.stateStack = HandleListRemove(&ctx.stateStack, block);
  GlobalFree(block);
  return result;
}

// Only the counts are kept, in a single slot. Restoring them drops the points added since; a
// second save replaces the first.
void GfxSavePathCounts() {
  DrawContext& ctx = AppDrawContext();
  ctx.savedPointCount = AppDrawState().pointCount;
  ctx.savedSubPathCount = AppDrawState().subPathCount;
}

void GfxRestorePathCounts() {
  DrawContext& ctx = AppDrawContext();
  AppDrawState().pointCount = ctx.savedPointCount;
  AppDrawState().subPathCount = ctx.savedSubPathCount;
}

namespace {

// A tool whose settings came back unchanged is kept rather than made again:
// the same pixels without a create, select and delete for every shape. A
// metafile records every tool it is given, so there a new one is still made.
bool CanKeepTools(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) != DT_METAFILE; }

bool CanKeepPen(HDC dc, HPEN pen, int style, int width, COLORREF color) {
  LOGPEN lp;
  return pen && CanKeepTools(dc) && GetObject(pen, sizeof lp, &lp) == sizeof lp && lp.lopnStyle == style &&
         lp.lopnWidth.x == width && lp.lopnColor == color;
}

// A pattern brush does not report BS_SOLID, so it is made again each time it is dirty.
bool CanKeepSolidBrush(HDC dc, HBRUSH brush, COLORREF color) {
  LOGBRUSH lb;
  return brush && CanKeepTools(dc) && GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID &&
         lb.lbColor == color;
}

}  // namespace

void GfxRealizeTools() {
  DrawContext& ctx = AppDrawContext();
  DrawState& s = AppDrawState();
  if (ctx.outputSuppressed) return;
  HDC dc = ctx.outputDC;
  if (s.penDirty) {
    COLORREF color = s.penColor;
    // With two printer colours or fewer, every pen colour except white becomes black; a count of
    // -1 skips the test.
    if (ctx.printerColors != -1 && ctx.printerColors <= 2 && color != RGB(255, 255, 255)) color = 0;
    // GDI keeps CreatePen dashes only for thin pens. Styles 1 to 4 ignore penWidth here: width 40
    // with style 2 still makes a pen 5 wide.
    const int width = s.penStyle >= 1 && s.penStyle <= 4 ? 5 : s.penWidth;
    if (s.penStyle == kNoLine) {
      SelectObject(dc, GetStockObject(NULL_PEN));
      if (s.pen) DeleteObject(s.pen);
      s.pen = HPEN();
      s.penDirty = 0;
    } else if (CanKeepPen(dc, s.pen, s.penStyle, width, color)) {
      SelectObject(dc, s.pen);
      s.penDirty = 0;
    } else {
      HPEN pen = CreatePen(s.penStyle, width, color);
      if (pen) {
        SelectObject(dc, pen);
        if (s.pen) DeleteObject(s.pen);
        s.pen = pen;
        s.penDirty = 0;
      } else {
        // penDirty stays set, so the next call tries again.
        WarningId(IDS_NO_DRAWING_TOOL);
      }
    }
  } else {
    // A clean tool is still selected, as the DC may hold another one by now.
    SelectObject(dc, s.pen ? HGDIOBJ(s.pen) : GetStockObject(NULL_PEN));
  }
  if (!s.brushDirty) {
    SelectObject(dc, s.brush ? HGDIOBJ(s.brush) : GetStockObject(NULL_BRUSH));
    return;
  }
  COLORREF color = s.fillColor;
  // Only plain RGB values, with a zero top byte, are mapped; colours marked as PALETTEINDEX or
  // PALETTERGB pass as they are.
  if (!ctx.printerDC && ctx.paletteInUse && (color >> 24) == 0) color = PaletteIndexForColor(color, &AppPalette());
  if (s.fillKind == kNoFill) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (s.brush) DeleteObject(s.brush);
    s.brush = HBRUSH();
    s.brushDirty = 0;
    return;
  }
  // A picture fill also gets a solid brush in the fill colour.
  const bool solid = s.fillKind == 0 || s.fillKind == kPictureFill;
  if (solid && CanKeepSolidBrush(dc, s.brush, color)) {
    SelectObject(dc, s.brush);
    s.brushDirty = 0;
    return;
  }
  HBRUSH brush = solid ? CreateSolidBrush(color) : CreateTwoColorPatternBrush(s.fillPattern, color, s.fillBackColor);
  if (!brush) {
    WarningId(IDS_NO_DRAWING_TOOL);
    return;
  }
  SelectObject(dc, brush);
  if (s.brush) DeleteObject(s.brush);
  s.brush = brush;
  s.brushDirty = 0;
}

namespace {

// One field of the drawing state: a change marks the tool made from it for
// remaking (when it makes one) and reaches the copy of the selected style,
// so that the style's later uses draw as set. The old value is the answer.
template <class T, class Style, class Mirror>
T ChangeField(T* field, T value, uint8_t* dirty, Style* copy, Mirror mirror) {
  const T old = *field;
  // An equal value leaves the dirty flag alone, so repeated settings do not cost a new tool.
  if (old == value) return old;
  *field = value;
  if (dirty) *dirty = 1;
  if (copy) mirror(copy, value);
  return old;
}

template <class T>
T ChangeField(T* field, T value) {
  const T old = *field;
  *field = value;
  return old;
}

}  // namespace

COLORREF GfxSetPenColor(COLORREF color) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.penColor, color, &s.penDirty, s.lineStyleCopy, LineStyleSetColor);
}

uint8_t GfxSetPenStyle(uint8_t style) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.penStyle, style, &s.penDirty, s.lineStyleCopy, LineStyleSetPenStyle);
}

int16_t GfxSetPenWidth(int16_t width) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.penWidth, width, &s.penDirty, s.lineStyleCopy, LineStyleSetWidth);
}

void GfxSetLineCap(int16_t cap) {
  DrawState& s = AppDrawState();
  // No dirty flag is passed: CreatePen takes neither cap nor join, so the pen need not be made
  // again.
  ChangeField(&s.lineCap, cap, nullptr, s.lineStyleCopy, LineStyleSetCap);
}

void GfxSetLineJoin(int16_t join) {
  DrawState& s = AppDrawState();
  ChangeField(&s.lineJoin, join, nullptr, s.lineStyleCopy, LineStyleSetJoin);
}

COLORREF GfxSetFillColor(COLORREF color) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.fillColor, color, &s.brushDirty, s.fillStyleCopy, FillStyleSetColor);
}

uint8_t GfxSetFillPattern(uint8_t pattern) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.fillPattern, pattern, &s.brushDirty, s.fillStyleCopy, FillStyleSetPattern);
}

uint8_t GfxSetFillKind(uint8_t kind) {
  DrawState& s = AppDrawState();
  return ChangeField(&s.fillKind, kind, &s.brushDirty, s.fillStyleCopy, FillStyleSetKind);
}

COLORREF GfxSetFillBackColor(COLORREF color) { return ChangeField(&AppDrawState().fillBackColor, color); }

COLORREF GfxSetShadowColor(COLORREF color) { return ChangeField(&AppDrawState().shadowColor, color); }

uint8_t GfxSetGradient(uint8_t kind) { return ChangeField(&AppDrawState().gradient, kind); }

void GfxSetEffect(uint8_t effect) { AppDrawState().effect = effect; }

void GfxSetBevelOutside(uint8_t flag) { AppDrawContext().bevelOutside = flag != 0; }

int GfxSetBkMode(int mode) {
  DrawState& s = AppDrawState();
  int old = s.bkMode;
  s.bkMode = static_cast<uint8_t>(mode);
  if (HDC dc = AppDrawContext().outputDC) SetBkMode(dc, mode);
  return old;
}

void GfxSetTextColor(COLORREF color) { AppDrawFont().textColor = color; }

void GfxSetFont(const FontRecord* font) {
  if (font) AppDrawFont().font = *font;
}

void GfxSetPictureFill(const PictureRecord* picture, uint8_t f1, uint8_t f2, uint8_t f3) {
  DrawState& s = AppDrawState();
  s.picture = picture ? *picture : PictureRecord{};
  s.pictureFlags[0] = f1;
  s.pictureFlags[1] = f2;
  s.pictureFlags[2] = f3;
}

// Later setters write to the copy, so the style passed in keeps its own values. A null style
// leaves colour and width as they were and turns the line off.
LineStyle* GfxSelectLineStyle(LineStyle* style) {
  DrawState& s = AppDrawState();
  LineStyle* previous = s.lineStyle;
  s.lineStyle = style;
  if (!LineStyleKeepCopy(style, s.lineStyleCopy)) {
    delete s.lineStyleCopy;
    s.lineStyleCopy = style ? NewLineStyle() : nullptr;
    if (s.lineStyleCopy) LineStyleInitFrom(style, s.lineStyleCopy);
  }
  if (style) {
    s.penStyle = static_cast<uint8_t>(DashPatternToPenStyle(style));
    s.penWidth = style->width;
    s.penColor = style->color;
    s.lineJoin = style->join;
    s.lineCap = style->cap;
  } else {
    s.penStyle = kNoLine;
  }
  s.penDirty = 1;
  return previous;
}

FillStyle* GfxSelectFillStyle(FillStyle* style) {
  DrawState& s = AppDrawState();
  FillStyle* previous = s.fillStyle;
  s.fillStyle = style;
  if (style && s.fillStyleCopy) {
    // Refilled in place: every field a new copy would have.
    FillStyleCopy(*style, s.fillStyleCopy);
    // Any GDI object in the copy is freed and cleared, so the refilled copy begins without one.
    if (s.fillStyleCopy->gdiObject) DeleteObject(s.fillStyleCopy->gdiObject);
    s.fillStyleCopy->gdiObject = HGDIOBJ();
  } else {
    delete s.fillStyleCopy;
    s.fillStyleCopy = style ? NewFillStyle() : nullptr;
    if (s.fillStyleCopy) FillStyleCopy(*style, s.fillStyleCopy);
  }
  if (style) {
    s.fillKind = style->kind;
    s.fillPattern = style->pattern;
    s.fillColor = style->color;
  } else {
    s.fillKind = kNoFill;
  }
  s.brushDirty = 1;
  return previous;
}

// A printer gives its own resolution and ignores the zoom; on the display, 96 at a zoom of 3/2
// becomes 144.
void GfxOutputResolution(int* resX, int* resY) {
  const DrawContext& ctx = AppDrawContext();
  if (ctx.printerDC) {
    *resX = GetDeviceCaps(ctx.printerDC, LOGPIXELSX);
    *resY = GetDeviceCaps(ctx.printerDC, LOGPIXELSY);
    return;
  }
  const CurrentViewValues& view = AppCurrentView();
  *resX = MulDiv(AppDisplayResolution().x, view.zoomNum, view.zoomDen);
  *resY = MulDiv(AppDisplayResolution().y, view.zoomNum, view.zoomDen);
}

// Null pools leave line style, picture and font as they were; the flags, colours and paragraph
// data still apply.
void GfxApplyAttrs(const StylePools* pools, const StyleAttrs* attrs) {
  if (pools) {
    int resX, resY;
    GfxOutputResolution(&resX, &resY);
    LineStylePoolSetScale(resX, resY, pools->lineStyles);
    GfxSelectLineStyle(GetArrayElement(attrs->lineStyle, pools->lineStyles));
    FillStyle* fill = GetArrayElement(attrs->fillStyle, pools->fillStyles);
    GfxSelectFillStyle(fill);
    PictureRecord picture{};
    // For a picture fill, pattern is the index of the picture in the pools.
    if (fill && fill->kind == kPictureFill && StylePoolPicture(pools, fill->pattern, &picture)) {
      GfxSetPictureFill(&picture, (fill->flags >> 1) & 1, (fill->flags >> 2) & 1, (fill->flags >> 3) & 1);
      fill->picture = picture;
    } else {
      GfxSetPictureFill(nullptr, 0, 0, 1);
    }
  }
  uint16_t flags = attrs->flags;
  // Bits 2 to 7 hold the gradient and bits 8 to 11 the effect: 0x0214 gives gradient 5 and effect
  // 2.
  GfxSetGradient(static_cast<uint8_t>((flags & 0xFF) >> 2));
  GfxSetEffect(static_cast<uint8_t>((flags >> 8) & 0x0F));
  // Must follow GfxSelectFillStyle, which sets the kind from the style and would turn the fill on
  // again.
  if (!(flags & SA_FILLED)) GfxSetFillKind(kNoFill);
  GfxSetFillBackColor(attrs->secondColor);
  GfxSetShadowColor(attrs->shadowColor);
  GfxSetBkMode((flags & SA_TRANSPARENT) ? TRANSPARENT : OPAQUE);
  FontRecord font;
  COLORREF color = 0;
  if (pools && StylePoolFont(pools, attrs->font, &font, &color)) {
    GfxSetTextColor(color);
    GfxSetFont(&font);
  }
  static_assert(sizeof attrs->paragraph == sizeof AppDrawFont().textParams);
  std::memcpy(AppDrawFont().textParams, &attrs->paragraph, sizeof AppDrawFont().textParams);
}

// Frees the tools of the live state only; pushed blocks keep theirs. Stock objects are selected
// first to release pen and brush from the DC, and the cleared handles with the dirty flags let a
// later GfxRealizeTools start over.
void GfxFreeDrawingTools() {
  DrawState& s = AppDrawState();
  if (HDC dc = AppDrawContext().outputDC) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
  if (s.pen) DeleteObject(s.pen);
  if (s.brush) DeleteObject(s.brush);
  s.pen = HPEN();
  s.brush = HBRUSH();
  s.penDirty = s.brushDirty = 1;
  delete s.lineStyleCopy;
  delete s.fillStyleCopy;
  s.lineStyleCopy = nullptr;
  s.fillStyleCopy = nullptr;
}
