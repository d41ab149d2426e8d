// The line of a straight axis, with its break marks.
#include "axes/AxisMarks.h"

#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"

namespace {

constexpr int kMark = 90;  // half the width of a break mark, page units

// The two world positions of the gap's ends along the axis.
void BreakPositions(AxisRecord* axis, double* low, double* high) {
  *low = AxisValueToFraction(axis, axis->breakLow);
  // AxisValueToFraction places a value by this bit, so the upper end of the gap comes out right
  // only while it is set. It is left clear, as DrawAxisLine found it.
  AxisSetAboveBreak(axis);
  *high = AxisValueToFraction(axis, axis->breakHigh);
  AxisClearAboveBreak(axis);
}

void Segment(const double a[3], const double b[3]) {
  GfxMoveTo3D(a[0], a[1], a[2], 1);
  GfxLineTo3D(b[0], b[1], b[2], 1);
}

// Arc takes a bounding box, then a start and an end point. The box touches p and lies wholly to
// one side: for the low mark at x = 1000 it spans 820 to 1000. Swapping start and end draws the
// other half.
void MarkX(HDC dc, const POINT& p, bool low) {
  if (low) {
    Arc(dc, p.x - 2 * kMark, p.y - kMark, p.x, p.y + kMark, p.x - kMark, p.y - kMark, p.x - kMark, p.y + kMark);
  } else {
    Arc(dc, p.x, p.y - kMark, p.x + 2 * kMark, p.y + kMark, p.x + kMark, p.y + kMark, p.x + kMark, p.y - kMark);
  }
}

void MarkY(HDC dc, const POINT& p, bool low) {
  if (low) {
    Arc(dc, p.x - kMark, p.y - 2 * kMark, p.x + kMark, p.y, p.x + kMark, p.y - kMark, p.x - kMark, p.y - kMark);
  } else {
    Arc(dc, p.x - kMark, p.y, p.x + kMark, p.y + 2 * kMark, p.x - kMark, p.y + kMark, p.x + kMark, p.y + kMark);
  }
}

void DrawBrokenLine(AxisRecord* axis, const double o[3]) {
  const int along = axis->axisType == kAxisRoleX ? 0 : 1;
  double f[4];
  f[0] = AxisValueToFraction(axis, axis->rangeStart);
  BreakPositions(axis, &f[1], &f[2]);
  f[3] = AxisValueToFraction(axis, axis->rangeEnd);
  double p[4][3];
  // The four points share the origin's coordinates except along the axis; the stretch from p[1] to
  // p[2] is left undrawn as the gap.
  for (int i = 0; i < 4; ++i) {
    p[i][0] = o[0], p[i][1] = o[1], p[i][2] = o[2];
    p[i][along] = f[i];
  }
  GfxNewPath();
  Segment(p[0], p[1]);
  Segment(p[2], p[3]);
  GfxStroke();
  HDC dc = AppDrawContext().outputDC;
  POINT low, high;
  GfxProjectToPoint(p[1][0], p[1][1], p[1][2], &low);
  GfxProjectToPoint(p[2][0], p[2][1], p[2][2], &high);
  auto mark = along == 0 ? MarkX : MarkY;
  mark(dc, low, true);
  mark(dc, high, false);
}

}  // namespace

void DrawAxisLine(AxisRecord* axis, const double o[3], const double a[3]) {
  const bool straight = axis->axisType == kAxisRoleX || axis->axisType == kAxisRoleY;
  if (straight && (axis->flags & kAxisBreakOn)) {
    // One call draws both sides of the gap, so a pass for the upper side draws nothing rather than
    // repeat the line.
    if (!AxisIsAboveBreak(axis)) DrawBrokenLine(axis, o);
    return;
  }
  // The third argument is an offset from the origin, not an end point.
  const double end[3] = {o[0] + a[0], o[1] + a[1], o[2] + a[2]};
  GfxNewPath();
  Segment(o, end);
  GfxStroke();
}
