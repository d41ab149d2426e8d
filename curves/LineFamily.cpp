/*
 * Holds the steps that the renderers of the line family share around their passes. StartLineFamily
 * clears the context and binds it to the frame, so it must run before StartFamilyPass, which reads
 * the curve through that frame, turns its settings into pass flags and resets the pass. Labels and
 * legend entries come from walks the renderer hands in, and the label text block lives as long as
 * its DataLabels object.
 */
#include "curves/LineFamily.h"

#include "text/TextBlockSeam.h"

namespace {
// Keeps the closed bit out of the connection: a line mode of 0x83 gives connection 3 and a closed
// outline.
constexpr uint8_t kConnectionMask = 0x0F;
}

bool StartFamilyPass(LineCurveContext* c, FamilyPass pass, const ElementAttrs& attrs, int32_t points) {
  const RendererFrame& f = *c->frame;
  const bool filled = attrs.attrs.flags & SA_FILLED;
  uint8_t flags = ((f.curve->lineMode & kLineModeClosed) ? kPassClosed : 0) | (f.is3D ? kPass3D : 0);
  switch (pass) {
    case FamilyPass::Area:
      if (!filled || f.is3D) return false;
      flags |= f.shading ? kPassShading : 0;
      break;
    case FamilyPass::Segments:
    case FamilyPass::Symbols:
      // A shaded area carries the colours; its outline stays plain.
      flags |= (f.shading && (f.is3D || !filled)) ? kPassShading : 0;
      flags |= pass == FamilyPass::Segments ? kPassHits : 0;
      break;
    case FamilyPass::Residuals: flags |= kPassHits; break;
    case FamilyPass::Anchors: break;
  }
  // Reached only when the pass runs; a skipped pass leaves the context as it was.
  StartLinePass(c, flags, points);
  return true;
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

// The block's contents are released here, before unique_ptr deletes the block itself.
DataLabels::~DataLabels() { DestroyTextBlock(block_.get()); }

namespace {
// Labels show only where the curve or one of its overrides asks for them.
bool LabelsMayShow(const RendererFrame& f) {
  if (f.curve->labelByte & kLabelTextMask) return true;
  const CurvePtrArray* list = CurveOverrideList(f.curve);
  for (size_t i = 0; list && i < list->items.size(); ++i)
    if (const CElementOverride* o = OverrideAt(list, i); o && (o->record.elementMask & kElemLabel)) return true;
  return false;
}
}  // namespace

void DataLabels::Draw(PointWalk walk, int filter) {
  if (LabelsMayShow(*context_.frame)) walk(context_.frame->data, filter, DrawDataLabel, &context_);
}

void LineFamilyLabels(RendererFrame* frame, PointWalk walk, int filter) {
  DataLabels labels(frame);
  labels.Draw(walk, filter);
}

void LineFamilyLegend(RendererFrame* frame, LineCurveContext* line, SeriesCounter walk) {
  // Replaces the flags left by the last pass, since the legend callback chooses between bands and
  // series entries by the shading bit.
  line->passFlags = frame->shading ? kPassShading : 0;
  walk(frame->data, 0, AddSeriesLegendEntry, line);
}
