// Building a graph from a style: the graph object with its view and frame,
// its axes from the axis templates and its first curve from the style record.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "axes/AxisDraw.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MulDiv.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/ProcessingSeam.h"
#include "gfx/ColorMap.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "gfx/StandardPalette.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "shell/AppOptions.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

constexpr int32_t kStylePerspective = 12000;
constexpr int16_t kDefaultBandStep = 90;
constexpr int kPenSolid = 0;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kTableCurve = 17;
constexpr int16_t kTableFontHeight = 240;
constexpr uint16_t kFrameThickness = 480;
constexpr uint8_t kAutoAll = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
constexpr int kScaleClassCategory = 2;
constexpr int kScaleClassDate = 3;
constexpr uint8_t kLabelFlagsKept = 0xC4;  // placement and major labels
constexpr uint8_t kMajorLabels = 0x04;
constexpr uint8_t kLabelsOffset = 0x02;

// A template without a table row behind it.
constexpr AxisTemplate kPlainAxis = {0, 0, 1, 0, 10, 2, 1, 0, 4, 5, 0, 0};

// Without application options this gives an all-zero set, so line weights come out 0 and
// GetDefaultGraphRect falls back to its own size.
const AppOptions& Options() {
  static const AppOptions none = {};
  return g_appOptions ? *g_appOptions : none;
}

// A pool that can neither find nor add the style gives a negative index; entry 0 is used then, so
// callers need no error path.
uint8_t LineIndex(ChartDoc* doc, int pen, int width, COLORREF color) {
  int i = LineStylePoolFindOrAdd(1, pen, width, color, doc->lineStyles.get());
  return static_cast<uint8_t>(i < 0 ? 0 : i);
}

uint8_t FillIndex(ChartDoc* doc, COLORREF color) {
  int i = FillStylePoolFindOrAdd(0, 0, color, kWhite, 0, doc->fillStyles.get());
  return static_cast<uint8_t>(i < 0 ? 0 : i);
}

bool In(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

int32_t Width(const int32_t r[4]) { return std::abs(r[2] - r[0]); }
int32_t Height(const int32_t r[4]) { return std::abs(r[1] - r[3]); }

void SetBoxes(HGLOBAL object, const int32_t rect[4]) {
  ObjectLock o(object);
  std::memcpy(o->frame, rect, sizeof o->frame);
  std::memcpy(o->extents, rect, sizeof o->extents);
}

// The index is looked up afresh for every object because a deletion moves the objects behind it.
// An index not below the total means the object is not on the page, and it is passed over.
void DeleteObjects(ChartDoc* doc, HGLOBAL* made) {
  for (HGLOBAL node = *made; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    int index = DocObjectIndex(doc, o);
    if (index < DocObjectTotal(doc)) DocDeleteObjectAt(doc, index);
  }
  HandleListRemove(made, HGLOBAL());
}

// Types 7, 10, 11 and 13 stretch to the rectangle on both axes and take their depth from its
// width. The others keep fixed proportions, 1:1:1 for type 9 and 2:2:1 for the rest, and so may
// leave part of the rectangle empty.
void SetGraphView(HGLOBAL graph, int type, const int32_t rect[4]) {
  ViewParams v;
  PageObjGetViewParams(graph, &v);
  switch (type) {
    case 7:
    case 10:
    case 11:
    case 13:
      v.originX = (rect[0] + rect[2]) / 2;
      v.originY = (rect[1] + rect[3]) / 2;
      v.perspective = kStylePerspective;
      v.scaleX = Width(rect);
      v.scaleY = Height(rect);
      v.scaleZ = v.scaleX;
      break;
    case 9: FitViewToRect(rect, &v, 1, 1, 1); break;
    default: FitViewToRect(rect, &v, 2, 2, 1); break;
  }
  PageObjSetViewParams(graph, v);
}

void InitGraphRecord(ChartDoc* doc, HGLOBAL graph, const GraphStyleRow& row, int type) {
  const AppOptions& o = Options();
  DataLock<GraphRecord> g(PageObjGetData(graph));
  g->graphType = static_cast<uint16_t>(type);
  g->graphByte = 0;
  g->cubeLimit = 1;
  g->frameThickness = kFrameThickness;
  if (type == 12) g->quadrants = 3;
  InitDefaultColorMap(g->colorMap);
  StyleAttrs& a = g->attrs;
  // Frame style 1 replaces whatever style was there, and just the transparent and filled bits
  // survive. The next statement then sets or clears the filled bit from the options.
  a.flags = static_cast<uint16_t>((a.flags & (SA_TRANSPARENT | SA_FILLED)) | (1 << SA_FRAME_STYLE_SHIFT));
  a.flags = static_cast<uint16_t>((a.flags & ~SA_FILLED) | (o.filledBackground ? SA_FILLED : 0));
  a.lineStyle = LineIndex(doc, row.framePen, o.graphLineWeight * 20, o.graphLineColor);
  a.fillStyle = FillIndex(doc, o.graphFillColor);
  a.secondColor = kWhite;
  a.shadowColor = kGrey;
}

// The curve fields set by kind, in record order.
void InitCurveStyle(CurveRecord* c, const GraphStyleRecord& r, int kind, int graph_type) {
  c->axisNumber[0] = c->axisNumber[1] = c->axisNumber[2] = 1;
  c->axisProjection = 0;
  c->areaMode = static_cast<uint8_t>(r.styleByte);
  // The amount is added, not OR-ed, so 0x04 and 0x08 have to be clear in displayBits for these two
  // bits to come out as chosen. Kinds in none of the three lists keep the record's value.
  int display = r.displayBits;
  if (In(kind, {0, 8, 12, 13}))
    display += 0x0C;
  else if (In(kind, {1, 2, 3, 5, 6, 7, 14, 23, 24, 25, 26, 31, 35, 36}))
    display += 0x04;
  else if (In(kind, {4, 10, 18, 20, 21, 22, 30, 32}))
    display += 0x08;
  c->colorOptions = static_cast<uint8_t>(display);
  c->styleOptions = In(kind, {5, 15})   ? 6
                    : In(kind, {6, 35}) ? 31
                    : kind == 21        ? 14
                    : kind == 17        ? 28
                    : kind == 8         ? 11
                    : kind == 36        ? 15
                                        : 0;
  c->displayByte = In(kind, {12, 13, 30, 34}) ? 1 : In(kind, {16, 28}) ? 7 : 0;
  c->symbolWidth = kind == 21 ? 18 : kind == 5 ? 50 : kind == 15 ? 40 : In(kind, {9, 29}) ? 25 : 75;
  c->displayWord = In(kind, {16, 28}) ? 1 : 0;
  c->boxDepth = In(kind, {1, 2, 10, 12, 13, 14, 20, 23, 24, 26, 31, 35}) ? 75 : kind == 17 ? 320 : 30;
  c->anchors = 0;
  // 129 is the usual 1 with bit 0x80 set on top, given to kind 0 in graph type 3.
  c->lineMode = kind == 0 && graph_type == 3 ? 129 : 1;
  c->labelByte = kind == 3 ? 21 : kind == 15 ? 16 : kind == 5 ? 128 : 0;
  c->labelDistance = 16;
  c->labelIncrement = 1;
  c->symbolIncrement = 1;
  c->symbolSize = 24;
  int symbol = In(kind, {6, 21}) ? 6 : In(kind, {10, 18, 20}) ? 1 : 0;
  // The shift binds before the OR: the low byte holds the symbol and the high byte 1, so symbol 6
  // is stored as 0x0106.
  c->symbolWord = static_cast<uint16_t>(symbol | 1 << 8);
}

}  // namespace

// Finds the largest a:b box that fits the rectangle, centred in it, with the depth in the ratio
// c:a to the fitted width. For 8640 by 5760 and 2:2:1, 17280 >= 11520 makes the height the limit,
// which gives 5760, 5760 and a depth of 2880. The ratio parts a and b must not be zero.
void FitViewToRect(const int32_t rect[4], ViewParams* view, int a, int b, int c) {
  int32_t w = Width(rect), h = Height(rect);
  view->originX = (rect[0] + rect[2]) / 2;
  view->originY = (rect[1] + rect[3]) / 2;
  view->perspective = kStylePerspective;
  view->scaleX = w;
  view->scaleY = h;
  // Cross-multiplying compares the two ratios without rounding, and 64 bits keep the products from
  // overflowing.
  if (static_cast<int64_t>(w) * b >= static_cast<int64_t>(h) * a)
    view->scaleX = static_cast<int32_t>(static_cast<int64_t>(a) * h / b);
  else
    view->scaleY = static_cast<int32_t>(static_cast<int64_t>(b) * w / a);
  view->scaleZ = static_cast<int32_t>(static_cast<int64_t>(view->scaleX) * c / a);
}

// The bytes must be the storage of a whole ColorMap, since they are written through a cast. The
// twelve colours go round the hue circle in steps of 30 degrees, from 0 to 330, at full saturation
// and value.
void InitDefaultColorMap(uint8_t* bytes) {
  auto* map = reinterpret_cast<ColorMap*>(bytes);
  map->levelCount = 12;
  map->blend = 1;
  map->autoLevels = 1;
  map->bandStep = kDefaultBandStep;
  for (int i = 0; i < 12; ++i) {
    uint8_t r, g, b;
    map->colors[i] = HsvToRgb(30.0 * i, 1.0, 1.0, &r, &g, &b);
  }
}

// Centres the default graph between the page margins. Y grows upwards and the page lies below
// zero, hence the negated centre. With a 12240 by 15840 page, margins of 1440 and no size in the
// options, the centre is (4680, -6480) and the rectangle is left 360, top -3600, right 9000,
// bottom -9360.
void GetDefaultGraphRect(ChartDoc* doc, int32_t out[4]) {
  const PrintSetup& s = doc->pageSetup;
  int16_t cx = static_cast<int16_t>((s.width - s.left - s.right) / 2);
  int16_t cy = static_cast<int16_t>(-((s.height - s.top - s.bottom) / 2));
  const AppOptions& o = Options();
  int w = o.graphWidth ? o.graphWidth : 8640, h = o.graphHeight ? o.graphHeight : 5760;
  out[0] = cx - w / 2;
  out[2] = cx + w / 2;
  out[1] = cy + h / 2;
  out[3] = cy - h / 2;
}

// Projects the eight corners of the graph's unit box through its own view and takes their bounds.
// Returns 0 and leaves the output untouched when the object has no view; an object that is not a
// graph is measured as a flat one.
int GetGraphFrameExtents(HGLOBAL graph, int32_t out[4]) {
  ViewParams view;
  if (!PageObjGetViewParams(graph, &view)) return 0;
  int type = 0;
  if (PageObjGetKind(graph) == OBJ_GRAPH) {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    if (g) type = g->graphType;
  }
  // The projection works through the application-wide view, so that is saved here and must be put
  // back before returning, or later drawing would use this graph's view.
  ViewTransform saved = AppView();
  GfxSetViewTransform(&view);
  bool cube = In(type, {2, 4, 6, 8, 9, 12});
  // Flat types have both depths at 0, so their four corners are simply projected twice. Type 13
  // reaches from -0.5 to 0.
  double z_lo = cube ? -0.5 : type == 13 ? -0.5 : 0, z_hi = cube ? 0.5 : 0;
  bool first = true;
  for (double z : {z_lo, z_hi})
    for (double y : {-0.5, 0.5})
      for (double x : {-0.5, 0.5}) {
        int16_t px, py;
        GfxProjectPoint(x, y, z, &px, &py, nullptr);
        if (first) {
          out[0] = out[2] = px;
          out[1] = out[3] = py;
          first = false;
        }
        out[0] = std::min<int32_t>(out[0], px);
        out[2] = std::max<int32_t>(out[2], px);
        // The rectangle is left, top, right, bottom with y upwards, so the smallest y goes to the
        // bottom slot and the largest to the top one.
        out[3] = std::min<int32_t>(out[3], py);
        out[1] = std::max<int32_t>(out[1], py);
      }
  AppView() = saved;
  return 1;
}

// Multiplies the three scales by w0 / w1, so a graph now w1 wide comes back to about w0 with its
// proportions kept. With w0 4320 and w1 2160, a scale of 2880 becomes 5760. The origin does not
// move.
void RescaleGraphView(HGLOBAL graph, int32_t w0, int32_t w1) {
  // A zero width on either side would blow the scales up: keep them.
  if (w0 == 0 || w1 == 0) return;
  ViewParams v;
  if (!PageObjGetViewParams(graph, &v)) return;
  v.scaleX = MulDivLong(v.scaleX, w0, w1);
  v.scaleY = MulDivLong(v.scaleY, w0, w1);
  v.scaleZ = MulDivLong(v.scaleZ, w0, w1);
  PageObjSetViewParams(graph, v);
}

int SetAxisScaleType(ChartDoc* doc, AxisRecord* axis, int type) {
  if (!doc || !axis) return 0;
  // Setting the class the axis already has changes nothing, so a number format or label placement
  // chosen since then is kept.
  if (axis->scaleClass == type) return 1;
  axis->scaleClass = static_cast<uint8_t>(type);
  axis->attrs.mask |= kAttrNumberFormat;
  // A date axis takes format 0 and leaves here, so its label placement bits stay as they were.
  if (type == kScaleClassDate) {
    axis->attrs.numberFormat = 0;
    return 1;
  }
  const AppOptions& o = Options();
  int f = FindOrAddNumberFormat(doc, o.numberFormatKind[ELEM_AXIS_LABEL], o.numberFormatDecimals[ELEM_AXIS_LABEL],
                                o.numberFormatFlags[ELEM_AXIS_LABEL], nullptr, nullptr);
  if (f >= 0) axis->attrs.numberFormat = static_cast<uint8_t>(f);
  // Category labels sit between the ticks, the others on them.
  int placement = type == kScaleClassCategory ? 1 : 0;
  // Placement lives in the top two bits and the mask keeps the other six: flags of 0x04 become
  // 0x44 for a category axis.
  axis->labelFlags = static_cast<uint8_t>((axis->labelFlags & 0x3F) | placement << 6);
  return 1;
}

// Makes an axis on the current page and layer and fills its record from the template, or from the
// plain one when none is given. The caller gets a null handle if the object cannot be made, and
// has to put the axis into the graph's group itself where that matters.
HGLOBAL CreateAxisObject(ChartDoc* doc, int axis_type, const AxisTemplate* t, int graph_type) {
  HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (!axis) return axis;
  if (!t) t = &kPlainAxis;
  const AppOptions& o = Options();
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    // This has to come before the label flags are put together below, which keep the placement
    // bits it sets.
    SetAxisScaleType(doc, a.get(), t->scaleClass);
    a->scale = static_cast<uint8_t>(t->scale);
    // The four automatic settings are switched together, while the other bits of the field are
    // kept.
    a->autoscale = static_cast<uint8_t>(t->automatic ? a->autoscale | kAutoAll : a->autoscale & ~kAutoAll);
    a->rangeStart = a->breakLow = t->start;
    a->rangeEnd = a->breakHigh = t->end;
    a->majorStep = t->majorStep;
    a->minorStep = t->minorStep;
    a->twist3D = static_cast<uint8_t>(t->twist);
    a->tickFlags = static_cast<uint8_t>(t->tickMarks);
    a->showFlags = static_cast<uint8_t>(t->lineFlags);
    a->attrs.mask = static_cast<uint16_t>((a->attrs.mask & ~0x0004) | (t->lineFlags & 0x0004));
    a->twoLevelDates = static_cast<uint8_t>(t->twoLevelDates);
    a->axisType = static_cast<uint8_t>(axis_type);
    a->attrs.lineStyle = LineIndex(doc, kPenSolid, o.axisLineWeight * 20, o.axisLineColor);
    a->gridMajorStyle = a->gridMinorStyle = LineIndex(doc, t->gridPen, o.gridWeight * 20, o.axisLineColor);
    a->tickMajorStyle = a->tickMinorStyle = LineIndex(doc, kPenSolid, o.tickWeight * 20, o.axisLineColor);
    if (axis_type == 1 && t->scaleClass != 0) a->flags |= kAxisReverse;
    // Keeps the placement and the major-label bit and drops the rest. Major labels are then turned
    // on, and graph types 10 to 12 turn them off again further down.
    uint8_t place = static_cast<uint8_t>((a->labelFlags & kLabelFlagsKept) | kMajorLabels);
    if (axis_type == 4 || axis_type == 6) place |= kLabelsOffset;
    if (graph_type == 8) {
      if (axis_type != 2 && t->scaleClass != 2) place |= kLabelsOffset;
    } else if (graph_type >= 10 && graph_type <= 12) {
      place &= ~kMajorLabels;
    }
    a->labelFlags = place;
    // Comes out as 1 for every axis type but 0; type 0 gets 1 just in graph types 4, 6 and 8.
    a->labelOrientation = axis_type == 2 || In(graph_type, {4, 6, 8}) ? 1 : axis_type != 0 ? 1 : 0;
    if (graph_type == 10) a->location = 4;
  }
  return axis;
}

// Makes the curve from a style record: the kinds first, then the roles of both sides, then the
// look. A negative curve_kind takes the kind from the record. A null handle comes back for an
// unknown record or when no object can be made.
HGLOBAL CreateCurveFromStyle(ChartDoc* doc, int record_index, int curve_kind, int graph_type) {
  GraphStyleRecord r;
  if (!GetGraphStyle(record_index, &r)) return HGLOBAL();
  HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (!curve) return curve;
  HGLOBAL data = PageObjGetData(curve);
  int kind = curve_kind >= 0 ? curve_kind : r.sourceKind;
  {
    DataLock<CurveRecord> c(data);
    c->curveKind[0] = static_cast<uint8_t>(kind);
    c->curveKind[1] = static_cast<uint8_t>(r.processedKind);
    c->sheet[0] = c->sheet[1] = 0;
    c->sideFlags = CURVE_SIDE_PROCESSED;
  }
  BuildCurveRoles(data, -1, 0);
  BuildCurveRoles(data, -1, 1);
  DataLock<CurveRecord> c(data);
  uint8_t flags = 0x04;  // angles in degrees
  if (graph_type == 3 || graph_type == 4) flags |= 1 << 3;
  if (kind == 0 && r.filled) flags |= 0x01;
  c->curveFlags = flags;
  InitCurveStyle(c.get(), r, kind, graph_type);
  StyleAttrs& a = c->attrs;
  // Clears the low twelve flag bits, so fill and transparency depend on the style alone and not on
  // what a new object starts with.
  a.flags = static_cast<uint16_t>((a.flags & ~0x0FFF) | SA_TRANSPARENT | (r.filled ? SA_FILLED : 0));
  a.mask |= kAttrLineStyle;
  if (kind == kTableCurve) {
    FontRecord font;
    COLORREF color;
    // When no font can be read, the curve keeps the one it was created with.
    if (PageObjGetFont(curve, &font, &color)) {
      font.lfHeight = kTableFontHeight;
      DocFindOrAddFont(doc, &a.font, font, color);
    }
  }
  a.lineStyle = LineIndex(doc, kPenSolid, 0, In(kind, {9, 29}) ? kRed : 0);
  a.fillStyle = FillIndex(doc, kRed);
  a.secondColor = kBlue;
  a.shadowColor = kGrey;
  return curve;
}

// Turns on series labels for a Y axis that is neither a value nor a date axis, if the kind on the
// curve's label side names its series. It does not turn them off, so a call that does not apply
// leaves the axis as it was.
void NameSeriesOnAxis(HGLOBAL axis, HGLOBAL curve, int graph_type) {
  HGLOBAL data = PageObjGetData(curve);
  if (!IsXYZGraphType(graph_type) || !data) return;
  int side;
  {
    DataLock<CurveRecord> c(data);
    if (!c) return;
    side = CurveLabelSide(c.get());
  }
  if (!KindNamesItsSeries(CurveGetKind(data, side))) return;
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (a && a->axisType == kAxisRoleY && a->scaleClass != kAxisValue && a->scaleClass != kAxisDate) a->seriesLabels = 1;
}

HGLOBAL CreateLegendObject(ChartDoc* doc) {
  HGLOBAL legend = DocNewObject(doc, OBJ_LEGEND, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (!legend) return legend;
  PageObjResetView(legend);
  DataLock<LegendRecord> l(PageObjGetData(legend));
  StyleAttrs& a = l->attrs;
  a.flags = static_cast<uint16_t>((a.flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
  a.mask |= kAttrLineStyle;
  a.lineStyle = LineIndex(doc, kPenSolid, 20, 0);
  a.fillStyle = FillIndex(doc, kWhite);
  a.secondColor = kBlue;
  a.shadowColor = kGrey;
  return legend;
}

void AttachStyleProcessing(ChartDoc* doc, HGLOBAL curve, int kind, int subtype) {
  // The installed hook needs a document window. Without either, just the process kind is stored on
  // the curve and the subtype is not used.
  if (auto attach = AppCurveProcessing().setCurveProcessing; attach && DocGetWindow(doc)) {
    attach(DocGetWindow(doc), curve, kind, subtype, 0);
    return;
  }
  CurveSetProcessKind(PageObjGetData(curve), kind);
}

// Creates the graph, its axes and one curve, in that order, and returns 1, or returns 0 with what
// was made deleted again. A process_kind of -1 takes the style's own, while 0 means no processing.
// The new objects are also appended to the caller's list if one is given.
int BuildGraphFromStyle(ChartDoc* doc, int style_id, const GraphRecreateRecord& where, int sheet_index, int curve_kind,
                        int process_kind, HGLOBAL* list) {
  GraphStyleRow row;
  GraphStyleRecord r;
  if (!doc || FindGraphStyleRow(style_id, &row) < 0 || !GetGraphStyle(row.record, &r)) return 0;
  if (process_kind == -1) process_kind = r.processKind;
  HGLOBAL made;
  // Tracks each new object until the build is complete; false means that the object is null or
  // could not be recorded.
  auto keep = [&](HGLOBAL o) { return o && HandleListAppend(&made, o); };
  auto fail = [&](HGLOBAL o) {
    // Nothing half-built stays on the page.
    if (o && !HandleListFind(made, o)) HandleListAppend(&made, o);
    DeleteObjects(doc, &made);
    NoMemoryMessage();
    return 0;
  };
  HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (!keep(graph)) return fail(graph);
  InitGraphRecord(doc, graph, row, r.graphType);
  SetBoxes(graph, where.rect);
  PageObjResetView(graph);
  SetGraphView(graph, r.graphType, where.rect);
  std::vector<HGLOBAL> axes;
  for (int i = 0; i < r.axisCount; ++i) {
    // The style record has three axis entries, so a fourth or later axis repeats the third: i = 4
    // reads entry 2.
    int k = std::min(i, 2);
    AxisTemplate t;
    bool has = GetAxisTemplate(r.axisTemplate[k], &t);
    HGLOBAL axis = CreateAxisObject(doc, r.axisType[k], has ? &t : nullptr, r.graphType);
    if (!keep(axis)) return fail(axis);
    axes.push_back(axis);
  }
  HGLOBAL curve = CreateCurveFromStyle(doc, row.record, curve_kind, r.graphType);
  if (!keep(curve)) return fail(curve);
  HGLOBAL curve_data = PageObjGetData(curve);
  CurveSetSourceSheet(curve_data, sheet_index);
  ViewParams view;
  PageObjGetViewParams(graph, &view);
  // The flag is read back from the view set above, so the grid goes over the fill just in flat
  // graphs with a filled style.
  if (!(view.flags & VP_3D) && r.filled) {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->overlayGrid = 1;
  }
  // The last step that can fail. Once the caller's list has the objects, the private list is
  // emptied and nothing is rolled back any more.
  if (list && !HandleListAppendAll(list, made)) return fail(HGLOBAL());
  HandleListRemove(&made, HGLOBAL());
  if (process_kind != 0) AttachStyleProcessing(doc, curve, process_kind, r.processSubtype);
  // Done after the processing is attached, because the label side is read from the curve's state
  // at this point.
  for (HGLOBAL axis : axes) NameSeriesOnAxis(axis, curve, r.graphType);
  if (HWND window = DocGetWindow(doc)) {
    if (HWND draw = GetDlgItem(window, IDC_PAGE_DRAW)) InvalidateRect(draw, nullptr, TRUE);
  }
  return 1;
}
