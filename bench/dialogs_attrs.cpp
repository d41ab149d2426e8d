// Effective attributes of every point of a curve with many point overrides,
// as a redraw asks for them: the time per element stays flat as the curve and
// its override list grow. And a purge of half of a document's line styles.
#include <benchmark/benchmark.h>

#include <memory>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/StyleRefs.h"
#include "gfx/LineStylePool.h"

namespace {

// A curve of `points` points over 4 series with one override for every
// tenth point, a series override and a whole-side override, cycling fill
// colours by series.
void BM_ElementAttrsOfEveryPoint(benchmark::State& state) {
  const int32_t points = static_cast<int32_t>(state.range(0));
  ChartDoc doc;
  CurveRecord curve{};
  curve.curveKind[0] = 1;
  curve.symbolIncrement = 1;
  curve.labelIncrement = 1;
  curve.colorOptions = kIndexFillColors;
  curve.overrides = NewCurveArray();
  CurvePtrArray* list = CurveOverrideList(&curve);
  FindOrAddOverride(-1, -1, -1, 0, list);
  FindOrAddOverride(0, 1, -1, 0, list);
  for (int32_t p = 0; p < points; p += 10) {
    CElementOverride* o = OverrideAt(list, FindOrAddOverride(0, p % 4, p, 0, list));
    o->record.attrs.mask = kAttrShadowColor;
    o->record.attrs.shadowColor = static_cast<uint32_t>(p);
  }
  for (auto _ : state) {
    ElementAttrs a;
    for (int32_t p = 0; p < points; ++p) {
      GetElementAttrs(&doc, &curve, 0, p % 4, p, 0, &a);
      const uint32_t shadow = a.attrs.shadowColor;  // a packed field binds no reference
      benchmark::DoNotOptimize(shadow);
    }
  }
  state.SetItemsProcessed(state.iterations() * points);
  state.counters["overrides"] = static_cast<double>(list->items.size());
  DeleteCurveArray(curve.overrides);
}
BENCHMARK(BM_ElementAttrsOfEveryPoint)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// 200 line styles, every other one used by 5,000 frames: the purge removes
// 100 and renumbers the rest.
void BM_PurgeHalfOfTheLineStyles(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<ChartDoc>();
    LineStyleRecord r;
    DefaultLineStyleRecord(&r);
    for (int i = doc->lineStyles->Count(); i < 200; ++i) {
      r.width = static_cast<uint16_t>(100 + i);
      LineStylePoolAddRecord(r, doc->lineStyles.get());
    }
    for (int i = 0; i < objects; ++i) {
      HGLOBAL o = DocNewObject(doc.get(), OBJ_FRAME, 0, 0, 0);
      StyleAttrs a;
      PageObjGetAttrs(o, &a);
      a.lineStyle = static_cast<uint8_t>(2 * (i % 100));
      PageObjSetAttrs(o, a);
    }
    state.ResumeTiming();
    PurgeUnusedLineStyles(doc.get());
    benchmark::DoNotOptimize(doc->lineStyles->Count());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PurgeHalfOfTheLineStyles)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
