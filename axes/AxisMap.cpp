/*
 * Turns data values into world coordinates of the plot cube and back. LockGraphAxes takes in a
 * graph's axes and PrepareGraphAxes binds those of one curve to the shared role entries, which the
 * mapping code reads, so a result depends on the latest binding. A rectangular point passes
 * through coordinate conversion, multiplier, unit conversion and scale in that order, while polar
 * and Smith points have their own formulas. A broken axis is drawn in passes: SelectAxisBreakPass
 * marks the side, and both the mapping and the clip window from PlaceAxis depend on that mark.
 */
#include "axes/AxisMap.h"

#include <algorithm>
#include <cmath>

#include "calc/FormulaPass.h"
#include "gfx/Clip.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "base/MessageBox.h"
#include "win/kernel.h"

namespace {

// The quantile table: rows of {percent x 100, quantile x 1000}.
constexpr int kQuantileRows = 57;
// Quantiles -3.727 to 3.727 span a probability axis.
constexpr double kQuantileHalfSpan = 3.727;
// The inverse of the span below, 1 / 7.454. The three constants must change together, or
// ProbabilityToFraction and FractionToProbability no longer undo each other.
constexpr double kQuantileToFraction = 0.13415615776764153;
constexpr double kQuantileSpan = 7.454;
// The gap left at a breakpoint, as a fraction of the axis.
constexpr double kBreakGap = 0.02;

struct ProbabilityTable {
  HGLOBAL handle = HGLOBAL();
  const void* data = nullptr;
};
// Slots run parallel to kProbabilityIds. A handle that is set marks its table as loaded.
ProbabilityTable g_probability[3];  // major ticks, minor ticks, quantiles
constexpr UINT kProbabilityIds[3] = {IDR_PROB_MAJOR_TICKS, IDR_PROB_MINOR_TICKS, IDR_PROB_QUANTILES};

// Borrowed pointers into the locked axes, null for a role without an axis; UnlockGraphAxes clears
// them together with the axis table.
AxisRecord* g_roles[kAxisRoleCount];
// 1 with no broken axis, 2 with one and 4 when both X and Y are broken.
int g_breakPassCount = 1;
int g_breakPass = 0;

const int16_t* Quantiles() { return static_cast<const int16_t*>(g_probability[2].data); }

// The quadratic through three points, at x.
double Lagrange3(const double* xs, const double* ys, double x) {
  // Each term equals ys[i] at xs[i] and 0 at the other two points, so the curve passes through all
  // three. The xs must differ, or a divisor is 0.
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    double term = ys[i];
    for (int j = 0; j < 3; ++j) {
      if (j != i) term *= (x - xs[j]) / (xs[i] - xs[j]);
    }
    sum += term;
  }
  return sum;
}

// Interpolates column `to` at x through rows i..i+2 found by column `from`.
double InterpolateQuantiles(int from, int to, int key, double x, double from_scale, double to_scale) {
  const int16_t* q = Quantiles();
  // The scan needs the `from` column in ascending order. It stops at row 54 at the latest, so that
  // rows i to i + 2 stay within the 57; keys beyond the table extrapolate from its end rows.
  int i = 0;
  while (q[2 * (i + 1) + from] < key && i + 3 < kQuantileRows) ++i;
  double xs[3], ys[3];
  for (int k = 0; k < 3; ++k) {
    xs[k] = q[2 * (i + k) + from] / from_scale;
    ys[k] = q[2 * (i + k) + to] / to_scale;
  }
  return Lagrange3(xs, ys, x);
}

// 0 stands for no multiplier, which lets MapPolar divide by any other result.
double AxisMultiplier(const AxisRecord* a) {
  return (a && (a->flags & kAxisMultiplierOn) && a->multiplier != 0) ? a->multiplier : 0;
}

// A missing graph gives type 0, which no graph type uses, so callers fall to their default case.
int GraphTypeOf(const CurveMapping& d) { return d.graph ? d.graph->graphType : 0; }
int ProjectionOf(const CurveMapping& d) { return d.curve ? d.curve->axisProjection : 0; }

// The clip range of one broken or plain axis along its direction.
void ClipRangeOf(const AxisRecord* a, double* low, double* high) {
  if (!(a->flags & kAxisBreakOn)) {
    *low = a->worldOrigin;
    *high = a->worldOrigin + a->worldLength;
    return;
  }
  // Each pass clips to its own side of the gap. The side must be selected first, because
  // AxisValueToFraction places values according to it.
  if (AxisIsAboveBreak(a)) {
    *low = std::clamp(AxisValueToFraction(a, a->breakHigh), -0.5, 0.5);
    *high = AxisValueToFraction(a, a->rangeEnd);
  } else {
    *low = a->worldOrigin;
    *high = AxisValueToFraction(a, a->breakLow);
  }
  if (*low > *high) *high = *low;
  if (*high > 0.5) *high = 0.5;
}

double LinearFraction(const AxisRecord* a, double v) {
  if (!(a->flags & kAxisBreakOn)) {
    double span = a->rangeEnd - a->rangeStart;
    return span == 0 ? 0 : (v - a->rangeStart) / span;
  }
  // The span actually drawn, with the cut-out values removed. For 0 to 100 broken from 40 to 80 it
  // is 60: below the break, 40 maps to 40 / 60 x 0.98 = 0.653; above it, 80 maps to 0.673 and 100
  // to 1, which leaves the 0.02 gap.
  double d = (a->rangeEnd - a->rangeStart) - (a->breakHigh - a->breakLow);
  if (AxisIsAboveBreak(a)) {
    double q = d == 0 ? 0 : ((v - a->breakHigh) + (a->breakLow - a->rangeStart)) / d;
    return q * (1 - kBreakGap) + kBreakGap;
  }
  return (d == 0 ? 0 : (v - a->rangeStart) / d) * (1 - kBreakGap);
}

double UnmapAlong(const AxisRecord* a, int projection, int own_code, double w) {
  // A curve projected along this axis has lost that coordinate, so there is nothing to recover.
  if (!a || projection == own_code) return 0.0;
  double f = (w - a->worldOrigin) / a->worldLength;
  switch (a->scale) {
    case kScaleLinear: return a->rangeStart + (a->rangeEnd - a->rangeStart) * f;
    // Equal fractions multiply by equal factors: from 10 to 1000, f = 0.5 gives 10 x 100^0.5 =
    // 100. A start of 0 would divide by zero.
    case kScaleLog: return a->rangeStart != 0 ? a->rangeStart * std::pow(a->rangeEnd / a->rangeStart, f) : 0.0;
    case kScaleProbability: return FractionToProbability(f);
    default: return 0.0;
  }
}

}  // namespace

CurrentAxisTable& CurrentAxes() {
  static CurrentAxisTable table;
  return table;
}
AxisRecord** AxisRoleTable() { return g_roles; }
int& AxisBreakPassCount() { return g_breakPassCount; }
int& AxisBreakPass() { return g_breakPass; }

bool LoadProbabilityTables() {
  for (int i = 0; i < 3; ++i) {
    // A loaded table is kept, so repeated calls are cheap and a call after a failure tries just
    // the tables still absent.
    if (g_probability[i].handle) continue;
    HRSRC found = FindResource(HINSTANCE(), MAKEINTRESOURCE(kProbabilityIds[i]), RT_RCDATA);
    HGLOBAL h = found ? LoadResource(HINSTANCE(), found) : HGLOBAL();
    const void* p = h ? LockResource(h) : nullptr;
    if (!p) {
      if (h) FreeResource(h);
      WarningId(IDS_NO_MEMORY);
      return false;
    }
    g_probability[i] = {h, p};
  }
  return true;
}

// The tables load in order and loading stops at the first failure, so having the last one means
// having all three.
bool ProbabilityTablesLoaded() { return g_probability[2].data != nullptr; }
const uint16_t* ProbabilityMajorTicks() { return static_cast<const uint16_t*>(g_probability[0].data); }
const uint16_t* ProbabilityMinorTicks() { return static_cast<const uint16_t*>(g_probability[1].data); }

// Frees the tables but not the axis records, which belong to the caller. Pointers from the tick
// table functions are invalid afterwards.
void UnlockGraphAxes() {
  CurrentAxes() = CurrentAxisTable{};
  std::fill(std::begin(g_roles), std::end(g_roles), nullptr);
  for (auto& t : g_probability) {
    if (t.handle) FreeResource(t.handle);
    t = {};
  }
}

void LockGraphAxes(std::span<AxisRecord* const> axes) {
  UnlockGraphAxes();
  CurrentAxisTable& table = CurrentAxes();
  for (AxisRecord* a : axes) {
    // Axes past the twelfth are dropped and cannot be bound to a role.
    if (table.count == kMaxCurrentAxes) break;
    table.axes[table.count++] = a;
    if (a->scale == kScaleProbability) LoadProbabilityTables();
    // The first axis of a role wins. An axis type outside the roles stays in the table unbound.
    if (a->axisType < kAxisRoleCount && !g_roles[a->axisType]) g_roles[a->axisType] = a;
  }
}

// The number counts from 1 among the axes of that role, in table order: with X, Y, X locked,
// number 2 of role X is the third entry. A number that is not found leaves the role null, not on
// its earlier axis.
void BindAxisRole(int role, int number) {
  if (role < 0 || role >= kAxisRoleCount) return;
  g_roles[role] = nullptr;
  if (number <= 0) return;
  const CurrentAxisTable& table = CurrentAxes();
  int seen = 0;
  for (int i = 0; i < table.count; ++i) {
    if (table.axes[i]->axisType == role && ++seen == number) {
      g_roles[role] = table.axes[i];
      return;
    }
  }
}

void PrepareGraphAxes(const CurveRecord* curve, int graph_type) {
  g_breakPassCount = 1;
  // A stored 0 comes only from damaged or old files and means the first axis.
  const int n[3] = {std::max<int>(curve->axisNumber[0], 1), std::max<int>(curve->axisNumber[1], 1),
                    std::max<int>(curve->axisNumber[2], 1)};
  switch (graph_type) {
    case kGraphPolar:
    case kGraphPolar3D:
      // The first axis number belongs to the angle and the second to the radius, the reverse of
      // the order of the role values.
      BindAxisRole(kAxisRolePolarAngle, n[0]), BindAxisRole(kAxisRolePolarRadius, n[1]), BindAxisRole(kAxisRoleZ, n[2]);
      break;
    case kGraphSmith:
    case kGraphSmith3D:
      BindAxisRole(kAxisRoleSmithResistance, n[0]), BindAxisRole(kAxisRoleSmithReactance, n[1]);
      BindAxisRole(kAxisRoleZ, n[2]);
      break;
    case kGraphRect:
      BindAxisRole(kAxisRoleX, n[0]);
      if (g_roles[kAxisRoleX] && (g_roles[kAxisRoleX]->flags & kAxisBreakOn)) g_breakPassCount = 2;
      BindAxisRole(kAxisRoleY, n[1]);
      // Doubling covers each combination of sides: four passes when both axes are broken, two when
      // one is.
      if (g_roles[kAxisRoleY] && (g_roles[kAxisRoleY]->flags & kAxisBreakOn)) g_breakPassCount *= 2;
      break;
    case kGraph3DNoFrame:
      // The curve's first axis number selects all three axes here.
      BindAxisRole(kAxisRoleX, n[0]), BindAxisRole(kAxisRoleY, n[0]), BindAxisRole(kAxisRoleZ, n[0]);
      break;
    case kGraphLinkedScatter:
      // Entries are filled by position in the table, whatever the axis type, so the first two
      // locked axes act as X and Y.
      for (int r = 0; r < kAxisRoleCount; ++r) g_roles[r] = r < CurrentAxes().count ? CurrentAxes().axes[r] : nullptr;
      break;
    case kGraphPie:
    case kGraph3DLook:
    case kGraphBox3D:
    case kGraphQuadrants:
    case kGraphQuadrants3D:
    case kGraphFront3D:
      BindAxisRole(kAxisRoleX, n[0]), BindAxisRole(kAxisRoleY, n[1]), BindAxisRole(kAxisRoleZ, n[2]);
      break;
    default: break;
  }
  // Runs after the binding because the bounds come from the X, Y and Z roles just set.
  SetPlotCubeBounds(AppView().cube);
}

void SetPlotCubeBounds(double* bounds) {
  // The index serves as role (X, Y, Z are 0 to 2) and as offset, lows first. An origin of -0.4 and
  // length 0.7 give -0.4 and 0.3; a role without an axis keeps the full -0.5 to 0.5.
  for (int i = 0; i < 3; ++i) {
    bounds[i] = -0.5, bounds[i + 3] = 0.5;
    if (const AxisRecord* a = g_roles[i]) {
      bounds[i] = a->worldOrigin;
      bounds[i + 3] = a->worldOrigin + a->worldLength;
    }
  }
}

// The pass number is a set of bits, one for each broken axis, and a set bit selects the upper
// side. It relies on the pass count from PrepareGraphAxes.
void SelectAxisBreakPass(int pass) {
  g_breakPass = pass;
  if (AxisRecord* x = g_roles[kAxisRoleX]) {
    AxisClearAboveBreak(x);
    if ((x->flags & kAxisBreakOn) && (pass & 1)) AxisSetAboveBreak(x);
  }
  if (AxisRecord* y = g_roles[kAxisRoleY]) {
    AxisClearAboveBreak(y);
    // With two passes a single axis is broken and uses bit 0, even if it is Y. With four, X has
    // bit 0 and Y bit 1, so pass 2 draws X below and Y above its break.
    int bit = g_breakPassCount == 2 ? 1 : 2;
    if ((y->flags & kAxisBreakOn) && (pass & bit)) AxisSetAboveBreak(y);
  }
}

double AxisValueToFraction(const AxisRecord* a, double v) {
  if (!a) return -0.5;
  double f = 0;
  switch (a->scale) {
    case kScaleLinear: f = LinearFraction(a, v); break;
    case kScaleLog:
      // Values or limits without a logarithm leave f at 0, the start of the axis. Otherwise equal
      // ratios take equal lengths: 100 on 1 to 1000 gives 2 / 3.
      if (v > 0 && a->rangeStart > 0 && a->rangeEnd > 0) {
        f = std::log10(v / a->rangeStart) / std::log10(a->rangeEnd / a->rangeStart);
      }
      break;
    // The probability scale has a fixed span, so the axis limits play no part.
    case kScaleProbability: f = ProbabilityToFraction(v); break;
    default: break;
  }
  // Reversal comes after the scale and break, so it mirrors the finished fraction.
  if (a->flags & kAxisReverse) f = 1 - f;
  return a->worldOrigin + a->worldLength * f;
}

double ProbabilityToFraction(double x) {
  double p = x * 0.01;
  // Values at or below 0.01 percent and at or above 99.99 go straight to the ends without the
  // table. The infinities leave here too, so the finite test below catches NaN.
  if (p <= 0.0001) return 0.0;
  if (p >= 0.9999) return 1.0;
  if (!ProbabilityTablesLoaded() || !std::isfinite(p)) return 0.0;
  // The key is in the table's hundredths of a percent, so 25 percent looks up 2500, while the
  // interpolation itself uses the unrounded p. A quantile of 0 lands on fraction 0.5.
  int key = static_cast<int>(std::floor(p * 10000));
  double z = InterpolateQuantiles(0, 1, key, p, 10000.0, 1000.0);
  return (z + kQuantileHalfSpan) * kQuantileToFraction;
}

double FractionToProbability(double f) {
  if (!ProbabilityTablesLoaded() || !std::isfinite(f)) return 0.0;
  double z = kQuantileSpan * f - kQuantileHalfSpan;
  // The clamp comes before the cast, since converting a double outside the range of int is
  // undefined.
  int key = static_cast<int>(std::clamp(std::floor(z * 1000), -32768.0, 32767.0));
  return 100 * InterpolateQuantiles(1, 0, key, z, 1000.0, 10000.0);
}

double ApplyAxisConversion(const AxisRecord* a, double v) {
  if (!a) return v;
  switch (a->conversion) {
    case 1: return 100 * v;
    // Zero has no logarithm and gets a tiny finite number in place of minus infinity. Other values
    // go by magnitude, so 100 and -100 both give 20.
    case 2: return v == 0 ? -1e-300 : 10 * std::log10(std::fabs(v));
    case 3: return v == 0 ? -1e-300 : std::log(std::fabs(v)) / std::log(2.0);
    // The bounds 300 and 690 keep both powers within the range of a double; past them the result
    // is held at 1e-300 or 1e+300.
    case 4: return std::fabs(v) < 300 ? std::pow(10.0, v) : (v < 0 ? 1e-300 : 1e+300);
    case 5: return std::fabs(v) < 690 ? std::exp(v) : (v < 0 ? 1e-300 : 1e+300);
    default: return v;
  }
}

double UnmapDataX(const CurveMapping& d, double wx, double, double) {
  return UnmapAlong(g_roles[kAxisRoleX], ProjectionOf(d), 1, wx);
}
double UnmapDataY(const CurveMapping& d, double, double wy, double) {
  return UnmapAlong(g_roles[kAxisRoleY], ProjectionOf(d), 2, wy);
}
double UnmapDataZ(const CurveMapping& d, double, double, double wz) {
  return UnmapAlong(g_roles[kAxisRoleZ], ProjectionOf(d), 3, wz);
}

void PlaceAxis(CurveMapping& d) {
  CurveClipWindow& w = d.clipWindow;
  // The reset to the full cube comes first, so graph types that return below, and roles without an
  // axis, keep that window. Call again after SelectAxisBreakPass, since the X and Y ranges follow
  // the selected side.
  w = CurveClipWindow{};
  int type = GraphTypeOf(d);
  if (type != kGraphPie && type != kGraphRect && type != kGraphQuadrants) return;
  if (const AxisRecord* x = g_roles[kAxisRoleX]) ClipRangeOf(x, &w.xLow, &w.xHigh);
  if (const AxisRecord* y = g_roles[kAxisRoleY]) ClipRangeOf(y, &w.yLow, &w.yHigh);
  if (const AxisRecord* z = g_roles[kAxisRoleZ]) {
    w.zLow = z->worldOrigin;
    w.zHigh = z->worldOrigin + z->worldLength;
  }
}

void PlaceAxis(const GraphRecord* graph, double clip_window[6]) {
  // The curve can be null because the window depends on the graph type and the bound roles alone.
  CurveMapping d{graph, nullptr, {}};
  PlaceAxis(d);
  const CurveClipWindow& w = d.clipWindow;
  const double out[6] = {w.xLow, w.xHigh, w.yLow, w.yHigh, w.zLow, w.zHigh};
  std::copy(out, out + 6, clip_window);
}

void BeginPlotAreaClip(const CurveMapping& d) {
  // The clip is saved even for types that set none, so EndPlotAreaClip can restore
  // unconditionally. The two calls must be paired.
  GfxSaveClip();
  int type = GraphTypeOf(d);
  if (type == kGraphPie || type == kGraphRect || type == kGraphQuadrants) {
    const CurveClipWindow& w = d.clipWindow;
    GfxClipRect3D(w.xLow, w.yLow, w.xHigh, w.yHigh);
  }
}

void EndPlotAreaClip() { GfxRestoreClip(); }

// ---- coordinate systems

namespace {

double AngleFactor() { return AngleInDegrees ? 0.017453293 : 1.0; }

double Multiplied(const AxisRecord* a, double v) {
  return (a && (a->flags & kAxisMultiplierOn)) ? v * a->multiplier : v;
}

// Expects c after coordinate conversion and multiplier. Without an axis, or projected along it,
// the point lies on the back plane, whose entries are in the order Z, X, Y.
double MapAlong(int role, int projection_code, int back_plane, const CurveMapping& d, double c) {
  const AxisRecord* a = g_roles[role];
  if (!a || ProjectionOf(d) == projection_code) return AppView().backPlane[back_plane];
  return AxisValueToFraction(a, ApplyAxisConversion(a, c));
}

// The polar point as world x (want_x) or y.
double MapPolar(const CurveMapping&, double x, double y, bool want_x) {
  const AxisRecord* r_axis = g_roles[kAxisRolePolarRadius];
  const AxisRecord* a_axis = g_roles[kAxisRolePolarAngle];
  if (!r_axis || !a_axis) return AppView().backPlane[want_x ? 1 : 2];
  double m_r = AxisMultiplier(r_axis), m_a = AxisMultiplier(a_axis);
  // The start limit is in multiplied units, so it is divided back before the comparison with y: a
  // start of 20 and multiplier 2 give 10. Smaller radii are raised to it and cannot cross the
  // centre.
  double t = m_r != 0 ? r_axis->rangeStart / m_r : r_axis->rangeStart;
  if (t > y && t != 0) y = t;
  if (m_r != 0) y *= m_r;
  if (m_a != 0) x *= m_a;
  double a_span = a_axis->rangeEnd - a_axis->rangeStart;
  // The angle axis covers one full turn whatever its units: on 0 to 360, x = 90 gives a quarter
  // turn.
  double theta = a_span == 0 ? 0 : (x - a_axis->rangeStart) / a_span * 6.283185308;
  double r_span = r_axis->rangeEnd - r_axis->rangeStart;
  double r = r_span == 0 ? 0 : (y - r_axis->rangeStart) / r_span;
  if (r > 1) r = 1;
  if (r_axis->flags & kAxisReverse) r = 1 - r;
  bool clockwise = (a_axis->flags & kAxisReverse) != 0;
  double c = std::cos(theta), s = std::sin(theta);
  // Swapping sine and cosine moves the zero angle from the right to the top and reverses the
  // direction. The factor 0.5 puts the rim at the edge of the cube.
  if (want_x) return 0.5 * r * (clockwise ? s : c);
  return 0.5 * r * (clockwise ? c : s);
}

double MapSmith(const CurveMapping& d, double x, double y, double z, bool want_x) {
  AxisRecord* res = g_roles[kAxisRoleSmithResistance];
  AxisRecord* rea = g_roles[kAxisRoleSmithReactance];
  if (!res || !rea) return AppView().backPlane[want_x ? 1 : 2];
  AxisRecord* saved_x = g_roles[kAxisRoleX];
  AxisRecord* saved_y = g_roles[kAxisRoleY];
  // ConvertCoordX and ConvertCoordY read the X and Y roles, so the Smith axes stand in to apply
  // their multipliers. The old roles must return before the function ends, or later mapping would
  // use the wrong axes.
  g_roles[kAxisRoleX] = res, g_roles[kAxisRoleY] = rea;
  double r = ConvertCoordX(d, x, y, z), q = ConvertCoordY(d, x, y, z);
  g_roles[kAxisRoleX] = saved_x, g_roles[kAxisRoleY] = saved_y;
  double u = r + 1;
  double den = u * u + q * q;
  // This is (z - 1) / (z + 1) for z = r + jq, halved to fit the cube: r = 1, q = 0 lands in the
  // centre and r = 0, q = 1 at (0, 0.5). Close to r = -1 the divisor can vanish, so x is set to
  // the right edge.
  if (want_x) return std::fabs(u) < 0.001 ? 0.5 : 0.5 * (r * r - 1 + q * q) / den;
  return (u == 0 && q == 0) ? 0.0 : q / den;
}

}  // namespace

// Bits 3 and 4 of curveFlags select the conversion: 1 takes x as radius and y as angle, 2 adds z
// as the elevation. With conversion 1 in degrees, radius 2 at 60 gives 1. The multiplier applies
// to the converted value, not to the radius.
double ConvertCoordX(const CurveMapping& d, double x, double y, double z) {
  double k = AngleFactor(), v = x;
  int conv = d.curve ? d.curve->curveFlags >> 3 & 3 : 0;
  if (conv == 1) v = x * std::cos(k * y);
  if (conv == 2) v = x * std::cos(k * y) * std::cos(k * z);
  return Multiplied(g_roles[kAxisRoleX], v);
}

double ConvertCoordY(const CurveMapping& d, double x, double y, double z) {
  double k = AngleFactor(), v = y;
  int conv = d.curve ? d.curve->curveFlags >> 3 & 3 : 0;
  if (conv == 1) v = x * std::sin(k * y);
  if (conv == 2) v = x * std::sin(k * y) * std::cos(k * z);
  return Multiplied(g_roles[kAxisRoleY], v);
}

double ConvertCoordZ(const CurveMapping& d, double x, double, double z) {
  double k = AngleFactor(), v = z;
  int conv = d.curve ? d.curve->curveFlags >> 3 & 3 : 0;
  // Conversion 1 turns the point within the XY plane, so z changes under conversion 2 alone.
  if (conv == 2) v = x * std::sin(k * z);
  return Multiplied(g_roles[kAxisRoleZ], v);
}

double MapDataX(const CurveMapping& d, double x, double y, double z) {
  if (!g_roles[kAxisRoleX] || ProjectionOf(d) == 1) return AppView().backPlane[1];
  return MapAlong(kAxisRoleX, 1, 1, d, ConvertCoordX(d, x, y, z));
}

double MapDataY(const CurveMapping& d, double x, double y, double z) {
  if (!g_roles[kAxisRoleY] || ProjectionOf(d) == 2) return AppView().backPlane[2];
  return MapAlong(kAxisRoleY, 2, 2, d, ConvertCoordY(d, x, y, z));
}

double MapDataZ(const CurveMapping& d, double x, double y, double z) {
  if (!g_roles[kAxisRoleZ] || ProjectionOf(d) == 3) return AppView().backPlane[0];
  // Code 4 projects along Z as code 3 does, but onto the plane opposite the back plane.
  if (ProjectionOf(d) == 4) return -AppView().backPlane[0];
  return MapAlong(kAxisRoleZ, 3, 0, d, ConvertCoordZ(d, x, y, z));
}

double MapPolarX(const CurveMapping& d, double x, double y, double) { return MapPolar(d, x, y, true); }
double MapPolarY(const CurveMapping& d, double x, double y, double) { return MapPolar(d, x, y, false); }
double MapSmithX(const CurveMapping& d, double x, double y, double z) { return MapSmith(d, x, y, z, true); }
double MapSmithY(const CurveMapping& d, double x, double y, double z) { return MapSmith(d, x, y, z, false); }

namespace {

// The graph types whose points map along X and Y alone, z to 0.
bool MapsXAndYOnly(int graphType) {
  switch (graphType) {
    case kGraph3DLook:
    case kGraphRect:
    case kGraphLinkedScatter:
    case kGraphQuadrants:
    case kGraphQuadrants3D:
    case kGraphFront3D: return true;
    default: return false;
  }
}

}  // namespace

void MapDataPoint(const CurveMapping& d, double x, double y, double z, double* wx, double* wy, double* wz) {
  *wx = *wy = *wz = 0.0;
  if (MapsXAndYOnly(GraphTypeOf(d))) {
    *wx = MapDataX(d, x, y, z), *wy = MapDataY(d, x, y, z);
    // The gap is applied to world coordinates: 0 moves to 0.02, while 0.5 stays at the edge.
    if (d.graph->quadrants & 0x02) *wx = QuadrantGap(*wx), *wy = QuadrantGap(*wy);
    return;
  }
  switch (GraphTypeOf(d)) {
    // The 3-D variants add z and then share the flat type's x and y. Types without a case keep 0
    // for all three.
    case kGraphPolar3D: *wz = MapDataZ(d, x, y, z); [[fallthrough]];
    case kGraphPolar: *wx = MapPolarX(d, x, y, z), *wy = MapPolarY(d, x, y, z); break;
    case kGraphSmith3D: *wz = MapDataZ(d, x, y, z); [[fallthrough]];
    case kGraphSmith: *wx = MapSmithX(d, x, y, z), *wy = MapSmithY(d, x, y, z); break;
    case kGraphBox3D:
    case kGraph3DNoFrame: *wx = MapDataX(d, x, y, z), *wy = MapDataY(d, x, y, z), *wz = MapDataZ(d, x, y, z); break;
    default: break;
  }
}

namespace {

// The axis of the role as a plain map, when MapDataX or MapDataY would take
// it through the linear scale alone.
bool PlainAxisOf(int role, int projection_code, const CurveMapping& d, PlainAxisMap* out) {
  const AxisRecord* a = g_roles[role];
  if (!a || ProjectionOf(d) == projection_code || a->scale != kScaleLinear || (a->flags & kAxisBreakOn)) return false;
  // Codes outside 1 to 5 leave values unchanged in ApplyAxisConversion, so they still count as
  // plain.
  if (a->conversion >= 1 && a->conversion <= 5) return false;
  *out = PlainAxisMap{a->rangeStart,
                      a->rangeEnd - a->rangeStart,
                      a->worldOrigin,
                      a->worldLength,
                      a->multiplier,
                      (a->flags & kAxisMultiplierOn) != 0,
                      (a->flags & kAxisReverse) != 0};
  return true;
}

}  // namespace

bool PreparePlainPointMap(const CurveMapping& d, PlainPointMap* out) {
  if (!MapsXAndYOnly(GraphTypeOf(d))) return false;
  // A coordinate conversion mixes x, y and z, which two separate axis maps cannot express.
  if (d.curve && (d.curve->curveFlags >> 3 & 3) != 0) return false;
  out->quadrantGap = (d.graph->quadrants & 0x02) != 0;
  // The maps are copies, so prepare them again after roles or limits change. When Y fails, x is
  // already filled; use the result only on true.
  return PlainAxisOf(kAxisRoleX, 1, d, &out->x) && PlainAxisOf(kAxisRoleY, 2, d, &out->y);
}

void MapDataPointVec(const CurveMapping& d, double x, double y, double z, double out[3]) {
  MapDataPoint(d, x, y, z, &out[0], &out[1], &out[2]);
}

void ProjectDataPoint(const CurveMapping& d, double x, double y, double z, int16_t* dx, int16_t* dy, int16_t* depth) {
  double w[3];
  MapDataPointVec(d, x, y, z, w);
  GfxProjectPoint(w[0], w[1], w[2], dx, dy, depth);
}

int16_t DataPointDepth(const CurveMapping& d, double x, double y, double z) {
  int16_t dx, dy, depth;
  ProjectDataPoint(d, x, y, z, &dx, &dy, &depth);
  return depth;
}

// Flat types recover x and y; the 3-D types recover z alone and leave x and y at 0. On false all
// three are 0.
bool UnmapDataPoint(const CurveMapping& d, double* x, double* y, double* z, double wx, double wy, double wz) {
  *x = *y = *z = 0.0;
  switch (GraphTypeOf(d)) {
    case kGraphRect:
    case kGraphLinkedScatter:
    case kGraphFront3D: *x = UnmapDataX(d, wx, wy, wz), *y = UnmapDataY(d, wx, wy, wz); return true;
    case kGraphPolar3D:
    case kGraphSmith3D:
    case kGraphBox3D:
    case kGraph3DNoFrame: *z = UnmapDataZ(d, wx, wy, wz); return true;
    default: return false;
  }
}

// Starts from the world point and moves it onto the plane chosen by areaMode: 1 and 2 are the low
// and high Y sides, 3 and 4 the X sides, 5 the zero value. In the cube array the lows are entries
// 0 to 2 and the highs 3 to 5.
void MapDataPointOnPlane(const CurveMapping& d, double* x, double* y, double* z, double wx, double wy, double wz) {
  int p = d.curve ? d.curve->areaMode : 0;
  const double* cube = AppView().cube;
  const float* back = AppView().backPlane;
  *x = wx, *y = wy, *z = wz;
  switch (GraphTypeOf(d)) {
    case kGraphPolar:
    case kGraphPolar3D:
      // Any mode collapses the point to where radius 0 and angle 0 map.
      if (p != 0) *x = MapPolarX(d, 0, 0, 0), *y = MapPolarY(d, 0, 0, 0), *z = 0.0;
      break;
    case kGraphSmith:
    case kGraphSmith3D:
      if (p == 3) *x = cube[0];
      if (p == 4) *x = cube[3];
      // The point where zero resistance and reactance map: 0.5 x (0 - 1) / 1 = -0.5, and y = 0.
      if (p == 5) *x = -0.5, *y = 0.0;
      if (p == 1) *y = cube[1];
      if (p == 2) *y = cube[4];
      *z = 0.0;
      break;
    case kGraphBox3D:
      // In the box, modes 3 and 4 set x and y together, and modes 1, 2 and 5 act on z instead of
      // y.
      if (p == 3) *x = back[1], *y = back[2];
      if (p == 4) *x = -back[1], *y = -back[2];
      if (p == 1) *z = back[0];
      if (p == 2) *z = -back[0];
      if (p == 5) *z = MapDataZ(d, 0, 0, 0);
      break;
    default:
      if (p == 3) *x = cube[0];
      if (p == 4) *x = cube[3];
      if (p == 1) *y = cube[1];
      if (p == 2) *y = cube[4];
      // The base is where the value 0 falls on the Y axis, so it moves with the limits and scale.
      if (p == 5) *y = MapDataY(d, 0, 0, 0);
      *z = 0.0;
      break;
  }
}
