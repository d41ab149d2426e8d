// Creation of page objects with their kind data and creation defaults.
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/PageObject.h"
#include "dialogs/CurrentAttrs.h"
#include "gfx/FillStylePool.h"
#include "shell/AppOptions.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// The element defaults that each kind takes.
int ElementOfKind(int kind) {
  switch (kind) {
    case OBJ_GRAPH: return ELEM_GRAPH;
    case OBJ_TEXT: return ELEM_CAPTION;
    case OBJ_LEGEND: return ELEM_LEGEND;
    case OBJ_AXIS: return ELEM_AXIS_LABEL;
    case OBJ_CURVE: return ELEM_DATA;
    // Kinds without element defaults of their own still get ELEM_NONE, which FillKindData passes
    // on as an index into the option arrays.
    default: return ELEM_NONE;
  }
}

// Font and paragraph of an element's defaults into an attribute block.
void ApplyElementDefaults(ChartDoc* doc, const AppOptions& options, int element, StyleAttrs* attrs) {
  // DocFindOrAddFont gives index 0 on failure, so the block then names the first font instead of a
  // missing one.
  uint8_t font = 0;
  DocFindOrAddFont(doc, &font, options.fonts[element], options.textColors[element]);
  attrs->font = font;
  attrs->paragraph = options.paragraphs[element];
}

// The application's current attributes, then all twelve fields owned and the
// pools' and lists' first entries.
void InitAttrs(ChartDoc* doc, StyleAttrs* attrs, int kind) {
  InitAttrsFromDefaults(doc, attrs);
  attrs->mask = kAttrAll;
  attrs->font = 0;
  attrs->numberFormat = 0;
  attrs->lineStyle = 0;
  attrs->fillStyle = 0;
  attrs->flags |= SA_TRANSPARENT;
  attrs->frameValue = kFrameValue;
  if (kind == OBJ_BACKDROP || kind == OBJ_TEXT) attrs->flags &= ~SA_FRAME_STYLE_MASK;
}

void InitAxis(ChartDoc* doc, const AppOptions* options, AxisRecord* axis) {
  // A new axis spans the whole plot cube.
  axis->worldOrigin = -0.5;
  // With the origin at -0.5, a length of 1.0 ends the axis at 0.5.
  axis->worldLength = 1.0;
  axis->attrs.lineStyle = 0;
  axis->attrs.mask |= kAttrLineStyle;
  StyleAttrs& title = axis->titleAttrs;
  std::memset(&title, 0, sizeof title);
  title.mask = kAttrFont | kAttrNumberFormat | kAttrLineStyle;
  if (options) {
    // The doubled length has to fit a byte: a tickLength of 127 gives 254, while 128 would wrap to
    // 0.
    axis->majorTickLength = static_cast<uint8_t>(2 * options->tickLength);
    axis->minorTickLength = static_cast<uint8_t>(options->tickLength);
    axis->labelDistance = static_cast<int16_t>(2 * options->axisLabelDistance);
    axis->titleDistance = static_cast<int16_t>(2 * options->axisTitleDistance);
    ApplyElementDefaults(doc, *options, ELEM_AXIS_TITLE, &title);
  }
  if (doc) {
    FillStyleRecord fill;
    DefaultFillStyleRecord(&fill);
    fill.color = RGB(255, 0, 0);
    fill.secondColor = RGB(0, 0, 255);
    int index = FillStylePoolAddRecord(fill, doc->fillStyles.get());
    // A negative index means the pool did not take the record; the title then uses fill style 0.
    title.fillStyle = static_cast<uint8_t>(index < 0 ? 0 : index);
  }
  title.secondColor = RGB(0, 0, 255);
  title.shadowColor = RGB(0, 0, 0);
}

// The placed kinds start centred on the page area, half as wide and high.
void InitPlacement(ChartDoc* doc, ViewParams* view) {
  // A new document's page of 15840 by 12240 without margins gives origin (7920, -6120) and scale
  // (7920, 6120). The vertical origin is negated while both scales stay positive.
  const PrintSetup& s = doc->pageSetup;
  int32_t w = s.width - s.left - s.right;
  int32_t h = s.height - s.top - s.bottom;
  view->originX = w / 2;
  view->originY = -(h / 2);
  view->scaleX = w / 2;
  view->scaleY = h / 2;
}

// The creation defaults of the kind data; false when out of memory.
bool FillKindData(ChartDoc* doc, int kind, HGLOBAL data) {
  // The block is cast to StyleAttrs before its kind is looked at, so every kind's record has to
  // begin with its attributes.
  DataLock<uint8_t> bytes(data);
  auto* attrs = reinterpret_cast<StyleAttrs*>(bytes.get());
  InitAttrs(doc, attrs, kind);
  if (IsPlacedKind(kind) && doc) InitPlacement(doc, &reinterpret_cast<GraphRecord*>(bytes.get())->view);
  const AppOptions* options = g_appOptions;
  // This has to follow InitAttrs, which resets the font to 0 and would wipe out the element's
  // font.
  if (options) ApplyElementDefaults(doc, *options, ElementOfKind(kind), attrs);
  if (kind == OBJ_AXIS) InitAxis(doc, options, reinterpret_cast<AxisRecord*>(bytes.get()));
  if (kind == OBJ_GROUP && doc) reinterpret_cast<GroupRecord*>(bytes.get())->document = doc->id;
  if (kind == OBJ_CURVE) {
    auto* curve = reinterpret_cast<CurveRecord*>(bytes.get());
    // Each array is requested only when the one before it succeeded, so testing the last id covers
    // all three. On failure the ids obtained so far are deleted, and an id of 0 is ignored.
    curve->roles[0] = NewCurveArray();
    curve->roles[1] = curve->roles[0] ? NewCurveArray() : 0;
    curve->overrides = curve->roles[1] ? NewCurveArray() : 0;
    if (!curve->overrides) {
      DeleteCurveArray(curve->roles[0]);
      DeleteCurveArray(curve->roles[1]);
      return false;
    }
  }
  return true;
}

}  // namespace

HGLOBAL CreatePageObject(ChartDoc* doc, int kind, int page, int layer, int undoWord) {
  DWORD size = PageObjDataSize(kind);
  if (!size) return HGLOBAL();
  // GHND zero-fills both blocks, so fields that are not set below start as zero.
  HGLOBAL object = GlobalAlloc(GHND, kPageObjectBaseSize);
  HGLOBAL data = object ? GlobalAlloc(GHND, size) : HGLOBAL();
  // A missing data block covers both failures, since it is not requested when the header
  // allocation fails.
  if (!data) {
    if (object) GlobalFree(object);
    NoMemoryMessage();
    return HGLOBAL();
  }
  {
    ObjectLock o(object);
    o->page = static_cast<int16_t>(page);
    o->layer = static_cast<uint8_t>(layer);
    o->kind = static_cast<uint8_t>(kind);
    o->flags = OF_VISIBLE;
    o->data = data.Word();
    o->undoWord = static_cast<uint16_t>(undoWord);
    o->document = doc ? doc->id : 0;
  }
  // FillKindData has already deleted its curve arrays when it returns false, so just the two
  // blocks remain to be freed.
  if (!FillKindData(doc, kind, data)) {
    GlobalFree(data);
    GlobalFree(object);
    NoMemoryMessage();
    return HGLOBAL();
  }
  return object;
}
