/*
 * Holds the display's resolution, the current view and the last tracked mapping as program-wide
 * values, and converts page units to device units from them. Page units are twips, 1440 to the
 * inch, with y growing upwards. SetViewMapping reads what SetCurrentViewValues stored, so the view
 * must be set first. PageToDeviceXY does the sum without a device context, from the resolution
 * that ReadDisplayResolution took.
 */
#include "shell/ViewMapping.h"

#include "win/kernel.h"

DisplayResolution& AppDisplayResolution() {
  static DisplayResolution r;
  return r;
}

void ReadDisplayResolution() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // If no context can be had, the earlier values stay, at first 96 by 96.
  if (!ic) return;
  AppDisplayResolution().x = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSX));
  AppDisplayResolution().y = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSY));
  DeleteDC(ic);
}

CurrentViewValues& AppCurrentView() {
  static CurrentViewValues v;
  return v;
}

// The origin is passed with y before x, as in PageToDeviceXY.
void SetCurrentViewValues(int16_t zoomNum, int16_t zoomDen, int32_t originY, int32_t originX) {
  CurrentViewValues& v = AppCurrentView();
  v.zoomNum = zoomNum;
  v.zoomDen = zoomDen;
  v.originY = originY;
  v.originX = originX;
}

TrackedMapping& AppTrackedMapping() {
  static TrackedMapping m;
  return m;
}

void SetViewportOrgTracked(HDC hdc, int x, int y) {
  SetViewportOrg(hdc, x, y);
  AppTrackedMapping().viewportOrgX = static_cast<int16_t>(x);
  AppTrackedMapping().viewportOrgY = static_cast<int16_t>(y);
}

void SetViewportExtTracked(HDC hdc, int x, int y) {
  SetViewportExt(hdc, x, y);
  AppTrackedMapping().viewportExtX = static_cast<int16_t>(x);
  AppTrackedMapping().viewportExtY = static_cast<int16_t>(y);
}

void SetWindowOrgTracked(HDC hdc, int32_t x, int32_t y) {
  // GDI gets the value cut to 16 bits, while the tracked copy keeps all 32. An x of 40000 reaches
  // GDI as -25536.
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
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowOrg(hdc, 0, 0);
  SetViewportOrg(hdc, 0, 0);
  // The negative y extent turns the axis upwards. At 96 pixels to the inch, 720 units cover 48
  // pixels.
  SetWindowExt(hdc, 1440, -1440);
  SetViewportExt(hdc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
}

int SetViewMapping(HDC hdc, bool tracked) {
  const CurrentViewValues& v = AppCurrentView();
  // Parts below 1 count as 1, then common factors of two are removed, so 150 over 100 becomes 75
  // over 50. At 96 pixels to the inch the extent is then 144.
  int num = v.zoomNum < 1 ? 1 : v.zoomNum, den = v.zoomDen < 1 ? 1 : v.zoomDen;
  while (num % 2 == 0 && den % 2 == 0) num /= 2, den /= 2;
  int previous = SetMapMode(hdc, MM_ANISOTROPIC);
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
  // A pair of 2 over 1 at 96 pixels to the inch gives a scale of 192. A point 720 units right of
  // the origin and 720 above it lands at x 96, y -96.
  int num = static_cast<int16_t>(zoom & 0xFFFF), den = static_cast<int16_t>(zoom >> 16);
  if (num < 1) num = 1;
  if (den < 1) den = 1;
  const DisplayResolution& r = AppDisplayResolution();
  int sx = MulDiv(r.x, num, den), sy = MulDiv(r.y, num, den);
  if (outX) *outX = static_cast<int16_t>(MulDiv(static_cast<int16_t>(x - originX), sx, 1440));
  if (outY) *outY = static_cast<int16_t>(MulDiv(static_cast<int16_t>(y - originY), sy, -1440));
}
