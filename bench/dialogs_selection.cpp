// Formats carried to a large selection: an attribute switch and a line
// colour over 1,000 selected frames, and a series-wide line colour on a
// curve whose series carries 10,000 point overrides. Each is meant to stay
// under 10 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/StyleDeltas.h"
#include "win/kernel/DataLock.h"

namespace {

// A document whose selection holds `count` frames.
std::unique_ptr<ChartDoc> SelectedFrames(int count) {
  auto doc = std::make_unique<ChartDoc>();
  HGLOBAL list;
  for (int i = 0; i < count; ++i) HandleListAppend(&list, DocNewObject(doc.get(), OBJ_FRAME, 0, 0, 0));
  DocSetSelectionList(doc.get(), list);
  return doc;
}

void FreeSelection(ChartDoc* doc) {
  HGLOBAL list = DocSelectionList(doc);
  HandleListRemove(&list, HGLOBAL());
  DocSetSelectionList(doc, HGLOBAL());
}

LineStyleDelta Colour(COLORREF c) {
  LineStyleDelta d{};
  d.mask1 = kLineColor;
  d.color = c;
  return d;
}

void BM_FillSwitchOverTheSelection(benchmark::State& state) {
  auto doc = SelectedFrames(static_cast<int>(state.range(0)));
  StyleAttrs block{};
  block.mask = kAttrFilled;
  for (auto _ : state) {
    block.flags ^= SA_FILLED;
    benchmark::DoNotOptimize(ApplyAttrsToSelection(doc.get(), block));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  FreeSelection(doc.get());
}
BENCHMARK(BM_FillSwitchOverTheSelection)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LineColourOverTheSelection(benchmark::State& state) {
  auto doc = SelectedFrames(static_cast<int>(state.range(0)));
  COLORREF colour = 0;
  for (auto _ : state) {
    colour ^= 0x0000FF;  // each change a real one
    benchmark::DoNotOptimize(ApplyLineDeltaToSelection(doc.get(), Colour(colour)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  FreeSelection(doc.get());
}
BENCHMARK(BM_LineColourOverTheSelection)->Arg(1000)->Unit(benchmark::kMillisecond);

// A curve whose series 0 has an override (a shadow colour) for each of
// `points` points, the whole series selected.
HGLOBAL SeriesWithPointOverrides(ChartDoc* doc, int32_t points) {
  HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(c.get());
    for (int32_t p = 0; p < points; ++p) {
      CElementOverride* o = OverrideAt(list, FindOrAddOverride(0, 0, p, 0, list));
      o->record.attrs.mask = kAttrShadowColor;
      o->record.attrs.shadowColor = static_cast<uint32_t>(p);
    }
  }
  ObjectLock o(curve);
  o->selKind = 0, o->selSeries = 0, o->selPoint = -1, o->selSide = 0;
  return curve;
}

// The colour reaches every override of the series.
void BM_SeriesWideLineColour(benchmark::State& state) {
  const int32_t points = static_cast<int32_t>(state.range(0));
  ChartDoc doc;
  HGLOBAL curve = SeriesWithPointOverrides(&doc, points);
  COLORREF colour = 0;
  for (auto _ : state) {
    colour ^= 0x00FF00;
    benchmark::DoNotOptimize(ApplyLineDeltaToObject(curve, Colour(colour)));
  }
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_SeriesWideLineColour)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same change on overrides that do not set a line yet: each takes its
// point's effective style first.
void BM_SeriesWideFirstLineColour(benchmark::State& state) {
  const int32_t points = static_cast<int32_t>(state.range(0));
  ChartDoc doc;
  HGLOBAL curve = SeriesWithPointOverrides(&doc, points);
  COLORREF colour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      DataLock<CurveRecord> c(PageObjGetData(curve));
      CurvePtrArray* list = CurveOverrideList(c.get());
      for (size_t i = 0; i < list->items.size(); ++i) OverrideAt(list, i)->record.attrs.mask = kAttrShadowColor;
    }
    colour ^= 0x00FF00;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplyLineDeltaToObject(curve, Colour(colour)));
  }
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_SeriesWideFirstLineColour)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
