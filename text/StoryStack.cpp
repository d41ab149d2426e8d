// Stacking lines and paragraphs, aligning them, and drawing the pieces.
#include <algorithm>
#include <cstdlib>

#include "gfx/View.h"
#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// Moves a piece from its place within the line to its aligned place, in a width W with a line of
// length L. The first line uses firstIndent instead of leftIndent, not on top of it. With W = 100,
// right indent 10, indent 20 and L = 30, case 1 adds 60 and case 3 adds 40.
void AlignPiece(Paragraph* p, Piece* pc, int line, bool lastLine, int32_t W, int32_t L, bool lineEndPiece) {
  int32_t indent = line == 0 ? p->format.firstIndent : p->format.leftIndent;
  int32_t R = p->format.rightIndent;
  pc->extra = 0;
  switch (p->layout.alignment) {
    case 1: pc->x += W - R - L; return;
    case 3: pc->x += (W - R - indent - L) / 2 + indent; return;
    case 2: {
      int32_t slack = ClampToShort(W - R - indent - L);
      // A last line is stretched only if it is nearly full: with L = 200, up to a slack of 20.
      // Testing L also guards the divisions below.
      bool stretched = L != 0 && !(pc->flags & kPieceTab) && (!lastLine || slack <= L / 10);
      if (stretched) {
        // Position and width grow in the same proportion, so the pieces still meet. With L = 200
        // and slack 20, a piece at 50 of width 40 moves to 55 and gets 4 extra, ending at 99.
        pc->x += static_cast<int32_t>(static_cast<int64_t>(pc->x) * slack / L);
        int32_t width = lineEndPiece ? pc->screenTrim.cx : pc->screenFull.cx;
        pc->extra = ClampToShort(static_cast<int32_t>(static_cast<int64_t>(slack) * width / L));
      }
      // Unstretched and tab pieces stand as in a left-aligned line.
      pc->x += indent;
      return;
    }
    default: pc->x += indent; return;
  }
}

void StackParagraphLines(Paragraph* p, int32_t W) {
  BlockListFree(&p->lines);
  // Y grows upwards, so each line down makes y smaller.
  int32_t y = -p->layout.spaceBefore;
  BlockNode* first = p->pieces;
  BlockNode* lastLine = nullptr;
  int line = 0;
  while (first) {
    BlockNode* end = first->next;
    while (end && !(end->As<Piece>()->flags & kPieceLineStart)) end = end->next;
    int32_t L = 0, height = 0, ascent = 0;
    for (BlockNode* n = first; n != end; n = n->next) {
      const Piece* pc = n->As<Piece>();
      // The last piece of a line counts with its trimmed width, so what is trimmed off does not
      // affect the alignment.
      L += n->next == end ? pc->screenTrim.cx : pc->screenFull.cx;
      int rise = pc->run ? std::abs(pc->run->As<Run>()->offset) : 0;
      height = std::max(height, rise + pc->screenFull.cy);
      ascent = std::max<int32_t>(ascent, pc->ascent);
    }
    // With automatic spacing the stored value is overwritten by each line in turn and ends as the
    // height of the last.
    if (p->layout.autoFlag) p->layout.lineSpacing = ClampToShort(height);
    LineRecord rec{y, ClampToShort(p->layout.autoFlag ? height : p->layout.lineSpacing),
                   static_cast<int16_t>(line), first, 1};
    lastLine = lastLine ? BlockListInsertAfter(&p->lines, lastLine, &rec, sizeof rec)
                        : BlockListAppend(&p->lines, &rec, sizeof rec);
    bool isLast = end == nullptr;
    for (BlockNode* n = first; n != end; n = n->next) {
      Piece* pc = n->As<Piece>();
      int rise = pc->run ? pc->run->As<Run>()->offset : 0;
      // Lowers smaller pieces onto the common baseline: with a line ascent of 20, a piece of
      // ascent 12 sits 8 lower. A positive rise lifts it again.
      pc->y = y - (ascent - pc->ascent) + rise;
      AlignPiece(p, pc, line, isLast, W, L, n->next == end);
    }
    y -= p->layout.lineSpacing;
    first = end;
    ++line;
  }
  y -= p->layout.spaceAfter;
  p->width = W;
  // The height is positive and includes the space before and after.
  p->height = -y;
}

}  // namespace

void InvalidateStoryLayout(CTextStory* s) {
  for (int i = 0; i < ParagraphCount(s); ++i) StoryParagraph(i, s)->flags &= ~kParaLayoutBits;
  s->layoutInvalid = 1;
}

void LayoutStoryLines(StoryRect* out, CTextStory* s) {
  bool shadow = s->effects & kStoryShadow;
  // The shadow takes its share of the wrapping width here and is added back at the end; a width of
  // 0 means no wrapping and stays 0.
  int32_t w = s->wrapWidth - (shadow && s->wrapWidth ? kShadowOffset : 0);
  HDC screen = TextScreenIC();
  if (screen) SetStoryMapping(screen, s);
  CacheStoryFontMetrics(s->ic, s);
  int n = ParagraphCount(s);
  std::vector<int32_t> natural;
  for (int i = 0; i < n; ++i) {
    Paragraph* p = StoryParagraph(i, s);
    // The pieces must exist before they can be broken into lines. The lines bit stays clear until
    // stacking, which is how the loop below knows the new paragraphs.
    if (!(p->flags & kParaPiecesBuilt)) BuildParagraphPieces(p);
    if (!(p->flags & kParaLinesBuilt)) BreakParagraphLines(p, w, s, screen);
  }
  bool restackAll = false;
  if (s->wrapWidth == 0) {
    // Without wrapping the widest paragraph sets the width of all.
    w = 0;
    for (int i = 0; i < n; ++i) w = std::max(w, StoryParagraph(i, s)->naturalWidth);
    // laidOutWidth was stored with the shadow included, so that is taken off before comparing.
    restackAll = w != s->laidOutWidth - (shadow ? kShadowOffset : 0);
  }
  // Stacking moves the pieces: lines stacked again are broken again first.
  if (restackAll)
    for (int i = 0; i < n; ++i) {
      Paragraph* p = StoryParagraph(i, s);
      if (p->flags & kParaLinesBuilt) BreakParagraphLines(p, 0, s, screen);
    }
  int32_t y = 0, total = 0;
  for (int i = 0; i < n; ++i) {
    Paragraph* p = StoryParagraph(i, s);
    // A hidden paragraph takes no height and is not stacked.
    if (p->flags & kParaHidden) continue;
    p->x = s->originX;
    p->y = s->firstLineOffset + s->originY + y;
    if (!(p->flags & kParaLinesBuilt) || restackAll) {
      StackParagraphLines(p, w);
      p->flags |= kParaLinesBuilt;
    }
    // Paragraphs of height 30 and 50 get y values of 0 and -30 and a total of 80.
    y -= p->height;
    total += p->height;
  }
  if (shadow) {
    total += kShadowOffset;
    w += kShadowOffset;
  }
  s->totalHeight = total;
  s->extentX = w;
  s->extentY = total - s->firstLineOffset;
  s->laidOutWidth = w;
  s->layoutInvalid = 0;
  s->visibleHeight = s->extentY;
  if (Paragraph* p = StoryParagraph(0, s)) {
    if (p->pieces) {
      FontCacheEntry* e = RunFontEntry(p->pieces->As<Piece>()->run->As<Run>(), s);
      // The internal leading above the first line's glyphs does not count as visible.
      if (e && (e->flags & kFontMetricsFilled)) s->visibleHeight -= e->metrics.tmInternalLeading;
    }
  }
  if (out) *out = StoryRect{s->originX, s->originY, s->originX + w, s->originY - s->extentY};
}
