// Axes as a page draws them: ticks, grid lines and labels of many two-axis
// graphs on a memory page, timed per label.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/CurvePage.h"
#include "chart/AxisObjectDraw.h"
#include "chart/GraphAxes.h"
#include "axes/AxisMarks.h"

namespace {

// X and Y from 0 to 100, a major tick, grid line and label every 10 and a
// minor tick every 2: 22 labels a graph.
void PrepareAxes(bench_page::Page& page) {
  page.Curve(0);
  LOGFONT font{};
  font.lfHeight = 12;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
  for (int role = 0; role < 2; ++role) {
    DataLock<AxisRecord> a(PageObjGetData(page.axes[role]));
    a->rangeStart = 0, a->rangeEnd = 100, a->majorStep = 10, a->minorStep = 2;
    a->showFlags = kAxisLineShown | kAxisMajorGrid;
    a->tickFlags = kTickMajorShown | kTickMinorShown;
    a->labelFlags = kLabelMajor;
    a->majorTickLength = 1, a->minorTickLength = 1, a->labelDistance = 1;
    a->attrs.paragraph.autoFlag = 1;
    DocFindOrAddFont(page.doc, &a->attrs.font, font, 0);
  }
}

void AxisTicksGridsAndLabels(benchmark::State& state) {
  bench_page::Page page;
  PrepareAxes(page);
  const int graphs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GraphAxesLock lock(page.doc, page.graph);
    for (int i = 0; i < graphs; ++i) {
      DrawAxisObject(page.doc, page.graph, page.axes[kAxisRoleX]);
      DrawAxisObject(page.doc, page.graph, page.axes[kAxisRoleY]);
    }
  }
  const double labels = 22.0 * graphs;
  state.counters["labels"] = labels;
  state.counters["per_label"] =
      benchmark::Counter(labels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(AxisTicksGridsAndLabels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
