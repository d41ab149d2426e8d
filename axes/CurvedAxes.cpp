// The axes of polar and Smith charts, drawn in the plane of the plot area on
// the floor: the polar radius rings and angle spokes, the Smith resistance
// grid and real axis, and the angle scale around a Smith chart; each with its
// ticks, labels and hit points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/FrameSeam.h"
#include "axes/AxisDraw.h"
#include "axes/AxisMarks.h"
#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "base/Abort.h"
#include "text/StrokeScale.h"
#include "text/TextBlockSeam.h"

namespace {

// An angle a in degrees becomes a * kDegree radians; arcs over kTurn close a full circle.
constexpr int kAxisKind = 6, kAxisPart = 1, kHitCode = 12, kHitCentre = 4, kHitSpoke = 0;
constexpr double kDegree = 0.017453293;
constexpr double kTurn = 2 * std::numbers::pi;
// Smith chart: the angle-scale ring, its labels' radius, and the grid values
// with the range each one's line runs over.
constexpr double kScaleRing = 0.51, kScaleLabels = 0.54;
constexpr int kSmithRows = 38;
// Entry i of this table, kGridFrom and kGridTo describes one grid line, so the three must keep the
// same length and order. Finer values stop sooner: 0.025 runs from 0 to 0.2, while 0.1 runs from 0
// to 1. The value 0.5 stands twice because its line has a gap, running from 0 to 1 and again from
// 2 to 5. The values must also ascend, since the grid walk in DrawAxisSubtype5 uses them as its
// stopping points.
constexpr double kGridValue[kSmithRows] = {0,    0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.25, 0.3, 0.35, 0.4,
                                           0.45, 0.5,   0.5,  0.6,   0.7, 0.8,   0.9,  1,     1.2, 1.4,  1.5, 1.6,  1.8,
                                           2,    2.5,   3,    3.5,   4,   4.5,   5,    7.5,   10,  15,   20,  50};
constexpr double kGridFrom[kSmithRows] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                                          0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr double kGridTo[kSmithRows] = {1000, 0.2, 0.5, 0.2, 1, 0.2, 0.5, 0.2, 2,  0.5, 1,  0.5, 2,
                                        0.5,  1,   5,   2,   1, 2,   1,   5,   2,  2,   5,  2,   2,
                                        5,    10,  5,   5,   5, 5,   50,  10,  50, 50,  50, 1000};
constexpr double kResistanceLabels[8] = {0, 0.2, 0.5, 1, 2, 5, 10, 20};

// What every drawer shares: the axis, its mapping, its one label block and
// the label height.
struct Drawer {
  // The axis must not be null, as its font is read here. The data is held by reference and must
  // outlive the drawer, while the curve mapping is a copy that receives the graph even when there
  // is no curve. The destructor destroys the text block set up here, so a drawer is handed on by
  // reference, not copied.
  Drawer(const AxisDrawData& data, AxisRecord* a) : d(data), axis(a) {
    if (d.curve) mapping = *d.curve;
    mapping.graph = d.graph;
    InitTextBlock(d.object, &block);
    SetFontScale();
    zb = AppView().backPlane[0];
  }
  ~Drawer() { DestroyTextBlock(&block); }
  // The stroke text scale is shared state outside the drawer. GetGraphAxisScales sets it to the
  // label gap, so drawers that call it must run this again before drawing labels, or the gap's
  // size would stay in force. By GDI custom a font height may be negative, hence the absolute
  // value; fontHeight keeps the sign.
  void SetFontScale() {
    FontRecord font;
    COLORREF color;
    StylePoolFont(d.pools, axis->attrs.font, &font, &color);
    fontHeight = font.lfHeight;
    SetStrokeTextScale(static_cast<int16_t>(std::abs(font.lfHeight)));
    h = AppStrokeTextScale().charHeight;
  }
  double TickWorld(int stored) const {
    double w = 0;
    ProjectedLengthToWorld(&w, 10.0 * stored);
    return w;
  }
  void Style(int index) const {
    SelectPoolLineStyle(d.pools, index);
    GfxSetLineCap(kCapSquare);
  }
  void Hit(double x, double y, int code = kHitCode) const {
    AddHitPoint(d.object, x, y, zb, code, kAxisKind, 0, 0, kAxisPart, 0);
  }
  void Segment(double x0, double y0, double x1, double y1) const {
    GfxNewPath();
    GfxMoveTo3D(x0, y0, zb, 1);
    GfxLineTo3D(x1, y1, zb, 1);
    GfxStroke();
  }
  // The segment and its mirror image below the real axis, as one path.
  void Mirrored(double x0, double y0, double x1, double y1) const {
    GfxNewPath();
    GfxMoveTo3D(x0, y0, zb, 1);
    GfxLineTo3D(x1, y1, zb, 1);
    GfxMoveTo3D(x0, -y0, zb, 1);
    GfxLineTo3D(x1, -y1, zb, 1);
    GfxStroke();
  }
  // Comes last for a label: text and position must already be set, because the extents and hit
  // points are taken from the block once it is laid out.
  void Finish(int hCode, int vCode, int gap) {
    SetTextBlockPlacement(hCode, vCode, gap, &block);
    LayoutTextBlock(AppDrawContext().outputDC, &block);
    AddTextBlockExtents(&block);
    AddTextBlockHits(0, 0, 0, 0, &block);
  }
  // A label lying on the plane: origin, baseline and up.
  void Label(double value, const double o[3], const double u[3], const double w[3], int hCode, int vCode, int gap) {
    // One block serves every label of the axis, so the previous text and placement are cleared
    // first.
    ResetTextBlock(&block);
    SetTickLabelText(value, axis, d.labels, &block);
    // The lengths of u and w carry the text size as well as the direction; callers scale them by
    // h.
    const double placement[9] = {o[0], o[1], o[2], u[0], u[1], u[2], w[0], w[1], w[2]};
    SetTextBlockPosition3D(placement, &block);
    Finish(hCode, vCode, gap);
  }
  // A flat label turned by the angle (tenths of a degree) at a world point.
  void FlatLabel(double value, double x, double y, int angle, int hCode, int vCode, int gap) {
    ResetTextBlock(&block);
    SetTickLabelText(value, axis, d.labels, &block);
    SetTextBlockAngle(angle, &block);
    // The point is projected to device coordinates first, so the text itself stays flat on the
    // page whatever the view.
    POINT p;
    GfxProjectToPoint(x, y, zb, &p);
    SetTextBlockPosition(p.x, p.y, &block);
    Finish(hCode, vCode, gap);
  }
  void SmithPoint(double a, double b, double* x, double* y) const {
    *x = MapSmithX(mapping, a, b, 0);
    *y = MapSmithY(mapping, a, b, 0);
  }

  const AxisDrawData& d;
  AxisRecord* axis;
  CurveMapping mapping;
  CTextBlock block;
  double h = 0, zb = 0;
  int16_t fontHeight = 0;
};

// Rings or spokes from start to end by the step: none for limits or steps
// that are not numbers, at most one pass's worth.
int StepCount(double start, double end, double step) {
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step)) return 0;
  if (step == 0) return 1;
  // Rounds the number of steps and adds one for the starting value: 0 to 10 by 2 gives trunc(6.5)
  // = 6 values. A range that is no whole multiple may gain a value past its end: 0 to 1 by 0.4
  // gives trunc(4.0) = 4, the last being 1.2. DrawAxisSubtype3 drops such values with Within.
  const double n = std::trunc((end - start) / step + 1.5);
  // A step pointing away from the end gives a count below one; the starting value is still drawn.
  if (!(n >= 1)) return 1;
  // The cap is applied while n is still a double, because converting a huge quotient to int would
  // be undefined.
  return static_cast<int>(std::min(n, static_cast<double>(kMaxTicksPerPass)));
}

bool Within(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// The radius of a value on the radius axis.
double RingRadius(const AxisRecord* a, double v) { return (AxisValueToFraction(a, v) + 0.5) / 2; }

// Draws the ticks of one major interval, from the ring value v down to the next ring, which is
// left for the next call. With v = 10, a major step of 5 and a minor step of 1, it marks 10, 9, 8,
// 7 and 6. Values at or below the start of the range get no tick, and t is the full tick length.
void RadiusTicks(Drawer& dr, double v, double t) {
  const AxisRecord* a = dr.axis;
  const double minor = a->minorStep;
  // A minor step that does not walk down from v would never end the walk.
  if (!(minor > 0) || !std::isfinite(minor)) return;
  int n = 0;
  for (double w = v; w > v - a->majorStep && w > a->rangeStart && n < kMaxTicksPerPass; w -= minor, ++n) {
    const double r = RingRadius(a, w), q = t / 2;
    GfxNewPath();
    // The same tick on the right, left, upper and lower half axes, each centred on its axis and
    // crossing it at right angles.
    const double ends[4][4] = {{r, q, r, -q}, {-r, q, -r, -q}, {q, r, -q, r}, {q, -r, -q, -r}};
    for (const auto& e : ends) {
      GfxMoveTo3D(e[0], e[1], dr.zb, 1);
      GfxLineTo3D(e[2], e[3], dr.zb, 1);
    }
    GfxStroke();
  }
}

}  // namespace

// Turns a gap in text size units into plane offsets for x, y and z. The offsets are divided by
// each direction's scale relative to y, so the gap looks equally wide everywhere: with scaleX
// twice scaleY, x is half of y. A null view or a zero scale counts as 1. The shared stroke scale
// is left at this size, and the caller must restore its own.
void GetGraphAxisScales(const ViewParams* view, int16_t size, double* x, double* y, double* z) {
  SetStrokeTextScale(size);
  const double k = AppStrokeTextScale().charHeight;
  const double sx = view && view->scaleX ? view->scaleX : 1, sy = view && view->scaleY ? view->scaleY : 1,
               sz = view && view->scaleZ ? view->scaleZ : 1;
  *x = k * sy / sx, *y = k, *z = k * sy / sz;
}

void DrawAxisSubtype3(const AxisDrawData& d, AxisRecord* axis) {
  Drawer dr(d, axis);
  const double u[3] = {dr.h, 0, 0}, w[3] = {0, dr.h, 0};
  const double t = 0.5 * dr.TickWorld(axis->majorTickLength);
  const double start = axis->rangeStart, end = axis->rangeEnd, step = axis->majorStep;
  if (CheckUserAbort() || start == end) return;
  double gx, gy, gz;
  GetGraphAxisScales(d.graph ? &d.graph->view : nullptr, static_cast<int16_t>(10 * axis->labelDistance), &gx, &gy, &gz);
  dr.SetFontScale();
  const int n = StepCount(start, end, step);
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0 && CheckUserAbort()) return;
    // Counts inward from the outer limit, so rings are aligned with the end of the range. For 0 to
    // 10 by 2 the values are 10, 8, 6, 4, 2 and 0, and the last pass is the innermost.
    double v = end - i * step;
    if (!Within(v, start, end)) continue;
    // Rounding in the subtraction can leave a tiny remainder instead of zero, which would show up
    // in the label.
    if (std::abs(v) < 0.001 * (end - start)) v = 0;
    const double r = RingRadius(axis, v);
    const bool last = i == n - 1;
    // The outermost ring coincides with the rim of the frame at 0.5, so it gets no ring, hit point
    // or label here. Its ticks are still drawn below.
    if (std::abs(r - 0.5) > 0.01) {
      if (axis->showFlags & kAxisMajorGrid) {
        SelectPoolLineStyle(d.pools, axis->gridMajorStyle);
        GfxSetLineJoin(0);
        DrawArc3D(0, 0, dr.zb, r, 0, kTurn);
        GfxStroke();
      }
      dr.Hit(r, 0);
      // The innermost ring may shrink to the centre, where four hit points or two labels would
      // pile up; it keeps one of each.
      if (!last) dr.Hit(0, r), dr.Hit(-r, 0), dr.Hit(0, -r);
      if (axis->labelFlags & kLabelMajor) {
        if (!last) {
          const double o1[3] = {gx, r, dr.zb}, o2[3] = {r, gy, dr.zb};
          dr.Label(v, o1, u, w, kAnchorAfter, kAnchorAbove, 0);
          dr.Label(v, o2, u, w, kAnchorAfter, kAnchorAbove, 0);
        } else if (!(axis->labelFlags & kLabelNoLast)) {
          const double o[3] = {r + gx, r + gy, dr.zb};
          dr.Label(v, o, u, w, kAnchorAfter, kAnchorAbove, 0);
        }
      }
    }
    if (axis->tickFlags & kTickMajorShown) {
      // Selected again on each pass because the grid ring above changes the current line style.
      SelectPoolLineStyle(d.pools, axis->tickMajorStyle);
      RadiusTicks(dr, v, t);
    }
  }
}

void DrawAxisSubtype4(const AxisDrawData& d, AxisRecord* axis, int xyz) {
  Drawer dr(d, axis);
  int gap = 10 * axis->labelDistance;
  // Labels of orientation 0 are centred on their point, so the gap grows by half the font height
  // to keep the text off the rim. The other orientations are anchored by the side facing the
  // circle.
  if (axis->labelOrientation == 0) gap += dr.fontHeight / 2;
  double gx, gy, gz;
  GetGraphAxisScales(d.graph ? &d.graph->view : nullptr, static_cast<int16_t>(gap), &gx, &gy, &gz);
  dr.SetFontScale();
  // Spokes reach the end of the radius axis, taken from the role table. Without that axis the
  // outer value is 0.
  const AxisRecord* radius = AxisRoleTable()[kAxisRolePolarRadius];
  const double outer = radius ? radius->rangeEnd : 0;
  const double start = axis->rangeStart, end = axis->rangeEnd;
  auto circle = [&](double angle, double* x, double* y) {
    double z;
    MapDataPoint(dr.mapping, angle, outer, 0, x, y, &z);
  };
  const int n = StepCount(start, end, axis->majorStep);
  for (int i = 0; i < n; ++i) {
    if (CheckUserAbort()) return;
    const double v = start + i * axis->majorStep;
    double x, y;
    circle(v, &x, &y);
    // Rounded to the nearest whole degree before the test, so 89.9999 still counts as 90. Quarter
    // spokes take the axis line style when the axis line is shown, and otherwise fall back to the
    // grid.
    const bool quarter = static_cast<long long>(std::trunc(v + 0.5)) % 90 == 0;
    if ((axis->showFlags & kAxisLineShown) && quarter) {
      dr.Style(axis->attrs.lineStyle);
      dr.Segment(0, 0, x, y);
    } else if (axis->showFlags & kAxisMajorGrid) {
      dr.Style(axis->gridMajorStyle);
      dr.Segment(0, 0, x, y);
    }
    // On a full circle the first and last spokes coincide: 0 to 360 by 30 gives 13 values.
    // Skipping the first avoids a doubled hit point.
    if (i > 0) dr.Hit(x, y, kHitSpoke);
    if (!(axis->labelFlags & kLabelMajor)) continue;
    if ((v == start && (axis->labelFlags & kLabelNoFirst)) || (v == end && (axis->labelFlags & kLabelNoLast))) continue;
    // Doubling a rim point at radius 0.5 gives a unit direction, which is then stretched to the
    // rim plus the gap: x = 0.5 becomes 0.5 + gx.
    const double o[3] = {(0.5 + gx) * 2 * x, (0.5 + gy) * 2 * y, dr.zb};
    if (axis->labelOrientation == 0 && !IsRotated3DView() && !xyz) {
      // Turns the text so that its top faces outward, in tenths of a degree for FlatLabel. Without
      // the reverse flag a value of 90 needs no turn and 0 gives -900; with the flag, 0 needs no
      // turn.
      const double turn = (axis->flags & kAxisReverse) ? -v : v - 90;
      dr.FlatLabel(v, o[0], o[1], static_cast<int>(turn * 10), kAnchorCentre, kAnchorMiddle, 0);
    } else if (axis->labelOrientation == 0) {
      // The in-plane form of the same turn. At x = 0.5, y = 0 the up vector is (h, 0) and the
      // baseline (0, -h), so the text has height h and its top points away from the centre.
      const double u[3] = {2 * dr.h * y, -2 * dr.h * x, 0}, w[3] = {2 * dr.h * x, 2 * dr.h * y, 0};
      dr.Label(v, o, u, w, kAnchorCentre, kAnchorMiddle, 0);
    } else {
      const double u[3] = {dr.h, 0, 0}, w[3] = {0, dr.h, 0};
      // Upright labels are anchored on the side away from the centre. The 0.01 tolerance keeps
      // those straight above, below or beside the circle centred despite rounding.
      const int hc = std::abs(o[0]) < 0.01 ? kAnchorCentre : o[0] < 0 ? kAnchorBefore : kAnchorAfter;
      const int vc = std::abs(o[1]) < 0.01 ? kAnchorMiddle : o[1] < 0 ? kAnchorBelow : kAnchorAbove;
      dr.Label(v, o, u, w, hc, vc, 0);
    }
  }
  if (!(axis->tickFlags & kTickMajorShown)) return;
  SelectPoolLineStyle(d.pools, axis->tickMajorStyle);
  // These ticks stand at every minor step but use the major tick's style and length, running
  // inward from the rim: t = 0.02 gives a tick from radius 0.48 to 0.5.
  const int m = StepCount(start, end, axis->minorStep);
  const double t = 0.5 * dr.TickWorld(axis->majorTickLength);
  for (int k = 0; k < m; ++k) {
    if (CheckUserAbort()) return;
    double x, y;
    circle(start + k * axis->minorStep, &x, &y);
    dr.Segment((0.5 - t) * 2 * x, (0.5 - t) * 2 * y, x, y);
  }
}

void DrawAxisSubtype5(const AxisDrawData& d, AxisRecord* axis) {
  Drawer dr(d, axis);
  if (CheckUserAbort()) return;
  const bool grid = axis->showFlags & kAxisMajorGrid;
  if (grid || (axis->showFlags & kAxisLineShown)) {
    // The real axis is drawn once, and the grid style wins when both the grid and the axis line
    // are shown.
    dr.Style(grid ? axis->gridMajorStyle : axis->attrs.lineStyle);
    dr.Segment(-0.5, 0, 0.5, 0);
  }
  dr.Hit(-0.3, 0), dr.Hit(0, 0, kHitCentre), dr.Hit(0.3, 0);
  if (grid) {
    dr.Style(axis->gridMajorStyle);
    // Draws two families at once: p holds the second coordinate at the row's value while the first
    // runs, and q swaps the two. Each curve is a chain of straight segments between table values,
    // mirrored below the real axis. The 0.025 row starts at 0 and takes eight segments, at 0.025,
    // 0.05 and so on to 0.2.
    for (int i = 1; i < kSmithRows - 1; ++i) {
      double px, py, qx, qy;
      dr.SmithPoint(kGridFrom[i], kGridValue[i], &px, &py);
      dr.SmithPoint(kGridValue[i], kGridFrom[i], &qx, &qy);
      int j = 0;
      while (j < kSmithRows && !(kGridValue[j] > kGridFrom[i])) ++j;
      // Stops before the last table entry, so lines with a range up to 50 end at 20.
      for (; j < kSmithRows - 1 && kGridValue[j] <= kGridTo[i]; ++j) {
        if (CheckUserAbort()) return;
        double p1x, p1y, q1x, q1y;
        dr.SmithPoint(kGridValue[j], kGridValue[i], &p1x, &p1y);
        dr.SmithPoint(kGridValue[i], kGridValue[j], &q1x, &q1y);
        dr.Mirrored(px, py, p1x, p1y);
        dr.Mirrored(qx, qy, q1x, q1y);
        px = p1x, py = p1y, qx = q1x, qy = q1y;
      }
    }
    GfxNewPath();
    // The circle of constant resistance 20: on a unit chart its centre is 20/21 and its radius
    // 1/21, both halved for a rim at 0.5. It closes off the grid on the right, where the lines
    // end.
    DrawArc3D(0.5 * 20 / 21, 0, dr.zb, 0.5 / 21, 0, kTurn);
    GfxStroke();
  }
  if (!(axis->labelFlags & kLabelMajor)) return;
  const int gap = 10 * axis->labelDistance;
  if (!(axis->labelFlags & kLabelNoFirst)) {
    // Half a character height in from the left rim at -0.5, where resistance 0 lies.
    const double o[3] = {(dr.h - 1) / 2, 0, dr.zb}, u[3] = {dr.h, 0, 0}, w[3] = {0, dr.h, 0};
    dr.Label(kResistanceLabels[0], o, u, w, kAnchorAfter, kAnchorAbove, gap);
  }
  for (int k = 1; k <= 6; ++k) {
    if (CheckUserAbort()) return;
    // The reflection coefficient (v - 1) / (v + 1), halved to the plot's radius: 0.2 falls at
    // -0.333, 1 at the centre and 10 at 0.409.
    const double v = kResistanceLabels[k], x = 0.5 - 1 / (v + 1);
    if (AppView().flatLabels) {
      dr.FlatLabel(v, x, 0, 900, kAnchorBefore, kAnchorAbove, gap);
    } else {
      const double o[3] = {x, 0, dr.zb}, u[3] = {0, dr.h, 0}, w[3] = {-dr.h, 0, 0};
      dr.Label(v, o, u, w, kAnchorAfter, kAnchorAbove, gap);
    }
  }
}

void DrawAxisSubtype6(const AxisDrawData& d, AxisRecord* axis) {
  Drawer dr(d, axis);
  const double t1 = dr.TickWorld(axis->majorTickLength), t2 = dr.TickWorld(axis->minorTickLength);
  // Gives 36 angles, 180 down to -170; -180 is left out because it is the same place as 180.
  for (int a = 180; a > -180; a -= 10) {
    if (CheckUserAbort()) return;
    const double c = std::cos(a * kDegree), s = std::sin(a * kDegree);
    if (axis->tickFlags & kTickMajorShown) {
      dr.Style(axis->tickMajorStyle);
      dr.Segment(kScaleRing * c, kScaleRing * s, (kScaleRing + t1) * c, (kScaleRing + t1) * s);
    }
    // Picks every fourth angle, 180, 140, 100 and so on to -140: nine hit points.
    if ((a + 20) % 40 == 0) dr.Hit(kScaleRing * c, kScaleRing * s);
    if (axis->labelFlags & kLabelMajor) {
      const double o[3] = {kScaleLabels * c, kScaleLabels * s, dr.zb};
      const double u[3] = {dr.h * s, -dr.h * c, 0}, w[3] = {dr.h * c, dr.h * s, 0};
      dr.Label(a, o, u, w, kAnchorCentre, kAnchorMiddle, 0);
    }
  }
  if (!(axis->tickFlags & kTickMinorShown)) return;
  dr.Style(axis->tickMinorStyle);
  // One eighth of the ring is computed and mirrored into the other seven, giving 176 ticks two
  // degrees apart. The angles 0, 90, 180 and 270 are not among them; the major ticks cover those.
  for (int a = 2; a <= 44; a += 2) {
    if (CheckUserAbort()) return;
    const double c = std::cos(a * kDegree), s = std::sin(a * kDegree);
    const double dirs[8][2] = {{c, s}, {c, -s}, {-c, s}, {-c, -s}, {s, c}, {s, -c}, {-s, c}, {-s, -c}};
    for (const auto& v : dirs)
      dr.Segment(kScaleRing * v[0], kScaleRing * v[1], (kScaleRing + t2) * v[0], (kScaleRing + t2) * v[1]);
  }
}

// This and the next three look up their axis by role and draw nothing when the role is empty.
void DrawPolarRadiusAxis(int, const AxisDrawData& d) {
  if (AxisRecord* a = AxisRoleTable()[kAxisRolePolarRadius]) DrawAxisSubtype3(d, a);
}
void DrawPolarAngleAxis(int xyz, const AxisDrawData& d) {
  if (AxisRecord* a = AxisRoleTable()[kAxisRolePolarAngle]) DrawAxisSubtype4(d, a, xyz);
}
void DrawSmithResistanceAxis(int, const AxisDrawData& d) {
  if (AxisRecord* a = AxisRoleTable()[kAxisRoleSmithResistance]) DrawAxisSubtype5(d, a);
}
void DrawSmithReactanceAxis(int, const AxisDrawData& d) {
  if (AxisRecord* a = AxisRoleTable()[kAxisRoleSmithReactance]) DrawAxisSubtype6(d, a);
}
