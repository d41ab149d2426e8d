#include "shell/ViewMapping.h"

DisplayResolution& AppDisplayResolution() {
  static DisplayResolution r;
  return r;
}

void ReadDisplayResolution() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return;
  AppDisplayResolution().x = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSX));
  AppDisplayResolution().y = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSY));
  DeleteDC(ic);
}

CurrentViewValues& AppCurrentView() {
  static CurrentViewValues v;
  return v;
}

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
  SetWindowExt(hdc, 1440, -1440);
  SetViewportExt(hdc, GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
}
