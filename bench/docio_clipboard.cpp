// Edit Paste of 1,000 copied objects into another chart, their styles and
// fonts carried over; and a page-sized picture written as a Tag Image File.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/ChartClipboard.h"
#include "docio/ChartPaste.h"
#include "filters/FilterFiles.h"
#include "filters/FilterKit.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"

namespace {

// Frames, arcs and arrows, each tenth with a line style of its own width.
ChartDoc* CopiedChart(int64_t count) {
  ChartDoc* doc = NewChartDoc("copied.qdx", 0);
  const int kinds[] = {OBJ_FRAME, OBJ_ARC, OBJ_ARROW};
  for (int64_t i = 0; i < count; ++i) {
    HGLOBAL o = DocNewObject(doc, kinds[i % 3], 0, 0, 0);
    // Ten and three share no factor, so the styled objects cycle through the kinds: 0 is a frame,
    // 10 an arc, 20 an arrow.
    if (i % 10) continue;
    LineStyleRecord line;
    DefaultLineStyleRecord(&line);
    // The width is 20 + (i / 10) % 100, so object 990 gets 119; 1,000 objects give 100 different
    // widths, and beyond that they repeat.
    line.width = static_cast<int16_t>(20 + i / 10 % 100);
    StyleAttrs a;
    // The attributes are read first so that writing them back changes only the line style, whose
    // index has to fit in one byte.
    PageObjGetAttrs(o, &a);
    a.lineStyle = static_cast<uint8_t>(LineStylePoolAddRecord(line, doc->lineStyles.get()));
    PageObjSetAttrs(o, a);
  }
  return doc;
}

void BM_PasteIntoAnotherChart(benchmark::State& state) {
  ChartDoc* source = CopiedChart(state.range(0));
  HGLOBAL all;
  for (int i = 0; i < DocObjectTotal(source); ++i) HandleListAppend(&all, DocGetObject(source, i));
  // The stream is written once, outside the loop, so the timing covers the paste alone.
  HGLOBAL stream = WriteClipboardObjects(source, all, HGLOBAL(), 0);
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass pastes into a new chart, so no objects or styles from an earlier pass add to the
    // work; making and deleting it is not timed.
    ChartDoc* target = NewChartDoc(nullptr, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PasteChartObjectsFrom(target, stream, 1, source));
    state.PauseTiming();
    DocDeleteContents(target);
    delete target;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  GlobalFree(stream);
  HandleListRemove(&all, HGLOBAL());
  DocDeleteContents(source);
  delete source;
}
BENCHMARK(BM_PasteIntoAnotherChart)->Arg(1000)->Unit(benchmark::kMillisecond);

// An 11 x 8.5 inch page of 200 filled rectangles.
void BM_ExportPageTiff(benchmark::State& state) {
  filters::RegisterFilterKit();
  HDC mf = CreateMetaFile(nullptr);
  SetMapMode(mf, MM_ANISOTROPIC);
  // 15840 / 11 = 1440 window units to the inch and 1056 / 11 = 96 viewport units, so 15 logical
  // units map to one device unit.
  SetWindowExt(mf, 15840, 12240);
  SetViewportExt(mf, 1056, 816);
  for (int i = 0; i < 200; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(i, 255 - i, i * 7 % 256));
    HGDIOBJ old = SelectObject(mf, b);
    // The rectangles overlap down a diagonal. The last two reach past the page's right edge of
    // 15840: number 198 ends at 13860 + 2000 = 15860.
    Rectangle(mf, i * 70, i * 50, i * 70 + 2000, i * 50 + 1500);
    // The old brush goes back first, because a brush must not be deleted while it is selected into
    // a device context.
    SelectObject(mf, old);
    DeleteObject(b);
  }
  const filters::PictureDescriptor picture{CloseMetaFile(mf), 0, 0, 15840, 12240, 1440};
  char name[] = "/tmp/qdv_bench_tiff_XXXXXX";
  // mkstemp replaces the X's in place, hence the writable array, and creates the file. Its
  // descriptor is closed because the converter is given a path.
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  filters::FilterFileSpec spec{};
  std::snprintf(spec.path, sizeof spec.path, "%s", win::HostPath::ToDos(name).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(filters::ConvertTiff(&spec, &picture, HGLOBAL()));
  std::remove(name);
  DeleteMetaFile(picture.metafile);
}
BENCHMARK(BM_ExportPageTiff)->Unit(benchmark::kMillisecond);

}  // namespace
