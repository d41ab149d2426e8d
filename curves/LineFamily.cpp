#include "curves/LineFamily.h"

#include "text/TextBlockSeam.h"

namespace {
constexpr uint8_t kConnectionMask = 0x0F;
}

uint8_t LineFamilyPassFlags(const RendererFrame& f) {
  return ((f.curve->lineMode & kLineModeClosed) ? kPassClosed : 0) | (f.is3D ? kPass3D : 0);
}

void StartLineFamily(RendererFrame* frame, LineCurveContext* line) {
  *line = LineCurveContext{};
  line->frame = frame;
  line->connection = static_cast<int16_t>(frame->curve->lineMode & kConnectionMask);
  line->hitStep = 1;
}

DataLabels::DataLabels(RendererFrame* frame) : block_(std::make_unique<CTextBlock>()), context_{} {
  InitTextBlock(frame->curveObject, block_.get());
  context_.frame = frame;
  context_.increment = frame->curve->labelIncrement;
  context_.block = block_.get();
}

DataLabels::~DataLabels() { DestroyTextBlock(block_.get()); }

void DataLabels::Draw(PointWalk walk, int filter) { walk(context_.frame->data, filter, DrawDataLabel, &context_); }

void LineFamilyLabels(RendererFrame* frame, PointWalk walk, int filter) {
  DataLabels labels(frame);
  labels.Draw(walk, filter);
}

void LineFamilyLegend(RendererFrame* frame, LineCurveContext* line, SeriesCounter walk) {
  line->passFlags = frame->shading ? kPassShading : 0;
  walk(frame->data, 0, AddSeriesLegendEntry, line);
}
