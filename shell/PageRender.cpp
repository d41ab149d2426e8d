/*
 * Draws chart objects on demand: one object straight onto a chart window's page, or a whole graph
 * into an off-screen bitmap. Both go through BeginDrawingOn and EndDrawing, which publish the
 * target DC in shared application state and take it back, so the pair must enclose the drawing
 * while the DC is alive. FitGraphToBitmap works out the view for the bitmap.
 */
#include "shell/PageRender.h"

#include <algorithm>

#include "base/AppState.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/PageWindow.h"

namespace {

constexpr int kFitMargin = 1080;  // twips around a fitted graph
constexpr int kFrameInset = 90;   // a graph's frame lies this far outside what it drew

// The drawing pass goes to the DC through the tracked view mapping.
void BeginDrawingOn(HDC dc) {
  AppCurrentDrawDC() = dc;
  SetViewMapping(dc, true);
  AppDrawContext().outputDC = dc;
  GfxBeginDrawing(0);
}

void EndDrawing() {
  AppCurrentDrawDC() = HDC();
  AppDrawContext().outputDC = HDC();
}

}  // namespace

GraphFit FitGraphToBitmap(const RECT& frame, int w, int h) {
  const DisplayResolution& res = AppDisplayResolution();
  const int64_t a = int64_t{w} * 1440 / std::max<int>(res.x, 1), b = int64_t{h} * 1440 / std::max<int>(res.y, 1);
  const int64_t fw = std::max<int64_t>(int64_t{frame.right} - frame.left + 2 * kFitMargin, 1);
  const int64_t fh = std::max<int64_t>(int64_t{frame.top} - frame.bottom + 2 * kFitMargin, 1);
  GraphFit fit{1, 1, frame.left - kFitMargin, frame.top + kFitMargin};
  // This compares a / fw with b / fh without dividing; when the width is tighter it sets the zoom
  // and the spare height is split. With a and b 1440, fw 5760 and fh 2880, the zoom is 1440/5760,
  // 5760 twips of height show, and originY rises by 1440.
  if (a * fh < b * fw) {
    ScalePair(a, fw, &fit.zoomNum, &fit.zoomDen);
    if (a > 0) fit.originY += static_cast<int32_t>((b * fw / a - fh) / 2);
  } else {
    ScalePair(b, fh, &fit.zoomNum, &fit.zoomDen);
    if (b > 0) fit.originX += static_cast<int32_t>((fw - a * fh / b) / 2);
  }
  return fit;
}

void DrawObjectNow(HWND chart_window, HGLOBAL object) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  HWND draw = doc ? GetDlgItem(chart_window, IDC_PAGE_DRAW) : HWND();
  if (!draw || !object) return;
  HDC dc = GetDC(draw);
  SetCurrentView(doc);
  RECT page;
  GetPageDeviceRect(doc, &page);
  // The first column and row of the page rectangle are left out, as InvalidatePageChild does too.
  IntersectClipRect(dc, page.left + 1, page.top + 1, page.right, page.bottom);
  BeginDrawingOn(dc);
  DrawObject(nullptr, doc, HGLOBAL(), object);
  EndDrawing();
  ReleaseDC(draw, dc);
}

HBITMAP RenderGraphToBitmap(int index, int w, int h) {
  ChartDoc* doc = PageWindowDoc(AppCurrentChart());
  HGLOBAL object = doc ? DocGetObject(doc, index) : HGLOBAL();
  HGLOBAL graph = PageObjGetKind(object) == OBJ_GRAPH ? object : DocOwningGraph(doc, object);
  if (!graph || w <= 0 || h <= 0) return HBITMAP();
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  const int16_t palette = SetPaletteSuppressed(1);
  RECT frame;
  PageObjGetBounds(graph, &frame, 1);
  frame =
      RECT{frame.left + kFrameInset, frame.top - kFrameInset, frame.right - kFrameInset, frame.bottom + kFrameInset};
  const GraphFit fit = FitGraphToBitmap(frame, w, h);
  // The current view is shared state, so it is saved before the bitmap's own view goes in and put
  // back at the end.
  const CurrentViewValues saved = AppCurrentView();
  SetCurrentViewValues(fit.zoomNum, fit.zoomDen, fit.originY, fit.originX);
  g_hitRecordsSuspended = true;
  HDC screen = GetDC(HWND());
  HDC memory = CreateCompatibleDC(screen);
  // The screen DC is used because a new memory DC holds a monochrome bitmap and would yield
  // another.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, w, h};
    FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    BeginDrawingOn(memory);
    DrawGraphGroup(doc, DocObjectIndex(doc, graph));
    GfxFreeDrawingTools();
    EndDrawing();
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  g_hitRecordsSuspended = false;
  AppCurrentView() = saved;
  SetPaletteSuppressed(palette);
  SetCursor(cursor);
  return bitmap;
}
