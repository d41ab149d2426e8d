// Start-up registration of the statistics, stock, star, ribbon and
// parametric-surface renderers, of their extents routines and of the page
// drawing's depth list, and what those renderers share.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "gfx/DrawState.h"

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
// drawing state while it paints; and only on a raster device, where a
// selection made again changes nothing (a metafile or a recording DC keeps
// every one). Whatever else changes the state (a point's own colour, a
// symbol, a label) calls Forget, or FillColor for a fill colour.
class AttrsOnce {
 public:
  // The attribute block, as FrameApplyAttrs makes it current.
  void Apply(RendererFrame& frame, const StyleAttrs& attrs);
  // The document's line style of that index alone.
  void SelectLine(ChartDoc* doc, uint8_t lineStyle);
  void Forget() { held_ = Held::Nothing; }
  // Whether Apply of these attributes would leave everything as it is.
  bool Holds(const StyleAttrs& attrs) const;
  // One element's fill colour over what is current; the next Apply of the
  // attributes held sets theirs back.
  void FillColor(COLORREF color);

 private:
  enum class Held { Nothing, Attrs, Line };
  Held held_ = Held::Nothing;
  StyleAttrs attrs_{};
  uint8_t line_ = 0;
  bool ownFill_ = false;
  COLORREF heldFill_ = 0;
};

// The paths of many elements drawn in one pen. Where strokes reach a raster
// device as they are made (no metafile, scene capture or recording DC),
// their sub-paths go to one GfxStroke, which draws the same pixels with as
// many abort polls; elsewhere each element's path is stroked by itself. The
// caller ends the run before it changes the pen or draws anything else.
class StrokeRun {
 public:
  StrokeRun() : joins_(GfxCallsReachDevice()) {}
  ~StrokeRun() { End(); }
  StrokeRun(const StrokeRun&) = delete;
  StrokeRun& operator=(const StrokeRun&) = delete;

  bool Joins() const { return joins_; }
  // Around one element's sub-paths.
  void Begin();
  void Finish();
  // The path as it stands, one element's, is the run's (none may be open).
  void Adopt();
  // Strokes what the run holds.
  void End();

 private:
  bool joins_;
  bool open_ = false;
  int elements_ = 0;
};
