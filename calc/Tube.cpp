/*
 * Builds a tube around a path of points in space and writes its surface as three tables for X, Y
 * and Z, with a row for each path point and a column for each position on the ring. TubulateCurve
 * reads the complete points, closes the path on request and takes derivatives along it. AnglesOf
 * turns each direction into three angles, which are listed in degrees in a fourth table and then
 * used to rotate a circle of the point's radius into place. The angles are worked out in path
 * order, because a point without a direction takes its beta from the one before.
 */
#include "calc/Tube.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "calc/DataSeam.h"
#include "calc/ProcessOutput.h"
#include "res/ssdlg.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

namespace {

constexpr uint16_t kRadiusSourceBits = 0x03;
constexpr uint16_t kRadiiFromRange = 1;
constexpr uint16_t kClosedPath = 0x04;
constexpr int kInfoTable = 3;
constexpr int32_t kPointsPerPoll = 100;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Index k means the same point in all four vectors, so whatever adds a point must extend each of
// them.
struct Path {
  std::vector<double> x, y, z, r;
  size_t Count() const { return x.size(); }
};

// One series of the range: its values and whether each is a finite number.
bool ReadSeries(const Worksheet* source, const CellRange& given, std::vector<double>* values,
                std::vector<bool>* valid) {
  auto read = AppDataVariableServices().readSeriesValues;
  CellRange range;
  if (!read || !ClipRangeToSheet(source, given, &range)) return false;
  HGLOBAL hv{}, hf{};
  int32_t count = 0;
  if (!read(source, range, 0, &hv, &hf, &count, 0, 0)) return false;
  bool ok = true;
  // The values are copied while both blocks are locked. Leaving this scope, normally or by
  // exception, releases the locks before the handles are freed below.
  try {
    DataLock<const double> v(hv);
    DataLock<const uint8_t> f(hf);
    values->assign(v.get(), v.get() + count);
    valid->resize(count);
    for (int32_t k = 0; k < count; ++k) (*valid)[k] = f.get()[k] == 1 && std::isfinite(v.get()[k]);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    ok = false;
  }
  for (HGLOBAL h : {hv, hf})
    if (h) GlobalFree(h);
  return ok;
}

// The path's points where every coordinate (and radius) is a number.
bool ReadPath(const Worksheet* source, const TubeParams& p, Path* path) {
  const bool radii = (p.flags & kRadiusSourceBits) == kRadiiFromRange;
  std::vector<double> v[4];
  std::vector<bool> ok[4];
  const CellRange* ranges[4] = {&p.x, &p.y, &p.z, &p.radii};
  const int series = radii ? 4 : 3;
  for (int s = 0; s < series; ++s)
    if (!ReadSeries(source, *ranges[s], &v[s], &ok[s])) return false;
  size_t n = v[0].size();
  // The shortest series sets the number of points; the surplus of the others is ignored.
  for (int s = 1; s < series; ++s) n = std::min(n, v[s].size());
  std::vector<double>* out[4] = {&path->x, &path->y, &path->z, &path->r};
  const double radius = p.radius;
  for (size_t k = 0; k < n; ++k) {
    if (k % kPointsPerPoll == 0 && CheckUserAbort()) return false;
    bool all = true;
    for (int s = 0; s < series; ++s) all = all && ok[s][k];
    // A point with a missing value is dropped from every series, so the path runs straight from
    // its predecessor to its successor.
    if (!all) continue;
    for (int s = 0; s < series; ++s) out[s]->push_back(v[s][k]);
    if (!radii) path->r.push_back(radius);
  }
  return true;
}

struct Angles {
  double alpha, beta, gamma;
};

// The ring's orientation at a point from the path's direction there.
Angles AnglesOf(double dx, double dy, double dz, double previousBeta) {
  Angles a{};
  const double h = std::sqrt(dy * dy + dz * dz), t = std::sqrt(dx * dx + h * h);
  // Without the test, a path along x with dz = 0 would reach atan2(0, -0.0), which is 180 degrees
  // and not 0.
  a.gamma = dy == 0 && dz == 0 ? 0.0 : std::atan2(dy, -dz);
  // A direction along +x gives 90 degrees, one at right angles to x gives 180. With no direction
  // at all, where neighbouring points coincide, the previous beta carries on and the division by
  // zero is avoided.
  a.beta = t != 0 ? std::atan2(dx / t, -h / t) : previousBeta;
  const double sb = std::sin(a.beta), cb = std::cos(a.beta), sg = std::sin(a.gamma), cg = std::cos(a.gamma);
  const double A = sb * (sg + cg) - cg + cb + sg, B = sg * (1 - sb) - cg * (1 + sb) - cb;
  a.alpha = A == 0 && B == 0 ? 0.0 : std::atan2(A, B);
  return a;
}

void WriteHeaders(Worksheet* out) {
  const char* names[] = {"X", "Y", "Z"};
  for (int t = 0; t < 3; ++t) SetOutputText(out, t, 0, 0, names[t]);
  const char* info[] = {"alpha", "beta", "gamma", "x", "x'", "y", "y'", "z", "z'"};
  for (int c = 0; c < 9; ++c) SetOutputText(out, kInfoTable, 0, c, info[c]);
}

}  // namespace

void SequenceDerivative(const double* p, double* d, int32_t n) {
  if (n <= 0) return;
  if (n == 1) {
    d[0] = 0;
    return;
  }
  if (n == 2) {
    d[0] = d[1] = p[1] - p[0];
    return;
  }
  // The ends use one-sided formulas over three points, which is why shorter sequences are handled
  // above. The spacing counts as 1. For 0, 1, 4 the results are 0, 2 and 4, the exact slopes of a
  // parabola.
  d[0] = (4 * p[1] - 3 * p[0] - p[2]) / 2;
  for (int32_t i = 1; i < n - 1; ++i) d[i] = (p[i + 1] - p[i - 1]) / 2;
  d[n - 1] = (3 * p[n - 1] - 4 * p[n - 2] + p[n - 3]) / 2;
}

int TubulateCurve(const Worksheet* source, const TubeParams* params, Worksheet* out) {
  const TubeParams& p = *params;
  Path path;
  try {
    if (!ReadPath(source, p, &path)) return 0;
    if (path.Count() == 0) {
      WarningId(IDS_TUBE_NO_POINTS);
      return 0;
    }
    if (p.flags & kClosedPath) {
      // Repeating the first point makes the last ring share its centre and radius. This has to
      // happen before n is taken and the derivatives are formed; the check above ensures that
      // there is a first element.
      for (auto* v : {&path.x, &path.y, &path.z, &path.r}) v->push_back(v->front());
    }
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  const int32_t n = static_cast<int32_t>(path.Count());
  std::vector<double> dx, dy, dz;
  try {
    dx.resize(n), dy.resize(n), dz.resize(n);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  SequenceDerivative(path.x.data(), dx.data(), n);
  SequenceDerivative(path.y.data(), dy.data(), n);
  SequenceDerivative(path.z.data(), dz.data(), n);
  const int m = std::max<int>(p.ringPoints, 0);
  EnsureOutputTables(out, 4);
  // The last cell of each table is written before the loops, and a failure here is reported as
  // lack of memory; the later writes go unchecked.
  for (int t = 0; t < 3; ++t)
    if (!WorksheetSetNumber(out, t, n, m + 1, 0.0)) {
      NoMemoryMessage();
      return 0;
    }
  WriteHeaders(out);
  std::vector<Angles> angles(n);
  // This is 0, the beta used when the very first point has no direction.
  double beta = std::atan2(0.0, 1.0);
  for (int32_t v = 0; v < n; ++v) {
    angles[v] = AnglesOf(dx[v], dy[v], dz[v], beta);
    beta = angles[v].beta;
    const double row[9] = {angles[v].alpha * kDegreesPerRadian,
                           angles[v].beta * kDegreesPerRadian,
                           angles[v].gamma * kDegreesPerRadian,
                           path.x[v],
                           dx[v],
                           path.y[v],
                           dy[v],
                           path.z[v],
                           dz[v]};
    for (int c = 0; c < 9; ++c) WorksheetSetNumber(out, kInfoTable, v + 1, c, row[c]);
  }
  // There are m steps but m + 1 columns, as k = m comes back to the start and closes the ring.
  // With 4 ring points the columns stand at 0, 90, 180, 270 and 360 degrees. With m = 0 a single
  // column at angle 0 remains.
  const double step = m >= 1 ? 2 * std::numbers::pi / m : 0.0;
  for (int k = 0; k <= m; ++k) {
    const double st = std::sin(k * step), ct = std::cos(k * step);
    for (int32_t v = 0; v < n; ++v) {
      // An abort answers 0 and leaves the columns written so far in the output.
      if (v % kPointsPerPoll == 0 && CheckUserAbort()) return 0;
      const Angles& a = angles[v];
      const double sa = std::sin(a.alpha), ca = std::cos(a.alpha), sb = std::sin(a.beta), cb = std::cos(a.beta);
      const double sg = std::sin(a.gamma), cg = std::cos(a.gamma), r = path.r[v];
      // Multiplied out, alpha and the ring angle occur only as their sum, so alpha shifts where
      // the ring begins without tilting it. For a path along +x, beta is 90 degrees and gamma 0: x
      // then stays at the path's own value up to rounding, while y and z run round a circle of
      // radius r.
      const double x = path.x[v] + r * (-sa * cb * st + ca * cb * ct);
      const double y = path.y[v] + r * ((ca * cg - sa * sb * sg) * st + (ca * sb * sg + sa * cg) * ct);
      const double z = path.z[v] + r * ((ca * sg + sa * sb * cg) * st + (sa * sg - ca * sb * cg) * ct);
      WorksheetSetNumber(out, 0, v + 1, k + 1, x);
      WorksheetSetNumber(out, 1, v + 1, k + 1, y);
      WorksheetSetNumber(out, 2, v + 1, k + 1, z);
    }
  }
  return 1;
}
