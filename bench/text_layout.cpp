// Story layout and label throughput: a story of N characters laid out whole
// as paragraphs of 100 characters and as one wrapped paragraph (time per
// character should stay flat as N grows), one keystroke in a 2,000-paragraph
// story laid out again, and 10,000 number labels filled, laid out and drawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "gfx/ViewMapping.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/StoryLayout.h"
#include "text/TextBlockSeam.h"
#include "win/test/MemoryCanvas.h"

namespace {

// Times text layout at three scales: whole stories, one edited paragraph and many short labels.
// Words yields exactly n characters by cycling eight words and cutting the last one, so each run
// gets the same text. Fill turns it into a story for LayoutWhole and the keystroke benchmark,
// while the label benchmark reuses a single text block on a memory canvas.
std::string Words(size_t n) {
  static const char* words[] = {"layout ", "of ", "rich ", "text ", "wraps ", "at ", "spaces ", "quickly "};
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) s += words[i % 8];
  s.resize(n);
  return s;
}

// `chars` characters in paragraphs of `perParagraph` (0: one paragraph).
void Fill(CTextStory* s, size_t chars, size_t perParagraph) {
  std::string text;
  // Zero needs its own branch: perParagraph - 1 is unsigned and would wrap to a huge length.
  if (perParagraph == 0) {
    text = Words(chars);
  } else {
    // The return counts as a character of the paragraph: 100 means 99 of text and the return.
    std::string line = Words(perParagraph - 1) + "\r";
    while (text.size() < chars) text += line;
    // Cuts the overshoot of the last line, so the story matches the character count reported as
    // items.
    text.resize(chars);
  }
  StoredTextDefaults d{&s->defaultFont, &s->defaultChar, &s->defaultLayout, &s->defaultFormat, 2, 0};
  InsertStoredText(text.data(), static_cast<uint32_t>(text.size()), nullptr, 0, d, 0, nullptr, s);
}

void LayoutWhole(benchmark::State& state, size_t perParagraph) {
  CTextStory s;
  InitTextStory(&s);
  s.wrapWidth = 7200;
  Fill(&s, static_cast<size_t>(state.range(0)), perParagraph);
  for (auto _ : state) {
    // Both the story's layout and each paragraph's layout bits are cleared, so that later
    // iterations do not find work already done. This clearing is part of the measured time.
    InvalidateStoryLayout(&s);
    for (int i = 0; i < ParagraphCount(&s); ++i) StoryParagraph(i, &s)->flags &= ~kParaLayoutBits;
    StoryRect r;
    LayoutStoryLines(&r, &s);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LayoutParagraphs(benchmark::State& state) { LayoutWhole(state, 100); }
void BM_LayoutOneParagraph(benchmark::State& state) { LayoutWhole(state, 0); }
BENCHMARK(BM_LayoutParagraphs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOneParagraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KeystrokeIn2000Paragraphs(benchmark::State& state) {
  CTextStory s;
  InitTextStory(&s);
  s.wrapWidth = 7200;
  Fill(&s, 2000 * 100, 100);
  // The first full layout happens here, so the loop starts from a story already laid out.
  LayoutStoryLines(nullptr, &s);
  int k = 0;
  for (auto _ : state) {
    InsertParagraphText(1000, 10, "x", 1, &s);
    LayoutStoryLines(nullptr, &s);
    // After 50 inserts at offset 10 the added characters fill offsets 10 to 59, and this removes
    // just those, which keeps the paragraph from growing with the iteration count. The next
    // iteration's layout takes in the deletion.
    if (++k % 50 == 0) DeleteParagraphChars(1000, 10, 59, &s);
  }
}
BENCHMARK(BM_KeystrokeIn2000Paragraphs)->Unit(benchmark::kMillisecond);

void BM_TenThousandNumberLabels(benchmark::State& state) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL object = CreatePageObject(doc, OBJ_TEXT, 0, 0, 0);
  StyleAttrs attrs{};
  FontRecord font{};
  font.lfHeight = 240;
  std::strcpy(font.lfFaceName, "Arial");
  DocFindOrAddFont(doc, &attrs.font, font, 0);
  attrs.paragraph.autoFlag = 1;
  win::test::MemoryCanvas canvas(800, 600, true);
  SetUnzoomedMapping(canvas.dc);
  CTextBlock block;
  InitTextBlock(object, &block);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      // The one block serves all labels, so it is reset before each gets its placement, text and
      // position, and is laid out last.
      ResetTextBlock(&block);
      SetTextBlockPlacement(kAnchorCentre, kAnchorBelow, 90, &block);
      FormatNumberLabel(&attrs, 0x60, "", i * 0.25, i % 100, &block);
      // Spreads the labels with y going negative: i = 7,500 lands at (7500, -500).
      SetTextBlockPosition(i % 10000, -(i % 7000), &block);
      LayoutTextBlock(canvas.dc, &block);
    }
  }
  // Released in reverse order of creation: the block was set up from the object, and the object
  // was created in the document.
  DestroyTextBlock(&block);
  PageObjFree(object);
  delete doc;
}
BENCHMARK(BM_TenThousandNumberLabels)->Unit(benchmark::kMillisecond);

}  // namespace
