// Loading stored text into a story and writing a story back.
#include "text/StoredText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/LittleEndian.h"
#include "base/MessageBox.h"
#include "chart/KindRecords.h"
#include "chart/TextSeam.h"
#include "text/StoryEdit.h"
#include "text/StoryInternal.h"
#include "win/kernel/DataLock.h"

namespace {

// Lines end at CR, LF or CR LF. Calls `line(start, length, broken)` for each;
// a text that ends with a line break ends with an empty, unbroken line.
template <class F>
void ForEachLine(const char* text, uint32_t length, F line) {
  // A CR LF pair counts as one break and lands in neither line: "a\r\nb" gives (0, 1, broken) and
  // (3, 1, unbroken). An empty text still gives one empty, unbroken line.
  uint32_t start = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (text[i] != kCR && text[i] != kLF) continue;
    // When the callback answers false the walk stops at once, and the final unbroken line is not
    // reported either.
    if (!line(start, i - start, true)) return;
    if (text[i] == kCR && i + 1 < length && text[i + 1] == kLF) ++i;
    start = i + 1;
  }
  line(start, length - start, false);
}

// The result is at least 1, because ForEachLine reports a last line even for an empty text.
// InsertStoredText uses the count to test the paragraph limit before it changes the story.
uint32_t CountLines(const char* text, uint32_t length) {
  uint32_t n = 0;
  ForEachLine(text, length, [&](uint32_t, uint32_t, bool) { return ++n, true; });
  return n;
}

// Sets paragraph i's text to `n` characters and, when broken, a CR.
bool SetParagraphText(int i, const char* text, uint32_t n, bool broken, CTextStory* s) {
  uint32_t total = n + (broken ? 1 : 0);
  uint32_t cap = TextCapacityFor(total);
  // The element holds the Paragraph, then `cap` characters and one spare byte. The paragraph
  // pointer is fetched after the resize, since resizing may move the element.
  if (!ResizeHugeArrayElement(i, sizeof(Paragraph) + cap + 1, s->paragraphs)) return false;
  Paragraph* p = StoryParagraph(i, s);
  if (n) std::memcpy(p->Text(), text, n);  // an empty text may have no characters at all
  // Whatever ended the line in the source, LF or CR LF included, the story keeps a single CR as
  // the paragraph's last character.
  if (broken) p->Text()[n] = kCR;
  p->length = total;
  p->capacity = cap;
  return true;
}

// The font and character format in force while records are read. A font record replaces one half
// and a character record the other, so each run's font is looked up from both together.
struct RecordState {
  LOGFONT font;
  CharFormat charFormat;
};

// Applies one validated record at (paragraph, offset).
void ApplyRecord(uint16_t type, const uint8_t* data, int i, uint32_t offset, RecordState* st, CTextStory* s) {
  // Layout and format records belong to the whole paragraph and ignore the offset. Font and
  // character records need a run at the offset, so they go on to the code below the switch.
  Paragraph* p = StoryParagraph(i, s);
  switch (type) {
    case kRecordLayout: std::memcpy(&p->layout, data, sizeof p->layout); return;
    case kRecordFormat:
      std::memcpy(&p->format, data, sizeof p->format);
      // The count comes from stored bytes, so it is cut to kTabStops to keep later walks over the
      // tab stops within the array.
      if (p->format.tabCount > kTabStops) p->format.tabCount = kTabStops;
      return;
    default: break;
  }
  BlockNode* run = FindRunAt(p, offset);
  // The new run starts with font index 0; the cache lookup at the end of this function replaces it
  // when it succeeds.
  if (!run) run = InsertRunSorted(p, offset, 0, st->charFormat.verticalOffset);
  if (!run) return;
  if (type == kRecordFont) {
    std::memcpy(&st->font, data, sizeof st->font);
    // The stored face name may fill its whole array, so a terminator is forced before the name is
    // used as a string.
    st->font.lfFaceName[LF_FACESIZE - 1] = 0;
  } else {
    std::memcpy(&st->charFormat, data, sizeof st->charFormat);
    run->As<Run>()->offset = st->charFormat.verticalOffset;
  }
  // The font record of a pair is looked up with the colour of the previous character format; the
  // character record that follows at the same position looks up again with its own colour. A
  // negative index leaves the run's font as it was.
  int index = AddFontToCache(&st->font, st->charFormat.color, s->fonts);
  if (index >= 0) run->As<Run>()->font = static_cast<uint8_t>(index);
}

// Reads the records in order. A record whose length disagrees with its type
// is skipped; one that runs past the block ends the reading.
void ReadRecords(const uint8_t* records, uint32_t length, int32_t position, RecordState* st, CTextStory* s) {
  uint32_t at = 0;
  // Records come in position order: the paragraph of each is found on from
  // the last one's, not from the story's start.
  int current = 0;
  // Invariant: `currentStart` is the story position of the first character of paragraph `current`.
  // The two must change together.
  int64_t currentStart = 0;
  auto locate = [&](int64_t where, int* index, int32_t* offset) {
    // A record placed before the cursor's paragraph sends the search back to the story's start, so
    // records out of order still work, only slower.
    if (where < currentStart) current = 0, currentStart = 0;
    for (const int n = ParagraphCount(s); current < n; ++current) {
      const uint32_t len = StoryParagraph(current, s)->length;
      // A position on a boundary goes to the later paragraph: with lengths 5 and 3, position 5
      // gives paragraph 1, offset 0.
      if (where - currentStart < len) break;
      currentStart += len;
    }
    *index = current;
    *offset = static_cast<int32_t>(where - currentStart);
  };
  while (length - at >= kTaggedHeaderSize) {
    const uint8_t* h = records + at;
    const uint16_t type = GetU16(h);
    const uint32_t len = GetU16(h + 2);
    const int32_t value = GetI32(h + 4);
    // The loop condition leaves at least a header's worth of bytes, so this subtraction cannot
    // wrap round below zero.
    if (len > length - at - kTaggedHeaderSize) return;
    // Stepping on before the checks below lets every `continue` arrive at the next record's
    // header.
    at += kTaggedHeaderSize + len;
    if (StoredRecordLength(type) == 0 || len != StoredRecordLength(type)) continue;  // unknown or malformed
    // The sum is made in 64 bits, so a large stored value cannot overflow before the range test.
    int64_t where = static_cast<int64_t>(value) + position;
    if (where < 0 || where > INT32_MAX) continue;
    int i;
    int32_t offset;
    locate(where, &i, &offset);
    // A position at or past the story's end is pinned to the end of the last paragraph. With
    // "ab\r" and an empty paragraph after it, position 3 passes both and comes back as paragraph
    // 1, offset 0.
    if (i >= ParagraphCount(s)) {
      i = ParagraphCount(s) - 1;
      offset = static_cast<int32_t>(StoryParagraph(i, s)->length);
    }
    if (static_cast<uint32_t>(offset) > StoryParagraph(i, s)->length) continue;
    ApplyRecord(type, h + kTaggedHeaderSize, i, static_cast<uint32_t>(offset), st, s);
  }
}

// Joins the last inserted paragraph to the one after it when the inserted
// text did not end with a line break, so that what is shown is what is saved.
void JoinUnbrokenTail(int last, CTextStory* s) {
  Paragraph* p = StoryParagraph(last, s);
  // Without a following paragraph there is nothing to join, and the unbroken text stays as the
  // story's last paragraph.
  if (!p || last + 1 >= ParagraphCount(s)) return;
  if (p->length && p->Text()[p->length - 1] == kCR) return;
  // The following paragraph is deleted only once the join has succeeded; otherwise its text would
  // be lost.
  if (JoinParagraphs(last, s)) DeleteParagraph(last + 1, s);
}

}  // namespace

// The lengths are the sizes of the structures in memory. Changing one of these structures changes
// which stored records are accepted, because readers pass over a record of any other length.
uint32_t StoredRecordLength(uint16_t type) {
  switch (type) {
    case kRecordLayout: return sizeof(ParagraphLayout);
    case kRecordFormat: return sizeof(ParagraphFormat);
    case kRecordFont: return sizeof(LOGFONT);
    case kRecordChar: return sizeof(CharFormat);
    default: return 0;
  }
}

// Each line becomes a paragraph of its own, then the records are applied over them, and last an
// unbroken tail is joined to what follows. "ab\rcd" becomes "ab\r" and "cd" and counts 5
// characters; "cd" then joins the next paragraph if there is one.
int InsertStoredText(const char* text, uint32_t textLength, const uint8_t* records, uint32_t recordsLength,
                     const StoredTextDefaults& d, int32_t position, int32_t* count, CTextStory* s) {
  if (count) *count = 0;
  if (!s->paragraphs || !s->fonts) return -1;
  if (!text) textLength = 0;
  if (!records) recordsLength = 0;
  uint32_t lines = CountLines(text, textLength);
  // Testing the limit up front refuses an oversized text while the story is still untouched.
  if (static_cast<int64_t>(ParagraphCount(s)) + lines > kHugeArrayMaxCount) {
    NoMemoryMessage();
    return -1;
  }
  int i;
  int32_t offset;
  PositionToParagraph(position, &i, &offset, s);
  int32_t inserted = 0;
  // Text placed after the last paragraph needs that paragraph to end in a break first. A CR added
  // for this is part of the reported count.
  if (i == ParagraphCount(s) && i > 0) {
    int32_t added = 0;
    EnsureParagraphBreak(i - 1, &added, s);
    inserted = added;
  }
  RecordState st{*d.font, *d.charFormat};
  int font = AddFontToCache(d.font, d.charFormat->color, s->fonts);
  // Paragraphs after the first use this copy, so for kind 17 they carry the title flag while the
  // first one keeps the caller's format.
  ParagraphFormat further = *d.format;
  if (d.kind == 17) further.titleFlag = 1;
  int first = NewParagraph(i, d.kind, d.layer, d.layout, d.format, font < 0 ? 0 : font, d.charFormat->verticalOffset, s);
  if (first < 0) return -1;
  int current = first;
  bool ok = true;
  ForEachLine(text, textLength, [&](uint32_t start, uint32_t n, bool broken) {
    // A line whose text cannot be stored is reported and left out of the count, and the walk goes
    // on with the next line.
    if (SetParagraphText(current, text + start, n, broken, s))
      inserted += static_cast<int32_t>(n + (broken ? 1 : 0));
    else
      NoMemoryMessage();
    if (!broken) return true;
    int next = NewParagraph(current + 1, d.kind, d.layer, d.layout, &further, font < 0 ? 0 : font,
                            d.charFormat->verticalOffset, s);
    if (next < 0) return ok = false;
    current = next;
    return true;
  });
  // Record positions count from the first inserted character.
  ReadRecords(records, recordsLength, ParagraphStartPosition(first, s), &st, s);
  // The loop runs to the story's end, not just over the new paragraphs, because a record's
  // position may reach beyond the inserted text.
  for (int k = first; k < ParagraphCount(s); ++k) NormalizeRuns(StoryParagraph(k, s));
  JoinUnbrokenTail(current, s);
  if (count) *count = inserted;
  return first;
}

namespace {

// Growing the vector may move its bytes, so the destination is remembered as an index and turned
// into an address after the resize.
void AppendRecord(std::vector<uint8_t>& out, uint16_t type, uint32_t position, const void* data, size_t n) {
  size_t at = out.size();
  out.resize(at + kTaggedHeaderSize + n);
  PackTaggedRecord(out.data() + at, static_cast<BYTE>(type), static_cast<int32_t>(position), data, n);
}

HGLOBAL BlockOf(const std::vector<uint8_t>& bytes) {
  // Null here means "nothing to store". GatherStoryText tells it from a failed allocation by
  // checking whether the vector was empty.
  if (bytes.empty()) return HGLOBAL();
  HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()));
  if (!h) return h;
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// `base` is the length of the text gathered before this paragraph, so positions count in the
// output, not in the story. With base 6, a run starting at 2 gets position 8.
void GatherParagraph(Paragraph* p, uint32_t base, std::vector<uint8_t>& text, std::vector<uint8_t>& fmt,
                     CTextStory* s) {
  text.insert(text.end(), p->Text(), p->Text() + p->length);
  AppendRecord(fmt, kRecordLayout, base, &p->layout, sizeof p->layout);
  AppendRecord(fmt, kRecordFormat, base, &p->format, sizeof p->format);
  // Runs follow in list order, font before character format. ReadRecords depends on that order
  // within a pair to finish with the right font and colour.
  for (BlockNode* n = p->runs; n; n = n->next) {
    LOGFONT font{};
    CharFormat cf{};
    GetRunFormat(n, &font, &cf, s);
    uint32_t at = base + n->As<Run>()->start;
    AppendRecord(fmt, kRecordFont, at, &font, sizeof font);
    AppendRecord(fmt, kRecordChar, at, &cf, sizeof cf);
  }
}

}  // namespace

// Everything is collected in vectors first and copied into global blocks at the end. `out` is
// cleared at the start, so a failure leaves it without blocks; on success the caller owns both.
bool GatherStoryText(TextData* out, const int* list, CTextStory* s) {
  *out = TextData{};
  std::vector<uint8_t> text, fmt;
  try {
    auto gather = [&](int i) {
      // The text size is taken before the paragraph's characters are appended, which makes it the
      // paragraph's start. An index without a paragraph is passed over.
      if (Paragraph* p = StoryParagraph(i, s)) GatherParagraph(p, static_cast<uint32_t>(text.size()), text, fmt, s);
    };
    if (list)
      for (const int* i = list; *i >= 0; ++i) gather(*i);
    else
      for (int i = 0; i < ParagraphCount(s); ++i) gather(i);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return false;
  }
  out->text = BlockOf(text).Word();
  out->runs = BlockOf(fmt).Word();
  if ((!text.empty() && !out->text) || (!fmt.empty() && !out->runs)) {
    FreeTextData(out);
    NoMemoryMessage();
    return false;
  }
  out->length = static_cast<uint32_t>(text.size());
  // `count2` is the size of the record block in bytes, not the number of records.
  out->count2 = static_cast<uint32_t>(fmt.size());
  return true;
}

namespace {

// The object's stored text, or null for other kinds.
TextRecord* LockTextRecord(HGLOBAL object, HGLOBAL* data) {
  // On success the block is left locked and the caller must unlock `*data`. When the kind is
  // wrong, `*data` is not set.
  if (PageObjGetKind(object) != kTextObjectKind) return nullptr;
  *data = PageObjGetData(object);
  if (!*data || GlobalSize(*data) < sizeof(TextRecord)) return nullptr;
  return static_cast<TextRecord*>(GlobalLock(*data));
}

}  // namespace

int LoadStoryFromObjectAt(CTextStory* s, int32_t position, int32_t* count) {
  if (count) *count = 0;
  HGLOBAL data;
  TextRecord* rec = LockTextRecord(s->object, &data);
  if (!rec) return -1;
  // The attributes and handles are copied out so that the object's block need not stay locked
  // while the document and the story are worked on.
  StyleAttrs attrs = rec->attrs;
  TextData td = rec->textData;
  GlobalUnlock(data);
  LOGFONT font;
  COLORREF color = 0;
  DocGetFont(s->doc ? s->doc : PageObjGetDoc(s->object), attrs.font, &font, &color);
  CharFormat cf = s->defaultChar;
  cf.color = color;
  HGLOBAL hText = HGLOBAL::FromWord(td.text), hRuns = HGLOBAL::FromWord(td.runs);
  // Counts are cut to the bytes the blocks hold.
  uint32_t textLength = hText ? std::min<uint32_t>(td.length, GlobalSize(hText)) : 0;
  uint32_t runLength = hRuns ? std::min<uint32_t>(td.count2, GlobalSize(hRuns)) : 0;
  const char* text = textLength ? static_cast<const char*>(GlobalLock(hText)) : nullptr;
  const uint8_t* runs = runLength ? static_cast<const uint8_t*>(GlobalLock(hRuns)) : nullptr;
  // Records that cannot be locked are dropped and the text loads under the defaults, while text
  // that cannot be locked fails the load.
  if (!runs) runLength = 0;
  if ((textLength && !text) || (runLength && !runs)) return -1;
  StoredTextDefaults d{&font, &cf, &attrs.paragraph, &s->defaultFormat, 2, 0};
  int first = InsertStoredText(text, textLength, runs, runLength, d, position, count, s);
  if (text) GlobalUnlock(hText);
  if (runs) GlobalUnlock(hRuns);
  return first;
}

// The result is the change in the story's length, so a break added and taken out again along the
// way does not count. Without text nothing is inserted, even when there are records.
int32_t InsertTextDataAt(int32_t position, const TextData* td, CTextStory* s) {
  HGLOBAL hText = HGLOBAL::FromWord(td->text), hRuns = HGLOBAL::FromWord(td->runs);
  const uint32_t textLength = hText ? std::min<uint32_t>(td->length, GlobalSize(hText)) : 0;
  uint32_t runLength = hRuns ? std::min<uint32_t>(td->count2, GlobalSize(hRuns)) : 0;
  if (!textLength) return 0;
  const char* text = static_cast<const char*>(GlobalLock(hText));
  const uint8_t* runs = runLength ? static_cast<const uint8_t*>(GlobalLock(hRuns)) : nullptr;
  const int32_t before = StoryTextLength(s);
  if (text) {
    // Stored text goes in as whole paragraphs: inside a paragraph its head
    // is cut off first, and joined to the first new one afterwards; at the
    // end of a last paragraph without its CR, the break put before the new
    // text is taken out again.
    StoredTextDefaults d{&s->defaultFont, &s->defaultChar, &s->defaultLayout, &s->defaultFormat, 16, 0};
    int i;
    int32_t offset;
    PositionToParagraph(position, &i, &offset, s);
    const int n = ParagraphCount(s);
    const Paragraph* last = n > 0 ? StoryParagraph(n - 1, s) : nullptr;
    // Inserting after a last paragraph without a CR makes InsertStoredText add one. "abc" becomes
    // "abc\r", so length 4 with a CR at index 3 shows that this break was added and can be removed
    // before joining.
    if (i == n && last && (!last->length || last->Text()[last->length - 1] != kCR)) {
      const int32_t length = static_cast<int32_t>(last->length);
      if (InsertStoredText(text, textLength, runs, runLength, d, StoryTextLength(s), nullptr, s) >= 0) {
        const Paragraph* q = StoryParagraph(n - 1, s);
        if (q->length == static_cast<uint32_t>(length) + 1 && q->Text()[length] == kCR &&
            DeleteParagraphChars(n - 1, length, length, s) && JoinParagraphs(n - 1, s))
          DeleteParagraph(n, s);
      }
    } else if (i < n && offset > 0) {
      // Putting "X" into "abcd" at offset 2 gives "ab" and "cd", then "ab" and "Xcd" as the
      // unbroken tail joins, and finally "abXcd".
      if (SplitParagraph(i, offset, s) &&
          InsertStoredText(text, textLength, runs, runLength, d, ParagraphStartPosition(i + 1, s), nullptr, s) >= 0 &&
          JoinParagraphs(i, s))
        DeleteParagraph(i + 1, s);
    } else {
      InsertStoredText(text, textLength, runs, runLength, d, position, nullptr, s);
    }
    GlobalUnlock(hText);
  }
  if (runs) GlobalUnlock(hRuns);
  return StoryTextLength(s) - before;
}

int LoadStoryFromTextData(ChartDoc* doc, const TextData& td, const StyleAttrs& attrs, CTextStory* s) {
  s->doc = doc;
  COLORREF color = 0;
  DocGetFont(doc, attrs.font, &s->defaultFont, &color);
  InitTextColorRecord(&s->defaultChar);
  s->defaultChar.color = color;
  s->defaultLayout = attrs.paragraph;
  // Bits 1, 2 and 4 mark the font, character format and layout as set, so ReplaceStoryText keeps
  // them and fills in no more than a missing paragraph format.
  s->defaultsPresent |= 7;
  const TextData stored = td;  // the caller's copy may be packed
  HGLOBAL hText = HGLOBAL::FromWord(stored.text), hRuns = HGLOBAL::FromWord(stored.runs);
  // Counts are cut to the bytes the blocks hold.
  const uint32_t textLength = hText ? std::min<uint32_t>(stored.length, GlobalSize(hText)) : 0;
  const uint32_t runLength = hRuns ? std::min<uint32_t>(stored.count2, GlobalSize(hRuns)) : 0;
  // The source below points into these blocks, so both locks must stay in scope until
  // ReplaceStoryText returns.
  DataLock<const char> text(textLength ? hText : HGLOBAL());
  DataLock<const uint8_t> runs(runLength ? hRuns : HGLOBAL());
  // Leaving here comes before the story is cleared, so its text survives, though its document and
  // defaults have already changed.
  if ((textLength && !text) || (runLength && !runs)) return 0;
  const StoredTextSource source{text.get(), runs.get(), textLength, runLength};
  return ReplaceStoryText(s, &source);
}

// The stored text goes in at position 0 of the story as it stands; nothing is cleared first.
int LoadStoryFromObject(CTextStory* s) {
  if (PageObjGetKind(s->object) != kTextObjectKind) return 0;
  return LoadStoryFromObjectAt(s, 0, nullptr) >= 0;
}

int SaveStoryToObject(CTextStory* s) {
  HGLOBAL data;
  TextRecord* rec = LockTextRecord(s->object, &data);
  if (!rec) return 0;
  GlobalUnlock(data);
  TextData td;
  // The new text is gathered before the old blocks are freed, so running out of memory leaves the
  // object's stored text as it was.
  if (!GatherStoryText(&td, nullptr, s)) return 0;
  rec = static_cast<TextRecord*>(GlobalLock(data));
  FreeTextData(&rec->textData);
  rec->textData = td;
  if (Paragraph* p = StoryParagraph(0, s)) {
    // The first paragraph's layout and its first run's font become the object's attributes, which
    // LoadStoryFromObjectAt uses as the starting formats.
    rec->attrs.paragraph = p->layout;
    LOGFONT font;
    CharFormat cf;
    if (p->runs && GetRunFormat(p->runs, &font, &cf, s)) {
      uint8_t index = 0;
      if (DocFindOrAddFont(PageObjGetDoc(s->object), &index, font, cf.color)) rec->attrs.font = index;
    }
  }
  GlobalUnlock(data);
  return 1;
}

int ReplaceStoryText(CTextStory* s, const StoredTextSource* src) {
  ClearStory(s);
  // Each bit guards one default: those already set are kept, the others are filled in, and
  // afterwards all four count as present.
  if (!(s->defaultsPresent & 1)) InitDefaultFont(&s->defaultFont);
  if (!(s->defaultsPresent & 2)) InitTextColorRecord(&s->defaultChar);
  if (!(s->defaultsPresent & 4)) InitParagraphLayout(&s->defaultLayout);
  if (!(s->defaultsPresent & 8)) InitParagraphFormat(&s->defaultFormat);
  s->defaultsPresent = 15;
  StoredTextDefaults d{&s->defaultFont, &s->defaultChar, &s->defaultLayout, &s->defaultFormat, 2, 0};
  InsertStoredText(src->text, src->textLength, src->records, src->recordsLength, d, 0, nullptr, s);
  if (s->ic) {
    // Metrics are cached on the story's own context when it has one, otherwise on a display
    // context made and deleted here.
    CacheStoryFontMetrics(s->ic, s);
  } else if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
    SetStoryMapping(ic, s);
    CacheStoryFontMetrics(ic, s);
    DeleteDC(ic);
  }
  // Positions from the old text mean nothing in the new one, so the caret and both selection ends
  // return to the start.
  s->caret = s->anchor = s->activeEnd = 0;
  s->saved[0] = s->saved[1] = s->saved[2] = 0;
  s->caretX = 90;
  s->saved[3] = 90;
  s->caretHidden = 0;
  return 1;
}
