// Cutting a paragraph into pieces and breaking its lines.
#include <algorithm>
#include <cstring>

#include "gfx/View.h"
#include "base/MessageBox.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// Passing the last piece as `after` saves walking the list for each append; null appends to the
// list. The piece refers to the run's node, so it must not be read once that run is gone. Null
// comes back when there is no memory.
BlockNode* AppendPiece(Paragraph* p, BlockNode* after, uint32_t start, uint8_t flags, BlockNode* run) {
  Piece pc{};
  pc.start = start;
  pc.flags = flags;
  pc.run = run;
  return after ? BlockListInsertAfter(&p->pieces, after, &pc, sizeof pc) : BlockListAppend(&p->pieces, &pc, sizeof pc);
}

// The CR counts as a blank, so it stays on the line it ends. A tab does not, and is handled
// separately by BreakInside.
bool IsBlank(char c) { return c == ' ' || c == kCR; }

// A group runs from `first` up to but not including `end`; a null `end` means the rest of the
// list.
int32_t GroupWidth(Paragraph* p, BlockNode* first, BlockNode* end, CTextStory* s, HDC screen) {
  int32_t g = 0;
  for (BlockNode* n = first; n != end; n = n->next) {
    EnsureMeasured(p, n, s, screen);
    g += n->As<Piece>()->screenFull.cx;
  }
  return g;
}

// Width of the group's text up to its first '.', on the story context.
int32_t DecimalTabWidth(Paragraph* p, BlockNode* first, BlockNode* end, CTextStory* s, HDC screen) {
  int32_t d = 0;
  for (BlockNode* n = first; n != end; n = n->next) {
    const char* text;
    int32_t len;
    PieceSpan(p, n, &text, &len);
    const void* dot = std::memchr(text, '.', len);
    EnsureMeasured(p, n, s, screen);
    if (!dot) {
      // Without a '.' the whole width counts, so the group ends at the tab stop as if it were
      // right-aligned.
      d += n->As<Piece>()->storyFull.cx;
      continue;
    }
    Piece* pc = n->As<Piece>();
    return d + MeasureSpan(s->ic, RunFontEntry(pc->run->As<Run>(), s), text,
                           static_cast<int32_t>(static_cast<const char*>(dot) - text));
  }
  return d;
}

int32_t PlaceAtTab(Paragraph* p, BlockNode* first, BlockNode* end, int32_t x, CTextStory* s, HDC screen) {
  TabStop stop = FindTabStop(p, x);
  int32_t nx = x;
  switch (stop.kind) {
    // The gap never goes negative: with x 100, a stop at 500 and a group 150 wide, the text starts
    // at 350, but a group wider than 400 simply starts at x.
    case 1: nx = std::max(x, stop.position - GroupWidth(p, first, end, s, screen)); break;
    case 2: nx = std::max(x, stop.position - GroupWidth(p, first, end, s, screen) / 2); break;
    case 3: {
      int32_t d = DecimalTabWidth(p, first, end, s, screen);
      if (stop.position - d >= x) nx = stop.position - d;
      break;
    }
    default: nx = stop.position; break;
  }
  // The gap is kept with the piece because the caret code needs it to find where the text before
  // the tab ends.
  first->As<Piece>()->tabAdvance = ClampToShort(nx - x);
  return nx;
}

bool GroupFits(Paragraph* p, BlockNode* first, BlockNode* end, int32_t room, CTextStory* s, HDC screen) {
  int32_t used = 0;
  for (BlockNode* n = first; n != end; n = n->next) {
    // The last piece is tested by its trimmed width, so blanks at the end of a line may hang over
    // the margin without forcing a break.
    if (n->next == end) return !TrimmedWidthExceeds(p, n, s, screen, true, room - used);
    EnsureMeasured(p, n, s, screen);
    used += n->As<Piece>()->screenFull.cx;
    if (used > room) return false;
  }
  return true;
}

// The offset inside piece `node` where the next line starts.
uint32_t BreakInside(Paragraph* p, BlockNode* node, int32_t e, uint32_t lineStart, CTextStory* s) {
  Piece* pc = node->As<Piece>();
  uint32_t start = pc->start;
  uint32_t end = PieceEnd(p, node);
  const char* t = p->Text();
  auto n = static_cast<int32_t>(end - start);
  // `k` is the index of the last character that fits, or -1 when none does. The break goes after
  // `k`, once it has been moved to a suitable place.
  int32_t k = FitCharacters(s->ic, RunFontEntry(pc->run->As<Run>(), s), t + start, n, e, 0) - 1;
  if (k < 0) return start;
  auto at = [&](int32_t i) { return t[start + i]; };
  if (IsBlank(at(k))) {
    while (k + 1 < n && IsBlank(at(k + 1))) ++k;
  } else if (at(k) == kTab) {
  } else if (k + 1 < n && IsBlank(at(k + 1))) {
    // The word ends exactly at the margin, so the blanks after it stay on this line and the next
    // line starts with a word.
    ++k;
    while (k + 1 < n && IsBlank(at(k + 1))) ++k;
  } else {
    // With "one two three" and ten characters fitting, `k` is 9, the search back stops at the
    // space at 7, and the next line starts at 8. A tab at index 0 is the piece's own leading tab
    // and is no place to break.
    int32_t j = k - 1;
    while (j >= 0 && at(j) != ' ' && !(at(j) == kTab && j > 0)) --j;
    if (j >= 0 && start + j >= lineStart) {
      k = j;
    } else if (start > lineStart && (t[start - 1] == ' ' || t[start - 1] == kTab)) {
      return start;  // the word began with this piece: it goes down whole
    }
  }
  return start + k + 1;
}

// `e` is the room left and shrinks by each piece that fits. The group's last piece always gives
// the break, because GroupFits, measuring on the screen, has already found the group too wide even
// if the story context disagrees.
uint32_t FindLineBreak(Paragraph* p, int32_t e, BlockNode* first, BlockNode* end, uint32_t lineStart,
                       CTextStory* s, HDC screen) {
  for (BlockNode* n = first; n; n = n->next) {
    bool last = n->next == end || !n->next;
    if (TrimmedWidthExceeds(p, n, s, s->ic, false, e) || last) return BreakInside(p, n, e, lineStart, s);
    EnsureMeasured(p, n, s, screen);
    e -= n->As<Piece>()->storyFull.cx;
    if (e <= 0) return PieceEnd(p, n);
  }
  return p->length;
}

// Makes a piece start at b (at or after piece `from`) with the line-start
// bit; answers it.
BlockNode* SplitPieceForLine(Paragraph* p, BlockNode* from, uint32_t b) {
  BlockNode* holder = nullptr;
  // The holder is the last piece starting at or before b, so a piece that already starts there is
  // marked instead of being split.
  for (BlockNode* n = from; n && n->As<Piece>()->start <= b; n = n->next) holder = n;
  if (!holder) return nullptr;
  Piece* hp = holder->As<Piece>();
  if (hp->start == b) {
    hp->flags |= kPieceLineStart;
    return holder;
  }
  Piece copy = *hp;
  copy.start = b;
  // The new piece carries neither the run nor the tab bit, which is how ForgetLineBreaks knows it
  // can be merged back. The holder is shorter now and must be measured again.
  copy.flags = kPieceLineStart;
  hp->flags &= ~kPieceMeasured;
  return BlockListInsertAfter(&p->pieces, holder, &copy, sizeof copy);
}

// Pieces made by an earlier line break go back into the piece before them.
void ForgetLineBreaks(Paragraph* p) {
  BlockNode* prev = nullptr;
  for (BlockNode* n = p->pieces; n;) {
    Piece* pc = n->As<Piece>();
    if (prev && (pc->flags & kPieceLineStart) && !(pc->flags & (kPieceRunStart | kPieceTab))) {
      // The piece before grows by the removed one's text, so its old measurements no longer hold.
      prev->As<Piece>()->flags &= ~kPieceMeasured;
      n = BlockListRemove(&p->pieces, n);
      continue;
    }
    pc->flags &= ~kPieceLineStart;
    prev = n;
    n = n->next;
  }
}

}  // namespace

// Each run gives one piece, and each further tab in it starts another: a run "ab\tcd" gives pieces
// at 0 and 2. An empty run keeps its piece, so an empty paragraph with a run still has one to
// carry the caret.
void BuildParagraphPieces(Paragraph* p) {
  BlockListFree(&p->pieces);
  const char* t = p->Text();
  BlockNode* last = nullptr;
  for (BlockNode* r = p->runs; r; r = r->next) {
    uint32_t start = r->As<Run>()->start;
    if (start > p->length) break;
    uint32_t end = r->next ? std::min(r->next->As<Run>()->start, p->length) : p->length;
    uint8_t flags = static_cast<uint8_t>(kPieceRunStart | (start < p->length && t[start] == kTab ? kPieceTab : 0));
    last = AppendPiece(p, last, start, flags, r);
    if (!last) {
      NoMemoryMessage();
      break;
    }
    for (uint32_t i = start + 1; i < end; ++i) {
      if (t[i] != kTab) continue;
      last = AppendPiece(p, last, i, kPieceTab, r);
      if (!last) break;
    }
    if (!last) {
      NoMemoryMessage();
      break;
    }
  }
  // Line breaking belongs to the old pieces, so the lines must be built again.
  p->flags = static_cast<uint16_t>((p->flags | kParaPiecesBuilt) & ~kParaLinesBuilt);
}

// The paragraph is taken in groups, each reaching up to the next tab piece. A group is placed,
// tested against the room left, split if need be, and then its pieces get their x and line. A wrap
// of 0 or less means no wrapping.
void BreakParagraphLines(Paragraph* p, int32_t wrap, CTextStory* s, HDC screen) {
  if (!s->ic) return;
  if (s->flags & kStoryInEditor) SetStoryMapping(s->ic, s);
  ForgetLineBreaks(p);
  OriginsAtZero zeroStory(s->ic);
  OriginsAtZero zeroScreen(screen);
  int32_t x = 0;
  int line = 0;
  bool atStart = true;
  uint32_t lineStart = 0;
  int32_t widest = 0;
  for (BlockNode* node = p->pieces; node;) {
    int32_t indent = line == 0 ? p->format.firstIndent : p->format.leftIndent;
    int32_t avail = wrap > 0 ? wrap - indent - p->format.rightIndent : INT32_MAX;
    BlockNode* end = node->next;
    while (end && !(end->As<Piece>()->flags & kPieceTab)) end = end->next;
    if (node->As<Piece>()->flags & kPieceTab) x = PlaceAtTab(p, node, end, x, s, screen);
    bool lineEnded = false;
    if (wrap > 0 && !GroupFits(p, node, end, avail - x, s, screen)) {
      uint32_t b = FindLineBreak(p, avail - x, node, end, lineStart, s, screen);
      // At the start of a line a break at the piece's own start would make no progress, so at
      // least one character is kept on the line and the loop is sure to end.
      if (atStart && b <= node->As<Piece>()->start) b = node->As<Piece>()->start + 1;
      if (b < p->length) {
        BlockNode* next = SplitPieceForLine(p, node, b);
        if (!next) {
          NoMemoryMessage();
          break;
        }
        // The next line may start at `node` itself. The loop below then places nothing, and the
        // same piece is taken again on the new line with x back at 0.
        end = next;
        lineEnded = true;
      }
    }
    for (BlockNode* n = node; n != end; n = n->next) {
      EnsureMeasured(p, n, s, screen);
      Piece* pc = n->As<Piece>();
      pc->x = x;
      pc->line = static_cast<int16_t>(std::min(line, 32767));
      // The trimmed width is used, so trailing blanks do not widen the paragraph.
      widest = std::max(widest, x + pc->screenTrim.cx);
      x += pc->screenFull.cx;
    }
    atStart = lineEnded;
    if (lineEnded) {
      x = 0;
      ++line;
      lineStart = end->As<Piece>()->start;
    }
    node = end;
  }
  p->lineCount = static_cast<int16_t>(std::min(line + 1, 32767));
  p->naturalWidth = widest;
  p->width = wrap > 0 ? wrap : widest;
}
