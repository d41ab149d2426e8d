// The smoothing window of the area and segment passes: the last up to four
// points, from which the first piece is a quadratic through three, inner
// pieces cubics through four and the last piece a quadratic again.
#include <algorithm>

#include "curves/LineContext.h"
#include "gfx/Smoothing.h"

namespace {

constexpr int kMinSmoothedPoints = 3;

bool YOfX(const LineCurveContext& c) { return c.connection == kConnectPolynomial; }

template <class T>
void DropOldest(T (&items)[4]) {
  std::copy(items + 1, items + 4, items);
}

}  // namespace

void StartSmoothing(LineCurveContext* c) {
  SmoothingWindow& w = c->window;
  w = SmoothingWindow{};
  const int16_t k = c->connection;
  w.active = (k == kConnectDoublePolynomial || k == kConnectPolynomial || k == kConnectSmoothed) &&
             c->seriesPoints >= kMinSmoothedPoints;
  if (w.active) w.steps = static_cast<int16_t>(std::min(SmoothingSteps(c->seriesPoints), kSmoothPiecePoints / 2));
}

void PushSmoothingPoint(LineCurveContext* c, const PassPoint& p, double value, SmoothPiece piece) {
  SmoothingWindow& w = c->window;
  w.points[w.count] = p.device;
  w.bases[w.count] = p.base;
  w.values[w.count] = value;
  ++w.count;
  if (w.count == 3 && !w.started) {
    piece(c, 0, false);
    w.started = true;
  } else if (w.count == 4) {
    piece(c, 1, true);
    DropOldest(w.points);
    DropOldest(w.bases);
    DropOldest(w.values);
    w.count = 3;
  }
  if (IsLastPoint(*c) && w.count == 3) piece(c, 1, false);
}

void SmoothWindowPiece(const LineCurveContext& c, const POINT* window, int s, bool cubic, POINT* out) {
  const int n = c.window.steps;
  POINT win[4];
  std::copy(window, window + (cubic ? 4 : 3), win);
  if (cubic)
    (YOfX(c) ? SmoothSegmentCubicX : SmoothSegmentCubic)(win, out, s, n);
  else
    (YOfX(c) ? SmoothSegmentQuadX : SmoothSegmentQuad)(win, out, s, n);
}

void SmoothWindowValues(const LineCurveContext& c, int s, bool cubic, double* out) {
  double win[4];
  std::copy(c.window.values, c.window.values + 4, win);
  if (cubic)
    SmoothValuesCubic(win, out, s, c.window.steps);
  else
    SmoothValuesQuad(win, out, s, c.window.steps);
}
