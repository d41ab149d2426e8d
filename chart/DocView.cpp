/*
 * Converts coordinates between a document's page and the device, and works out the rectangle of
 * the page inside its margins. Each conversion combines the document's origin with the zoomed
 * pixels per inch, at 1440 page units to the inch. Page y grows upward and device y downward,
 * hence the negative factor. The array routines overwrite the caller's points in place.
 */
#include "chart/DocView.h"

#include "base/MulDiv.h"
#include "chart/ChartDoc.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "win/kernel.h"

namespace {

// The document's zoom pair, numerator in the low word.
uint32_t DocZoom(const ChartDoc* doc) { return doc->zoomNum | (static_cast<uint32_t>(doc->zoomDen) << 16); }

}  // namespace

int SetCurrentView(const ChartDoc* doc) {
  if (!doc) return 0;
  // The origin is passed with Y ahead of X, here and in ViewPageToDevice.
  SetCurrentViewValues(static_cast<int16_t>(doc->zoomNum), static_cast<int16_t>(doc->zoomDen), doc->originY,
                       doc->originX);
  return 1;
}

int PageToDevicePoints(const ChartDoc* doc, POINT16* points, int count) {
  if (!doc) return 0;
  int sx, sy;
  ZoomedPixelsPerInch(DocZoom(doc), &sx, &sy);
  for (int i = count - 1; i >= 0; --i) {
    // With originX 720 and sx 96, a page x of 2160 becomes 1440 * 96 / 1440 = 96 pixels.
    points[i].x = static_cast<int16_t>(MulDivLong(points[i].x - doc->originX, sx, 1440));
    points[i].y = static_cast<int16_t>(MulDivLong(points[i].y - doc->originY, sy, -1440));
  }
  return 1;
}

int DevicePointsToPage(const ChartDoc* doc, POINT16* points, int count) {
  if (!doc) return 0;
  int sx, sy;
  ZoomedPixelsPerInch(DocZoom(doc), &sx, &sy);
  int16_t ox = static_cast<int16_t>(doc->originX), oy = static_cast<int16_t>(doc->originY);
  for (int i = 0; i < count; ++i) {
    points[i].x = static_cast<int16_t>(ox + MulDiv(points[i].x, 1440, sx));
    points[i].y = static_cast<int16_t>(oy + MulDiv(points[i].y, -1440, sy));
  }
  return 1;
}

int DevicePointToPage32(const ChartDoc* doc, POINT device, POINT* page) {
  if (!doc) return 0;
  int sx, sy;
  ZoomedPixelsPerInch(DocZoom(doc), &sx, &sy);
  // The sum stays in 32 bits, where DevicePointsToPage narrows both origin and result to 16.
  page->x = doc->originX + MulDivLong(device.x, 1440, sx);
  page->y = doc->originY + MulDivLong(device.y, -1440, sy);
  return 1;
}

int ViewPageToDevice(const ChartDoc* doc, int32_t x, int32_t y, int16_t* outX, int16_t* outY) {
  if (!doc) return 0;
  PageToDeviceXY(x, y, outX, outY, DocZoom(doc), doc->originY, doc->originX);
  return 1;
}

int GetPageAreaRect(const ChartDoc* doc, RECT* out) {
  if (!doc) return 0;
  const PrintSetup& p = doc->pageSetup;
  out->left = 0;
  out->top = 0;
  out->right = ClampToShort(int64_t(p.width) - p.left - p.right + 1);
  // Negative, because the page extends downward from 0. Height 15840 with margins of 1440 gives
  // 2880 - 15840 - 1 = -12961. The 64-bit sum cannot overflow before it is clamped.
  out->bottom = ClampToShort(int64_t(p.top) + p.bottom - p.height - 1);
  return 1;
}

int GetPageDeviceRect(const ChartDoc* doc, RECT* out) {
  if (!GetPageAreaRect(doc, out)) return 0;
  POINT16 p[2] = {{static_cast<int16_t>(out->left), static_cast<int16_t>(out->top)},
                  {static_cast<int16_t>(out->right), static_cast<int16_t>(out->bottom)}};
  PageToDevicePoints(doc, p, 2);
  *out = {p[0].x, p[0].y, p[1].x, p[1].y};
  return 1;
}
