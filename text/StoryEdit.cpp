// Paragraphs and the text inside them.
#include "text/StoryEdit.h"

#include <cstring>

#include "base/MessageBox.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// Paragraph i with room for `length` characters; null (with the message)
// when memory runs out.
Paragraph* RoomFor(int i, uint32_t length, CTextStory* s) {
  Paragraph* p = StoryParagraph(i, s);
  if (!p) return nullptr;
  if (length <= p->capacity) return p;
  uint32_t cap = TextCapacityFor(length);
  // The text follows the header in the same array element, with one byte beyond the capacity. The
  // resize can move that element, so p is looked up again and callers must drop pointers they took
  // earlier.
  if (!ResizeHugeArrayElement(i, sizeof(Paragraph) + cap + 1, s->paragraphs)) {
    NoMemoryMessage();
    return nullptr;
  }
  p = StoryParagraph(i, s);
  p->capacity = cap;
  return p;
}

bool HasTab(const char* text, int32_t n) { return std::memchr(text, kTab, n) != nullptr; }

// After n characters went in at `offset` without a tab: only line breaks can change.
void ShiftPieces(Paragraph* p, uint32_t offset, int32_t n) {
  p->flags &= ~kParaLinesBuilt;
  BlockNode* holder = nullptr;
  // Pieces at 0, 10 (run start) and 20 (line break only), with 3 characters put in at 12: 0 and 10
  // stay, 20 is removed and its text falls to the piece at 10, since a piece ends where the next
  // one starts. A run start at 30 would move to 33.
  for (BlockNode* node = p->pieces; node;) {
    Piece* pc = node->As<Piece>();
    if (pc->start <= offset) {
      holder = node;
      node = node->next;
      continue;
    }
    if ((pc->flags & kPieceLineStart) && !(pc->flags & (kPieceRunStart | kPieceTab))) {
      // Made only by a line break: its characters go back to the piece before.
      if (holder) holder->As<Piece>()->flags &= ~kPieceMeasured;
      node = BlockListRemove(&p->pieces, node);
      continue;
    }
    pc->start += n;
    holder = node;
    node = node->next;
  }
  for (BlockNode* node = p->pieces; node; node = node->next) {
    Piece* pc = node->As<Piece>();
    if (pc->start <= offset && (!node->next || node->next->As<Piece>()->start > offset + n))
      pc->flags &= ~kPieceMeasured;
  }
}

}  // namespace

// Returns the index the paragraph really got, or -1 on failure. An index below 0 or past the end
// appends.
int NewParagraph(int index, uint8_t kind, uint8_t layer, const ParagraphLayout* layout,
                 const ParagraphFormat* format, int font, int16_t offset, CTextStory* s) {
  if (!s->paragraphs) return -1;
  Paragraph p{};
  p.layout = *layout;
  p.format = *format;
  if (p.format.tabCount > kTabStops) p.format.tabCount = kTabStops;
  p.kind = kind;
  p.layer = layer;
  if (p.layout.lineSpacing == 0 && p.layout.autoFlag == 0) p.layout.autoFlag = 1;
  if (!AddRun(&p, 0, static_cast<uint8_t>(font), offset)) {
    NoMemoryMessage();
    return -1;
  }
  int n = ParagraphCount(s);
  if (index < 0 || index > n) index = n;
  std::vector<uint8_t> bytes(sizeof(Paragraph) + 1, 0);
  std::memcpy(bytes.data(), &p, sizeof p);
  // The array copies the header bytes, run list pointer included: from here on the element owns
  // the runs, so they are freed only when the insert fails.
  if (!InsertHugeArrayElement(index, bytes.data(), static_cast<uint32_t>(bytes.size()), s->paragraphs)) {
    BlockListFree(&p.runs);
    NoMemoryMessage();
    return -1;
  }
  return index;
}

void DeleteParagraph(int index, CTextStory* s) {
  Paragraph* p = StoryParagraph(index, s);
  if (!p) return;
  FreeParagraphLists(p);
  DeleteHugeArrayElement(index, s->paragraphs);
}

// Puts n characters in front of the one at offset; offset == length appends. Returns 0 with the
// text unchanged on bad input or lack of memory. `text` must not point into the story, whose
// elements can move here.
int InsertParagraphText(int i, int32_t offset, const char* text, int32_t n, CTextStory* s) {
  Paragraph* p = StoryParagraph(i, s);
  if (!p || !text || n <= 0 || offset < 0 || static_cast<uint32_t>(offset) > p->length) return 0;
  if (static_cast<uint64_t>(p->length) + n > 0x7FFFFFFF) return 0;
  p = RoomFor(i, p->length + n, s);
  if (!p) return 0;
  char* t = p->Text();
  std::memmove(t + offset + n, t + offset, p->length - offset);
  std::memcpy(t + offset, text, n);
  p->length += n;
  // A tab needs a piece of its own, so the pieces are cut again from scratch; other text only
  // shifts the present ones.
  if (HasTab(text, n))
    p->flags &= ~kParaLayoutBits;
  else
    ShiftPieces(p, offset, n);
  // A run that starts exactly at offset stays put and so takes in the new text. Runs at 0 and 5
  // with 3 characters put in at 5 stay 0 and 5; put in at 4, they become 0 and 8.
  for (BlockNode* r = p->runs; r; r = r->next)
    if (r->As<Run>()->start > static_cast<uint32_t>(offset)) r->As<Run>()->start += n;
  return 1;
}

int EnsureParagraphBreak(int i, int32_t* count, CTextStory* s) {
  if (count) *count = 0;
  Paragraph* p = StoryParagraph(i, s);
  if (!p) return 0;
  if (p->length && p->Text()[p->length - 1] == kCR) return 1;
  char cr = kCR;
  if (!InsertParagraphText(i, static_cast<int32_t>(p->length), &cr, 1, s)) return 0;
  if (count) *count = 1;
  return 1;
}

// Character k becomes the first of the new paragraph i + 1; k == length gives it no text. The new
// paragraph is built and inserted before the old one is cut, so a failure leaves the story's text
// as it was.
int SplitParagraph(int i, int32_t k, CTextStory* s) {
  Paragraph* p = StoryParagraph(i, s);
  if (!p || k <= 0 || static_cast<uint32_t>(k) > p->length) return 0;
  uint32_t tail = p->length - k;
  Paragraph q{};
  q.layout = p->layout;
  q.format = p->format;
  q.kind = p->kind;
  q.kind2 = p->kind2;
  q.listWord = p->listWord;
  q.state[0] = p->state[0];
  q.state[1] = p->state[1];
  q.layer = p->layer;
  q.flags = p->flags & (0x0001 | 0x0002 | 0x0004 | 0x0010 | 0x0080 | 0x0100);
  if (p->flags & 0x0060) q.flags |= 0x0040;
  bool last = i == ParagraphCount(s) - 1;
  bool listStart = k <= 1 && (p->flags & 0x0020);
  if (!listStart) {
    if (last) {
      q.flags &= ~(0x0040 | 0x0100);
      if (q.kind != 17) q.kind = 16;
    }
  }
  // The tail's runs: the one covering k from 0, then the later ones.
  BlockNode* cover = FindRunBefore(p, k);
  if (cover) {
    const Run* r = cover->As<Run>();
    if (!AddRun(&q, 0, r->font, r->offset)) return NoMemoryMessage(), 0;
  }
  // With runs at 0, 4 and 9 and a split at 6, the new paragraph gets the run of 4 at 0 and that of
  // 9 at 3.
  for (BlockNode* r = cover ? cover->next : nullptr; r; r = r->next) {
    const Run* run = r->As<Run>();
    if (!AddRun(&q, run->start - k, run->font, run->offset)) {
      BlockListFree(&q.runs);
      return NoMemoryMessage(), 0;
    }
  }
  q.capacity = TextCapacityFor(tail);
  std::vector<uint8_t> bytes(sizeof(Paragraph) + q.capacity + 1, 0);
  std::memcpy(bytes.data() + sizeof(Paragraph), p->Text() + k, tail);
  q.length = tail;
  std::memcpy(bytes.data(), &q, sizeof q);
  if (!InsertHugeArrayElement(i + 1, bytes.data(), static_cast<uint32_t>(bytes.size()), s->paragraphs)) {
    BlockListFree(&q.runs);
    return NoMemoryMessage(), 0;
  }
  p = StoryParagraph(i, s);
  // With at most one character before the split, the second half carries on bit 0x0020 and the
  // listWord, and the first half gives them up.
  if (listStart) {
    Paragraph* nq = StoryParagraph(i + 1, s);
    nq->flags = static_cast<uint16_t>((nq->flags | 0x0020) & ~0x0040);
    p->flags &= ~(0x0020 | 0x0040 | 0x0080 | 0x0100);
    p->kind = 16;
    p->listWord = 0;
  }
  for (BlockNode* r = p->runs; r;)
    r = r->As<Run>()->start >= static_cast<uint32_t>(k) && r != p->runs ? BlockListRemove(&p->runs, r) : r->next;
  BlockListFree(&p->pieces);
  BlockListFree(&p->lines);
  p->flags &= ~kParaLayoutBits;
  p->length = k;
  uint32_t cap = TextCapacityFor(k);
  // Giving memory back is optional: if the shrink fails, the old capacity stays and the split
  // still counts as done.
  if (cap < p->capacity && ResizeHugeArrayElement(i, sizeof(Paragraph) + cap + 1, s->paragraphs))
    StoryParagraph(i, s)->capacity = cap;
  return 1;
}

// Appends the text and runs of i + 1 to i, whose own paragraph formats stay. The element i + 1
// remains in the array with its lists freed; the caller deletes it, as InsertPlainText does.
int JoinParagraphs(int i, CTextStory* s) {
  Paragraph* next = StoryParagraph(i + 1, s);
  Paragraph* p = StoryParagraph(i, s);
  if (!p || !next) return 0;
  uint32_t old = p->length, add = next->length;
  if (static_cast<uint64_t>(old) + add > 0x7FFFFFFF) return 0;
  p = RoomFor(i, old + add, s);
  if (!p) return 0;
  next = StoryParagraph(i + 1, s);
  std::memcpy(p->Text() + old, next->Text(), add);
  p->length = old + add;
  for (BlockNode* r = next->runs; r; r = r->next) {
    const Run* run = r->As<Run>();
    // The text is joined already, so running out of memory here costs only the remaining run
    // formats, and the join still returns 1.
    if (!AddRun(p, run->start + old, run->font, run->offset)) {
      NoMemoryMessage();
      break;
    }
  }
  BlockListFree(&p->pieces);
  BlockListFree(&p->lines);
  FreeParagraphLists(next);
  p->flags &= ~kParaLayoutBits;
  NormalizeRuns(p);
  return 1;
}

// Putting "ab", CRLF, "cd" in at 3 of "xyzw": first "ab" and a CR go in, the split at 3 + 2 + 1
// leaves "xyzab" with its CR and "w", then "cd" gets a paragraph between them and is joined with
// "w" to "cdw".
int InsertPlainText(int i, int32_t offset, const char* text, int32_t length, CTextStory* s) {
  if (!text || length <= 0) return 0;
  int32_t end = 0;
  while (end < length && text[end] != kCR && text[end] != kLF) ++end;
  if (end == length) return InsertParagraphText(i, offset, text, length, s);
  int32_t next = end + 1;
  if (text[end] == kCR && next < length && text[next] == kLF) ++next;
  std::vector<char> first(text, text + end);
  first.push_back(kCR);
  if (!InsertParagraphText(i, offset, first.data(), end + 1, s)) return 0;
  if (!SplitParagraph(i, offset + end + 1, s)) return 0;
  if (next >= length) return 1;
  // The further lines take the formats of the second half.
  Paragraph* second = StoryParagraph(i + 1, s);
  // Copied by value, since NewParagraph can move the elements.
  ParagraphLayout layout = second->layout;
  ParagraphFormat format = second->format;
  uint8_t kind = second->kind, layer = second->layer;
  BlockNode* cover = second->length ? FindRunBefore(second, second->length - 1) : second->runs;
  int font = cover ? cover->As<Run>()->font : 0;
  int16_t rise = cover ? cover->As<Run>()->offset : 0;
  int at = i + 1;
  int32_t start = next;
  while (start < length) {
    int32_t stop = start;
    while (stop < length && text[stop] != kCR && text[stop] != kLF) ++stop;
    bool broken = stop < length;
    if (NewParagraph(at, kind, layer, &layout, &format, font, rise, s) < 0) return 0;
    std::vector<char> line(text + start, text + stop);
    if (broken) line.push_back(kCR);
    if (!line.empty() && !InsertParagraphText(at, 0, line.data(), static_cast<int32_t>(line.size()), s)) return 0;
    ++at;
    start = stop + 1;
    if (broken && text[stop] == kCR && start < length && text[start] == kLF) ++start;
    if (!broken) {
      // An unbroken last line belongs to the rest of the split paragraph.
      if (JoinParagraphs(at - 1, s)) DeleteParagraph(at, s);
      break;
    }
  }
  return 1;
}
