/*
 * Converts between window pixels and story coordinates, finds the character under a point, and
 * works out where the caret stands for a position. A hit test goes from pixel to paragraph, line,
 * piece and character; caret geometry goes the other way, from position to piece to x and y. Both
 * read the pieces and lines kept by layout, so a paragraph with outdated layout is laid out first
 * and fetched again. Text is measured on a screen context that must be given the story's mapping
 * beforehand. Story y grows upwards, so a bottom edge is top minus height.
 */
#include "text/StoryCaret.h"

#include <algorithm>

#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// Falls back to 96 pixels an inch when there is no screen context, so the callers always have a
// divisor.
void ScreenPixels(int* x, int* y) {
  *x = *y = 96;
  if (HDC ic = TextScreenIC()) {
    *x = GetDeviceCaps(ic, LOGPIXELSX);
    *y = GetDeviceCaps(ic, LOGPIXELSY);
  }
}

const LineRecord* LineAt(const Paragraph* p, int line) {
  for (const BlockNode* n = p->lines; n; n = n->next)
    if (n->As<LineRecord>()->index == line) return n->As<LineRecord>();
  return nullptr;
}

// The last piece of the line at or left of x; a point in the gap before a
// tab piece belongs to that piece.
BlockNode* PieceAtX(const Paragraph* p, int line, int32_t x) {
  BlockNode* found = nullptr;
  for (BlockNode* n = p->pieces; n; n = n->next) {
    const Piece* pc = n->As<Piece>();
    if (pc->line != line) continue;
    // A point left of the whole line gets the line's first piece. Null is left for a line that has
    // no pieces.
    if (!found) found = n;
    // With a tab piece at x 350 and a tabAdvance of 250, points from 100 onwards belong to it.
    if (pc->x <= x || ((pc->flags & kPieceTab) && x >= pc->x - pc->tabAdvance)) found = n;
  }
  return found;
}

// A paragraph changed since its layout keeps pieces that may name runs the
// change took away: it is laid out again before its pieces are read.
bool IsStale(const Paragraph* p) { return (p->flags & kParaLayoutBits) != kParaLayoutBits; }

// An offset on a boundary belongs to the later piece, and one past the end to the last piece. The
// result is null only when there are no pieces.
BlockNode* PieceHolding(const Paragraph* p, uint32_t offset) {
  BlockNode* found = p->pieces;
  for (BlockNode* n = p->pieces; n && n->As<Piece>()->start <= offset; n = n->next) found = n;
  return found;
}

// The story's paragraph and offset of a position; hidden paragraphs are
// skipped backwards to the end of a visible one.
Paragraph* VisibleAt(int32_t position, int* index, uint32_t* offset, CTextStory* s) {
  int n = ParagraphCount(s);
  if (n == 0) return nullptr;
  int i;
  int32_t off;
  PositionToParagraph(position, &i, &off, s);
  if (i >= n) i = n - 1, off = static_cast<int32_t>(StoryParagraph(i, s)->length);
  // The walk stops at paragraph 0, which is answered even if it is hidden.
  while (i > 0 && (StoryParagraph(i, s)->flags & kParaHidden)) {
    --i;
    off = static_cast<int32_t>(StoryParagraph(i, s)->length);
  }
  *index = i;
  *offset = static_cast<uint32_t>(off);
  return StoryParagraph(i, s);
}

class MappedIC {
 public:
  // The context is borrowed, not owned, and may be null. Making the object sets the story's
  // mapping, which measuring depends on.
  explicit MappedIC(CTextStory* s) : ic_(TextScreenIC()) {
    if (ic_) SetStoryMapping(ic_, s);
  }
  HDC get() const { return ic_; }

 private:
  HDC ic_;
};

}  // namespace

void DeviceToStory(StoryPoint* pts, int count, CTextStory* s) {
  int lx, ly;
  ScreenPixels(&lx, &ly);
  for (int i = 0; i < count; ++i) {
    // Pixels become 1/1440 inch in 64 bits: at 96 pixels an inch, 96 pixels give 1440. The y
    // factor is negative because device y grows downwards.
    int64_t x = static_cast<int64_t>(pts[i].x - s->viewportX) * 1440 / lx;
    int64_t y = static_cast<int64_t>(pts[i].y) * -1440 / ly;
    if (s->zoomDiv != 0) {
      x = x * s->zoomMul / s->zoomDiv + s->originX + s->viewOffsetX;
      y = y * s->zoomMul / s->zoomDiv + s->originY + s->viewOffsetY;
    }
    pts[i] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  }
}

void StoryToDevice(StoryPoint* pts, int count, CTextStory* s) {
  int lx, ly;
  ScreenPixels(&lx, &ly);
  for (int i = 0; i < count; ++i) {
    // The steps of DeviceToStory are undone in reverse order: offsets first, then zoom, then
    // resolution. Integer division truncates, so a round trip can be off by a little.
    int64_t x = pts[i].x - s->viewOffsetX - s->originX;
    int64_t y = pts[i].y - s->viewOffsetY - s->originY;
    if (s->zoomMul != 0) {
      x = x * s->zoomDiv / s->zoomMul;
      y = y * s->zoomDiv / s->zoomMul;
    }
    pts[i] = {static_cast<int32_t>(x * lx / 1440 + s->viewportX), static_cast<int32_t>(y * ly / -1440)};
  }
}

int32_t OffsetAtPoint(int index, int32_t x, int32_t y, CTextStory* s) {
  Paragraph* p = StoryParagraph(index, s);
  if (p && IsStale(p)) {
    // Layout may rebuild the paragraph's lists, so the paragraph is fetched again before they are
    // read.
    LayoutStoryLines(nullptr, s);
    p = StoryParagraph(index, s);
  }
  if (!p || !p->lines) return 0;
  int32_t rx = ClampToShort(x - p->x), ry = ClampToShort(y - p->y);
  int line = -1;
  for (const BlockNode* n = p->lines; n; n = n->next) {
    const LineRecord* l = n->As<LineRecord>();
    // The first line whose bottom lies below the point is taken; a point below all lines falls to
    // the last one.
    if (l->top - l->height < ry) {
      line = l->index;
      break;
    }
  }
  if (line < 0) line = std::max(0, p->lineCount - 1);
  BlockNode* node = PieceAtX(p, line, rx);
  if (!node) return 0;
  const Piece* pc = node->As<Piece>();
  int32_t offset = static_cast<int32_t>(pc->start);
  if (rx <= pc->x || pc->start >= p->length) return offset;
  uint32_t end = PieceEnd(p, node);
  if (end > pc->start && p->Text()[end - 1] == kCR) --end;  // the caret stays before the CR
  MappedIC ic(s);
  OriginsAtZero zero(ic.get());
  FontCacheEntry* e = RunFontEntry(pc->run->As<Run>(), s);
  return offset + FitCharacters(ic.get(), e, p->Text() + pc->start, static_cast<int32_t>(end - pc->start),
                                rx - pc->x, 0);
}

void HitTestStory(int dx, int dy, int* paragraph, int32_t* offset, int32_t* outX, CTextStory* s) {
  StoryPoint pt{dx, dy};
  DeviceToStory(&pt, 1, s);
  if (outX) *outX = s->originX + pt.x;
  int n = ParagraphCount(s), hit = -1, last = -1;
  for (int i = 0; i < n; ++i) {
    Paragraph* p = StoryParagraph(i, s);
    if (p->flags & kParaHidden) continue;
    last = i;
    if (p->y - p->height < pt.y) {
      hit = i;
      break;
    }
  }
  // A point below the text goes to the last visible paragraph. If none is visible, the answer is
  // paragraph 0, offset 0.
  if (hit < 0) hit = last;
  *paragraph = hit < 0 ? 0 : hit;
  *offset = 0;
  if (hit < 0) return;
  // A point above the paragraph, in a gap for instance, is lowered to its top so that it lands on
  // the first line.
  Paragraph* p = StoryParagraph(hit, s);
  *offset = OffsetAtPoint(hit, pt.x, std::min(pt.y, p->y), s);
}

void CaretGeometry(int32_t position, bool lineStartAtOrigin, CaretPlace* out, CTextStory* s) {
  *out = CaretPlace{};
  int index;
  uint32_t offset;
  Paragraph* p = VisibleAt(position, &index, &offset, s);
  // After a new layout the position is looked up again, because the paragraph pointer may no
  // longer hold.
  if (p && IsStale(p)) {
    LayoutStoryLines(nullptr, s);
    p = VisibleAt(position, &index, &offset, s);
  }
  if (!p || !p->pieces) return;
  BlockNode* node = PieceHolding(p, offset);
  const Piece* pc = node->As<Piece>();
  out->x = p->x + pc->x;
  out->y = p->y + pc->y;
  out->height = pc->screenFull.cy;
  if (offset > pc->start && offset <= p->length) {
    MappedIC ic(s);
    OriginsAtZero zero(ic.get());
    out->x += MeasureSpan(ic.get(), RunFontEntry(pc->run->As<Run>(), s), p->Text() + pc->start,
                          static_cast<int32_t>(offset - pc->start));
  } else if (offset == pc->start && (pc->flags & kPieceTab)) {
    out->x -= pc->tabAdvance;  // the caret stands at the end of the text before the tab
  }
  int line = LineOfOffset(p, static_cast<int32_t>(offset));
  int32_t first;
  LineGeometry(p, line, &out->lineTop, &out->lineHeight, &first);
  if (!lineStartAtOrigin || static_cast<int32_t>(offset) != first) return;
  // At the first character of a line the caret is put at the story's origin and takes the height
  // of the line above: the previous line here, or the last line of the nearest visible paragraph
  // before. With neither, the line's own height stays.
  out->x = ClampToShort(s->originX);
  if (line > 0) {
    int32_t top;
    LineGeometry(p, line - 1, &top, &out->lineHeight, &first);
    return;
  }
  for (int i = index - 1; i >= 0; --i) {
    Paragraph* q = StoryParagraph(i, s);
    if (q->flags & kParaHidden) continue;
    int32_t top;
    LineGeometry(q, LineCount(q) - 1, &top, &out->lineHeight, &first);
    return;
  }
}

void SetStoryCaretPos(StoryPoint point, CTextStory* s) {
  StoryToDevice(&point, 1, s);
  SetCaretPos(point.x, point.y);
}

void CreateStoryCaret(int32_t height, CTextStory* s) {
  int16_t h = 0;
  // The height is negated because story y grows upwards, and the zoom is packed with the divisor
  // in the low word and the multiplier in the high word.
  PageToDeviceXY(0, -height, nullptr, &h, static_cast<uint16_t>(s->zoomDiv) | (static_cast<uint32_t>(s->zoomMul) << 16),
                 0, 0);
  CreateCaret(s->editorWindow, HBITMAP(), 1, h);
  ShowCaret(s->editorWindow);
  s->caretShown = 1;
}

void RecreateStoryCaret(int32_t height, CTextStory* s) {
  if (s->caretHidden) return;
  HideCaret(s->editorWindow);
  // The old caret must go before a new one is made, since the height of an existing caret cannot
  // be changed.
  DestroyCaret();
  CreateStoryCaret(height, s);
}

int32_t LineStartOffset(const Paragraph* p, int line) {
  const LineRecord* l = LineAt(p, line);
  if (!l || !l->firstPiece) return 0;
  // The start is cut to the paragraph's length, so the result can be used as an index limit even
  // if the text has become shorter.
  return static_cast<int32_t>(std::min(l->firstPiece->As<Piece>()->start, p->length));
}

// With lines starting at 0 and 8 in 13 characters, the lengths are 8 and 5. Trailing blanks and
// the CR are included.
int32_t LineLength(const Paragraph* p, int line) {
  int32_t start = LineStartOffset(p, line);
  int32_t next = line + 1 < LineCount(p) ? LineStartOffset(p, line + 1) : static_cast<int32_t>(p->length);
  return next - start;
}

// An offset at a line's first character counts as that line, not as the end of the one before.
int LineOfOffset(const Paragraph* p, int32_t offset) {
  int found = 0;
  for (int line = 0; line < LineCount(p); ++line)
    if (LineStartOffset(p, line) <= offset) found = line;
  return found;
}

int LineCount(const Paragraph* p) {
  int n = 0;
  for (const BlockNode* l = p->lines; l; l = l->next) ++n;
  return n;
}

void LineGeometry(const Paragraph* p, int line, int32_t* top, int32_t* height, int32_t* first) {
  // For a missing line the answer is the paragraph's top, height 0 and offset 0.
  const LineRecord* l = LineAt(p, line);
  *top = l ? ClampToShort(l->top + p->y) : ClampToShort(p->y);
  *height = l ? l->height : 0;
  *first = LineStartOffset(p, line);
}
