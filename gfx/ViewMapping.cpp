/*
 * Converts between page twips and device pixels in two ways: by letting GDI map points on a DC
 * whose mapping is set here, or by integer arithmetic from the display resolution and a zoom pair.
 * Both rest on shared state, so ReadDisplayResolution and SetCurrentViewValues should run before
 * conversions that depend on them; until then the defaults apply. The tracked setters change a DC
 * and record the values alongside. The GDI conversions borrow an information context, set its
 * mapping, convert and restore it.
 */
#include "gfx/ViewMapping.h"

#include <cmath>

#include "base/MulDiv.h"
#include "gfx/View.h"
#include "win/kernel.h"

namespace {

// A zoom pair (numerator in the low word), each member at least 1.
struct Zoom {
  int num, den;
};
Zoom ZoomOf(uint32_t zoom) {
  // Both halves are read as signed words, so 0x8000 and above count as negative and become 1. The
  // value 0x00020003 is 3 over 2, or 150 %.
  int num = static_cast<int16_t>(zoom & 0xFFFF), den = static_cast<int16_t>(zoom >> 16);
  return {num < 1 ? 1 : num, den < 1 ? 1 : den};
}

// Pixels per inch at the zoom, at least 1 so that a tiny zoom still divides.
int ScaleOf(int logPixels, Zoom z) {
  // 96 pixels per inch at 3 over 2 gives 144; at 1 over 200 the quotient falls to 0 and is raised
  // to 1.
  int s = MulDiv(logPixels, z.num, z.den);
  return s < 1 ? 1 : s;
}

}  // namespace

DisplayResolution& AppDisplayResolution() {
  static DisplayResolution r;
  return r;
}

namespace {
// Only held here: SetDisplayIC replaces the handle without deleting the earlier one.
HDC g_displayIC;
}  // namespace

HDC AppDisplayIC() { return g_displayIC; }
void SetDisplayIC(HDC ic) { g_displayIC = ic; }

void ReadDisplayResolution() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // Without a context the earlier resolution stays in force.
  if (!ic) return;
  AppDisplayResolution().x = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSX));
  AppDisplayResolution().y = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSY));
  DeleteDC(ic);
}

CurrentViewValues& AppCurrentView() {
  static CurrentViewValues v;
  return v;
}

// The origin comes y first, then x. The zoom is stored as given, and SetViewMapping raises values
// below 1 when it reads them.
void SetCurrentViewValues(int16_t zoomNum, int16_t zoomDen, int32_t originY, int32_t originX) {
  CurrentViewValues& v = AppCurrentView();
  v.zoomNum = zoomNum;
  v.zoomDen = zoomDen;
  v.originY = originY;
  v.originX = originX;
}

HDC& AppCurrentDrawDC() {
  static HDC dc;
  return dc;
}

HDC& AppCurrentPrinterDC() {
  static HDC dc;
  return dc;
}

int SetMapModeTracked(HDC hdc, int mode) {
  AppTrackedMapping().mapMode = mode;
  return SetMapMode(hdc, mode);
}

TrackedMapping& AppTrackedMapping() {
  static TrackedMapping m;
  return m;
}

void SetViewportOrgTracked(HDC hdc, int x, int y) {
  SetViewportOrg(hdc, x, y);
  // The DC gets the full values, while the record keeps their low 16 bits.
  AppTrackedMapping().viewportOrgX = static_cast<int16_t>(x);
  AppTrackedMapping().viewportOrgY = static_cast<int16_t>(y);
}

void SetViewportExtTracked(HDC hdc, int x, int y) {
  SetViewportExt(hdc, x, y);
  AppTrackedMapping().viewportExtX = static_cast<int16_t>(x);
  AppTrackedMapping().viewportExtY = static_cast<int16_t>(y);
}

void SetWindowOrgTracked(HDC hdc, int32_t x, int32_t y) {
  // The reverse of the viewport setters: the DC gets the low 16 bits and the record keeps all 32.
  // An x of 40000 reaches the DC as -25536 but is recorded as 40000.
  SetWindowOrg(hdc, static_cast<int16_t>(x), static_cast<int16_t>(y));
  AppTrackedMapping().windowOrgX = x;
  AppTrackedMapping().windowOrgY = y;
}

void SetWindowExtTracked(HDC hdc, int32_t x, int32_t y) {
  SetWindowExt(hdc, static_cast<int16_t>(x), static_cast<int16_t>(y));
  AppTrackedMapping().windowExtX = x;
  AppTrackedMapping().windowExtY = y;
}

void SetUnzoomedMapping(HDC hdc) {
  // The mode must come first, because GDI ignores extents set under a fixed mode such as MM_TEXT.
  // These are the plain setters, so the tracked record does not change.
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowOrg(hdc, 0, 0);
  SetViewportOrg(hdc, 0, 0);
  SetWindowExt(hdc, 1440, -1440);
  SetViewportExt(hdc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
}

int SetViewMapping(HDC hdc, bool tracked) {
  const CurrentViewValues& v = AppCurrentView();
  // Shared factors of two are then taken out without changing the ratio: 200 over 100 becomes 50
  // over 25.
  int num = v.zoomNum < 1 ? 1 : v.zoomNum, den = v.zoomDen < 1 ? 1 : v.zoomDen;
  while (num % 2 == 0 && den % 2 == 0) num /= 2, den /= 2;
  // Whether the mode is recorded depends on hdc being the current draw DC, not on `tracked`, which
  // governs only the origins and extents below.
  int previous = hdc == AppCurrentDrawDC() ? SetMapModeTracked(hdc, MM_ANISOTROPIC) : SetMapMode(hdc, MM_ANISOTROPIC);
  int sx = MulDiv(GetDeviceCaps(hdc, LOGPIXELSX), num, den);
  int sy = MulDiv(GetDeviceCaps(hdc, LOGPIXELSY), num, den);
  if (tracked) {
    SetWindowOrgTracked(hdc, v.originX, v.originY);
    SetWindowExtTracked(hdc, 1440, -1440);
    SetViewportOrgTracked(hdc, 0, 0);
    SetViewportExtTracked(hdc, sx, sy);
  } else {
    SetWindowOrg(hdc, static_cast<int16_t>(v.originX), static_cast<int16_t>(v.originY));
    SetWindowExt(hdc, 1440, -1440);
    SetViewportOrg(hdc, 0, 0);
    SetViewportExt(hdc, sx, sy);
  }
  return previous;
}

void PageToDeviceXY(int32_t x, int32_t y, int16_t* outX, int16_t* outY, uint32_t zoom, int32_t originY,
                    int32_t originX) {
  Zoom z = ZoomOf(zoom);
  const DisplayResolution& r = AppDisplayResolution();
  int sx = ScaleOf(r.x, z), sy = ScaleOf(r.y, z);
  // The distance from the origin wraps to 16 bits before scaling. At 96 pixels per inch and 100 %,
  // a point 1440 twips right of and above the origin gives 96 and -96, the negative divisor
  // turning y downward.
  if (outX) *outX = static_cast<int16_t>(MulDiv(static_cast<int16_t>(x - originX), sx, 1440));
  if (outY) *outY = static_cast<int16_t>(MulDiv(static_cast<int16_t>(y - originY), sy, -1440));
}

namespace {

// Runs a conversion on the information context under the chosen mapping and
// puts the context's state back.
template <typename Convert>
void OnInfoContext(bool zoomed, Convert convert) {
  HDC ic = AppDisplayIC();
  bool own = !ic;
  if (own) ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // The conversion is then never run, so callers get their input coordinates back unchanged.
  if (!ic) return;
  // The shared context outlives this call, so its mapping is saved and put back; one made here is
  // deleted instead.
  int saved = SaveDC(ic);
  if (zoomed)
    SetViewMapping(ic, false);
  else
    SetUnzoomedMapping(ic);
  convert(ic);
  RestoreDC(ic, saved);
  if (own) DeleteDC(ic);
}

void ConvertRect(RECT* r, bool zoomed, bool toDevice) {
  // The two corners are converted as separate points and not reordered. As y changes direction, a
  // device rectangle with top above bottom comes back with top as the larger number.
  POINT p[2] = {{r->left, r->top}, {r->right, r->bottom}};
  auto convert = [&](HDC dc) { toDevice ? LPtoDP(dc, p, 2) : DPtoLP(dc, p, 2); };
  // Only this direction looks at the printer DC, and `zoomed` then has no effect.
  // DeviceToLogicalRect and the point conversions stay on the information context.
  if (toDevice && AppCurrentPrinterDC())
    convert(AppCurrentPrinterDC());
  else
    OnInfoContext(zoomed, convert);
  *r = {p[0].x, p[0].y, p[1].x, p[1].y};
}

POINT ConvertPoint(int x, int y, bool zoomed, bool toDevice) {
  POINT p{x, y};
  OnInfoContext(zoomed, [&](HDC dc) { toDevice ? LPtoDP(dc, &p, 1) : DPtoLP(dc, &p, 1); });
  return p;
}

}  // namespace

void DeviceToLogicalRect(RECT* r, bool zoomed) { ConvertRect(r, zoomed, false); }
void LogicalToDeviceRect(RECT* r, bool zoomed) { ConvertRect(r, zoomed, true); }

void DeviceToLogicalXY(int x, int y, int* outX, int* outY, bool zoomed) {
  POINT p = ConvertPoint(x, y, zoomed, false);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}
void DeviceToLogicalPoint(int x, int y, POINT* out, bool zoomed) { *out = ConvertPoint(x, y, zoomed, false); }

void LogicalToDeviceXY(int x, int y, int* outX, int* outY, bool zoomed) {
  POINT p = ConvertPoint(x, y, zoomed, true);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}
void LogicalToDevicePoint(int x, int y, POINT* out, bool zoomed) { *out = ConvertPoint(x, y, zoomed, true); }

// Both outputs are written unconditionally, so neither may be null.
void ZoomedPixelsPerInch(uint32_t zoom, int* sx, int* sy) {
  Zoom z = ZoomOf(zoom);
  const DisplayResolution& r = AppDisplayResolution();
  *sx = ScaleOf(r.x, z);
  *sy = ScaleOf(r.y, z);
}

void DeviceToPageTwips(int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t zoom, int32_t originY,
                       int32_t originX) {
  Zoom z = ZoomOf(zoom);
  const DisplayResolution& r = AppDisplayResolution();
  int32_t sx = ScaleOf(r.x, z), sy = ScaleOf(r.y, z);
  // Wrapping 32-bit products, as the stored coordinates do; done unsigned so
  // that a huge device value is defined.
  auto twips = [](int32_t v, int32_t s) {
    // The product wraps once v passes about 1.49 million, and the signed division drops the
    // fraction toward zero. With v 144 and s 96 the result is 2160. ScaleOf keeps s at least 1.
    return static_cast<int32_t>(static_cast<uint32_t>(v) * 1440u) / s;
  };
  if (outX) *outX = static_cast<int32_t>(static_cast<uint32_t>(originX) + static_cast<uint32_t>(twips(x, sx)));
  // The y offset is added without a change of sign, so a larger device y gives a larger result,
  // whereas PageToDeviceXY negates it.
  if (outY) *outY = static_cast<int32_t>(static_cast<uint32_t>(originY) + static_cast<uint32_t>(twips(y, sy)));
}

void ProjectedLengthToWorld(double* out, double length) {
  int16_t x0, y0, x1, y1;
  // The segment runs along world y through the cube's centre. If its ends land 300 and 400 units
  // apart on the two axes, d is 500 and a length of 250 gives 0.5. Seen end-on it can shrink to 0,
  // and 1440 then stands in as the divisor.
  GfxProjectPoint(0, -0.5, 0, &x0, &y0, nullptr);
  GfxProjectPoint(0, 0.5, 0, &x1, &y1, nullptr);
  double d = std::hypot(static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
  *out = length / (d == 0 ? 1440 : d);
}
