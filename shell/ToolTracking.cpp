#include "shell/ToolTracking.h"

#include <cstdlib>

#include "chart/ChartDoc.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/AppState.h"
#include "shell/MouseTracking.h"
#include "shell/PageWindow.h"
#include "shell/ViewMapping.h"
#include "shell/services/HandleList.h"
#include "shell/services/MulDiv.h"

namespace {

constexpr uint8_t kZoomToBand = 5;

bool BandIsPoint(const RECT& b) { return b.left == b.right && b.top == b.bottom; }

}  // namespace

void DrawRubberBand(HWND draw) { DrawBandRect(draw, AppSelectionShared().band); }

int ZoomToolDown(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  RECT client;
  GetClientRect(draw, &client);
  t.zoomWidth = client.right - client.left;
  t.zoomHeight = client.bottom - client.top;
  AppSelectionShared().band = RECT{point.x, point.y, point.x, point.y};
  t.zoomCursor = SetCursor(LoadCursor(HINSTANCE(), IDC_CROSS));
  return 1;
}

void ZoomToolMove(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  RECT& b = AppSelectionShared().band;
  if (!BandIsPoint(b)) DrawBandRect(draw, b);
  int dx = point.x - b.left, dy = point.y - b.top;
  const int w = t.zoomWidth, h = t.zoomHeight;
  if (w > 0 && h > 0) {
    if (std::abs(dy * w) > std::abs(dx * h)) {
      dx = MulDivShort(static_cast<int16_t>(dy), static_cast<int16_t>(w), static_cast<int16_t>(h));
    } else {
      dy = MulDivShort(static_cast<int16_t>(dx), static_cast<int16_t>(h), static_cast<int16_t>(w));
    }
  }
  b.right = b.left + dx;
  b.bottom = b.top + dy;
  if (!BandIsPoint(b)) DrawBandRect(draw, b);
}

void ZoomToolUp(HWND draw) {
  TrackingState& t = AppTracking();
  HWND chart = GetParent(draw);
  ChartDoc* doc = DocOfChartWindow(chart);
  ReleaseCapture();
  SetCursor(t.zoomCursor);
  RECT band = AppSelectionShared().band;
  if (!doc || BandIsPoint(band)) return;
  DrawBandRect(draw, band);
  AppSelectionShared().band = RECT{};
  HandleListFreeAll(&doc->gradientRamps);
  SetCurrentView(doc);
  RECT client{0, 0, t.zoomWidth, 0};
  DeviceToLogicalRect(&client, false);
  RECT page = band;
  DeviceToLogicalRect(&page, true);
  const int64_t num = std::llabs(static_cast<int64_t>(client.right) - client.left);
  const int64_t den = std::llabs(static_cast<int64_t>(page.right) - page.left);
  // A band of no width has nothing to zoom to.
  if (den == 0 || num == 0) return;
  int16_t zoom_num, zoom_den;
  ScalePair(num, den, &zoom_num, &zoom_den);
  doc->zoomNum = static_cast<uint16_t>(zoom_num);
  doc->zoomDen = static_cast<uint16_t>(zoom_den);
  doc->zoomMode = kZoomToBand;
  SetPageScrollBars(chart, (page.left + page.right) / 2, (page.top + page.bottom) / 2);
  UpdatePickTolerance(chart);
  UpdatePageView(chart);
  LayoutPageWindow(chart);
}
