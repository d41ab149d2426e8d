/*
 * Maps the data points of one curve to page positions and back, so that a point can be picked,
 * marked and dragged. Values are read through the curve's roles, carried to world coordinates by
 * the axis mapping and projected with the view saved in the edit state; a drag runs that path
 * backwards. Picking and refreshing lock the graph's axes for as long as they map, whereas
 * DragTarget takes no lock and relies on one its caller holds. The marks are drawn by inversion,
 * so erasing one needs the same state values that drew it.
 */
#include "chart/PointEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "axes/AxisMap.h"
#include "base/HandleList.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/DocView.h"
#include "chart/GraphAxes.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "gfx/ViewMapping.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kCrossHalf = 400;  // twips either side of the mark
constexpr int kBoxHalf = 75;

// Kinds that cannot be edited: pie, box-whisker, hi-lo-close, table, linked
// scatter, star and column error.
constexpr int kUneditableKinds[] = {3, 6, 8, 17, 18, 19, 31};
constexpr int kLastEditableKind = 34;

// The open locks, newest last. They are held by pointer, so a growing vector moves the pointers
// and leaves the locks where they are.
std::vector<std::unique_ptr<GraphAxesLock>>& AxisLocks() {
  static std::vector<std::unique_ptr<GraphAxesLock>> locks;
  return locks;
}

CurveMapping MappingOf(const CurveData* d) {
  const double* w = d->clipWindow;
  return CurveMapping{d->graph, d->curve, CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]}};
}

ChartDoc* StateDoc(const PointEditState* s) { return s ? CurveContextDoc(s->context) : nullptr; }

// A role of the side by its code, with its counts.
struct EditRole {
  CCurveRole* var = nullptr;
  const Worksheet* sheet = nullptr;
  int32_t points = 0;
  int series = 0;
};

// A role that is not found comes back with a null var and zero counts; EditPointReader then puts
// an index in place of the X or Y value.
EditRole FindEditRole(ChartDoc* doc, CurvePtrArray* roles, int code) {
  EditRole r;
  const int index = FindById(code, RoleKey::RoleCode, roles);
  r.var = index >= 0 ? RoleAt(roles, index) : nullptr;
  if (!r.var) return r;
  r.sheet = DataVariableSheet(doc, r.var);
  r.points = GetCategoryCount(doc, r.var);
  r.series = GetSeriesCount(doc, r.var);
  return r;
}

// The value of a role at (series, point), summed over the series below it
// when the curve stacks and taken as a share of the point's total for 100 %.
bool ReadEditValue(ChartDoc* doc, const PointEditState* s, const CurveRecord& curve, EditRole& role, int series,
                   int32_t point, double* out) {
  *out = 0.0;
  // A role with fewer series or points answers with its last one. When three Y series share one X
  // series, series 2 reads its X from series 0.
  if (role.series > 0) series = std::min(series, role.series - 1);
  if (role.points > 0) point = std::min(point, role.points - 1);
  const bool stacked = curve.curveFlags & kCurveStacked;
  bool ok;
  // The lowest series has nothing beneath it, so its own value already is the stacked sum.
  if (stacked && series > 0)
    ok = SumPointAcrossSeries(doc, s->curveData, series, s->side, point, out, role.var) != 0;
  else
    ok = GetVariableValue(role.sheet, series, point, out, role.var);
  if (!ok) {
    *out = 0.0;
    return false;
  }
  // A value of 5 at a point whose total is 10 becomes 50.0. A total that is zero or cannot be read
  // leaves the value unscaled, which also avoids dividing by zero.
  if (curve.curveFlags & kCurvePercent) {
    double total = 0.0;
    if (!SumPointAcrossSeries(doc, s->curveData, kMaxSeries, s->side, point, &total, role.var)) total = 0.0;
    if (total != 0.0) *out = 100.0 * *out / total;
  }
  return true;
}

}  // namespace

HGLOBAL& PointEditHandle() {
  static HGLOBAL handle;
  return handle;
}

PointEditState*& PointEditPointer() {
  static PointEditState* state = nullptr;
  return state;
}

bool IsEditableCurveKind(int kind) {
  if (kind < 0 || kind > kLastEditableKind) return false;
  return std::find(std::begin(kUneditableKinds), std::end(kUneditableKinds), kind) == std::end(kUneditableKinds);
}

int FindEditableCurve(ChartDoc* doc, HGLOBAL* out) {
  // Cleared before the tests, so a result of 0 leaves no old handle with the caller.
  if (out) *out = HGLOBAL();
  HGLOBAL object = HandleListItem(DocSelectionList(doc));
  if (!object || !IsGraphPart(PageObjGetKind(object))) return 0;
  if (PageObjGetKind(object) != OBJ_CURVE) object = DocFirstCurveOfGraph(doc, object);
  if (!object || PageObjGetKind(object) != OBJ_CURVE) return 0;
  if (HGLOBAL data = PageObjGetData(object)) {
    DataLock<const CurveRecord> c(data);
    if (c && !IsEditableCurveKind(c->curveKind[0])) return 0;
  }
  if (out) *out = object;
  return 1;
}

namespace {

// The side's X, Y and Z roles resolved once, for reading many points.
struct EditPointReader {
  // Locks the curve record for the reader's lifetime and looks the roles up once, which spares a
  // scan over many points from repeating both for each. Without a record the roles stay empty and
  // Read answers 0.
  explicit EditPointReader(const PointEditState* state)
      : s(state), curve(state ? PageObjGetData(state->curve) : HGLOBAL()) {
    if (!curve) return;
    doc = StateDoc(s);
    CurvePtrArray* roles = CurveArrayFromId(curve->roles[s->side ? 1 : 0]);
    rx = FindEditRole(doc, roles, kRoleX);
    ry = FindEditRole(doc, roles, kRoleY);
    rz = FindEditRole(doc, roles, kRoleZ);
  }
  int Read(int32_t point, int series, double* x, double* y, double* z) {
    *x = *y = *z = 0.0;
    if (!curve || point < 0 || series < 0) return 0;
    // A point whose value cannot be read counts as missing: the pick passes it over.
    bool ok = true;
    if (rx.var)
      ok = ReadEditValue(doc, s, *curve, rx, series, point, x) && ok;
    else
      *x = point;
    if (ry.var)
      ok = ReadEditValue(doc, s, *curve, ry, series, point, y) && ok;
    else
      *y = rx.var ? point : series;
    // Z is read as it stands, neither stacked nor turned into a percentage, so its indexes are
    // lowered here rather than in ReadEditValue.
    if (rz.var) {
      const int zs = rz.series > 0 ? std::min(series, rz.series - 1) : series;
      const int32_t zp = rz.points > 0 ? std::min(point, rz.points - 1) : point;
      if (!GetVariableValue(rz.sheet, zs, zp, z, rz.var)) {
        *z = 0.0;
        ok = false;
      }
    }
    return ok ? 1 : 0;
  }
  const PointEditState* s;
  DataLock<const CurveRecord> curve;
  ChartDoc* doc = nullptr;
  EditRole rx, ry, rz;
};

}  // namespace

int GetEditPointXYZ(const PointEditState* s, int32_t point, int series, double* x, double* y, double* z) {
  *x = *y = *z = 0.0;
  if (!s || point < 0 || series < 0) return 0;
  // This reader lasts for one point; a loop should keep its own, as NearestEditPoint does.
  return EditPointReader(s).Read(point, series, x, y, z);
}

void GetEditPointKey(const PointEditState* s, int* elementKind, int* series, int32_t* point, int* side) {
  *elementKind = s ? s->elementKind : -1;
  *series = s ? s->currentSeries : -1;
  *point = s ? s->currentPoint : -1;
  *side = s ? s->side : 0;
}

void LockEditAxes(PointEditState* s) {
  ChartDoc* doc = StateDoc(s);
  if (!doc || !s->graph) return;
  AxisLocks().push_back(std::make_unique<GraphAxesLock>(doc, s->graph));
  DataLock<CurveData> d(s->curveData);
  if (!d || !d->graph || !d->curve) return;
  AxisRecord** roles = AxisRoleTable();
  // The table is shared, so it is emptied before the axes are prepared; an entry set for another
  // curve could otherwise remain in a role this one does not fill.
  std::fill(roles, roles + kAxisRoleCount, nullptr);
  PrepareGraphAxes(d->curve, d->graph->graphType);
  PlaceAxis(d->graph, d->clipWindow);
}

void UnlockEditAxes() {
  // Destroys the newest lock, so nested holders release in reverse order. A call with no lock open
  // does nothing.
  if (!AxisLocks().empty()) AxisLocks().pop_back();
}

int EditAxesLockDepth() { return static_cast<int>(AxisLocks().size()); }

namespace {

// A category or series text of the current point.
void ReadPointText(const PointEditState* s, const CurveData& d, const CCurveRole* var, int series, int32_t point,
                   char* out) {
  // Without a role the text keeps what it held.
  if (!var) return;
  // Without an X role the Y values run the way the names do.
  const int shape = d.shapes[(d.present & kPresentX) ? kBindX : kBindY];
  RangeReadPointText(s->sheet, var->resolved, shape, series, point, out, kPointTextChars);
}

// The mark, its base and the world point of the current point.
void PlaceMark(PointEditState* s, const CurveData& d, double x, double y, double z) {
  double wx, wy, wz;
  MapDataPoint(MappingOf(&d), x, y, z, &wx, &wy, &wz);
  // The projection calls take no view argument, so the saved view has to be in place before the
  // first of them.
  AppView() = s->savedView;
  GfxProjectToPoint(wx, wy, wz, &s->mark);
  // The band is shifted by the mark's distance from its origin, so each refresh starts that shift
  // again at zero.
  s->markOrigin = s->mark;
  s->worldX = wx;
  s->worldY = wy;
  // DragTarget measures the pointer from this base, which therefore has to be the place where the
  // dragged coordinate is 0. World z is 0 in the X and Y modes too, as it is in DragTarget.
  switch (s->dragMode) {
    case kDrawModeX: GfxProjectToPoint(0.0, wy, 0.0, &s->base); break;
    case kDrawModeY: GfxProjectToPoint(wx, 0.0, 0.0, &s->base); break;
    default: GfxProjectToPoint(wx, wy, 0.0, &s->base); break;
  }
}

}  // namespace

void RefreshEditPoint(PointEditState* s) {
  if (!s) return;
  LockEditAxes(s);
  {
    // The block ends this data lock before the axes are given back.
    DataLock<CurveData> d(s->curveData);
    if (d) {
      // Has to come before CurveDrawMode and CurveVars, which take no curve and so depend on what
      // was prepared last.
      PrepareCurveVariables(StateDoc(s), d->curveData, s->side);
      s->dragMode = CurveDrawMode();
      const CurveVariables& vars = CurveVars();
      double x, y, z;
      if (GetEditPointXYZ(s, s->currentPoint, s->currentSeries, &x, &y, &z)) {
        if (vars.categoryVar && vars.seriesVar) {
          // A category name depends on the point alone and a series name on the series alone, so
          // the other index is 0 in each call.
          ReadPointText(s, *d, vars.categoryVar, 0, s->currentPoint, s->categoryText);
          ReadPointText(s, *d, vars.seriesVar, s->currentSeries, 0, s->seriesText);
        }
        // A kind without category or series names still shows where its point is.
        PlaceMark(s, *d, x, y, z);
      }
      CurveDataPointCell(d.get(), s->currentSeries, s->currentPoint);
    }
  }
  UnlockEditAxes();
}

bool NearestEditPoint(PointEditState* s, POINT page, int16_t* bestSeries, int32_t* bestPoint) {
  if (!s || !s->curveData) return false;
  LockEditAxes(s);
  AppView() = s->savedView;
  bool found = false;
  {
    DataLock<CurveData> d(s->curveData);
    if (d) {
      PrepareCurveVariables(StateDoc(s), d->curveData, s->side);
      const CurveMapping m = MappingOf(d.get());
      EditPointReader reader(s);
      int64_t best = 0;
      for (int series = 0; series < d->totalSeries; ++series) {
        for (int32_t point = 0; point < d->totalPoints; ++point) {
          double x, y, z, wx, wy, wz;
          if (!reader.Read(point, series, &x, &y, &z)) continue;
          MapDataPoint(m, x, y, z, &wx, &wy, &wz);
          int16_t px, py;
          GfxProjectPoint(wx, wy, wz, &px, &py, nullptr);
          // A point projected to (100, 200) lies 30 + 40 = 70 from a pointer at (130, 160). The
          // 64-bit operands keep the differences and their sum from overflowing.
          const int64_t dist = std::abs(int64_t{px} - page.x) + std::abs(int64_t{py} - page.y);
          // The value of best means nothing until a first point is found. The scan goes series by
          // series, so of points at equal distance the one in the lowest series stays.
          if (found && dist >= best) continue;
          found = true;
          best = dist;
          *bestSeries = static_cast<int16_t>(series);
          *bestPoint = point;
        }
      }
    }
  }
  UnlockEditAxes();
  return found;
}

bool DragTarget(PointEditState* s, POINT page, POINT* mark, double* value) {
  if (!s || !s->curveData) return false;
  AppView() = s->savedView;
  const ViewTransform& v = AppView();
  double u = 0, w = 0;
  // The pair (u, w) is the page movement that one world unit along the dragged axis causes.
  switch (s->dragMode) {
    case kDrawModeX: u = v.mxx, w = v.mxy; break;
    case kDrawModeY: u = v.myx, w = v.myy; break;
    case kDrawModeZ: u = v.mzx, w = v.mzy; break;
    default: return false;
  }
  const double det = u * u + w * w;
  if (det == 0.0) return false;
  // Projects the pointer onto the axis as drawn on the page. With base (1000, 500), u = 3 and w =
  // 4, a pointer at (1030, 540) gives (30 * 3 + 40 * 4) / 25 = 10. One at (1034, 537) gives 10 as
  // well, since movement across the axis does not count.
  const double t = ((page.x - s->base.x) * u + (page.y - s->base.y) * w) / det;
  double wx = s->worldX, wy = s->worldY, wz = 0.0;
  if (s->dragMode == kDrawModeX) wx = t;
  if (s->dragMode == kDrawModeY) wy = t;
  if (s->dragMode == kDrawModeZ) wz = t;
  DataLock<CurveData> d(s->curveData);
  if (!d) return false;
  double x, y, z;
  if (!UnmapDataPoint(MappingOf(d.get()), &x, &y, &z, wx, wy, wz)) return false;
  const double data = s->dragMode == kDrawModeX ? x : s->dragMode == kDrawModeY ? y : z;
  // Past the end of a log axis the inverse gives no number: the value stays.
  if (!std::isfinite(data)) return false;
  // Both outputs are written after the last test, so a refused position leaves the caller's mark
  // and value as they were.
  GfxProjectToPoint(wx, wy, wz, mark);
  *value = data;
  return true;
}

namespace {

// The view mapping and an inverting black pen and brush for the marks.
struct MarkPen {
  // The DC is saved before anything is changed, so the destructor undoes mapping, raster mode, pen
  // and brush in one step.
  explicit MarkPen(HDC dc) : dc(dc), saved(SaveDC(dc)) {
    SetViewMapping(dc, false);
    // This mode inverts what is on the page and ignores the pen and brush colours.
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
  }
  ~MarkPen() { RestoreDC(dc, saved); }
  HDC dc;
  int saved;
};

}  // namespace

void DrawPointCrossHair(HDC dc, const PointEditState* s) {
  if (!dc || !s) return;
  MarkPen pen(dc);
  const POINT m = s->mark;
  MoveTo(dc, m.x - kCrossHalf, m.y);
  LineTo(dc, m.x + kCrossHalf, m.y);
  MoveTo(dc, m.x, m.y - kCrossHalf);
  LineTo(dc, m.x, m.y + kCrossHalf);
  // The box is filled, so the parts of the two lines inside it are inverted back and stand out
  // against it.
  Rectangle(dc, m.x - kBoxHalf, m.y + kBoxHalf, m.x + kBoxHalf, m.y - kBoxHalf);
}

void DrawPointEditBand(HDC dc, const PointEditState* s) {
  if (!dc || !s) return;
  std::unique_ptr<POINT[]> gathered(new (std::nothrow) POINT[kMaxBandPoints]);
  if (!gathered) return;
  MarkPen pen(dc);
  // Taking the offset from the origin, rather than from the previous position, lets the stored
  // band points stay unchanged during a drag.
  const int dx = s->mark.x - s->markOrigin.x, dy = s->mark.y - s->markOrigin.y;
  const int points = std::clamp<int>(s->bandPointCount, 0, kMaxBandPoints);
  int next = 0, count = 0;
  // The next band point, moved by the drag unless it is fixed.
  auto take = [&](POINT* out) {
    if (next >= points) return false;
    *out = s->points[next];
    // With the mark moved from (500, 500) to (500, 650), a free point goes down the y coordinate
    // by +150 and a fixed neighbour stays.
    if (!s->fixedFlags[next]) out->x += dx, out->y += dy;
    ++next;
    return true;
  };
  const int commands = std::clamp<int>(s->bandCommandCount, 0, kMaxBandCommands);
  for (int i = 0; i < commands; ++i) {
    POINT p[4];
    switch (s->commands[i]) {
      case kBandPoint:
      case kBandPointToo:
        if (count < kMaxBandPoints && take(&p[0])) gathered[count++] = p[0];
        break;
      case kBandClose:
        // Repeats the first point as the last: three gathered points become four, and a polyline
        // returns to its start. A full array is left as it is.
        if (count > 0 && count < kMaxBandPoints) gathered[count] = gathered[0], ++count;
        break;
      case kBandPolyline:
        if (count > 1) Polyline(dc, gathered.get(), count);
        break;
      case kBandPolygon:
        if (count > 2) Polygon(dc, gathered.get(), count);
        break;
      case kBandPie:
        // The points are taken in order, and the first one missing stops the test, so an
        // incomplete figure is not drawn.
        if (take(&p[0]) && take(&p[1]) && take(&p[2]) && take(&p[3]))
          Pie(dc, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
        count = 0;
        break;
      case kBandEllipse:
        if (take(&p[0]) && take(&p[1])) Ellipse(dc, p[0].x, p[0].y, p[1].x, p[1].y);
        count = 0;
        break;
      default: break;
    }
  }
}

// Call this once before the state's mark or band changes, to erase, and once after, to draw; a
// change in between two drawings without the first call would leave the old mark on the page.
void TogglePointEditMarks(PointEditState* s) {
  if (!s || (!s->crossHairShown && !s->bandShown)) return;
  HWND draw = PageDrawWindow(s->chartWindow);
  if (!draw) return;
  // Makes the edited document's view current before the marks set up their mapping.
  SetCurrentView(StateDoc(s));
  HDC dc = GetDC(draw);
  if (!dc) return;
  if (s->crossHairShown) DrawPointCrossHair(dc, s);
  if (s->bandShown) DrawPointEditBand(dc, s);
  ReleaseDC(draw, dc);
}
