/*
 * Turns a curve object into numbers that can be drawn or processed. CurveContextBuild gathers the
 * curve's graph, legend, axes and worksheets; GetCurveData then binds the roles of the curve's
 * kind to cell ranges and measures them. For each series CurveDataSetPoint has to run before
 * GetCurvePointXYZ reads its points. A range is always read through a shape: 1 when points run
 * down rows, 2 across columns, 3 through tables, 0 for a single cell. The curve data keeps the
 * graph, curve and legend blocks locked until ReleaseCurveData, and the context is freed
 * separately with CurveContextFree.
 */
#include "chart/CurveData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/AxisMap.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kGraphTypeOneAxis = 9;
constexpr int kGraphTypeAxisByRole = 10;
constexpr int kCaptureTarget = 16;  // points a curve keeps while a scene is captured
constexpr int kMaxTableOffset = 255;

// ---- role binding by curve kind ----
struct Bind {
  int8_t slot;  // -1 none
  bool bound;
};
// The text roles store only a slot, and BindingOf counts them as bound when it is not negative. X,
// Y and Z carry their own flag, because a role may have a slot to look up and still be reported as
// unbound.
struct KindBinding {
  Bind x, y, z;
  int8_t labels, colors, legend;
};
constexpr Bind N{-1, false};
constexpr Bind S(int slot, bool bound) { return Bind{static_cast<int8_t>(slot), bound}; }
// The curve kind is the row index, so rows have to stay in kind order. In row 0, X is slot 0 but
// unbound: GetCurveRoleRange still hands out the range of role 0 but returns 0, so the present bit
// stays clear and GetCurvePointXYZ uses the point index as x.
constexpr KindBinding kBindings[kLastCurveKind + 1] = {
    {S(0, false), S(2, true), N, 3, 4, 1},              // 0
    {S(2, true), S(0, false), N, 3, -1, 1},             // 1
    {S(0, false), S(2, true), N, 3, -1, 1},             // 2
    {S(0, false), S(2, false), N, -1, -1, 1},           // 3
    {S(0, true), S(2, true), N, 3, 4, 1},               // 4
    {S(1, true), S(2, true), N, 0, -1, 5},              // 5
    {S(0, false), S(2, true), N, -1, -1, 1},            // 6
    {S(1, true), S(0, false), N, -1, -1, 0},            // 7
    {S(0, false), S(1, true), N, -1, 5, -1},            // 8
    {S(0, true), S(1, true), N, 4, 5, 6},               // 9
    {S(0, true), S(2, true), N, 3, 4, 1},               // 10
    {S(0, true), S(1, true), S(2, true), 3, 4, 5},      // 11
    {S(0, false), S(2, true), N, 6, -1, 1},             // 12
    {S(0, false), S(1, false), S(2, true), 5, -1, 6},   // 13
    {S(0, false), S(2, true), N, 3, -1, 1},             // 14
    {S(1, true), S(2, true), N, 0, 5, 0},               // 15
    {S(0, true), S(1, true), S(2, false), 3, 4, -1},    // 16
    {S(0, false), S(1, false), S(2, false), 2, 3, -1},  // 17
    {S(2, true), S(2, true), N, 0, 3, 1},               // 18
    {S(0, false), S(2, false), N, -1, 3, 1},            // 19
    {S(0, true), S(2, true), S(3, true), 4, 5, 1},      // 20
    {S(5, true), S(8, true), N, 2, 3, 4},               // 21
    {S(0, true), S(2, true), S(3, true), 4, 5, 1},      // 22
    {S(2, true), S(0, false), N, 3, -1, 1},             // 23
    {S(0, false), S(1, false), S(2, true), 3, -1, 1},   // 24
    {S(0, false), S(1, false), S(2, true), 3, -1, 1},   // 25
    {S(0, false), S(2, true), N, 3, -1, 1},             // 26
    {N, N, N, -1, -1, -1},                              // 27
    {S(0, true), S(1, true), S(2, true), 3, 4, -1},     // 28
    {S(0, true), S(1, true), S(2, true), 6, 7, 8},      // 29
    {S(0, true), S(2, true), N, 3, 4, 1},               // 30
    {S(0, false), S(1, true), N, 4, -1, 3},             // 31
    {S(2, true), S(3, true), N, 4, 5, 6},               // 32
    {S(0, true), S(1, true), S(2, true), -1, 3, 4},     // 33
    {S(0, true), S(1, true), S(2, true), 3, 4, 5},      // 34
    {S(0, false), S(2, true), N, -1, -1, 1},            // 35
    {S(0, false), S(1, true), N, -1, 5, -1},            // 36
};

bool KindIn(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

Bind BindingOf(int kind, int roleCode) {
  if (kind < 0 || kind > kLastCurveKind) return N;
  const KindBinding& k = kBindings[kind];
  auto text = [](int8_t slot) { return Bind{slot, slot >= 0}; };
  switch (roleCode) {
    case kRoleX: return k.x;
    case kRoleY: return k.y;
    case kRoleZ: return k.z;
    case kRoleDataLabels: return text(k.labels);
    case kRoleColorCoding: return text(k.colors);
    case kRoleLegendLabels: return text(k.legend);
    default: return N;
  }
}

// The clamp works on 64 bits before narrowing, so a large product of columns and tables ends at
// kMaxSeries instead of wrapping.
int16_t CapSeries(int64_t n) { return static_cast<int16_t>(std::clamp<int64_t>(n, 0, kMaxSeries)); }

int AxisGetRole(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return a ? a->axisType : -1;
}

// Walks the objects that follow the graph up to the end of its group. The first legend found is
// kept, and undo copies are left out. Axes and curves are appended in document order, which
// matters because CurveContextAxis picks an axis by its position in the list.
void CollectGroup(CurveContextRecord* c) {
  if (!c->graph) return;
  int first = DocObjectIndex(c->doc, c->graph);
  int last = DocGroupEnd(c->doc, first);
  for (int i = first + 1; i <= last; ++i) {
    HGLOBAL o = DocGetObject(c->doc, i);
    if (!o || PageObjIsUndoCopy(o)) continue;
    int kind = PageObjGetKind(o);
    if (kind == OBJ_LEGEND && !c->legend) {
      c->legend = o;
    } else if (kind == OBJ_AXIS) {
      int role = AxisGetRole(o);
      if (role >= 0 && role < kAxisRoles) HandleListAppend(&c->axes[role], o);
    } else if (kind == OBJ_CURVE) {
      HandleListAppend(&c->curves, o);
    }
  }
}

HGLOBAL NewZeroBlock(size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes)); }

// The number at (shape, series, point) of a role, or its stacked value.
int ReadRoleValue(CurveData* d, int role, bool stacked, int seriesPos, int32_t p, double* out) {
  if (stacked)
    return StackedPointValue(d->sheet, d->curveData, d->ranges[role], d->shapes[role], seriesPos, d->seriesCounts[role],
                             d->elementSeries, p, d->side, out);
  return RangeReadPointValue(d->sheet, d->ranges[role], d->shapes[role], seriesPos, p, out);
}

// Paired roles combine every X series with every Y series, and with every Z series if present, and
// stop at the shortest role. Otherwise the largest counts win. X with 2 series of 50 points and Y
// with 3 series of 40 points give 6 series of 40 when paired, but 3 series of 50 when not.
void ComputeTotals(CurveData* d) {
  bool z = d->present & kPresentZ;
  // CurveDataSetPoint divides the series number by this count, so without Z it has to be 1 to
  // leave X and Y undisturbed.
  if (!z) d->seriesCounts[kBindZ] = 1;
  if (d->pairing & kPairXY) {
    int64_t series = int64_t{d->seriesCounts[kBindX]} * d->seriesCounts[kBindY];
    int32_t points = std::min(d->pointCounts[kBindX], d->pointCounts[kBindY]);
    if (z) {
      series *= d->seriesCounts[kBindZ];
      points = std::min(points, d->pointCounts[kBindZ]);
    }
    d->totalSeries = CapSeries(series);
    d->totalPoints = points;
    return;
  }
  int16_t series = std::max(d->seriesCounts[kBindX], d->seriesCounts[kBindY]);
  int32_t points = std::max(d->pointCounts[kBindX], d->pointCounts[kBindY]);
  if (z) {
    series = std::max(series, d->seriesCounts[kBindZ]);
    points = std::max(points, d->pointCounts[kBindZ]);
  }
  d->totalSeries = series;
  d->totalPoints = points;
}

// The order matters: ComputeTotals needs the present bits, the counts and kPairXY, so these are
// settled first. The flags set after it do not change the totals. Bit r of the present mask has to
// match the kPresent constant of role r.
void BindRoles(CurveData* d, int kind) {
  static constexpr int kCodes[kBoundRoles] = {kRoleX,          kRoleY,           kRoleZ,
                                              kRoleDataLabels, kRoleColorCoding, kRoleLegendLabels};
  for (int r = 0; r < kBoundRoles; ++r)
    if (CurveDataBindRole(d, kCodes[r], &d->ranges[r], &d->shapes[r], &d->seriesCounts[r], &d->pointCounts[r]))
      d->present |= static_cast<uint8_t>(1 << r);
  if ((d->present & kPresentLegend) && !KindIn(kind, {3, 5, 7}))
    LegendRangeShape(d->ranges[kBindLegend], &d->shapes[kBindLegend], &d->seriesCounts[kBindLegend],
                     &d->pointCounts[kBindLegend]);
  if (KindIn(kind, {0, 4, 9, 10, 20, 29})) d->pairing |= kPairXY;
  if (KindIn(kind, {16, 28, 32})) d->pairing |= kPairKindSet;
  // For these kinds Y, Z and the colours are walked in the same direction as X. Only the shape is
  // taken over; the counts remain those measured on each range.
  if (KindIn(kind, {11, 13, 24, 25, 33}))
    d->shapes[kBindY] = d->shapes[kBindZ] = d->shapes[kBindColors] = d->shapes[kBindX];
  ComputeTotals(d);
  // Kind 7 stacks along X whether or not the curve is flagged as stacked. Kinds 1 and 23 do so
  // only when flagged, and the other flagged kinds stack along Y. In the binding table these three
  // kinds bind X and leave Y unbound.
  if (kind == 7)
    d->present |= kStackedX;
  else if (d->curve->curveFlags & kCurveStacked)
    (KindIn(kind, {1, 23}) ? d->present |= kStackedX : d->pairing |= kStackedY);
  if (KindIn(kind, {3, 5, 15, 19})) d->present |= kPresentKindSet;
}

}  // namespace

// ---- CurveContext ---------------------------------------------------------------------------

HGLOBAL CurveContextBuild(ChartDoc* doc, HGLOBAL curve) {
  if (!doc || !curve || PageObjGetKind(curve) != OBJ_CURVE) return HGLOBAL();
  HGLOBAL h = NewZeroBlock(sizeof(CurveContextRecord));
  if (!h) {
    NoMemoryMessage();
    return HGLOBAL();
  }
  DataLock<CurveContextRecord> c(h);
  c->doc = doc;
  c->curve = curve;
  c->graph = DocOwningGraph(doc, curve);
  HGLOBAL data = PageObjGetData(curve);
  c->sheets[0] = DocGetWorksheet(doc, CurveGetSourceSheet(data));
  c->sheets[1] = DocGetWorksheet(doc, CurveGetOutputSheet(data));
  // Comes last because it reads the document and graph stored above; the zeroed block provides the
  // empty lists it appends to.
  CollectGroup(c.get());
  return h;
}

void CurveContextFree(HGLOBAL context) {
  if (!context) return;
  {
    DataLock<CurveContextRecord> c(context);
    if (c) {
      // The nodes only: the objects stay the document's.
      HandleListRemove(&c->curves, HGLOBAL());
      for (HGLOBAL& list : c->axes) HandleListRemove(&list, HGLOBAL());
    }
  }
  // The lock taken above has ended with its block, so the context is no longer locked here when it
  // is freed.
  GlobalFree(context);
}

ChartDoc* CurveContextDoc(HGLOBAL context) {
  DataLock<CurveContextRecord> c(context);
  return c ? c->doc : nullptr;
}
HGLOBAL CurveContextCurve(HGLOBAL context) {
  DataLock<CurveContextRecord> c(context);
  return c ? c->curve : HGLOBAL();
}
HGLOBAL CurveContextGraph(HGLOBAL context) {
  DataLock<CurveContextRecord> c(context);
  return c ? c->graph : HGLOBAL();
}
HGLOBAL CurveContextLegend(HGLOBAL context) {
  DataLock<CurveContextRecord> c(context);
  return c ? c->legend : HGLOBAL();
}
Worksheet* CurveContextSideSheet(HGLOBAL context, int side) {
  DataLock<CurveContextRecord> c(context);
  return c ? c->sheets[side ? 1 : 0] : nullptr;
}

HGLOBAL CurveContextAxis(HGLOBAL context, int axisRole) {
  // Only seven lists: any other role has no axis.
  if (axisRole < 0 || axisRole >= kAxisRoles) return HGLOBAL();
  DataLock<CurveContextRecord> c(context);
  if (!c) return HGLOBAL();
  DataLock<GraphRecord> graph(PageObjGetData(c->graph));
  DataLock<CurveRecord> curve(PageObjGetData(c->curve));
  if (!graph || !curve) return HGLOBAL();
  // Axis numbers in the curve count from 1, list positions from 0. A number of 2 gives position 1;
  // a number of 0 gives -1, which is raised to 0 at the end and so selects the first axis.
  int list = axisRole, n;
  if (graph->graphType == kGraphTypeOneAxis) {
    n = curve->axisNumber[0] - 1;
  } else if (graph->graphType == kGraphTypeAxisByRole) {
    // This graph type looks in the list of role 0 alone and uses the requested role as the
    // position within it.
    list = 0;
    n = axisRole;
  } else {
    // Roles 0, 4 and 5 share the curve's first axis number, roles 1, 3 and 6 the second, and role
    // 2 has the third to itself. The list searched is still that of the requested role.
    static constexpr int kByteOfRole[kAxisRoles] = {0, 1, 2, 1, 0, 0, 1};
    n = curve->axisNumber[kByteOfRole[axisRole]] - 1;
  }
  if (!c->axes[list]) return HGLOBAL();
  return HandleListNth(c->axes[list], std::max(n, 0));
}

// ---- CurveData ----------------------------------------------------------------------------

HGLOBAL GetCurveData(HGLOBAL context, int side) {
  DataLock<CurveContextRecord> c(context);
  if (!c) return HGLOBAL();
  HGLOBAL graphData = PageObjGetData(c->graph), curveData = PageObjGetData(c->curve);
  HGLOBAL legendData = c->legend ? PageObjGetData(c->legend) : HGLOBAL();
  Worksheet* sheet = c->sheets[side ? 1 : 0];
  // A legend is optional, but without graph data, curve data or a worksheet on this side there is
  // nothing to bind.
  if (!graphData || !curveData || !sheet) return HGLOBAL();
  HGLOBAL h = NewZeroBlock(sizeof(CurveData));
  if (!h) {
    WarningId(IDS_NO_MEMORY);
    return HGLOBAL();
  }
  auto* d = static_cast<CurveData*>(GlobalLock(h));
  d->context = context;
  d->graphData = graphData;
  d->curveData = curveData;
  d->legendData = legendData;
  d->sheet = sheet;
  d->side = static_cast<int16_t>(side ? 1 : 0);
  // These locks stay held after the return, because the record keeps the raw pointers.
  // ReleaseCurveData undoes them, so each successful call needs exactly one release.
  d->graph = static_cast<GraphRecord*>(GlobalLock(graphData));
  d->curve = static_cast<CurveRecord*>(GlobalLock(curveData));
  if (legendData) d->legend = static_cast<LegendRecord*>(GlobalLock(legendData));
  // BindRoles reads the worksheet, side and curve pointer from the record, so those fields have to
  // be filled in before this call.
  BindRoles(d, d->curve->curveKind[d->side]);
  PlaceAxis(d->graph, d->clipWindow);
  d->pointStep = 1;
  // Integer division: 1000 points give a step of 62, while 17 to 31 points still give a step of 1.
  if (AppDrawContext().capture && d->totalPoints > kCaptureTarget) d->pointStep = d->totalPoints / kCaptureTarget;
  GlobalUnlock(h);
  return h;
}

// The inner blocks are unlocked while the record is still locked, since their handles are read
// from it. The context named in the record is not freed here.
void ReleaseCurveData(HGLOBAL data) {
  if (!data) return;
  if (auto* d = static_cast<CurveData*>(GlobalLock(data))) {
    if (d->legendData) GlobalUnlock(d->legendData);
    if (d->curveData) GlobalUnlock(d->curveData);
    if (d->graphData) GlobalUnlock(d->graphData);
    GlobalUnlock(data);
  }
  GlobalFree(data);
}

int GetCurveRoleRange(HGLOBAL curveData, CellRange* out, int roleCode, int side) {
  DataLock<CurveRecord> curve(curveData);
  if (!curve) return 0;
  side = side ? 1 : 0;
  Bind b = BindingOf(curve->curveKind[side], roleCode);
  if (out) {
    *out = CellRange{};
    // The slot is a role id, not a position, so the array is searched for it. When no role is
    // found, the range stays empty.
    const CCurveRole* role = b.slot >= 0
                                 ? RoleAt(CurveArrayFromId(curve->roles[side]),
                                          FindById(b.slot, RoleKey::RoleId, CurveArrayFromId(curve->roles[side])))
                                 : nullptr;
    if (role) *out = role->given;
  }
  return b.bound ? 1 : 0;
}

int CurveDataBindRole(CurveData* data, int roleCode, CellRange* range, int16_t* shape, int16_t* series,
                      int32_t* points) {
  CellRange given;
  int bound = GetCurveRoleRange(data->curveData, &given, roleCode, data->side);
  CellRange clipped{};
  // An all-zero range means the role was not given and skips the clip. A given range that cannot
  // be clipped to the sheet becomes empty as well.
  if (std::memcmp(&given, &clipped, sizeof given) != 0 && !ClipRangeToSheet(data->sheet, given, &clipped))
    clipped = CellRange{};
  // The cut comes before the shape is measured, so points are counted over the cells in use rather
  // than over the full extent of the given range.
  CutRangeToCellsInUse(data->sheet, &clipped);
  if (range) *range = clipped;
  RangeShape(clipped, shape, series, points);
  return bound;
}

// The first direction longer than one cell, tried as rows, columns, tables, carries the points,
// and the remaining ones carry the series. A range of 100 rows, 3 columns and 2 tables gives shape
// 1 with 6 series of 100 points. An empty range gives shape 0 with no series, yet still one point.
void RangeShape(const CellRange& r, int16_t* shape, int16_t* series, int32_t* points) {
  int16_t sh, se;
  int32_t pt;
  if (r.row_count > 1) {
    sh = 1;
    se = CapSeries(int64_t{std::max<int>(r.column_count + 0, 0)} * r.table_count);
    pt = r.row_count;
  } else if (r.column_count > 1) {
    sh = 2;
    se = r.table_count;
    pt = r.column_count;
  } else if (r.table_count > 1) {
    sh = 3;
    se = (r.row_count == 1 && r.column_count == 1) ? 1 : 0;
    pt = r.table_count;
  } else {
    sh = 0;
    se = (r.row_count == 1 && r.column_count == 1 && r.table_count == 1) ? 1 : 0;
    pt = 1;
  }
  if (shape) *shape = sh;
  if (series) *series = se;
  if (points) *points = pt;
}

// Works the other way round from RangeShape: the first direction that is not longer than one cell
// becomes the point direction, so the long one runs over the series. One row of 5 columns in one
// table gives shape 1 with 5 series of one point, where RangeShape would give shape 2 with one
// series of 5 points.
void LegendRangeShape(const CellRange& r, int16_t* shape, int16_t* series, int32_t* points) {
  int16_t sh, se;
  int32_t pt;
  if (r.row_count <= 1) {
    sh = 1;
    se = CapSeries(int64_t{std::max<int>(r.column_count + 0, 0)} * r.table_count);
    pt = r.row_count;
  } else if (r.column_count <= 1) {
    sh = 2;
    se = r.table_count;
    pt = r.column_count;
  } else {
    sh = 3;
    se = 0;
    pt = r.table_count;
  }
  if (shape) *shape = sh;
  if (series) *series = se;
  if (points) *points = pt;
}

int32_t RangePointCount(const CellRange& range) {
  int32_t points = 0;
  RangeShape(range, nullptr, nullptr, &points);
  return points;
}

// Turns a series and point number back into offsets from the range's first cell. With shape 1, 3
// columns and 2 tables, series 4 at point 7 is table 1, column 1, row 7. Negative numbers count as
// 0, and a direction of one cell keeps offset 0. A point past the end of the range is not refused
// here, so its offset may lie outside the range.
void PointIndexToCell(const CellRange& r, int shape, int series, int32_t point, uint8_t* table, int32_t* row,
                      int16_t* column) {
  int64_t t = 0, rw = 0, c = 0;
  int64_t s = std::max(series, 0), p = std::max<int32_t>(point, 0);
  int64_t rows = std::max<int32_t>(r.row_count + 0, 0), columns = std::max<int>(r.column_count + 0, 0);
  switch (shape) {
    case 1:
      if (columns > 1) {
        t = s / columns;
        c = s % columns;
      } else if (r.table_count > 1) {
        t = s;
      }
      if (rows > 1) rw = p;
      break;
    case 2:
      if (rows > 1) {
        t = s / rows;
        rw = s % rows;
      } else if (r.table_count > 1) {
        t = s;
      }
      if (columns > 1) c = std::min<int64_t>(p, kMaxSeries);
      break;
    case 3:
      if (rows > 1) {
        c = s / rows;
        rw = s % rows;
      } else if (columns > 1) {
        c = s;
      }
      if (r.table_count > 1) t = std::min<int64_t>(p, kMaxTableOffset);
      break;
    default: break;
  }
  // Offsets never wrap: each stays inside what its field holds.
  if (table) *table = static_cast<uint8_t>(std::min<int64_t>(t, kMaxTableOffset));
  if (row) *row = static_cast<int32_t>(std::min<int64_t>(rw, kMaxRow));
  if (column) *column = static_cast<int16_t>(std::min<int64_t>(c, kMaxSeries));
}

// Moves the start to the series' first cell and shrinks the range to one cell in every direction
// but that of the points. Series 2 of a range with 3 columns and shape 1 becomes its third column
// with all its rows. The result is built in a copy, so `out` may be the same object as `range`.
void RoleSeriesRange(const CellRange& range, int shape, int series, CellRange* out) {
  CellRange r = range;
  uint8_t t;
  int32_t rw;
  int16_t c;
  PointIndexToCell(range, shape, series, 0, &t, &rw, &c);
  r.first_table = static_cast<uint8_t>(std::min(r.first_table + t, kMaxTable));
  r.first_row = std::min<int32_t>(r.first_row + rw, kMaxRow);
  r.first_column = static_cast<int16_t>(std::min(r.first_column + c, static_cast<int>(kMaxColumn)));
  switch (shape) {
    case 1: r.table_count = 1, r.column_count = 1; break;
    case 2: r.table_count = 1, r.row_count = 1; break;
    case 3: r.column_count = 1, r.row_count = 1; break;
    default: r.row_count = 1, r.column_count = 1, r.table_count = 1; break;
  }
  *out = r;
}

// Takes a paired series number apart with Z changing fastest, then Y, then X, matching the product
// in ComputeTotals. With 2 Z series and 3 Y series, number 11 gives Z 1, leaving 5, then Y 2 and X
// 1. Unpaired roles all take the series number itself.
void CurveDataSetPoint(CurveData* d, int series) {
  d->currentSeries = d->elementSeries = static_cast<int16_t>(series);
  int s = series;
  if (d->pairing & kPairXY) {
    int zc = d->seriesCounts[kBindZ], yc = d->seriesCounts[kBindY];
    d->seriesPos[kBindZ] = static_cast<int16_t>(zc > 1 ? s % zc : 0);
    if (zc > 1) s /= zc;
    d->seriesPos[kBindY] = static_cast<int16_t>(yc > 1 ? s % yc : 0);
    if (yc > 1) s /= yc;
  } else {
    d->seriesPos[kBindY] = d->seriesPos[kBindZ] = static_cast<int16_t>(s);
  }
  d->seriesPos[kBindX] = static_cast<int16_t>(s);
}

void CurveDataPointCell(CurveData* d, int series, int32_t point) {
  CurveDataSetPoint(d, series);
  // The cell of the value is wanted, so Z is preferred, then Y, then X. The result goes into the
  // shared PointEditCell, which the next call overwrites, and the record's current series changes
  // too.
  int role = (d->present & kPresentZ) ? kBindZ : (d->present & kPresentY) ? kBindY : kBindX;
  uint8_t t;
  int32_t r;
  int16_t c;
  PointIndexToCell(d->ranges[role], d->shapes[role], d->seriesPos[role], point, &t, &r, &c);
  const CellRange& range = d->ranges[role];
  PointEditCell().table = static_cast<uint8_t>(std::min(range.first_table + t, kMaxTable));
  PointEditCell().row = std::min<int32_t>(range.first_row + r, kMaxRow);
  PointEditCell().column = static_cast<int16_t>(std::min(range.first_column + c, static_cast<int>(kMaxColumn)));
}

// Reads the series last chosen with CurveDataSetPoint. Hidden points give 0 with all three values
// at zero. A role that is present but unreadable also makes the result 0, though the other roles
// are still read, so the values may be partly filled.
int GetCurvePointXYZ(CurveData* d, int32_t p, double* x, double* y, double* z) {
  if (!d || p < 0) return 0;
  *x = *y = *z = 0.0;
  if (DataElementHidden(d->curveData, d->elementSeries, p, d->side)) return 0;
  int result = 1;
  if (d->present & kPresentX) {
    if (!ReadRoleValue(d, kBindX, d->present & kStackedX, d->seriesPos[kBindX], p, x) && !(d->present & kStackedX))
      result = 0;
  } else {
    *x = p;
  }
  if (d->present & kPresentY) {
    if (!ReadRoleValue(d, kBindY, d->pairing & kStackedY, d->seriesPos[kBindY], p, y) && !(d->pairing & kStackedY))
      result = 0;
  } else {
    // Without a Y role these kinds place the whole series at its own number, while other kinds use
    // the point index.
    int kind = d->curve->curveKind[d->side];
    *y = KindIn(kind, {13, 24, 25}) ? d->elementSeries : p;
  }
  if ((d->present & kPresentZ) &&
      !RangeReadPointValue(d->sheet, d->ranges[kBindZ], d->shapes[kBindZ], d->seriesPos[kBindZ], p, z))
    result = 0;
  return result;
}

// Adds up the readable, visible values of this series and those before it. Values 2, 3 and 5 at
// position 1 give 5; as a percentage the total is 10, the divisor 0.1 and the result 50. The
// percentage needs the total, so it reads every series. The result is 1 even if no value could be
// read.
int StackedPointValue(const Worksheet* sheet, HGLOBAL curveData, const CellRange& range, int shape, int seriesPos,
                      int seriesCount, int elementSeries, int32_t point, int side, double* out) {
  bool percent = false;
  {
    DataLock<CurveRecord> curve(curveData);
    percent = curve && (curve->curveFlags & kCurvePercent);
  }
  double sum = 0.0, total = 0.0;
  int last = percent ? seriesCount - 1 : std::min(seriesPos, seriesCount - 1);
  for (int i = 0; i <= last; ++i) {
    // Hiding is recorded by element series, so the position in the stack is converted: with
    // element series 4 at position 1, the series at position 0 is element series 3.
    if (DataElementHidden(curveData, elementSeries - seriesPos + i, point, side)) continue;
    double v;
    if (!RangeReadPointValue(sheet, range, shape, i, point, &v)) continue;
    total += v;
    if (i <= seriesPos) sum += v;
  }
  if (percent) {
    double d = 0.01 * total;
    // A total of zero leaves the sum undivided.
    if (d != 0.0) sum /= d;
  }
  *out = sum;
  return 1;
}

int RangeReadPointValue(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t point,
                        double* out) {
  uint8_t t;
  int32_t r;
  int16_t c;
  PointIndexToCell(range, shape, series, point, &t, &r, &c);
  double v = 0.0;
  bool ok = sheet && RangeGetNumber(sheet, &range, t, r, c, &v);
  *out = ok ? v : 0.0;
  return ok ? 1 : 0;
}

void RangeReadPointValues(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t first,
                          int32_t count, double* out) {
  if (count <= 0) return;
  auto cell = [&](int32_t k, int* table, int32_t* row, int* column) {
    uint8_t t;
    int32_t r;
    int16_t c;
    PointIndexToCell(range, shape, series, first + k, &t, &r, &c);
    RangeCellAddress(range, t, r, c, table, row, column);
  };
  // A point's row moves by at most one from the last point's and only its
  // row can move down a column: ends count - 1 rows apart in one column
  // make one run.
  int t0, c0, t1, c1;
  int32_t r0, r1;
  cell(0, &t0, &r0, &c0);
  cell(count - 1, &t1, &r1, &c1);
  // When both ends lie in one column at the right distance, the points between them have no gaps
  // and one read is enough. The difference is taken in 64 bits so that it cannot overflow.
  if (sheet && t0 == t1 && c0 == c1 && int64_t{r1} - r0 == count - 1) {
    WorksheetGetNumberColumn(sheet, t0, r0, c0, count, out);
    return;
  }
  // Runs of points on consecutive rows of one table column, each read at once.
  int runTable = 0, runColumn = 0;
  int32_t runRow = 0, runStart = 0;
  auto flush = [&](int32_t end) {
    // The first call, at point 0, has nothing collected yet and returns here.
    if (end <= runStart) return;
    if (sheet) {
      WorksheetGetNumberColumn(sheet, runTable, runRow, runColumn, end - runStart, out + runStart);
    } else {
      std::fill(out + runStart, out + end, std::nan(""));
    }
  };
  for (int32_t k = 0; k < count; ++k) {
    int table, column;
    int32_t row;
    cell(k, &table, &row, &column);
    // A point that continues the run is only passed over; the run is read when a point breaks it
    // or the loop ends. With shape 2 and several columns each point lies in another column, so
    // every run is one point long.
    if (k > runStart && table == runTable && column == runColumn && row == runRow + (k - runStart)) continue;
    flush(k);
    runStart = k, runTable = table, runRow = row, runColumn = column;
  }
  flush(count);
}

int RangeReadPointText(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t point,
                       char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  uint8_t t;
  int32_t r;
  int16_t c;
  PointIndexToCell(range, shape, series, point, &t, &r, &c);
  if (!sheet || !RangeGetText(sheet, &range, t, r, c, buffer, size)) {
    buffer[0] = 0;
    return 0;
  }
  return 1;
}

char* GetRangeCellText(const Worksheet* sheet, const CellRange* range, int32_t row, int column, char* buffer,
                       size_t size) {
  constexpr size_t kMaxCellText = 256;
  if (!buffer || size == 0) return buffer;
  buffer[0] = 0;
  if (!range || range->row_count == 0 || range->column_count == 0) return buffer;
  // Offsets outside the range are pulled to its nearest edge instead of failing: row 12 of a range
  // of 10 rows gives the last row. Only the range's first table is read.
  int32_t r = std::clamp<int32_t>(row, 0, std::max<int32_t>(RangeLastRow(*range) - range->first_row, 0));
  int c = std::clamp(column, 0, std::max(RangeLastColumn(*range) - range->first_column, 0));
  WorksheetGetText(sheet, range->first_table, range->first_row + r, range->first_column + c, buffer,
                   std::min(size - 1, kMaxCellText));
  return buffer;
}

// Narrows each role to the selected series, or to series 0 when the selection is on the other side
// or no series is chosen. A temporary context and curve data are built for this; the data is
// released first because it refers to the context.
int GetCurvePointCells(ChartDoc* doc, HGLOBAL curve, CellRange* x, CellRange* y, CellRange* z) {
  int series = 0;
  {
    DataLock<PageObjectHeader> o(curve);
    if (o && o->selSide == 0) series = std::max<int>(o->selSeries, 0);
  }
  HGLOBAL context = CurveContextBuild(doc, curve);
  HGLOBAL data = context ? GetCurveData(context, 0) : HGLOBAL();
  if (!data) {
    CurveContextFree(context);
    return 0;
  }
  {
    DataLock<CurveData> d(data);
    CurveDataSetPoint(d.get(), series);
    CellRange* outs[3] = {x, y, z};
    for (int r = kBindX; r <= kBindZ; ++r)
      if (outs[r]) RoleSeriesRange(d->ranges[r], d->shapes[r], d->seriesPos[r], outs[r]);
  }
  ReleaseCurveData(data);
  CurveContextFree(context);
  return 1;
}

// Decides by the turning direction of the three projected corners; depth is ignored. Screen points
// (0,0), (10,0), (0,10) give a cross product of 100 and count as front facing. Swapping the last
// two gives -100, and corners on one line give 0; neither counts.
int IsFaceFrontFacing(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                      double z3) {
  int16_t ax, ay, bx, by, cx, cy, depth;
  GfxProjectPoint(x1, y1, z1, &ax, &ay, &depth);
  GfxProjectPoint(x2, y2, z2, &bx, &by, &depth);
  GfxProjectPoint(x3, y3, z3, &cx, &cy, &depth);
  // 64 bits: products of 16-bit differences overflow 32.
  int64_t cross = int64_t{bx - ax} * (cy - ay) - int64_t{cx - ax} * (by - ay);
  return cross > 0 ? 1 : 0;
}

// ---- What processing records read of their curve -----------------------------------------

namespace {

// An index at or beyond the list's count means that the curve is not in the list.
bool IsSelected(ChartDoc* doc, HGLOBAL curve) {
  return doc->session.selection &&
         HandleListIndexOf(doc->session.selection, curve) < HandleListCount(doc->session.selection);
}

bool ProcSourceOf(ChartDoc* doc, HGLOBAL curve, ProcSource* out) {
  if (!doc || !curve || PageObjGetKind(curve) != OBJ_CURVE) return false;
  HGLOBAL data = PageObjGetData(curve);
  DataLock<GraphRecord> graph(PageObjGetData(DocOwningGraph(doc, curve)));
  *out = ProcSource{};
  out->graphType = graph ? graph->graphType : 0;
  out->sourceKind = CurveGetKind(data, 0);
  out->sheet = DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 1));
  out->selected = IsSelected(doc, curve);
  // A selected curve offers only its selected series, cut to the cells in use. If that cannot be
  // built, or the curve is not selected, the calls below give the roles' full ranges as entered,
  // including those of unbound roles.
  if (out->selected && GetCurvePointCells(doc, curve, &out->x, &out->y, &out->z)) return true;
  GetCurveRoleRange(data, &out->x, kRoleX, 0);
  GetCurveRoleRange(data, &out->y, kRoleY, 0);
  GetCurveRoleRange(data, &out->z, kRoleZ, 0);
  return true;
}

void SetDisplayByte(HGLOBAL curve, uint8_t value) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  if (r) r->displayByte = value;
}

}  // namespace

// The two functions above are local to their namespace and reachable only through these pointers,
// so this has to run before a data variable asks for a curve's source.
void RegisterCurveData() {
  AppDataVariableServices().procSource = ProcSourceOf;
  AppDataVariableServices().setDisplayByte = SetDisplayByte;
  AppDataVariableServices().readXYZTriples = ReadXYZTriples;
  AppDataVariableServices().readSeriesValues = ReadSeriesValues;
}
