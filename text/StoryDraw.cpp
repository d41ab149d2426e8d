// Drawing a laid-out story, tab stops, and the extent of its text.
#include <algorithm>

#include "gfx/View.h"
#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

void DrawPieceText(HDC dc, FontCacheEntry* e, int x, int y, const char* text, int32_t n, const Piece* pc,
                   CTextStory* s) {
  bool meta = TextRecordingMetafile(dc);
  HGDIOBJ old = SelectObject(dc, e->font);
  SetTextJustification(dc, 0, 0);
  if (pc->breakCount) SetTextJustification(dc, pc->extra, pc->breakCount);
  if (s->effects & kStoryShadow) {
    SetTextColor(dc, s->shadowColor);
    TextOut(dc, x + kShadowOffset, y - kShadowOffset, text, n);
    if (pc->breakCount) SetTextJustification(dc, pc->extra, pc->breakCount);
  }
  SetTextColor(dc, e->color);
  TextOut(dc, x, y, text, n);
  SetTextJustification(dc, 0, 0);
  // A metafile gives back no old font: the default font takes its place.
  if (meta)
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  else if (old)
    SelectObject(dc, old);
}

}  // namespace

void DrawStoryParagraphs(HDC dc, CTextStory* s) {
  bool editor = s->flags & kStoryInEditor;
  for (int i = 0; i < ParagraphCount(s); ++i) {
    Paragraph* p = StoryParagraph(i, s);
    if (p->flags & kParaHidden) continue;
    if (editor && (p->y - p->height >= 0 || p->y <= -s->availHeight)) continue;
    for (BlockNode* n = p->pieces; n; n = n->next) {
      const Piece* pc = n->As<Piece>();
      const char* text;
      int32_t len;
      PieceSpan(p, n, &text, &len);
      FontCacheEntry* e = RunFontEntry(pc->run ? pc->run->As<Run>() : nullptr, s);
      if (len <= 0 || !e || !e->font) continue;
      DrawPieceText(dc, e, ClampToShort(p->x + pc->x), ClampToShort(p->y + pc->y), text, len, pc, s);
    }
  }
}

// The first stop after x: text that already ends at a stop (after a right
// or decimal tab) goes on to the next one rather than staying there.
TabStop FindTabStop(const Paragraph* p, int32_t x) {
  int count = std::min<int>(p->format.tabCount, kTabStops);
  for (int i = 0; i < count; ++i)
    if (p->format.tabPos[i] > x) return TabStop{p->format.tabKind[i], p->format.tabPos[i], p->format.tabLeader[i]};
  return TabStop{0, x / 720 * 720 + 720, 0};
}

void MeasureStoryExtent(CTextStory* s, StoryRect* extent) { LayoutStoryLines(extent, s); }
