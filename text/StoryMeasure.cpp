// Measuring text of a story's fonts: spans, fits and pieces.
#include <algorithm>
#include <cstring>
#include <vector>

#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// GetTextExtentPoint that never fails: a retry with a copy of the text, then
// the width of "A" per character. A zero length gives the height of "A".
SIZE TextExtentSafe(HDC dc, const char* text, int32_t length) {
  SIZE size{0, 0};
  if (length > 0 && GetTextExtentPoint(dc, text, length, &size)) return size;
  if (length > 0) {
    std::vector<char> copy(text, text + length);
    if (GetTextExtentPoint(dc, copy.data(), length, &size)) return size;
  }
  // Last resort: with "A" 7 wide, 4 characters count as 28. A length of 0 lands here too and gives
  // width 0 with the height of the font.
  SIZE a{0, 0};
  GetTextExtentPoint(dc, "A", 1, &a);
  return SIZE{static_cast<LONG>(a.cx * length), a.cy};
}

class FontSelected {
 public:
  FontSelected(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
  ~FontSelected() {
    if (old_) SelectObject(dc_, old_);
  }
  FontSelected(const FontSelected&) = delete;
  FontSelected& operator=(const FontSelected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Takes off every leading tab and every trailing CR, where PieceSpan takes off at most one of
// each.
void TrimSpan(const char** text, int32_t* length) {
  while (*length > 0 && **text == kTab) ++*text, --*length;
  while (*length > 0 && (*text)[*length - 1] == kCR) --*length;
}

}  // namespace

uint32_t PieceEnd(const Paragraph* p, const BlockNode* piece) {
  uint32_t end = piece->next ? piece->next->As<Piece>()->start : p->length;
  return std::min(end, p->length);
}

void PieceSpan(const Paragraph* p, const BlockNode* piece, const char** text, int32_t* length) {
  uint32_t start = std::min(piece->As<Piece>()->start, p->length);
  uint32_t end = std::max(start, PieceEnd(p, piece));
  const char* t = p->Text() + start;
  auto n = static_cast<int32_t>(end - start);
  // A tab is dropped only from a piece flagged as a tab piece. For one holding a tab, "ab" and a
  // CR, the span is "ab", 2 characters.
  if (n > 0 && *t == kTab && (piece->As<Piece>()->flags & kPieceTab)) ++t, --n;
  if (n > 0 && t[n - 1] == kCR) --n;
  *text = t;
  *length = n;
}

int32_t MeasureSpan(HDC dc, FontCacheEntry* font, const char* text, int32_t length) {
  if (!dc || !font || !font->font) return 0;
  TrimSpan(&text, &length);
  if (length <= 0) return 0;
  FontSelected selected(dc, font->font);
  // Justification left in the context would be added to the measured width.
  SetTextJustification(dc, 0, 0);
  return TextExtentSafe(dc, text, length).cx;
}

// Returns the largest count found to fit. With characters 10 wide, length 100 and width 250: 16
// fits, 32 does not, so the search runs from 16 to 31 over 24, 28 and 26 and ends at 25, exactly
// 250.
int FitCharacters(HDC dc, FontCacheEntry* font, const char* text, int32_t length, int32_t width, int) {
  if (!font || !font->font || width <= 0 || length <= 0) return 0;
  // Widths grow with the count: find a count that does not fit by doubling,
  // then search between the last fitting one and it.
  int32_t lo = 0, hi = length;
  for (int32_t probe = 16; probe < length; probe *= 2) {
    int32_t w = MeasureSpan(dc, font, text, probe);
    if (w == width) return probe;
    if (w > width) {
      hi = probe - 1;
      break;
    }
    lo = probe;
  }
  while (lo < hi) {
    // Rounded up, so that lo = probe moves on each time; rounded down, lo = 24 and hi = 25 would
    // probe 24 for ever.
    int32_t probe = (lo + hi + 1) / 2;
    int32_t w = MeasureSpan(dc, font, text, probe);
    if (w == width) return probe;
    if (w < width)
      lo = probe;
    else
      hi = probe - 1;
  }
  return lo;
}

void MeasurePiece(Paragraph* p, BlockNode* node, CTextStory* s, HDC screen) {
  Piece* pc = node->As<Piece>();
  FontCacheEntry* e = RunFontEntry(pc->run ? pc->run->As<Run>() : nullptr, s);
  const char* text;
  int32_t n;
  PieceSpan(p, node, &text, &n);
  // Until CacheStoryFontMetrics has filled the entry, a space stands in for the font's break
  // character.
  char breakChar = e && (e->flags & kFontMetricsFilled) ? static_cast<char>(e->metrics.tmBreakChar) : ' ';
  pc->breakCount = static_cast<int16_t>(std::min<ptrdiff_t>(std::count(text, text + n, breakChar), 32767));
  int32_t trimmed = n;
  while (trimmed > 0 && text[trimmed - 1] == ' ') --trimmed;
  // Both contexts are measured in one go, since one flag covers all four sizes. A missing context
  // or font gives sizes of 0.
  HDC contexts[2] = {s->ic, screen};
  PieceSize* full[2] = {&pc->storyFull, &pc->screenFull};
  PieceSize* trim[2] = {&pc->storyTrim, &pc->screenTrim};
  for (int c = 0; c < 2; ++c) {
    HDC dc = contexts[c];
    if (!dc || !e || !e->font) {
      *full[c] = *trim[c] = PieceSize{0, 0};
      continue;
    }
    FontSelected selected(dc, e->font);
    SetTextJustification(dc, 0, 0);
    SIZE f = TextExtentSafe(dc, text, n);
    *full[c] = PieceSize{f.cx, f.cy};
    // Trailing spaces count in the full size but not in the trimmed one; a piece of spaces alone
    // keeps its height with a trimmed width of 0.
    if (trimmed < n) {
      SIZE t = TextExtentSafe(dc, text, trimmed);
      *trim[c] = PieceSize{trimmed ? t.cx : 0, t.cy};
    } else {
      *trim[c] = *full[c];
    }
  }
  pc->ascent = e ? static_cast<int16_t>(e->metrics.tmAscent) : 0;
  pc->descent = e ? static_cast<int16_t>(e->metrics.tmDescent) : 0;
  pc->flags |= kPieceMeasured;
}

void EnsureMeasured(Paragraph* p, BlockNode* node, CTextStory* s, HDC screen) {
  if (!(node->As<Piece>()->flags & kPieceMeasured)) MeasurePiece(p, node, s, screen);
}

// dc must be the context that `screen` names, or the answer could change once the piece is
// measured.
bool TrimmedWidthExceeds(Paragraph* p, BlockNode* node, CTextStory* s, HDC dc, bool screen, int32_t limit) {
  Piece* pc = node->As<Piece>();
  if (pc->flags & kPieceMeasured) return (screen ? pc->screenTrim.cx : pc->storyTrim.cx) > limit;
  if (limit < 0) return true;
  const char* text;
  int32_t n;
  PieceSpan(p, node, &text, &n);
  while (n > 0 && text[n - 1] == ' ') --n;
  // A long piece that cannot fit is not measured whole.
  FontCacheEntry* e = RunFontEntry(pc->run ? pc->run->As<Run>() : nullptr, s);
  // Without a font nothing exceeds the limit, in step with the 0 sizes MeasurePiece would store.
  if (!e || !e->font) return false;
  if (n == 0) return false;
  return FitCharacters(dc, e, text, n, limit, 0) < n;
}
