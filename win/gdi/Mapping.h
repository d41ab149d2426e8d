// Logical to device mapping in integer code, rounding half away from zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/gdi/Dc.h"

namespace win::gdi {

// a * b / c rounded half away from zero; -1 for a zero divisor. The 32-bit
// form is the kernel's MulDiv; the wide one serves coordinates far apart.
int MulDivRound(int a, int b, int c);
int64_t MulDivRound64(int64_t a, int64_t b, int64_t c);

// Device coordinates are clamped to +-this.
constexpr int kDeviceCoordLimit = 1 << 29;
inline int SaturateDevice(int64_t v) {
  return static_cast<int>(v < -kDeviceCoordLimit ? -kDeviceCoordLimit : v > kDeviceCoordLimit ? kDeviceCoordLimit : v);
}

// Whether the state maps a unit to a device pixel (MM_TEXT, or equal
// window and viewport extents): ToDevice then only moves by the origins.
inline bool UnitMapping(const DcState& s) {
  return s.map_mode == MM_TEXT || (s.window_ext.x == s.viewport_ext.x && s.window_ext.y == s.viewport_ext.y);
}

// ToDevice of a mapping that scales.
POINT ScaledToDevice(const DcState& s, int x, int y);
// Equal extents scale by one (dashes are walked so, a pixel a unit).
inline POINT ToDevice(const DcState& s, int x, int y) {
  if (!UnitMapping(s)) return ScaledToDevice(s, x, y);
  return POINT{SaturateDevice(int64_t{x} - s.window_org.x + s.viewport_org.x),
               SaturateDevice(int64_t{y} - s.window_org.y + s.viewport_org.y)};
}
// ToDevice for n points, the state looked at once.
void PointsToDevice(const DcState& s, const POINT* in, size_t n, POINT* out);
POINT ToLogical(const DcState& s, int x, int y);
// A length along x or y, in device pixels (unsigned).
int DeviceWidth(const DcState& s, int logical);
int DeviceHeight(const DcState& s, int logical);
// The mapping flips x or y.
inline bool FlipsX(const DcState& s) { return (s.window_ext.x < 0) != (s.viewport_ext.x < 0); }
inline bool FlipsY(const DcState& s) { return (s.window_ext.y < 0) != (s.viewport_ext.y < 0); }

// Device rectangle of a logical rectangle, normalised.
RECT RectToDevice(const DcState& s, int left, int top, int right, int bottom);

}  // namespace win::gdi
