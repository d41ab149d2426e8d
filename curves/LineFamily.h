// What the line, regression and paired renderers share around their passes:
// the context's start, the pass flags every pass takes, the data labels
// drawn through one text block, and the legend entries.
#pragma once

#include <memory>

#include "curves/LineContext.h"

// Closed outline and 3-D flags of the curve and graph.
uint8_t LineFamilyPassFlags(const RendererFrame& frame);
void StartLineFamily(RendererFrame* frame, LineCurveContext* line);

// The curve's data labels through one text block bound to the curve.
class DataLabels {
 public:
  explicit DataLabels(RendererFrame* frame);
  ~DataLabels();
  DataLabels(const DataLabels&) = delete;
  DataLabels& operator=(const DataLabels&) = delete;
  // The labels of one series (or -1 every series) of the layout.
  void Draw(PointWalk walk, int filter);

 private:
  std::unique_ptr<CTextBlock> block_;
  DataLabelContext context_;
};

void LineFamilyLabels(RendererFrame* frame, PointWalk walk, int filter);
void LineFamilyLegend(RendererFrame* frame, LineCurveContext* line, SeriesCounter walk);
