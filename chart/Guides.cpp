/*
 * Keeps a document's guide point and snap step, draws the guide lines and snaps pointer positions
 * to both. The point is stored in page coordinates and converted to device pixels for drawing.
 * Showing and hiding are the same XOR drawing, so the point and the view must be the same for both
 * calls, or the second leaves the first lines standing.
 */
#include "chart/Guides.h"

#include <cstdlib>

#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/Selection.h"
#include "gfx/ViewMapping.h"

namespace {

constexpr COLORREF kGuideGrey = RGB(192, 192, 192);

// A plain cast would wrap, turning 70000 into 4464; here it becomes 32767.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }

HWND DrawWindowOf(ChartDoc* doc) { return PageDrawWindow(DocGetWindow(doc)); }

void DrawGuidesAtPoint(ChartDoc* doc) {
  HWND draw = DrawWindowOf(doc);
  int x, y;
  if (draw && DocGetGuidePoint(doc, &x, &y, true)) DrawGuideLines(HDC(), draw, x, y, 3);
}

}  // namespace

int DocGuidesShown(const ChartDoc* doc) { return doc && (doc->options & DOC_GUIDES) ? 1 : 0; }

int DocToggleGuides(ChartDoc* doc) {
  if (!doc) return 0;
  doc->options ^= DOC_GUIDES;
  HWND draw = DrawWindowOf(doc);
  // The new point must be stored before the drawing below. When hiding, it is left alone so that
  // the same lines are drawn over.
  if ((doc->options & DOC_GUIDES) && draw) {
    RECT c;
    GetClientRect(draw, &c);
    POINT16 centre{static_cast<int16_t>(c.right / 2), static_cast<int16_t>(c.bottom / 2)};
    DevicePointsToPage(doc, &centre, 1);
    DocSetGuidePoint(doc, centre.x, centre.y, 3);
  }
  // On, the lines appear; off, drawing them again restores the screen.
  DrawGuidesAtPoint(doc);
  return 1;
}

int DocToggleSnapToGrid(ChartDoc* doc) {
  if (!doc) return 0;
  doc->options ^= DOC_SNAP;
  // Each switching on resets the step, so a different step does not survive off and on.
  if (doc->options & DOC_SNAP) doc->snapStep = kSnapStep;
  return 1;
}

void DocSetGuidePoint(ChartDoc* doc, int x, int y, int mask) {
  if (!doc) return;
  if (mask & 1) doc->guideX = static_cast<int16_t>(x);
  if (mask & 2) doc->guideY = static_cast<int16_t>(y);
}

int DocGetGuidePoint(ChartDoc* doc, int* x, int* y, bool device) {
  if (!doc) return 0;
  POINT16 p{static_cast<int16_t>(doc->guideX), static_cast<int16_t>(doc->guideY)};
  if (device) PageToDevicePoints(doc, &p, 1);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return 1;
}

int DocGetSnapStep(const ChartDoc* doc, int* step) {
  if (!doc || !(doc->options & DOC_SNAP)) return 0;
  if (step) *step = doc->snapStep;
  return 1;
}

// Division truncates towards zero, so the half step takes the sign of `v`. With step 144, 200
// gives 272 / 144 = 1, so 144; 216 gives 288 and -216 gives -288.
int32_t SnapToStep(int32_t v, int32_t step) {
  if (step == 0) return v;
  const int32_t half = step / 2;
  return ((v + (v < 0 ? -half : half)) / step) * step;
}

void DrawGuideLines(HDC dc, HWND window, int x, int y, int mask) {
  HDC use = dc ? dc : GetDC(window);
  if (!use) return;
  const int saved = SaveDC(use);
  RECT client;
  GetClientRect(window, &client);
  HPEN pen = CreatePen(PS_SOLID, 1, kGuideGrey);
  SelectObject(use, pen);
  SetROP2(use, R2_NOTXORPEN);
  SetBkMode(use, TRANSPARENT);
  // The coordinates are client pixels, so any mapping or origin set on a caller's DC has to be
  // neutralised; RestoreDC brings it back.
  SetMapMode(use, MM_TEXT);
  SetWindowOrg(use, 0, 0);
  SetViewportOrg(use, 0, 0);
  if (mask & 1) {
    MoveTo(use, x, client.top);
    LineTo(use, x, client.bottom);
  }
  if (mask & 2) {
    MoveTo(use, client.left, y);
    LineTo(use, client.right, y);
  }
  // Restoring also deselects the pen, which must happen before it is deleted.
  RestoreDC(use, saved);
  DeleteObject(pen);
  if (!dc) ReleaseDC(window, use);
}

void SnapDevicePoint(ChartDoc* doc, POINT device, POINT* out_device, POINT* out_page) {
  POINT16 p{Clamp16(device.x), Clamp16(device.y)};
  DevicePointsToPage(doc, &p, 1);
  int32_t x = p.x, y = p.y;
  bool snapped_x = false, snapped_y = false;
  // A guide takes precedence over the grid, separately for x and y. With a guide at 1000 and step
  // 144, x = 1200 goes to 1000, while 1300 is 300 away and goes to the grid at 1296.
  if (DocGuidesShown(doc)) {
    int gx = 0, gy = 0;
    DocGetGuidePoint(doc, &gx, &gy, false);
    if (std::abs(x - gx) < kGuideSnapDistance) x = gx, snapped_x = true;
    if (std::abs(y - gy) < kGuideSnapDistance) y = gy, snapped_y = true;
  }
  int step = 0;
  if (DocGetSnapStep(doc, &step) && step) {
    if (!snapped_x) x = SnapToStep(x, step);
    if (!snapped_y) y = SnapToStep(y, step);
  }
  if (out_device) {
    POINT16 d{Clamp16(x), Clamp16(y)};
    PageToDevicePoints(doc, &d, 1);
    *out_device = device;
    // Only a coordinate that moved takes the converted value; the other keeps the caller's exact
    // pixel, free of rounding from the trip through page units.
    if (x != p.x) out_device->x = d.x;
    if (y != p.y) out_device->y = d.y;
  }
  if (out_page) *out_page = POINT{x, y};
}

// The corners snap independently, so the rectangle's size can change.
void SnapRect(ChartDoc* doc, const RECT& device, RECT* out_device, RECT* out_page) {
  POINT lt_device, rb_device, lt_page, rb_page;
  SnapDevicePoint(doc, POINT{device.left, device.top}, &lt_device, &lt_page);
  SnapDevicePoint(doc, POINT{device.right, device.bottom}, &rb_device, &rb_page);
  if (out_device) *out_device = RECT{lt_device.x, lt_device.y, rb_device.x, rb_device.y};
  if (out_page) *out_page = RECT{lt_page.x, lt_page.y, rb_page.x, rb_page.y};
}
