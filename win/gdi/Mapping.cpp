/*
 * Converts points and lengths between logical and device units in integer arithmetic, and
 * implements the calls that set the mapping in a DC's state. A setter finds the DC, passes the
 * call to Record, then changes an origin, the extents or the mode; conversions read those fields
 * afresh, so a change affects later conversions only. Extent setters act only in the isotropic and
 * anisotropic modes and refuse zeros, since extents serve as divisors. The point conversions clamp
 * after adding the target origin.
 */
#include "win/gdi/Mapping.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "win/gdi/Region.h"
#include "win/kernel.h"

namespace win::gdi {

// Works on magnitudes and puts the sign back at the end, because integer division truncates toward
// zero. Adding half the divisor first, doubled to stay whole, does the rounding: 7 * 1 / 2 gives
// (14 + 2) / 4 = 4, and -7 gives -4.
int64_t MulDivRound64(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  constexpr int64_t kSmall = int64_t{1} << 30;
  // Within these bounds the product stays below 2^61, so twice it plus |c| still fits a signed
  // 64-bit value.
  if (a > -kSmall && a < kSmall && b > -2 * kSmall && b < 2 * kSmall && c > -2 * kSmall && c < 2 * kSmall) {
    // The usual coordinates and extents: the same sums in 64 bits, without a 128-bit division.
    int64_t p = a * b;
    bool negative = (p < 0) != (c < 0);
    int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
    int64_t q = (2 * ap + ac) / (2 * ac);
    return negative ? -q : q;
  }
  // The cast comes before the multiplication, so the product is formed in 128 bits and does not
  // wrap in 64.
  __int128 p = static_cast<__int128>(a) * b;
  bool negative = (p < 0) != (c < 0);
  __int128 ap = p < 0 ? -p : p;
  __int128 ac = c < 0 ? -static_cast<__int128>(c) : c;
  __int128 q = (2 * ap + ac) / (2 * ac);
  return static_cast<int64_t>(negative ? -q : q);
}

int MulDivRound(int a, int b, int c) { return MulDiv(a, b, c); }

namespace {

int Saturate(int64_t v) { return SaturateDevice(v); }

// One axis of the mapping: (v - org) * ext / window ext rounded half away
// from zero, plus the viewport origin. Where the rounded numerator
// n = 2|(v - org) * ext| + |wext| is below 2^32 (every page coordinate), the
// division by d = 2|wext| is a multiplication by m = ceil(2^64 / d) keeping
// the high word, which is exact there: n * m / 2^64 = n / d + n * e / (d * 2^64)
// with e = m * d - 2^64 < d, and n * e < 2^64 keeps the remainder below d.
class AxisMapping {
 public:
  AxisMapping() = default;
  AxisMapping(int org, int vorg, int ext, int wext) : org_(org), vorg_(vorg), ext_(ext), wext_(wext) {
    // Widened before the absolute value, so that INT_MIN has a magnitude.
    const uint64_t den = 2 * static_cast<uint64_t>(std::llabs(int64_t{wext}));
    if (den == 0) return;  // every point takes the division, which answers -1
    // UINT64_MAX / den + 1 is the ceiling of 2^64 / den, also when den is a power of two; den is
    // at least 2 here, so the sum does not wrap.
    magic_ = UINT64_MAX / den + 1;
    // What 2|(v - org) * ext| may reach with n still below 2^32. With ext 2 and wext 3, limit_
    // becomes (2^32 - 1 - 3) / 4 = 1073741823. A zero ext makes the product zero, so no distance
    // is too far.
    const int64_t room = (int64_t{1} << 32) - 1 - std::llabs(int64_t{wext});
    limit_ = ext == 0 ? INT64_MAX : room / (2 * std::llabs(int64_t{ext}));
  }
  bool Maps(int org, int vorg, int ext, int wext) const {
    return org_ == org && vorg_ == vorg && ext_ == ext && wext_ == wext;
  }
  // The result is not clamped; callers saturate it. With org 0, vorg 10, ext 2 and wext 3, v = 4
  // gives p = 8, n = 19 and q = 19 / 6 = 3, hence 13.
  int64_t Map(int v) const {
    const int64_t a = int64_t{v} - org_;
    // With limit_ at -1 this test holds even for a = 0, so an axis without a reciprocal never uses
    // magic_.
    if (a > limit_ || a < -limit_) return MulDivRound64(a, ext_, wext_) + vorg_;
    const int64_t p = a * ext_;
    const uint64_t n = 2 * static_cast<uint64_t>(p < 0 ? -p : p) + static_cast<uint64_t>(wext_ < 0 ? -int64_t{wext_} : wext_);
    const auto q = static_cast<int64_t>((static_cast<unsigned __int128>(n) * magic_) >> 64);
    return ((p < 0) != (wext_ < 0) ? -q : q) + vorg_;
  }

 private:
  int org_ = 0, vorg_ = 0, ext_ = 0, wext_ = 0;
  uint64_t magic_ = 0;
  int64_t limit_ = -1;  // below 0: no point takes the multiplication
};

// The axes of the state last mapped: drawing maps shape after shape through
// one state, so the reciprocals are taken once for all of them. (GDI runs on
// one thread, as its handle tables do.)
const AxisMapping& XAxis(const DcState& s) {
  static AxisMapping m;
  // The returned reference is to the shared static, so a later call with another state changes
  // what it refers to. A default-built axis matches only four zeros, and then divides, as a zero
  // window extent requires.
  if (!m.Maps(s.window_org.x, s.viewport_org.x, s.viewport_ext.x, s.window_ext.x))
    m = AxisMapping(s.window_org.x, s.viewport_org.x, s.viewport_ext.x, s.window_ext.x);
  return m;
}
const AxisMapping& YAxis(const DcState& s) {
  static AxisMapping m;
  if (!m.Maps(s.window_org.y, s.viewport_org.y, s.viewport_ext.y, s.window_ext.y))
    m = AxisMapping(s.window_org.y, s.viewport_org.y, s.viewport_ext.y, s.window_ext.y);
  return m;
}

}  // namespace

// A lone point: two divisions cost less than looking up the reciprocals.
POINT ScaledToDevice(const DcState& s, int x, int y) {
  // The difference is taken in 64 bits, as a coordinate and an origin of opposite sign can lie
  // further apart than an int holds.
  int64_t dx = MulDivRound64(int64_t{x} - s.window_org.x, s.viewport_ext.x, s.window_ext.x);
  int64_t dy = MulDivRound64(int64_t{y} - s.window_org.y, s.viewport_ext.y, s.window_ext.y);
  return POINT{Saturate(dx + s.viewport_org.x), Saturate(dy + s.viewport_org.y)};
}

// in and out may be the same array, as LPtoDP passes it: each point is computed whole before its
// slot is written.
void PointsToDevice(const DcState& s, const POINT* in, size_t n, POINT* out) {
  if (UnitMapping(s)) {
    for (size_t i = 0; i < n; ++i) out[i] = ToDevice(s, in[i].x, in[i].y);
    return;
  }
  const AxisMapping& x = XAxis(s);
  const AxisMapping& y = YAxis(s);
  for (size_t i = 0; i < n; ++i) out[i] = POINT{Saturate(x.Map(in[i].x)), Saturate(y.Map(in[i].y))};
}

// The inverse of ToDevice, with origins and extents exchanged. Rounding makes the round trip
// inexact: at window extent 3 and viewport extent 1, logical 4 maps to device 1, which comes back
// as 3.
POINT ToLogical(const DcState& s, int x, int y) {
  if (s.map_mode == MM_TEXT)
    return POINT{Saturate(int64_t{x} - s.viewport_org.x + s.window_org.x),
                 Saturate(int64_t{y} - s.viewport_org.y + s.window_org.y)};
  int64_t lx = MulDivRound64(int64_t{x} - s.viewport_org.x, s.window_ext.x, s.viewport_ext.x);
  int64_t ly = MulDivRound64(int64_t{y} - s.viewport_org.y, s.window_ext.y, s.viewport_ext.y);
  return POINT{Saturate(lx + s.window_org.x), Saturate(ly + s.window_org.y)};
}

int DeviceWidth(const DcState& s, int logical) {
  if (s.map_mode == MM_TEXT) return std::abs(logical);
  return Saturate(std::llabs(MulDivRound64(logical, s.viewport_ext.x, s.window_ext.x)));
}

// Origins play no part in a length, and the sign of a flipped axis is dropped: 254 units at window
// extent 254 and viewport extent -96 give 96.
int DeviceHeight(const DcState& s, int logical) {
  if (s.map_mode == MM_TEXT) return std::abs(logical);
  return Saturate(std::llabs(MulDivRound64(logical, s.viewport_ext.y, s.window_ext.y)));
}

// A flipped axis swaps the order of the mapped corners, so they are sorted after the mapping, not
// before.
RECT RectToDevice(const DcState& s, int left, int top, int right, int bottom) {
  POINT a = ToDevice(s, left, top);
  POINT b = ToDevice(s, right, bottom);
  return NormalRect(RECT{a.x, a.y, b.x, b.y});
}

}  // namespace win::gdi

using namespace win::gdi;

namespace {

// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) becomes 0x0002FFFF.
DWORD Pack(POINT p) { return MAKELONG(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)); }

// Shrinks the viewport axis with the larger scale until both scales match, keeping its sign. The
// scales are compared by cross products, without division: window 100 x 100 and viewport 200 x
// -100 give 20000 against 10000, so the viewport becomes 100 x -100.
void FixIsotropic(DcState& s) {
  if (s.map_mode != MM_ISOTROPIC) return;
  int64_t wx = s.window_ext.x, wy = s.window_ext.y, vx = s.viewport_ext.x, vy = s.viewport_ext.y;
  if (!wx || !wy || !vx || !vy) return;
  int64_t lhs = std::llabs(vx * wy), rhs = std::llabs(vy * wx);
  if (lhs > rhs) {
    int64_t n = MulDivRound64(std::llabs(vy), std::llabs(wx), std::llabs(wy));
    s.viewport_ext.x = static_cast<int>(vx < 0 ? -n : n);
  } else if (rhs > lhs) {
    int64_t n = MulDivRound64(std::llabs(vx), std::llabs(wy), std::llabs(wx));
    s.viewport_ext.y = static_cast<int>(vy < 0 ? -n : n);
  }
}

bool ExtentsFree(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

}  // namespace

// Returns the previous mode, or 0 for an unknown DC or a mode out of range; such calls are not
// recorded.
int SetMapMode(HDC hdc, int mode) {
  Dc* dc = FindDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  Record<Op::SetMapMode>(*dc, {mode});
  DcState& s = dc->s;
  int old = s.map_mode;
  s.map_mode = mode;
  int px = dc->caps.logpixelsx, py = dc->caps.logpixelsy;
  // One inch of logical units covers one inch of device pixels. The viewport's y extent is
  // negative so that logical y grows upward: in MM_LOMETRIC at 96 pixels an inch, y = 254 maps 96
  // pixels above the origin.
  auto fixed = [&](int per_inch) {
    s.window_ext = POINT{per_inch, per_inch};
    s.viewport_ext = POINT{px, -py};
  };
  switch (mode) {
    case MM_TEXT: s.window_ext = s.viewport_ext = POINT{1, 1}; break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    case MM_ISOTROPIC:
      if (!ExtentsFree(old)) {
        // Keeps the scale of the mode it leaves, as the platform does.
        if (old == MM_TEXT) s.window_ext = s.viewport_ext = POINT{1, 1};
      }
      // Needed when coming from the anisotropic mode, whose two scales may differ.
      FixIsotropic(s);
      break;
    // Extents of the former mode stay in force until an extent setter changes them.
    case MM_ANISOTROPIC: break;
  }
  return old;
}

int GetMapMode(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? dc->s.map_mode : 0;
}

// Origins may be set in every mode. The result is the old origin, so 0 can mean either (0, 0) or
// an unknown DC.
DWORD SetWindowOrg(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::SetWindowOrg>(*dc, {x, y});
  POINT old = dc->s.window_org;
  dc->s.window_org = POINT{x, y};
  return Pack(old);
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  // The offset itself is recorded, so a replay moves whatever origin the playing DC has by then.
  Record<Op::OffsetWindowOrg>(*dc, {dx, dy});
  POINT old = dc->s.window_org;
  dc->s.window_org = POINT{old.x + dx, old.y + dy};
  return Pack(old);
}

DWORD GetWindowOrg(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? Pack(dc->s.window_org) : 0;
}

DWORD SetWindowExt(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  POINT old = dc->s.window_ext;
  // A recording keeps the call whatever the mode: it plays on other DCs.
  Record<Op::SetWindowExt>(*dc, {x, y});
  if (!ExtentsFree(dc->s.map_mode) || x == 0 || y == 0) return Pack(old);
  dc->s.window_ext = POINT{x, y};
  // In the isotropic mode this adjusts the viewport to the new window extents, so window extents
  // should be set before viewport extents; otherwise the viewport is already cut down to the old
  // window.
  FixIsotropic(dc->s);
  return Pack(old);
}

DWORD GetWindowExt(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? Pack(dc->s.window_ext) : 0;
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::SetViewportOrg>(*dc, {x, y});
  POINT old = dc->s.viewport_org;
  dc->s.viewport_org = POINT{x, y};
  return Pack(old);
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::OffsetViewportOrg>(*dc, {dx, dy});
  POINT old = dc->s.viewport_org;
  dc->s.viewport_org = POINT{old.x + dx, old.y + dy};
  return Pack(old);
}

DWORD GetViewportOrg(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? Pack(dc->s.viewport_org) : 0;
}

DWORD SetViewportExt(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  POINT old = dc->s.viewport_ext;
  // A recording keeps the call whatever the mode: it plays on other DCs.
  Record<Op::SetViewportExt>(*dc, {x, y});
  if (!ExtentsFree(dc->s.map_mode) || x == 0 || y == 0) return Pack(old);
  dc->s.viewport_ext = POINT{x, y};
  // The viewport stored may be smaller than the one asked for, as the isotropic mode fits the
  // picture inside it.
  FixIsotropic(dc->s);
  return Pack(old);
}

DWORD GetViewportExt(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? Pack(dc->s.viewport_ext) : 0;
}

DWORD ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom) {
  Dc* dc = FindDc(hdc);
  // A zero denominator is refused before recording, so it never reaches a metafile.
  if (!dc || !xdenom || !ydenom) return 0;
  Record<Op::ScaleViewportExt>(*dc, {xnum, xdenom, ynum, ydenom});
  POINT e = dc->s.viewport_ext;
  POINT n{MulDivRound(e.x, xnum, xdenom), MulDivRound(e.y, ynum, ydenom)};
  // If either axis rounds to zero, both keep their extents: 1 scaled by 1/3 gives 0 and changes
  // nothing.
  if (ExtentsFree(dc->s.map_mode) && n.x != 0 && n.y != 0) {
    dc->s.viewport_ext = n;
    FixIsotropic(dc->s);
  }
  return Pack(e);
}

DWORD ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom) {
  Dc* dc = FindDc(hdc);
  if (!dc || !xdenom || !ydenom) return 0;
  Record<Op::ScaleWindowExt>(*dc, {xnum, xdenom, ynum, ydenom});
  POINT e = dc->s.window_ext;
  POINT n{MulDivRound(e.x, xnum, xdenom), MulDivRound(e.y, ynum, ydenom)};
  if (ExtentsFree(dc->s.map_mode) && n.x != 0 && n.y != 0) {
    dc->s.window_ext = n;
    FixIsotropic(dc->s);
  }
  return Pack(e);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  Dc* dc = FindDc(hdc);
  // A null array is accepted only with a count of zero, which succeeds without touching it.
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  PointsToDevice(dc->s, points, static_cast<size_t>(count), points);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  Dc* dc = FindDc(hdc);
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(dc->s, points[i].x, points[i].y);
  return TRUE;
}

void SetMappingFromRects(HDC hdc, const RECT* window, const RECT* viewport) {
  // The mode comes first, since the extent setters ignore their values in the fixed modes.
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowOrg(hdc, window->left, window->top);
  SetWindowExt(hdc, window->right - window->left, window->bottom - window->top);
  // A metafile gets only the window half, which leaves the viewport to the DC it is played on.
  if (GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE) return;
  SetViewportOrg(hdc, viewport->left, viewport->top);
  SetViewportExt(hdc, viewport->right - viewport->left, viewport->bottom - viewport->top);
}
