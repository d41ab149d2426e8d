// Ranges of a story: deleting, formatting, copying out, and the format and
// selection at the caret.
#include <algorithm>
#include <cstring>

#include "base/MessageBox.h"
#include "text/RecordCompare.h"
#include "text/ReferenceIC.h"
#include "text/StoryEdit.h"
#include "text/StoryInternal.h"

namespace {

// A paragraph that does not exist counts as empty.
uint32_t LengthOf(int i, CTextStory* s) {
  Paragraph* p = StoryParagraph(i, s);
  return p ? p->length : 0;
}

// Makes a run start at `offset` (a copy of the run covering it); false when
// memory runs out.
bool RunStartsAt(Paragraph* p, uint32_t offset) {
  // At or past the end of the text no run is needed, so asking for a start at `length` succeeds
  // without adding an empty run.
  if (offset >= p->length || FindRunAt(p, offset)) return true;
  BlockNode* cover = FindRunBefore(p, offset);
  if (!cover) return true;
  Run copy = *cover->As<Run>();
  copy.start = offset;
  // Inserting right after the covering run keeps the list sorted by start, which lets FindRunAt
  // and FindRunBefore stop early.
  return BlockListInsertAfter(&p->runs, cover, &copy, sizeof copy) != nullptr;
}

// Changes one run's font or CharFormat; false when the cache is full.
bool ChangeRun(BlockNode* node, const void* record, const void* mask, int type, CTextStory* s, bool* changed) {
  Run* run = node->As<Run>();
  LOGFONT font{};
  CharFormat cf{};
  // The present format is loaded first because a mask replaces only part of it.
  GetRunFormat(node, &font, &cf, s);
  if (type == kFormatFont) {
    if (mask)
      MergeBytesUnderMask(&font, record, mask, sizeof font);
    else
      std::memcpy(&font, record, sizeof font);
  } else {
    if (mask)
      MergeBytesUnderMask(&cf, record, mask, sizeof cf);
    else
      std::memcpy(&cf, record, sizeof cf);
    // The vertical offset lives in the run itself; font and color go through the cache below.
    run->offset = cf.verticalOffset;
  }
  int index = AddFontToCache(&font, cf.color, s->fonts);
  if (index < 0) return false;
  // Only a new index counts as a change, so a new offset alone does not make the caller measure
  // fonts again.
  if (index != run->font) *changed = true;
  run->font = static_cast<uint8_t>(index);
  return true;
}

}  // namespace

// Deletes the characters a to b, both included, and moves the runs with the text; 0 for a range
// outside the paragraph. With length 10, a = 2 and b = 4, n is 3 and the 5 characters from 5 on
// move to 2.
int DeleteParagraphChars(int i, int32_t a, int32_t b, CTextStory* s) {
  Paragraph* p = StoryParagraph(i, s);
  if (!p || a < 0 || a > b || static_cast<uint32_t>(b) >= p->length) return 0;
  uint32_t n = static_cast<uint32_t>(b - a + 1);
  char* t = p->Text();
  std::memmove(t + a, t + b + 1, p->length - b - 1);
  BlockNode* cover = FindRunBefore(p, static_cast<uint32_t>(b) + 1);
  // The run in force just after the deletion must survive it: if it starts inside, it moves to b +
  // 1, and the loop then shifts it to a. With runs at 0 and 3 and 2 to 4 deleted, the second goes
  // to 5, then to 2. When the whole text goes, this run ends at 0 as the format of the empty
  // paragraph.
  if (cover && cover->As<Run>()->start >= static_cast<uint32_t>(a)) cover->As<Run>()->start = b + 1;
  for (BlockNode* r = p->runs; r;) {
    Run* run = r->As<Run>();
    if (run->start >= static_cast<uint32_t>(a) && run->start <= static_cast<uint32_t>(b)) {
      r = BlockListRemove(&p->runs, r);
      continue;
    }
    if (run->start > static_cast<uint32_t>(b)) run->start -= n;
    r = r->next;
  }
  p->length -= n;
  p->flags &= ~kParaLayoutBits;
  NormalizeRuns(p);
  return 1;
}

// Deletes from offset s of paragraph a to offset e of paragraph c, both included. Whole paragraphs
// go first, until the range lies in one paragraph or in two neighbours.
int DeleteStoryRange(int a, int32_t s, int c, int32_t e, CTextStory* st) {
  int n = ParagraphCount(st);
  if (a < 0 || c < a || c >= n || s < 0 || e < 0) return 0;
  if (static_cast<uint32_t>(s) > LengthOf(a, st)) return 0;
  // Going from the back keeps the lower indexes valid.
  for (int k = c - 1; k > a; --k) DeleteParagraph(k, st);
  if (c > a) c = a + 1;
  if (s > 0 || a == c) {
    // The end paragraph is covered to its last character, so it goes whole and the range now runs
    // to the end of a.
    if (a < c && static_cast<uint32_t>(e) + 1 >= LengthOf(c, st)) {
      DeleteParagraph(c, st);
      c = a;
      e = static_cast<int32_t>(LengthOf(a, st)) - 1;
    }
  } else {
    // The range starts at the front of a, so a goes whole and the end paragraph moves up to its
    // index.
    DeleteParagraph(a, st);
    c = a;
  }
  if (a < c) {
    int32_t lastA = static_cast<int32_t>(LengthOf(a, st)) - 1;
    if (s <= lastA) DeleteParagraphChars(a, s, lastA, st);
    e = std::min<int32_t>(e, static_cast<int32_t>(LengthOf(c, st)) - 1);
    if (e >= 0) DeleteParagraphChars(c, 0, e, st);
    // Paragraph a has lost its end, so the rest of c is joined to it; c is removed only when the
    // join succeeds.
    if (JoinParagraphs(a, st)) DeleteParagraph(c, st);
    return 1;
  }
  int32_t len = static_cast<int32_t>(LengthOf(a, st));
  e = std::min(e, len - 1);
  if (e < s) return 0;
  bool whole = s == 0 && e == len - 1;
  if (!whole) {
    // Read before the deletion takes the carriage return away; a paragraph without it has to merge
    // with the next one.
    bool reachedEnd = e == len - 1 && StoryParagraph(a, st)->Text()[e] == kCR;
    DeleteParagraphChars(a, s, e, st);
    if (reachedEnd && a + 1 < ParagraphCount(st) && JoinParagraphs(a, st)) DeleteParagraph(a + 1, st);
    return 1;
  }
  // The story's last paragraph is emptied, not removed.
  if (a == ParagraphCount(st) - 1)
    DeleteParagraphChars(a, 0, e, st);
  else
    DeleteParagraph(a, st);
  return 1;
}

// Both ends are included; a negative e leaves the runs of paragraph c as they are. A full font
// cache makes the result 0, but the remaining runs are still tried.
int ApplyCharFormatToRange(int a, int32_t s, int c, int32_t e, const void* record, const void* mask, int type,
                           CTextStory* st) {
  if (a < 0 || c < a || c >= ParagraphCount(st) || s < 0) return 0;
  bool changed = false;
  int result = 1;
  for (int k = a; k <= c; ++k) {
    Paragraph* p = StoryParagraph(k, st);
    uint32_t start = k == a ? static_cast<uint32_t>(s) : 0;
    if (start > p->length) continue;
    bool last = k == c;
    // Splitting at both ends lets whole runs be changed. With one run at 0, s = 2 and e = 4 give
    // runs at 0, 2 and 5, and only the one at 2 changes.
    if ((last && e >= 0 && !RunStartsAt(p, static_cast<uint32_t>(e) + 1)) || !RunStartsAt(p, start)) {
      NoMemoryMessage();
      return 0;
    }
    for (BlockNode* r = p->runs; r; r = r->next) {
      uint32_t at = r->As<Run>()->start;
      if (at < start || (last && static_cast<int64_t>(at) > e)) continue;
      if (!ChangeRun(r, record, mask, type, st, &changed)) result = 0;
    }
    p->flags &= ~kParaLayoutBits;
    NormalizeRuns(p);
  }
  if (changed) {
    if (HDC ic = TextScreenIC()) {
      SetStoryMapping(ic, st);
      CacheStoryFontMetrics(ic, st);
    }
  }
  return result;
}

int ApplyParagraphFormatToRange(int a, int c, const void* record, const void* mask, int type, CTextStory* st) {
  if (a < 0 || c < a || c >= ParagraphCount(st)) return 0;
  for (int k = a; k <= c; ++k) {
    Paragraph* p = StoryParagraph(k, st);
    void* dest = type == kFormatLayout ? static_cast<void*>(&p->layout) : static_cast<void*>(&p->format);
    size_t size = type == kFormatLayout ? sizeof p->layout : sizeof p->format;
    if (mask)
      MergeBytesUnderMask(dest, record, mask, size);
    else
      std::memcpy(dest, record, size);
    // The record's bytes are taken as they come, so a tab count beyond the limit is cut here.
    if (p->format.tabCount > kTabStops) p->format.tabCount = kTabStops;
    p->flags &= ~kParaLayoutBits;
  }
  return 1;
}

// Copies at most `count` characters across paragraph borders and returns how many it copied; no
// NUL is added.
int32_t CopyStoryText(char* dest, int32_t position, int32_t count, CTextStory* st) {
  int i;
  int32_t offset;
  PositionToParagraph(position, &i, &offset, st);
  int32_t copied = 0;
  for (; i < ParagraphCount(st) && copied < count; ++i, offset = 0) {
    Paragraph* p = StoryParagraph(i, st);
    int32_t n = std::min<int32_t>(count - copied, static_cast<int32_t>(p->length) - offset);
    if (n <= 0) continue;
    std::memcpy(dest + copied, p->Text() + offset, n);
    copied += n;
  }
  return copied;
}

HGLOBAL GetStoryTextRange(int a, int32_t s, int b, int32_t e, CTextStory* st) {
  int n = ParagraphCount(st);
  if (n == 0) return HGLOBAL();
  if (a < 0) a = 0, s = 0;
  if (b >= n) b = n - 1, e = static_cast<int32_t>(LengthOf(n - 1, st)) - 1;
  if (a >= n || b < a) return HGLOBAL();
  e = std::min<int32_t>(e, static_cast<int32_t>(LengthOf(b, st)) - 1);
  int64_t from = static_cast<int64_t>(ParagraphStartPosition(a, st)) + s;
  int64_t to = static_cast<int64_t>(ParagraphStartPosition(b, st)) + e;
  // The sums are in 64 bits so that they cannot overflow; an end before the start is an empty
  // range and gives a null handle.
  if (to < from || to - from + 1 > 0x7FFFFFFF) return HGLOBAL();
  auto size = static_cast<int32_t>(to - from + 1);
  // GHND memory is zeroed, so the extra byte is the closing NUL: positions 5 to 9 make 5
  // characters in 6 bytes. The caller owns the handle.
  HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(size) + 1);
  if (!h) {
    NoMemoryMessage();
    return h;
  }
  CopyStoryText(static_cast<char*>(GlobalLock(h)), static_cast<int32_t>(from), size, st);
  GlobalUnlock(h);
  return h;
}

// The function names do not match the fields: InitCharFormat sets up the paragraph layout,
// InitTextColorRecord the character format.
void ResetCurrentTextAttrs(CurrentTextAttrs* attrs) {
  InitDefaultFont(&attrs->font);
  InitTextColorRecord(&attrs->charFormat);
  InitCharFormat(&attrs->layout);
  InitParagraphFormat(&attrs->format);
}

CurrentTextAttrs& AppCurrentTextAttrs() {
  // Built on the first call and shared by all callers, who change it through the reference.
  static CurrentTextAttrs attrs = [] {
    CurrentTextAttrs a{};
    ResetCurrentTextAttrs(&a);
    return a;
  }();
  return attrs;
}

int GetFormatAtPosition(int32_t position, CTextStory* st) {
  int n = ParagraphCount(st);
  if (n == 0) return 0;
  int i;
  int32_t offset;
  PositionToParagraph(position, &i, &offset, st);
  if (i >= n) i = n - 1, offset = static_cast<int32_t>(LengthOf(i, st));
  Paragraph* p = StoryParagraph(i, st);
  CurrentTextAttrs& cur = AppCurrentTextAttrs();
  cur.format = p->format;
  cur.layout = p->layout;
  // Without a run here the font and character format keep their earlier values, though the
  // paragraph's records are already replaced.
  BlockNode* run = FindRunBefore(p, static_cast<uint32_t>(offset));
  return run && GetRunFormat(run, &cur.font, &cur.charFormat, st);
}

namespace {

void MapPosition(int32_t position, int16_t* para, int32_t* offset, CTextStory* st) {
  int i;
  int32_t off;
  PositionToParagraph(position, &i, &off, st);
  int n = ParagraphCount(st);
  // A position past the text becomes the end of the last paragraph.
  if (i >= n && n > 0) i = n - 1, off = static_cast<int32_t>(LengthOf(i, st));
  *para = static_cast<int16_t>(i);
  *offset = off;
}

}  // namespace

void GetStorySelection(StorySelection* out, CTextStory* st) {
  *out = StorySelection{};
  if (st->anchor == st->activeEnd) {
    out->start = out->end = st->caret;
  } else {
    out->start = std::min(st->anchor, st->activeEnd);
    // The end is the last selected character: an anchor of 9 and an active end of 4 give 4 to 8.
    out->end = std::max(st->anchor, st->activeEnd) - 1;
    out->flags = 1;
  }
  MapPosition(out->start, &out->startPara, &out->startOffset, st);
  if (out->flags & 1) {
    MapPosition(out->end, &out->endPara, &out->endOffset, st);
  } else {
    out->endPara = out->startPara;
    out->endOffset = out->startOffset;
  }
}
