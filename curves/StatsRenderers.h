// Start-up registration of the statistics, stock, star, ribbon and
// parametric-surface renderers, of their extents routines and of the page
// drawing's depth list, and what those renderers share.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"

class ChartDoc;
struct CurveRecord;
struct RendererFrame;

void RegisterStatsRenderers();

// Whether an element of the side may show a label's text: the curve's label
// byte shows one, or an override of the side sets one that does. A label's
// text is a cell's display text, formatted from its number, so the walks read
// it only then.
bool SideMayShowLabels(const CurveRecord* curve, int side);

// What a pass last made current, so that a run of points of equal attributes
// selects its styles (and so realises its pen and brush) once. Only plain
// styles are kept: a gradient, a shadow, a bevel or a picture fill changes the
// drawing state while it paints. Whatever else changes the state (a point's
// own colour, a symbol, a label) calls Forget.
class AttrsOnce {
 public:
  // The attribute block, as FrameApplyAttrs makes it current.
  void Apply(RendererFrame& frame, const StyleAttrs& attrs);
  // The document's line style of that index alone.
  void SelectLine(ChartDoc* doc, uint8_t lineStyle);
  void Forget() { held_ = Held::Nothing; }

 private:
  enum class Held { Nothing, Attrs, Line };
  Held held_ = Held::Nothing;
  StyleAttrs attrs_{};
  uint8_t line_ = 0;
};
