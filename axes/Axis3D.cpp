// One straight axis drawn from its origin, direction and tick direction: the
// line with its break marks, ticks and labels, hit points and extents; and
// the grid passes across the walls of the plot cube.
#include <algorithm>
#include <cmath>

#include "chart/FrameSeam.h"
#include "axes/AxisDraw.h"
#include "axes/AxisMarks.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "text/StoredText.h"
#include "text/StrokeScale.h"
#include "text/TextBlockSeam.h"

namespace {

constexpr int16_t kSquareCap = 2;
// Hit points of an axis: its line.
constexpr int kAxisHitCode = 80, kAxisKind = 6, kAxisPartLine = 1;
// The tick lengths are measured against this when the tick vector projects to nothing.
constexpr double kDefaultTickSpan = 1440;
// The depth word times this is a distance in world units: a word of 100 puts the rear wall at z =
// -0.25.
constexpr double kDepthPerUnit = 0.0025;

// Measures the tick vector after projection, with the depth difference counted in. The answer is
// never 0, so the caller can divide by it even when the vector projects to a single point.
double ProjectedSpan(const double o[3], const double t[3]) {
  int16_t x0, y0, d0, x1, y1, d1;
  GfxProjectPoint(o[0], o[1], o[2], &x0, &y0, &d0);
  GfxProjectPoint(o[0] + t[0], o[1] + t[1], o[2] + t[2], &x1, &y1, &d1);
  const double dx = x1 - x0, dy = y1 - y0, dd = d1 - d0;
  const double r = std::sqrt(dx * dx + dy * dy + dd * dd);
  return r == 0 ? kDefaultTickSpan : r;
}

void AddExtentsPoint(double x, double y, double z) {
  POINT p;
  GfxProjectToPoint(x, y, z, &p);
  GfxAddToExtents(p.x, p.y);
}

// Grid lines never change the extents a graph records.
struct KeepExtents {
  // Only box 1 is saved. The destructor puts it back on every way out of the scope, so the object
  // must be declared before the first call that draws.
  KeepExtents() : saved(AppExtents()[1]) {}
  ~KeepExtents() { AppExtents()[1] = saved; }
  ExtentsBox saved;
};

}  // namespace

// The sign of the depth part of u x w decides. Reversing one of the two vectors reverses that
// sign, which is why the placement code negates just one of them after a true answer.
bool IsFacingViewer(const double u[3], const double w[3]) {
  const ViewTransform& v = AppView();
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return n[0] * v.mxd + n[1] * v.myd + n[2] * v.mzd < 0;
}

void DrawAxis3D(const AxisDrawData& d, AxisRecord* axis, const double o[3], const double a[3], const double t[3],
                int flag3D) {
  GfxApplyAttrs(d.pools, &axis->attrs);
  if (axis->showFlags & kAxisLineShown) {
    GfxSetLineCap(kSquareCap);
    DrawAxisLine(axis, o, a);
  }
  // While capturing, the axis ends with its line: ticks, labels, hit points, extents and title are
  // left out.
  if (AppDrawContext().capture) return;
  const double r = ProjectedSpan(o, t);
  // Tick lengths become fractions of the tick vector. A length of 8 against a span of 1600 gives
  // 80 / 1600 = 0.05, so the tick is drawn as 0.05 T.
  const double majorFraction = 10.0 * axis->majorTickLength / r, minorFraction = 10.0 * axis->minorTickLength / r;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, false, &major, &minor);
  const double geometry[9] = {o[0], o[1], o[2], a[0], a[1], a[2], t[0], t[1], t[2]};
  // This has to run before the title, which keeps clear of the labels by the reach returned here.
  const int32_t reach = AxisTickLabelPass(d, axis, geometry, majorFraction, minorFraction, flag3D, major, minor);
  for (double f : {0.0, 0.5, 1.0})
    AddHitPoint(d.object, o[0] + f * a[0], o[1] + f * a[1], o[2] + f * a[2], kAxisHitCode, kAxisKind, 0, 0,
                kAxisPartLine, -1);
  // Both ends of the line enter the extents moved by a tenth of the tick vector, against the tick
  // direction.
  const double b[3] = {o[0] - 0.1 * t[0], o[1] - 0.1 * t[1], o[2] - 0.1 * t[2]};
  AddExtentsPoint(b[0], b[1], b[2]);
  AddExtentsPoint(b[0] + a[0], b[1] + a[1], b[2] + a[2]);
  DrawAxisTitle(d, axis, o, a, t, flag3D, reach);
}

void DrawAxisGridLines(const AxisDrawData& d, AxisRecord* axis, const double base[3], const double vector[3]) {
  KeepExtents keep;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, false, &major, &minor);
  AxisGridPass(d.pools, axis, base, vector, major, minor);
}

// A grid line has two legs here: from z = 0 back along the side wall, then across the rear wall at
// z = -depth. An axis that is neither X nor Y draws nothing.
void DrawDepthGridLines(const AxisDrawData& d, AxisRecord* axis) {
  if (!(axis->showFlags & (kAxisMajorGrid | kAxisMinorGrid))) return;
  KeepExtents keep;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, true, &major, &minor);
  const double depth = d.depth * kDepthPerUnit;
  const ViewTransform& v = AppView();
  if (axis->axisType == kAxisRoleX) {
    // The second leg starts at the wall in use and crosses to the opposite side: from a wall at
    // -0.5 it runs up to 0.5, otherwise it runs downwards by 1.
    const double yb = v.backPlane[2], s = yb == -0.5 ? 1 : -1;
    const double b1[3] = {-0.5, yb, 0}, v1[3] = {0, 0, -depth}, b2[3] = {-0.5, yb, -depth}, v2[3] = {0, s, 0};
    AxisGridPass(d.pools, axis, b1, v1, major, minor);
    AxisGridPass(d.pools, axis, b2, v2, major, minor);
  } else if (axis->axisType == kAxisRoleY) {
    const double xb = v.backPlane[1], s = xb == -0.5 ? 1 : -1;
    const double b1[3] = {xb, -0.5, 0}, v1[3] = {0, 0, -depth}, b2[3] = {xb, -0.5, -depth}, v2[3] = {s, 0, 0};
    AxisGridPass(d.pools, axis, b1, v1, major, minor);
    AxisGridPass(d.pools, axis, b2, v2, major, minor);
  }
}
// ---- title

namespace {

constexpr int kTitleAcross = 1;
constexpr int kTitleAtStart = 1, kTitleAtEnd = 2;
constexpr int kAxisPartTitle = 2;

// The code for a title at the start, at the end, or elsewhere.
int ByPosition(int position, int atStart, int atEnd, int other) {
  return position == kTitleAtStart ? atStart : position == kTitleAtEnd ? atEnd : other;
}

void Set3(double* out, double x, double y, double z) { out[0] = x, out[1] = y, out[2] = z; }

// The angle is in tenths of a degree, and both vectors get length h. With 900 the factor gives
// 1.575 radians, slightly over a quarter turn, so the cosine is about -0.004 and not exactly 0.
void AngleVectors(int angle, double h, double placement[9]) {
  const double a = angle * 0.1 * 0.0175;
  Set3(placement + 3, h * std::cos(a), h * std::sin(a), 0);
  Set3(placement + 6, -h * std::sin(a), h * std::cos(a), 0);
}

// Loads the axis's stored title into the block; false when it has none.
bool LoadTitle(const AxisRecord* axis, CTextBlock* b) {
  const TextData title = axis->title;
  if (title.length == 0) return false;
  HGLOBAL hText = HGLOBAL::FromWord(title.text), hRuns = HGLOBAL::FromWord(title.runs);
  // Counts are cut to the bytes the blocks hold.
  const uint32_t textLength = hText ? std::min<uint32_t>(title.length, GlobalSize(hText)) : 0;
  const uint32_t runLength = hRuns ? std::min<uint32_t>(title.count2, GlobalSize(hRuns)) : 0;
  // A block is locked only when it has bytes to give, and the null pointer left otherwise tells
  // the code below not to unlock it. The story must be replaced while the locks are held.
  StoredTextSource src{textLength ? static_cast<const char*>(GlobalLock(hText)) : nullptr,
                       runLength ? static_cast<const uint8_t*>(GlobalLock(hRuns)) : nullptr, textLength, runLength};
  ReplaceStoryText(b, &src);
  if (src.text) GlobalUnlock(hText);
  if (src.records) GlobalUnlock(hRuns);
  return true;
}

}  // namespace

// The header writes these defaults as bare numbers. This check ties them to the named codes, so
// changing one without the other stops the build.
static_assert(AxisTitlePlace{}.h == kAnchorCentre && AxisTitlePlace{}.v == kAnchorMiddle);

// There are three cases, tried in order: an X or Y axis without 3-D turns the text by an angle,
// flat labels use a level block, and the rest lays the text in the plane of axis and ticks. The
// anchor is read from the placement, so it must be filled in first.
void PlaceAxisTitle(const AxisRecord* axis, const double t[3], int flag3D, const POINT& s, const POINT& c, double h,
                    AxisTitlePlace* p) {
  const int pos = axis->titlePosition;
  const bool across = axis->titlePerpendicular == kTitleAcross;
  const bool flatLabels = AppView().flatLabels != 0;
  const double* anchor = p->placement;
  double* u = p->placement + 3;
  double* w = p->placement + 6;
  const int sideCode = s.x > c.x ? kAnchorAfter : s.x == c.x ? kAnchorCentre : kAnchorBefore;
  const int role = axis->axisType;
  if (role <= kAxisRoleY && !flag3D) {
    // The outer side is picked by the sign of the anchor coordinate. A title along a Y axis turns
    // by -900 right of centre and by 900 elsewhere; its baseline then runs the other way along the
    // axis, so the start and end codes change places.
    int angle;
    if (role == kAxisRoleX && across)
      angle = 900, p->h = anchor[1] >= 0 ? kAnchorAfter : kAnchorBefore, p->v = ByPosition(pos, 72, 73, 67);
    else if (role == kAxisRoleX)
      angle = 0, p->h = ByPosition(pos, 74, 75, 71), p->v = anchor[1] >= 0 ? kAnchorAbove : kAnchorBelow;
    else if (across)
      angle = 0, p->h = anchor[0] >= 0 ? kAnchorAfter : kAnchorBefore, p->v = ByPosition(pos, 73, 72, 67);
    else
      angle = anchor[0] > 0 ? -900 : 900,
      p->h = anchor[0] > 0 ? ByPosition(pos, 75, 74, 71) : ByPosition(pos, 74, 75, 71), p->v = kAnchorAbove;
    AngleVectors(angle, h, p->placement);
    return;
  }
  if (flatLabels) {
    // The direction vectors stay zero here, because the caller positions a flat block by its
    // projected anchor alone.
    p->flat = true;
    p->h = sideCode;
    p->v = role == kAxisRoleZ ? ByPosition(pos, 66, 65, 67) : kAnchorBelow;
    return;
  }
  switch (role) {
    case kAxisRoleX:
      if (across) {
        Set3(u, 0, -h * t[1], -h * t[2]), Set3(w, h, 0, 0), p->h = kAnchorAfter, p->v = ByPosition(pos, 73, 72, 67);
        // Reversing the up vector keeps the text from reading mirrored. Up now points the other
        // way along the axis, so the start and end codes must swap with it.
        if (IsFacingViewer(u, w)) w[0] = -w[0], p->v = ByPosition(pos, 72, 73, 67);
      } else {
        Set3(u, h, 0, 0), Set3(w, 0, h * t[1], h * t[2]), p->h = ByPosition(pos, 74, 75, 71), p->v = kAnchorBelow;
        // Along the axis it is the baseline that reverses, so the horizontal start and end codes
        // swap instead.
        if (IsFacingViewer(u, w)) u[0] = -u[0], p->h = ByPosition(pos, 75, 74, 71);
      }
      break;
    case kAxisRoleY:
      if (across) {
        Set3(u, h * t[0], 0, h * t[2]), Set3(w, 0, h, 0), p->h = kAnchorBefore, p->v = ByPosition(pos, 73, 72, 67);
        if (IsFacingViewer(u, w)) w[1] = -w[1], p->v = ByPosition(pos, 72, 73, 67);
      } else {
        Set3(u, 0, -h, 0), Set3(w, h * t[0], 0, h * t[2]), p->h = ByPosition(pos, 75, 74, 71), p->v = kAnchorBelow;
        if (IsFacingViewer(u, w)) u[1] = -u[1], p->h = ByPosition(pos, 74, 75, 71);
      }
      break;
    default:
      if (across) {
        Set3(u, h * t[0], h * t[1], 0), Set3(w, 0, 0, h), p->h = kAnchorBefore, p->v = ByPosition(pos, 73, 72, 67);
        // Here the baseline across the axis reverses while the up vector stays. The title
        // therefore changes its side anchor, and the start and end codes remain as they were.
        if (IsFacingViewer(u, w)) u[0] = -u[0], u[1] = -u[1], p->h = kAnchorAfter;
      } else {
        Set3(u, 0, 0, -h), Set3(w, -h * t[0], -h * t[1], 0), p->h = ByPosition(pos, 75, 74, 71), p->v = kAnchorAbove;
        if (IsFacingViewer(u, w)) u[2] = -u[2], p->h = ByPosition(pos, 74, 75, 71);
      }
      break;
  }
}

void DrawAxisTitle(const AxisDrawData& d, AxisRecord* axis, const double o[3], const double a[3], const double t[3],
                   int flag3D, int32_t labels_reach) {
  CTextBlock b;
  InitTextBlock(d.object, &b);
  ResetTextBlock(&b);
  SetTextBlockDefaults(&axis->titleAttrs, &b);
  if (!LoadTitle(axis, &b)) {
    // The block is already initialised, so this early way out has to destroy it too.
    DestroyTextBlock(&b);
    return;
  }
  const int pos = axis->titlePosition;
  const double f = pos == kTitleAtStart ? 0 : pos == kTitleAtEnd ? 1 : 0.5;
  AxisTitlePlace p;
  for (int i = 0; i < 3; ++i) p.placement[i] = o[i] + f * a[i];
  // Worked example: title distance 5 and label distance 3 give 50 + 30 = 80, and a label font 200
  // high makes 280. If the labels reach 400, the gap becomes max(280, 80 + 400) = 480.
  int gap = 10 * axis->titleDistance;
  FontRecord font;
  COLORREF color;
  if (axis->labelFlags & kLabelMajor) {
    gap += 10 * axis->labelDistance;
    StylePoolFont(d.pools, axis->attrs.font, &font, &color);
    if (axis->labelOrientation <= 2) gap += std::abs(font.lfHeight);
    // Labels that stand across the axis (a value axis's numbers beside
    // it) reach out further than one line's height; the title keeps from
    // them the distance they keep from the axis.
    if (labels_reach > 0) gap = std::max(gap, 10 * (axis->titleDistance + axis->labelDistance) + labels_reach);
  }
  POINT s, c;
  GfxProjectToPoint(p.placement[0], p.placement[1], p.placement[2], &s);
  GfxProjectToPoint(0, 0, 0, &c);
  StylePoolFont(d.pools, axis->titleAttrs.font, &font, &color);
  // The scale must be set from the title's font before the placement, which takes its text unit
  // from it; the tick label pass leaves the scale at the label font.
  SetStrokeTextScale(static_cast<int16_t>(std::abs(font.lfHeight)));
  PlaceAxisTitle(axis, t, flag3D, s, c, AppStrokeTextScale().charHeight, &p);
  if (p.flat) {
    SetTextBlockAngle(0, &b);
    SetTextBlockPosition(s.x, s.y, &b);
  } else {
    SetTextBlockPosition3D(p.placement, &b);
  }
  SetTextBlockPlacement(p.h, p.v, gap, &b);
  LayoutTextBlock(AppDrawContext().outputDC, &b);
  AddTextBlockExtents(&b);
  AddTextBlockHits(0, 0, kAxisPartTitle, 0, &b);
  DestroyTextBlock(&b);
}
