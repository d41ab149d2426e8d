/*
 * Sets up and takes down the state a curve renderer works with, and runs its passes over the
 * series in between. BeginRendererFrame must succeed first, because the helpers read the document,
 * curve and mapping it stores in the frame. WalkFrameSeries then uses the series count taken
 * there, skips hidden series and opens and closes the clip around the passes. EndRendererFrame
 * undoes the lock and the palette change, using what the frame remembered.
 */
#include "curves/RendererFrame.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/Status.h"

namespace {

constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr int kMapLevels = 16;

// When the ramp cannot be added, palette use is suppressed instead, and the earlier setting is
// kept for EndRendererFrame to put back.
void ReserveColorMapPalette(RendererFrame* f) {
  const int count = std::clamp<int>(f->colorMap.levelCount, 0, kMapLevels);
  if (PaletteAddColorMapRamp(f->colorMap.colors, static_cast<int16_t>(count))) return;
  f->previousSuppressed = SetPaletteSuppressed(1);
  f->paletteSwitchedOff = true;
}

}  // namespace

bool BeginRendererFrame(HGLOBAL context, int side, int options, SeriesCounter counter, RendererFrame* f) {
  // Zeroing first leaves a null data handle if there is no data, which makes EndRendererFrame do
  // nothing on such a frame.
  std::memset(static_cast<void*>(f), 0, sizeof *f);
  f->dataHandle = GetCurveData(context, side);
  if (!f->dataHandle) return false;
  f->data = static_cast<CurveData*>(GlobalLock(f->dataHandle));
  f->doc = CurveContextDoc(context);
  f->curveObject = CurveContextCurve(context);
  f->graph = f->data->graph;
  f->curve = f->data->curve;
  f->side = f->data->side;
  f->mapping.graph = f->graph;
  f->mapping.curve = f->curve;
  const double* w = f->data->clipWindow;
  f->mapping.clipWindow = CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]};
  f->pools = DocStylePools(f->doc);
  static_assert(sizeof f->colorMap == sizeof f->graph->colorMap);
  std::memcpy(&f->colorMap, f->graph->colorMap, sizeof f->colorMap);
  // The frame's own copy is capped at 16 levels; the graph's record is not changed.
  f->colorMap.levelCount = static_cast<uint8_t>(std::min<int>(f->colorMap.levelCount, kMapLevels));
  f->is3D = !(options & kFrameFlat) && IsGraph3D(f->graph);
  if (f->is3D)
    AddBoxToExtents(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
  else
    AddRectToExtents(-0.5, -0.5, 0.5, 0.5);
  if (!(options & kFrameNoStatus)) ShowStatusId(IDS_DRAWING_CURVE);
  // Hidden series are counted too, because WalkFrameSeries uses the numbers below this count as
  // series numbers and does its own hiding.
  if (counter) f->seriesCount = counter(f->data, 1, nullptr, nullptr);
  if (!(options & kFrameNoColorMap) && !AppDrawContext().capture && (f->curve->colorOptions & kColorOptionColorMap)) {
    f->shading = true;
    ReserveColorMapPalette(f);
  }
  return true;
}

// Clearing the handle and the switch makes a second call harmless to the lock count and the
// palette setting.
void EndRendererFrame(RendererFrame* f) {
  if (!f->dataHandle) return;
  if (f->paletteSwitchedOff) SetPaletteSuppressed(f->previousSuppressed);
  f->paletteSwitchedOff = false;
  GlobalUnlock(f->dataHandle);
  ReleaseCurveData(f->dataHandle);
  f->dataHandle = HGLOBAL();
  f->data = nullptr;
  ShowStatusId(0);
}

void FrameElementAttrs(const RendererFrame& f, int part, int series, int32_t point, ElementAttrs* out) {
  GetElementAttrs(f.doc, f.curve, part, series, point, f.side, out);
}

bool ElementAttrsHidden(const ElementAttrs& a) {
  // The value bit alone does not hide an element; the first bit must be set as well.
  return (a.elementMask & kElemFlag2) && (a.elementMask & kElemFlag2Value);
}

void FrameApplyAttrs(RendererFrame& f, const StyleAttrs& attrs) { GfxApplyAttrs(&f.pools, &attrs); }

bool FramePointInPlot2D(const RendererFrame& f, double wx, double wy) {
  const CurveClipWindow& c = f.mapping.clipWindow;
  // A NaN coordinate fails every comparison and so counts as outside.
  return wx >= c.xLow && wx <= c.xHigh && wy >= c.yLow && wy <= c.yHigh;
}

bool FramePointInPlot(const RendererFrame& f, double wx, double wy, double wz) {
  const CurveClipWindow& c = f.mapping.clipWindow;
  return FramePointInPlot2D(f, wx, wy) && wz >= c.zLow && wz <= c.zHigh;
}

void FrameMapPoint(const RendererFrame& f, double x, double y, double z, double world[3], POINT* device) {
  MapDataPoint(f.mapping, x, y, z, &world[0], &world[1], &world[2]);
  if (device) GfxProjectToPoint(world[0], world[1], world[2], device);
}

int16_t FrameDataPointDepth(const RendererFrame& f, double x, double y, double z) {
  return DataPointDepth(f.mapping, x, y, z);
}

int WalkFrameSeries(RendererFrame& f, const FrameSeriesWalk& walk) {
  const int32_t n = f.seriesCount;
  for (int32_t i = 0; i < n; ++i) {
    // The abort is checked between series, where no clip is open, so returning here leaves none
    // behind.
    if (CheckUserAbort()) return 0;
    // With 3 series, lastToFirst gives the order 2, 1, 0.
    const auto series = static_cast<int16_t>(walk.lastToFirst ? n - 1 - i : i);
    ElementAttrs attrs;
    FrameElementAttrs(f, 0, series, -1, &attrs);
    if (ElementAttrsHidden(attrs)) continue;
    const int32_t points = walk.points(f.data, series, nullptr, nullptr);
    BeginPlotAreaClip(f.mapping);
    bool clipped = true;
    for (int pass = 0; pass < walk.passCount; ++pass) {
      // The clip is ended once and not opened again for this series, so passes that need it must
      // stand before the first `afterClip` one.
      if (walk.passes[pass].afterClip && clipped) {
        EndPlotAreaClip();
        clipped = false;
      }
      // Applied again for each pass, since the callbacks of the pass before may have selected
      // other styles.
      FrameApplyAttrs(f, attrs.attrs);
      if (walk.beginPass && !walk.beginPass(walk.context, pass, series, attrs, points)) continue;
      const FramePass& p = walk.passes[pass];
      walk.points(f.data, series, p.callback, p.context ? p.context : walk.context);
    }
    // Closes the clip for a series whose passes all run inside it, keeping begin and end paired.
    if (clipped) EndPlotAreaClip();
  }
  return 1;
}
