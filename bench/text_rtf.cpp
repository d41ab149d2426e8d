// RTF import throughput: N paragraphs of ten runs each (bold, italic, sizes,
// a colour) read into stored text and inserted into a story; the time per
// byte should stay flat as N grows (5,000 paragraphs: about 1 MB).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Headless.h"
#include "text/RtfReader.h"
#include "text/StoredText.h"
#include "text/TextStory.h"

namespace {

std::string Document(int paragraphs) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}\n";
  static const char* runs[] = {"\\b ",      "\\b0\\i ",       "\\i0\\fs20 ",    "\\fs28\\cf1 ", "\\cf0\\f1 ",
                               "\\f0\\ul ", "\\ulnone\\up6 ", "\\up0\\strike ", "\\strike0 ",   "\\plain "};
  for (int p = 0; p < paragraphs; ++p) {
    rtf += "\\pard\\li360\\tx1440 ";
    for (const char* r : runs) rtf += std::string(r) + "sixteen letters, a run of text ";
    rtf += "\\par\n";
  }
  return rtf + "}";
}

void BM_ReadRtfAndInsert(benchmark::State& state) {
  StartHeadlessOnce();
  const std::string rtf = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TextData text{};
    if (!ReadRtf(&text, static_cast<uint32_t>(rtf.size()), rtf.data())) state.SkipWithError("not read");
    CTextStory story;
    InitTextStory(&story);
    benchmark::DoNotOptimize(InsertTextDataAt(0, &text, &story));
    FreeTextData(&text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
  state.counters["bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_ReadRtfAndInsert)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
