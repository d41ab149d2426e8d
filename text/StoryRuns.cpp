// The run list of a paragraph, and freeing paragraphs.
#include <cstring>

#include "text/StoryEdit.h"
#include "text/StoryInternal.h"

// Relies on the runs being sorted by start; null unless one starts exactly at the offset.
BlockNode* FindRunAt(Paragraph* p, uint32_t offset) {
  for (BlockNode* n = p->runs; n; n = n->next) {
    uint32_t start = n->As<Run>()->start;
    if (start == offset) return n;
    if (start > offset) break;
  }
  return nullptr;
}

// A run starting at the offset itself counts: with runs at 0, 4 and 9, both 4 and 8 give the run
// at 4.
BlockNode* FindRunBefore(Paragraph* p, uint32_t offset) {
  BlockNode* found = nullptr;
  for (BlockNode* n = p->runs; n && n->As<Run>()->start <= offset; n = n->next) found = n;
  return found;
}

// The start must not lie before that of the last run, since the lookups need a sorted list.
BlockNode* AddRun(Paragraph* p, uint32_t start, uint8_t font, int16_t offset) {
  Run run{start, font, 0, offset};
  return BlockListAppend(&p->runs, &run, sizeof run);
}

BlockNode* InsertRunSorted(Paragraph* p, uint32_t start, uint8_t font, int16_t offset) {
  Run run{start, font, 0, offset};
  // With an equal start the new run goes behind the old one, which then covers no text.
  BlockNode* before = FindRunBefore(p, start);
  if (!before) return BlockListInsertFront(&p->runs, &run, sizeof run);
  return BlockListInsertAfter(&p->runs, before, &run, sizeof run);
}

// A run reaches to the start of the next one or to the end of the text. With length 10, a run at 4
// followed by one at 12 counts 6.
uint32_t RunLength(Paragraph* p, BlockNode* run) {
  uint32_t start = run->As<Run>()->start;
  if (start > p->length) return 0;
  uint32_t end = run->next ? run->next->As<Run>()->start : p->length;
  if (end > p->length) end = p->length;
  return end > start ? end - start : 0;
}

// On failure `font` is left untouched, while `format` has already been reset.
bool GetRunFormat(BlockNode* run, LOGFONT* font, CharFormat* format, CTextStory* s) {
  *format = CharFormat{};
  if (!run) return false;
  format->verticalOffset = run->As<Run>()->offset;
  FontCacheEntry* e = RunFontEntry(run->As<Run>(), s);
  if (!e) return false;
  *font = e->requested;
  format->color = e->color;
  return true;
}

void NormalizeRuns(Paragraph* p) {
  BlockNode* n = p->runs;
  while (n && n->next) {
    Run* a = n->As<Run>();
    Run* b = n->next->As<Run>();
    // After a removal n stays put, so fonts 1, 1, 1, 2 with equal offsets shrink to 1, 2.
    if (a->font == b->font && a->offset == b->offset)
      BlockListRemove(&p->runs, n->next);
    else
      n = n->next;
  }
  // Runs that start at or past the end of the text cover nothing; the first
  // run stays, so that an empty paragraph keeps its format.
  for (n = p->runs ? p->runs->next : nullptr; n;) {
    if (n->As<Run>()->start >= p->length)
      n = BlockListRemove(&p->runs, n);
    else
      n = n->next;
  }
  // Text in front of the first run would have no format, so that run is pulled to 0.
  if (p->runs) p->runs->As<Run>()->start = 0;
}

void FreeParagraphLists(Paragraph* p) {
  BlockListFree(&p->runs);
  BlockListFree(&p->pieces);
  BlockListFree(&p->lines);
}

void FreeStoryParagraphs(CHugeArray* paragraphs) {
  // The array elements hold only the heads of these lists, so the lists go before the array.
  for (int i = 0; i < paragraphs->Count(); ++i)
    FreeParagraphLists(static_cast<Paragraph*>(HugeArrayElement(i, paragraphs)));
  FreeHugeArray(paragraphs);
}

OriginsAtZero::OriginsAtZero(HDC dc) : dc_(dc) {
  window_ = GetWindowOrg(dc);
  viewport_ = GetViewportOrg(dc);
  extra_ = SetTextCharacterExtra(dc, 0);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
}

OriginsAtZero::~OriginsAtZero() {
  // The origins come packed as two 16-bit halves; the signed cast keeps a negative one, so 0xFFF6
  // is -10 and not 65526. The DC must still be valid when this runs.
  SetWindowOrg(dc_, static_cast<int16_t>(LOWORD(window_)), static_cast<int16_t>(HIWORD(window_)));
  SetViewportOrg(dc_, static_cast<int16_t>(LOWORD(viewport_)), static_cast<int16_t>(HIWORD(viewport_)));
  SetTextCharacterExtra(dc_, extra_);
}
