// Charts of 1,000 to 16,000 page objects (each takes two or three of the
// 16-bit global handles): frames, arcs, polygons, arrows and captions with
// their text, written to a memory image and read back; the object records'
// cost per object.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/DocumentFile.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Gives a caption object its text, stored without a terminating zero: the record's length is what
// bounds it. "Caption 4" is a block of 9 bytes.
void SetCaption(HGLOBAL object, int i) {
  const std::string text = "Caption " + std::to_string(i);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size()));
  // The block is movable, so its address holds only under a lock; this temporary lock lasts until
  // the statement ends.
  std::memcpy(DataLock<char>(block).get(), text.data(), text.size());
  DataLock<TextRecord> t(PageObjGetData(object));
  // The record keeps the handle as a word, so the block is not freed here.
  t->textData.text = block.Word();
  t->textData.length = static_cast<uint32_t>(text.size());
}

ChartDoc* ObjectChart(int64_t count) {
  ChartDoc* doc = NewChartDoc("objects.qdx", 0);
  const int kinds[] = {OBJ_FRAME, OBJ_ARC, OBJ_POLYGON, OBJ_ARROW, OBJ_TEXT};
  for (int64_t i = 0; i < count; ++i) {
    // The kinds take turns, so 1,000 objects are 200 of each, and every fifth, from index 4, is a
    // caption.
    const int kind = kinds[i % 5];
    HGLOBAL o = DocNewObject(doc, kind, 0, 0, 0);
    if (kind == OBJ_TEXT) SetCaption(o, static_cast<int>(i));
  }
  return doc;
}

void DeleteDocument(ChartDoc* doc) {
  DocDeleteContents(doc);
  delete doc;
}

void BM_WriteObjects(benchmark::State& state) {
  ChartDoc* doc = ObjectChart(state.range(0));
  for (auto _ : state) {
    int32_t size = 0;
    HGLOBAL image = SerializeDocument(doc, &size);
    benchmark::DoNotOptimize(size);
    // Each pass gets a new image and frees it, so repeated passes do not use up the global
    // handles.
    GlobalFree(image);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DeleteDocument(doc);
}
BENCHMARK(BM_WriteObjects)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_ReadObjects(benchmark::State& state) {
  ChartDoc* doc = ObjectChart(state.range(0));
  int32_t size = 0;
  HGLOBAL image = SerializeDocument(doc, &size);
  // The source goes before any reading. At up to three handles an object, 16,000 objects take
  // 48,000, and two such charts together would exceed the 65,536 values of a 16-bit handle. For
  // the same reason each chart read back is deleted before the next pass.
  DeleteDocument(doc);
  {
    // The lock spans the whole loop, keeping the image's address valid, and its scope closes
    // before the image is freed.
    DataLock<const uint8_t> bytes(image);
    for (auto _ : state) {
      ChartDoc* back = new ChartDoc;
      benchmark::DoNotOptimize(ReadNativeDocument(back, bytes.get(), static_cast<size_t>(size), "OBJECTS.QDX"));
      DeleteDocument(back);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  GlobalFree(image);
}
BENCHMARK(BM_ReadObjects)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
