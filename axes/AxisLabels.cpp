// Tick labels: where the labels of an axis sit (flat, or as text lying in
// the plane of the axis and its ticks), the date formats they take, and the
// tick-and-label pass that counts the ticks and then draws the minor and the
// major ones with their labels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/AxisDraw.h"
#include "axes/AxisMarks.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "res/ssdlg.h"
#include "sheet/NumberFormat.h"
#include "text/StrokeScale.h"
#include "text/TextBlockSeam.h"

namespace {

// Tenths of a degree to radians, with the program's 0.0175 a degree.
constexpr double kTenthToRadian = 0.1 * 0.0175;
// Values of the placement field held in the upper bits of labelFlags; DrawTickLabel shifts it down
// and compares.
constexpr int kPlacementCentred = 1, kPlacementAlongAngle = 2;
// Date format tokens of the two-level labels, by their place in the token list.
enum DateToken { kTokMinutes = 1, kTokHour = 2, kTokDay = 4, kTokShortMonth = 6, kTokQuarter = 8, kTokYear = 12 };
// Limits the text buffers in DateLabelModes to 19 characters and a terminator; longer tokens are
// cut to fit.
constexpr int kMaxFormatChars = 19;

// Reads the scale set last, so SetStrokeTextScale must have run for the label font before anything
// here places text or works out a line step.
double Stroke() { return AppStrokeTextScale().charHeight; }

void Set3(double* out, double x, double y, double z) { out[0] = x, out[1] = y, out[2] = z; }

// Both vectors get length k and stand at right angles. For -450 the baseline is about (0.706k,
// -0.709k), text falling to the right.
void FlatVectors(int16_t angle, double k, double placement[9]) {
  const double a = angle * kTenthToRadian;
  Set3(placement + 3, k * std::cos(a), k * std::sin(a), 0);
  Set3(placement + 6, -k * std::sin(a), k * std::cos(a), 0);
}

// Labels go on the outer side of the axis: an X axis in the upper half has them above, a Y axis in
// the right half has them after it. Orientation 1 sets them at right angles to the axis, 2 slants
// them by 45 degrees, and other values run them along it. Any role but X is handled as Y.
void PlaceFlat(const AxisRecord* axis, const double o[3], double placement[9], int16_t* h, int16_t* v, int16_t* angle) {
  const int orient = axis->labelOrientation;
  const bool x = axis->axisType == kAxisRoleX;
  const bool up = x ? o[1] >= 0 : o[0] >= 0;
  if (x) {
    if (orient == 1)
      *angle = 900, *h = up ? kAnchorAfter : kAnchorBefore, *v = kAnchorMiddle;
    else if (orient == 2)
      *angle = up ? -450 : 450, *h = kAnchorBefore, *v = up ? kAnchorAbove : kAnchorBelow;
    else
      *angle = 0, *h = kAnchorCentre, *v = up ? kAnchorAbove : kAnchorBelow;
  } else {
    if (orient == 1)
      *angle = 0, *h = up ? kAnchorAfter : kAnchorBefore, *v = kAnchorMiddle;
    else if (orient == 2)
      *angle = up ? -450 : 450, *h = up ? kAnchorAfter : kAnchorBefore, *v = kAnchorAbove;
    else
      *angle = o[0] > 0 ? -900 : 900, *h = kAnchorCentre, *v = kAnchorAbove;
  }
  FlatVectors(*angle, Stroke(), placement);
}

// A 3-D graph asking for flat labels: anchored by which side of the cube's
// centre the axis lies on.
void PlaceFlat3D(const AxisRecord* axis, const double o[3], double placement[9], int16_t* h, int16_t* v) {
  // The two opposite corners of the cube are averaged to its centre, and only the projected x of
  // that centre is compared with the axis.
  const double* c = AppView().cube;
  POINT centre, at;
  GfxProjectToPoint((c[0] + c[3]) / 2, (c[1] + c[4]) / 2, (c[2] + c[5]) / 2, &centre);
  double p[3] = {o[0], o[1], o[2]};
  // The role number doubles as the coordinate index. Setting the axis's own coordinate to 0
  // compares a point in mid-axis, not its origin, with the centre.
  if (axis->axisType <= kAxisRoleZ) p[axis->axisType] = 0;
  GfxProjectToPoint(p[0], p[1], p[2], &at);
  *h = centre.x < at.x ? kAnchorAfter : centre.x > at.x ? kAnchorBefore : kAnchorCentre;
  *v = axis->axisType == kAxisRoleZ ? kAnchorMiddle : kAnchorBelow;
  FlatVectors(0, Stroke(), placement);
}

// The baseline and up vector are built from the axis direction and the tick direction, then one of
// them is reversed if the text would read mirrored. Labels are centred along the axis, so unlike
// the title they need no swap of start and end codes.
void Place3D(const AxisRecord* axis, const double t[3], double placement[9], int16_t* h, int16_t* v) {
  const double k = Stroke();
  double* u = placement + 3;
  double* w = placement + 6;
  const bool across = axis->labelOrientation == 1;
  switch (axis->axisType) {
    case kAxisRoleX:
      if (across) {
        Set3(u, 0, -k * t[1], -k * t[2]), Set3(w, k, 0, 0), *h = kAnchorAfter, *v = kAnchorMiddle;
        if (IsFacingViewer(u, w)) w[0] = -w[0];
      } else {
        Set3(u, k, 0, 0), Set3(w, 0, k * t[1], k * t[2]), *h = kAnchorCentre, *v = kAnchorBelow;
        if (IsFacingViewer(u, w)) u[0] = -u[0];
      }
      break;
    case kAxisRoleY:
      if (across) {
        Set3(u, k * t[0], 0, k * t[2]), Set3(w, 0, k, 0), *h = kAnchorBefore, *v = kAnchorMiddle;
        if (IsFacingViewer(u, w)) w[1] = -w[1];
      } else {
        Set3(u, 0, -k, 0), Set3(w, k * t[0], 0, k * t[2]), *h = kAnchorCentre, *v = kAnchorBelow;
        if (IsFacingViewer(u, w)) u[1] = -u[1];
      }
      break;
    default:
      if (across) {
        Set3(u, k * t[0], k * t[1], 0), Set3(w, 0, 0, k), *h = kAnchorBefore, *v = kAnchorMiddle;
        // Reversing the baseline sends the text to the other side of its anchor, so the side code
        // changes from before to after to keep the label off the axis.
        if (IsFacingViewer(u, w)) u[0] = -u[0], u[1] = -u[1], *h = kAnchorAfter;
      } else {
        Set3(u, 0, 0, -k), Set3(w, -k * t[0], -k * t[1], 0), *h = kAnchorCentre, *v = kAnchorAbove;
        if (IsFacingViewer(u, w)) u[2] = -u[2];
      }
      break;
  }
}

// ---- date label formats

int MajorUnit(const AxisRecord* a) { return a->dateUnits & 0x0F; }
// Two units share one field, the major in the low four bits and the minor above them: 0x42 means
// major unit 2 and minor unit 4.
int MinorUnit(const AxisRecord* a) { return a->dateUnits >> 4; }

// The first-line and second-line tokens of two-level labels by a unit.
void TwoLevelTokens(int unit, int* first, int* second) {
  // The first token is the fine part and the second the part it belongs to, such as months over
  // years. Years have nothing coarser and use the year twice; units without a case of their own
  // take day and short month.
  switch (unit) {
    case kUnitYears: *first = kTokYear, *second = kTokYear; break;
    case kUnitQuarters: *first = kTokQuarter, *second = kTokYear; break;
    case kUnitMonths: *first = kTokShortMonth, *second = kTokYear; break;
    case kUnitHours: *first = kTokHour, *second = kTokDay; break;
    case kUnitMinutes: *first = kTokMinutes, *second = kTokHour; break;
    default: *first = kTokDay, *second = kTokShortMonth; break;
  }
}

// Token n of the list "ss|mm|...|", or "" when the list is shorter.
void DateToken(int n, char* out, int size) {
  // Tokens count from 0, so n is the number of bars to step over: in "ss|mm|" token 1 is "mm". The
  // list starts empty, so a string that fails to load yields an empty token, which FormatMode
  // turns into 0.
  char list[128] = "";
  LoadString(HINSTANCE(), IDS_DATE_LABEL_TOKENS, list, sizeof list);
  out[0] = 0;
  const char* p = list;
  for (int i = 0; i < n && p; ++i) p = std::strchr(p, '|'), p = p ? p + 1 : nullptr;
  if (!p) return;
  const char* end = std::strchr(p, '|');
  // The last token may lack a closing bar and then runs to the end of the string. The length is
  // cut so that the terminator still fits.
  const int len = std::min<int>(end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p)), size - 1);
  std::memcpy(out, p, len);
  out[len] = 0;
}

void UnitFormat(int unit, char* out, int size) {
  int id = IDS_TEMPLATE_MONTH_DAY;
  if (unit == kUnitYears)
    id = IDS_TEMPLATE_YEAR;
  else if (unit == kUnitQuarters)
    id = IDS_TEMPLATE_YEAR_QUARTER;
  else if (unit == kUnitMonths)
    id = IDS_TEMPLATE_MONTH_YEAR;
  else if (unit == kUnitHours || unit == kUnitMinutes)
    id = IDS_TEMPLATE_TIME_AM_PM;
  // Emptied first, so that a failed load leaves no stray text for FormatMode to look up.
  out[0] = 0;
  LoadString(HINSTANCE(), id, out, size);
}

// The job mode bits naming the format, found in or added to the document's
// formats; 0 (the axis's own format) when there is no list or no room.
uint16_t FormatMode(HGLOBAL* formats, const char* text) {
  if (!formats || !text[0]) return 0;
  int index = FindNumberFormat(*formats, text);
  if (index < 0) index = AddNumberFormat(formats, text, kCategoryDate, FALSE);
  // The index must fit in eight bits, because DrawTickLabel takes it back out of the mode as a
  // uint8_t. A larger one falls back to the axis's own format.
  if (index < 0 || index > 0xFF) return 0;
  return static_cast<uint16_t>(kJobDateFormat | index << kJobFormatShift);
}

// A zero stands for the axis's own number format. The coarse mode belongs to the second-level
// ticks of two-level dates.
struct DateModes {
  uint16_t major = 0, minor = 0, coarse = 0;
};

DateModes DateLabelModes(const AxisRecord* a, HGLOBAL* formats) {
  DateModes m;
  // Formats are chosen only for date axes, and there only with two-level labels or when the axis
  // has no number format of its own; otherwise the modes stay zero.
  if (a->scaleClass != kAxisDate) return m;
  char text[kMaxFormatChars + 1];
  if (a->twoLevelDates) {
    int first, second, minorFirst, unused;
    TwoLevelTokens(MajorUnit(a), &first, &second);
    TwoLevelTokens(MinorUnit(a), &minorFirst, &unused);
    DateToken(first, text, sizeof text);
    m.major = FormatMode(formats, text);
    DateToken(second, text, sizeof text);
    m.coarse = FormatMode(formats, text);
    // Minor labels use the minor unit's token while the major ticks are labelled too. Without
    // major labels they take the major unit's first token.
    DateToken((a->labelFlags & kLabelMajor) ? minorFirst : first, text, sizeof text);
    m.minor = FormatMode(formats, text);
  } else if (a->attrs.numberFormat == 0) {
    UnitFormat(MajorUnit(a), text, sizeof text);
    m.major = FormatMode(formats, text);
    UnitFormat(MinorUnit(a), text, sizeof text);
    m.minor = FormatMode(formats, text);
  }
  return m;
}

// ---- the pass

int CountTicks(AxisTickJob* job, TickEnumerator e, int16_t* count) {
  *count = 0;
  // An axis without this enumerator counts as a success with no ticks, so the pass goes on with
  // the other one.
  if (!e) return 1;
  job->tickCounter = 0;
  job->mode = 0;
  const int r = e(job->axis, DrawAxisTick, job);
  *count = job->tickCounter;
  return r;
}

constexpr double kOutlineScale = 0.9;

// Whether two convex outlines share more than an edge: no axis along one of
// their sides separates them.
bool Overlap(const POINT a[4], const POINT b[4]) {
  // The sides of both outlines have to be tried, since the separating direction may belong to
  // either. The corners must follow each other round the shape, as LabelCorners delivers them.
  for (const POINT* shape : {a, b})
    for (int i = 0; i < 4; ++i) {
      const POINT p = shape[i], q = shape[(i + 1) % 4];
      const double nx = -(q.y - p.y), ny = q.x - p.x;
      // A side of no length has no direction to project on; testing it would make the outlines
      // seem apart.
      if (nx == 0 && ny == 0) continue;
      double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
      for (int k = 0; k < 4; ++k) {
        const double va = nx * a[k].x + ny * a[k].y, vb = nx * b[k].x + ny * b[k].y;
        a0 = std::min(a0, va), a1 = std::max(a1, va), b0 = std::min(b0, vb), b1 = std::max(b1, vb);
      }
      // Equality counts as apart: ranges 0 to 10 and 10 to 20 only touch, and both labels may
      // stay.
      if (a1 <= b0 || b1 <= a0) return false;
    }
  return true;
}

// The smallest n for which every n-th label (the 1st, the n+1st, ...)
// stands clear of the next one shown.
int16_t ClearLabelStep(const std::vector<TickLabelBox>& boxes) {
  const int count = static_cast<int>(boxes.size());
  for (int n = 1; n < count; ++n) {
    const TickLabelBox* previous = nullptr;
    bool clear = true;
    for (const TickLabelBox& b : boxes) {
      // Counters start at 1, so n = 3 keeps labels 1, 4 and 7. For n = 1 the test is skipped,
      // because a remainder by 1 is never 1 and every label would drop out.
      if (n >= 2 && b.counter % n != 1) continue;
      if (previous && Overlap(previous->corner, b.corner)) {
        clear = false;
        break;
      }
      previous = &b;
    }
    if (clear) return static_cast<int16_t>(n);
  }
  // When no smaller step is clear the number of boxes becomes the step: five labels that all
  // collide give 5. With no boxes the answer is 1, never 0, as it is used as a divisor.
  return static_cast<int16_t>(std::max(count, 1));
}

void RunTicks(AxisTickJob* job, TickEnumerator e, int16_t total, uint16_t mode) {
  job->tickTotal = total;
  // The measuring run needs a step of 1, otherwise DrawTickLabel would skip labels before they are
  // measured.
  job->labelStep = 1;
  // Without an increment of its own (0, a new axis's), an axis shows every
  // n-th label, n as small as keeps neighbours apart: the labels are laid
  // out once unseen.
  if ((mode & kJobLabels) && job->axis->labelIncrement <= 0) {
    std::vector<TickLabelBox> boxes;
    job->measured = &boxes;
    job->tickCounter = 0;
    // Ticks and grid are taken out of the mode, so nothing but label outlines comes of this run;
    // the format and line bits stay, so the labels measured are those drawn later.
    job->mode = static_cast<uint16_t>((mode & ~(kJobTicks | kJobGrid)) | kJobMeasure);
    e(job->axis, DrawAxisTick, job);
    // The vector lives only in this block, so the pointer to it is cleared before the drawing run.
    job->measured = nullptr;
    job->labelStep = ClearLabelStep(boxes);
  }
  // The count starts again, so that the drawing run numbers the ticks as the measuring run did and
  // the step found there picks the same labels.
  job->tickCounter = 0;
  job->mode = mode;
  if (mode & (kJobTicks | kJobLabels)) e(job->axis, DrawAxisTick, job);
}

// The device outline of a laid-out label: its projected corners in 3-D,
// else its bounds; drawn in by a twentieth of its size on each side, the
// glyphs' own side bearings, so labels that merely touch stay.
void LabelCorners(const CTextBlock* b, POINT out[4]) {
  if (b->blockFlags & kBlock3D) {
    // Stored corners 2 and 3 are exchanged so that the outline runs round the shape. In stored
    // order two of its sides would be diagonals, and Overlap would test wrong directions.
    const int order[4] = {0, 1, 3, 2};  // bottom-left, bottom-right, top-right, top-left
    for (int i = 0; i < 4; ++i) out[i] = {b->corners[order[i]].x, b->corners[order[i]].y};
  } else {
    out[0] = {b->left, b->bottom}, out[1] = {b->right, b->bottom};
    out[2] = {b->right, b->top}, out[3] = {b->left, b->top};
  }
}

void LabelOutline(const CTextBlock* b, POINT out[4]) {
  LabelCorners(b, out);
  const double cx = (out[0].x + out[1].x + out[2].x + out[3].x) / 4.0;
  const double cy = (out[0].y + out[1].y + out[2].y + out[3].y) / 4.0;
  for (int i = 0; i < 4; ++i)
    out[i] = {static_cast<LONG>(std::lround(cx + kOutlineScale * (out[i].x - cx))),
              static_cast<LONG>(std::lround(cy + kOutlineScale * (out[i].y - cy)))};
}

// The farthest distance of a laid-out label's corners from the axis line.
int32_t ReachFromLine(const POINT line[2], const CTextBlock* b) {
  const double dx = line[1].x - line[0].x, dy = line[1].y - line[0].y, n = std::hypot(dx, dy);
  // An axis seen end-on projects to one point and has no line to measure from.
  if (n == 0) return 0;
  POINT corner[4];
  LabelCorners(b, corner);
  double reach = 0;
  // The cross product over the line's length is the distance at right angles to it. For a line
  // from (0,0) to (100,0) and a corner at (30,-40) it is 4000 / 100 = 40.
  for (const POINT& c : corner) reach = std::max(reach, std::abs(dx * (c.y - line[0].y) - dy * (c.x - line[0].x)) / n);
  return static_cast<int32_t>(std::lround(reach));
}

void Scaled(const double t[3], double f, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = t[i] * f;
}

// The placement moved by one line step against its up vector.
void NextLine(const double from[9], double step, double to[9]) {
  std::copy(from, from + 9, to);
  const double* up = from + 6;
  // The up vector is as long as the text unit, so it is normalised here to let the step alone set
  // the distance. With a zero vector the line stays where it was.
  const double n = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
  if (n == 0) return;
  for (int i = 0; i < 3; ++i) to[i] -= step * up[i] / n;
}

double LineStep(const AxisRecord* a, int16_t font_height) {
  const ParagraphLayout& p = a->attrs.paragraph;
  // Automatic spacing takes the font height as the line height. With height 200 and 40 after the
  // paragraph the step is 240 / 200 = 1.2 text units; a zero height gives one unit and avoids the
  // division.
  const double s = (p.autoFlag ? std::abs(font_height) : p.lineSpacing) + p.spaceAfter;
  return font_height == 0 ? Stroke() : Stroke() * s / std::abs(font_height);
}

// The device distance from the label origin to the same origin moved to
// `to` along the axis direction `role`.
int32_t ProjectedSpan(const double origin[3], int role, double to) {
  // The role is used as an index into the point, so callers must first make sure it is X, Y or Z.
  double moved[3] = {origin[0], origin[1], origin[2]};
  moved[role] = to;
  POINT a, b;
  GfxProjectToPoint(origin[0], origin[1], origin[2], &a);
  GfxProjectToPoint(moved[0], moved[1], moved[2], &b);
  return static_cast<int32_t>(std::lround(std::hypot(double(b.x - a.x), double(b.y - a.y))));
}

}  // namespace

void PlaceTickLabels(const AxisRecord* axis, const double geometry[9], int flag3D, double placement[9], int16_t* h,
                     int16_t* v, int16_t* angle) {
  // The origin copied here is that of the axis. DrawTickLabel later replaces its coordinate along
  // the axis, so one placement serves every label on the same line. The angle stays 0 except for
  // the 2-D case.
  std::fill(placement, placement + 9, 0.0);
  std::copy(geometry, geometry + 3, placement);
  *angle = 0;
  if (!flag3D) {
    PlaceFlat(axis, geometry, placement, h, v, angle);
  } else if (AppView().flatLabels) {
    PlaceFlat3D(axis, geometry, placement, h, v);
  } else {
    Place3D(axis, geometry + 6, placement, h, v);
  }
}

// Handles one tick in both runs. The tests that drop a label come first, then line, position, text
// and anchors are settled, and only at the end do measuring and drawing part, so both see the same
// label.
void DrawTickLabel(AxisTickJob* job, const TickRecord* t, const double p[3], bool first, bool last, double lo,
                   double hi) {
  const AxisRecord* a = job->axis;
  const uint8_t flags = a->labelFlags;
  if ((first && (flags & kLabelNoFirst)) || (last && (flags & kLabelNoLast))) return;
  const bool belowBreak = (a->flags & kAxisBreakOn) && !AxisIsAboveBreak(a);
  // On the part below an axis break, a last label nearer to hi than a tenth of the range is
  // dropped: from 0 to 50, that is one above 45.
  if (last && belowBreak && std::abs(t->value - hi) < 0.1 * std::abs(hi - lo)) return;
  // An increment of 2 or more set on the axis wins. With 1 the job's step applies, which RunTicks
  // then leaves at 1.
  const int step = a->labelIncrement >= 2 ? a->labelIncrement : job->labelStep;
  if (step >= 2 && job->tickCounter % step != 1) return;
  double value = t->value;
  // Rounding residue such as 1e-17 is shown as 0. The second test compares with the range, so an
  // axis spanning only 1e-11 keeps a genuine value of 1e-12.
  if (std::abs(value) < 1e-10 && std::abs(value) < 0.001 * std::abs(hi - lo)) value = 0;
  // An axis placed at the zero crossing leaves out its own zero label. This relies on the rounding
  // residue having been cleared just above.
  if (value == 0 && a->location == kLocationZeroCross) return;
  // Picks one of the three prepared lines. Staggered labels put even ticks on the second line; the
  // third-line bit outranks both other conditions.
  const int line = (job->mode & kJobThirdLine)                                                                ? 2
                   : ((job->mode & kJobSecondLine) || ((flags & kLabelStagger) && job->tickCounter % 2 == 0)) ? 1
                                                                                                              : 0;
  double placement[9];
  std::copy(job->labels[line], job->labels[line] + 9, placement);
  const int role = a->axisType;
  if (role <= kAxisRoleZ) placement[role] = p[role];
  const int where = flags >> kLabelPlacementShift;
  CTextBlock* b = job->text;
  // The block is shared by all labels of the pass, so the width of an earlier one must not carry
  // over.
  b->wrapWidth = 0;
  if ((where == kPlacementCentred || (flags & kLabelWordWrap)) && role <= kAxisRoleZ) {
    const double q = AxisValueToFraction(a, t->next);
    // A wrapped label is as wide as the interval up to the next tick.
    if (flags & kLabelWordWrap) b->wrapWidth = ProjectedSpan(placement, role, q);
    if (where == kPlacementCentred) {
      // A centred label whose next tick lies off the axis would have no full interval to stand in.
      // The smaller and larger ends are sorted out because an axis may run from high to low.
      if (t->next < std::min(lo, hi) || t->next > std::max(lo, hi)) return;
      placement[role] = (p[role] + q) / 2;
    }
  }
  ResetTextBlock(b);
  if (job->mode & kJobDateFormat) {
    // The format is changed in a copy, so the axis record keeps its own.
    AxisRecord dated = *a;
    dated.attrs.numberFormat = static_cast<uint8_t>(job->mode >> kJobFormatShift);
    SetTickLabelText(value, &dated, job->labelSource, b);
  } else {
    SetTickLabelText(value, a, job->labelSource, b);
  }
  SetTextBlockPosition3D(placement, b);
  int h = job->hAnchor;
  const int gap = 10 * a->labelDistance;
  if (where == kPlacementAlongAngle && h == kAnchorCentre) {
    h = kAnchorAfter;
    OffsetTextAnchorByAngle(gap, 0, b);
  }
  SetTextBlockPlacement(h, job->vAnchor, gap, b);
  if (job->mode & kJobMeasure) {
    int32_t size[2];
    // Labels without width are not recorded, so they cannot force a larger step on the others.
    if (!job->measured || !MeasureTextBlock(AppDrawContext().outputDC, size, b) || size[0] <= 0) return;
    // The counter goes with the outline because skipped ticks leave gaps; the place in the vector
    // would not tell which labels a step keeps.
    TickLabelBox box{job->tickCounter, {}};
    LabelOutline(b, box.corner);
    job->measured->push_back(box);
    return;
  }
  LayoutTextBlock(AppDrawContext().outputDC, b);
  // The maximum grows over the minor, major and second-level runs and becomes the result of the
  // whole pass.
  if (b->blockFlags & kBlockLaidOut) job->reach = std::max(job->reach, ReachFromLine(job->line, b));
  AddTextBlockExtents(b);
  AddTextBlockHits(0, 0, 0, 0, b);
}

// The order matters: font scale, placement and line steps first, then the tick counts, then the
// drawing runs, which share one job and one text block.
int32_t AxisTickLabelPass(const AxisDrawData& d, AxisRecord* axis, const double geometry[9], double major_fraction,
                          double minor_fraction, int flag3D, TickEnumerator major, TickEnumerator minor) {
  CTextBlock block;
  InitTextBlock(d.object, &block);
  AxisTickJob job;
  job.curveData = d.curve;
  job.axis = axis;
  job.text = &block;
  job.labelSource = d.labels;
  std::copy(geometry, geometry + 3, job.base);
  GfxProjectToPoint(geometry[0], geometry[1], geometry[2], &job.line[0]);
  GfxProjectToPoint(geometry[0] + geometry[3], geometry[1] + geometry[4], geometry[2] + geometry[5], &job.line[1]);
  FontRecord font;
  COLORREF color;
  StylePoolFont(d.pools, axis->attrs.font, &font, &color);
  // Must come before the placement and the line step, since both take their size from this scale.
  SetStrokeTextScale(static_cast<int16_t>(std::abs(font.lfHeight)));
  PlaceTickLabels(axis, geometry, flag3D, job.labels[0], &job.hAnchor, &job.vAnchor, &job.labelAngle);
  const double step = LineStep(axis, font.lfHeight);
  NextLine(job.labels[0], step, job.labels[1]);
  NextLine(job.labels[1], step, job.labels[2]);
  const DateModes dates = DateLabelModes(axis, d.numberFormats);
  int16_t majors = 0, minors = 0;
  // Both counts must succeed before anything is drawn. If either enumerator answers 0, the axis
  // gets no ticks or labels and a reach of 0.
  if (!CountTicks(&job, major, &majors) || !CountTicks(&job, minor, &minors)) {
    DestroyTextBlock(&block);
    return 0;
  }
  const uint8_t lf = axis->labelFlags, tf = axis->tickFlags;
  const double* t = geometry + 6;
  if (minor) {
    SelectPoolLineStyle(d.pools, axis->tickMinorStyle);
    Scaled(t, minor_fraction, job.tick);
    const uint16_t mode = ((tf & kTickMinorShown) ? kJobTicks : 0) | ((lf & kLabelMinor) ? kJobLabels : 0);
    RunTicks(&job, minor, minors, mode | (mode & kJobLabels ? dates.minor : 0));
  }
  if (major) {
    SelectPoolLineStyle(d.pools, axis->tickMajorStyle);
    Scaled(t, major_fraction, job.tick);
    // When both kinds are labelled, the minor labels keep the first line and the major ones move
    // to the second.
    const bool both = (lf & kLabelMajor) && (lf & kLabelMinor);
    uint16_t mode = ((tf & kTickMajorShown) ? kJobTicks : 0) | ((lf & kLabelMajor) ? kJobLabels : 0);
    if (both) mode |= kJobSecondLine;
    RunTicks(&job, major, majors, mode | (mode & kJobLabels ? dates.major : 0));
    // Second-level dates add labels but no ticks, on the next free line: with minor labels the
    // lines are minor, major, coarse; without them major, coarse.
    if (axis->scaleClass == kAxisDate && axis->twoLevelDates && (lf & kLabelMajor)) {
      int16_t coarse = 0;
      CountTicks(&job, EnumDateSecondLevelTicks, &coarse);
      const uint16_t line = (lf & kLabelMinor) ? kJobThirdLine : kJobSecondLine;
      RunTicks(&job, EnumDateSecondLevelTicks, coarse, kJobLabels | line | dates.coarse);
    }
  }
  DestroyTextBlock(&block);
  return job.reach;
}
