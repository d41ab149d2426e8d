// What the line, regression and paired renderers share around their passes:
// the context's start, the pass flags every pass takes, the data labels
// drawn through one text block, and the legend entries.
#pragma once

#include <memory>

#include "curves/LineContext.h"

void StartLineFamily(RendererFrame* frame, LineCurveContext* line);

// The passes of the family's renderers over a series.
enum class FamilyPass { Area, Segments, Anchors, Residuals, Symbols };
// Starts the pass with its flags: shading, the closed outline, hit records,
// 3-D. False skips it: the area of a series without area fill or in 3-D.
bool StartFamilyPass(LineCurveContext* line, FamilyPass pass, const ElementAttrs& attrs, int32_t points);

// The curve's data labels through one text block bound to the curve.
class DataLabels {
 public:
  explicit DataLabels(RendererFrame* frame);
  ~DataLabels();
  DataLabels(const DataLabels&) = delete;
  DataLabels& operator=(const DataLabels&) = delete;
  // The labels of one series (or -1 every series) of the layout.
  void Draw(PointWalk walk, int filter);
  // The context of the DrawDataLabel callback.
  DataLabelContext* Context() { return &context_; }

 private:
  std::unique_ptr<CTextBlock> block_;
  DataLabelContext context_;
};

void LineFamilyLabels(RendererFrame* frame, PointWalk walk, int filter);
void LineFamilyLegend(RendererFrame* frame, LineCurveContext* line, SeriesCounter walk);
