/*
 * Prepares side 1 of a curve record to draw the result of a processing. The kind and fresh side
 * flags are stored first, then the roles are built, and only then are the display values and the
 * line or fill style set. The style helpers read what the side draws with now, find or add a
 * matching style in the document's pool and merge the masked fields into the side's override, so
 * anything outside the mask keeps its value.
 */
#include "calc/dialogs/ProcessedSide.h"

#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr COLORREF kTubeColor = RGB(255, 0, 0);

// Gives 0 when the data of the owning graph cannot be locked, and the curve is then treated as not
// two-variable.
int GraphTypeOf(ChartDoc* doc, HGLOBAL curve) {
  DataLock<const GraphRecord> graph(PageObjGetData(DocOwningGraph(doc, curve)));
  return graph ? graph->graphType : 0;
}

// The processed side's whole-side override takes the fields of `change`
// whose mask bits are set.
void MergeProcessedSideOverride(HGLOBAL data, const ElementAttrs& change) {
  DataLock<CurveRecord> record(data);
  CurvePtrArray* list = CurveOverrideList(record.get());
  if (!list) return;
  // ProcessedSideAttrs looks the side up with the same 0, -1, -1, 1, so the two have to change
  // together.
  int slot = FindOrAddOverride(0, -1, -1, 1, list);
  if (CElementOverride* o = OverrideAt(list, slot)) ApplyOverrideToAttrs(&o->record, change);
}

ElementAttrs ProcessedSideAttrs(ChartDoc* doc, HGLOBAL data) {
  ElementAttrs attrs{};
  DataLock<const CurveRecord> record(data);
  GetElementAttrs(doc, record.get(), 0, -1, -1, 1, &attrs);
  return attrs;
}

// Not filled, a single solid line of the current line's width and colour.
void UseSolidLine(ChartDoc* doc, HGLOBAL data) {
  ElementAttrs current = ProcessedSideAttrs(doc, data);
  // Without a current line style the new one falls back to width 0 and colour 0, which is black.
  const LineStyle* line = GetArrayElement(current.attrs.lineStyle, doc->lineStyles.get());
  int index = LineStylePoolFindOrAdd(1, 0, line ? line->width : 0, line ? line->color : 0, doc->lineStyles.get());
  if (index < 0) return;
  ElementAttrs change{};
  // The filled bit is in the mask while the flags stay 0, and that pair is what turns the fill
  // off. Without the bit the side would keep its old fill.
  change.attrs.mask = kAttrFilled | kAttrLineStyle;
  change.attrs.lineStyle = static_cast<uint8_t>(index);
  MergeProcessedSideOverride(data, change);
}

// Filled with a solid fill and no frame; the colours are the current fill
// style's unless given.
void UseSolidFill(ChartDoc* doc, HGLOBAL data, const COLORREF* color, const COLORREF* second) {
  ElementAttrs current = ProcessedSideAttrs(doc, data);
  const FillStyle* fill = GetArrayElement(current.attrs.fillStyle, doc->fillStyles.get());
  // A given colour wins, then the current fill's, then black; the second colour ends at white
  // instead.
  COLORREF c = color ? *color : fill ? fill->color : 0;
  COLORREF s = second ? *second : fill ? fill->secondColor : RGB(255, 255, 255);
  int index = FillStylePoolFindOrAdd(0, 0, c, s, 1, doc->fillStyles.get());
  if (index < 0) return;
  ElementAttrs change{};
  // The frame bit is masked but not set in the flags, so the frame goes off while the fill goes
  // on.
  change.attrs.mask = kAttrFilled | kAttrFrame | kAttrFillStyle;
  change.attrs.flags = SA_FILLED;
  change.attrs.fillStyle = static_cast<uint8_t>(index);
  MergeProcessedSideOverride(data, change);
}

// A negative display value leaves its field as it is, and flags are only added, so
// CURVE_SIDE_PROCESSED survives the call.
void SetSide(HGLOBAL data, int displayByte, int displayWord, uint8_t extraFlags) {
  DataLock<CurveRecord> record(data);
  if (!record) return;
  record->sideFlags |= extraFlags;
  if (displayByte >= 0) record->displayByte = static_cast<uint8_t>(displayByte);
  if (displayWord >= 0) record->displayWord = static_cast<int16_t>(displayWord);
}

}  // namespace

// On a two-variable graph a contour gives 28 and a histogram 13, on others 16 and 12. Processings
// not listed return the source kind.
int ProcessedCurveKind(int processKind, int graphType, int sourceKind) {
  const bool twoVariable = graphType == kGraphTypeTwoVariable;
  switch (processKind) {
    case kProcContour: return twoVariable ? 28 : 16;
    case kProcHistogram: return twoVariable ? 13 : 12;
    case kProcGridding: return 11;
    case kProcRegression: return 30;
    case kProcSurfaceRegression: return 34;
    case kProcInterpolation: return 4;
    case kProcTube: return 33;
    default: return sourceKind;
  }
}

void SetUpProcessedSide(ChartDoc* doc, HGLOBAL curve, int processKind) {
  HGLOBAL data = PageObjGetData(curve);
  const int graphType = GraphTypeOf(doc, curve);
  const bool twoVariable = graphType == kGraphTypeTwoVariable;
  // The side's roles are built once, for the kind it draws with.
  const int kind = ProcessedCurveKind(processKind, graphType, CurveGetKind(data, 0));
  {
    DataLock<CurveRecord> record(data);
    if (!record) return;
    record->curveKind[1] = static_cast<uint8_t>(kind);
    // A plain assignment, so a CURVE_SIDE_KEEP_SOURCE left by an earlier processing is dropped;
    // the cases below add it again where they want it.
    record->sideFlags = CURVE_SIDE_PROCESSED;
  }
  BuildCurveRoles(data, -1, 1);
  switch (processKind) {
    // 0x57 is the 7 of the other graphs with 0x50 added.
    case kProcContour: SetSide(data, twoVariable ? 0x57 : 7, 1, twoVariable ? CURVE_SIDE_KEEP_SOURCE : 0); break;
    case kProcHistogram: SetSide(data, twoVariable ? 1 : 3, -1, 0); break;
    case kProcRegression:
    case kProcInterpolation:
      SetSide(data, -1, -1, CURVE_SIDE_KEEP_SOURCE);
      UseSolidLine(doc, data);
      break;
    case kProcGridding:
    case kProcSurfaceRegression:
      SetSide(data, -1, -1, 0);
      UseSolidFill(doc, data, nullptr, nullptr);
      break;
    case kProcTube: {
      const COLORREF red = kTubeColor, black = 0;
      SetSide(data, -1, -1, 0);
      UseSolidFill(doc, data, &red, &black);
      break;
    }
    default: break;
  }
}
