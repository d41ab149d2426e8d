// A story's life, its paragraph positions, mapping and font metrics.
#include <algorithm>
#include <cstring>

#include "chart/KindRecords.h"
#include "chart/TextSeam.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/TextStory.h"

CTextStory::CTextStory() = default;

CTextStory::~CTextStory() { DestroyTextStory(this); }

void InitTextStory(CTextStory* s) {
  s->paragraphs = new CHugeArray;
  s->paragraphs->variableMode = 1;
  s->undoParagraphs = new CHugeArray;
  s->undoParagraphs->variableMode = 1;
  s->fonts = new CFontCache;
  // The printer context is borrowed; only the display context made below sets kStoryOwnsIC, the
  // flag by which DestroyTextStory deletes it.
  if (HDC printer = TextPrinterDC()) {
    s->ic = printer;
  } else {
    s->ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (s->ic) {
      SetUnzoomedMapping(s->ic);
      s->flags |= kStoryOwnsIC;
    }
  }
  s->zoomDiv = s->zoomMul = 1024;
  s->layoutInvalid = 1;
  InitDefaultFont(&s->defaultFont);
  s->defaultChar = CharFormat{};
  InitParagraphLayout(&s->defaultLayout);
  InitParagraphFormat(&s->defaultFormat);
  s->defaultsPresent = 15;
}

void DestroyTextStory(CTextStory* s) {
  for (int i = 0; i < 2; ++i) {
    uint8_t owned = i == 0 ? kStoryOwnsChild1 : kStoryOwnsChild2;
    if ((s->flags & owned) && s->children[i]) DestroyWindow(s->children[i]);
    s->children[i] = HWND();
  }
  if ((s->flags & kStoryOwnsIC) && s->ic) DeleteDC(s->ic);
  s->ic = HDC();
  s->flags = 0;
  // The paragraphs' lists lie outside the arrays and are reached through them, so they are freed
  // before the arrays go.
  if (s->paragraphs) FreeStoryParagraphs(s->paragraphs);
  FreeStoryUndo(s);
  delete s->paragraphs;
  delete s->undoParagraphs;
  delete s->fonts;  // deletes the fonts first
  s->paragraphs = s->undoParagraphs = nullptr;
  s->fonts = nullptr;
}

// Keeps the arrays, the font cache object and the context, so the story can be filled again;
// DestroyTextStory gives those up as well.
void ClearStory(CTextStory* s) {
  if (s->paragraphs) FreeStoryParagraphs(s->paragraphs);
  FreeStoryUndo(s);
  if (s->fonts) FreeFontCache(s->fonts);
}

void TakeCurrentView(CTextStory* s) {
  const CurrentViewValues& view = AppCurrentView();
  if (view.zoomNum > 0 && view.zoomDen > 0) {
    // The view's numerator is the divisor here: SetStoryMapping divides the window extent by it,
    // so at 2:1 an inch of pixels shows 720 twips instead of 1440. A view without a positive zoom
    // leaves the story's own in place.
    s->zoomDiv = view.zoomNum;
    s->zoomMul = view.zoomDen;
  }
  s->viewOffsetX = view.originX;
  s->viewOffsetY = view.originY;
}

int BindStoryToObject(CTextStory* s, HGLOBAL object) {
  s->object = object;
  s->doc = PageObjGetDoc(object);
  TakeCurrentView(s);
  StyleAttrs attrs{};
  // On this failure the object, document and view are already taken over; the shadow colour,
  // default layout and default font keep their old values.
  if (!PageObjGetAttrs(object, &attrs)) return 0;
  s->shadowColor = attrs.shadowColor;
  s->defaultLayout = attrs.paragraph;
  COLORREF color = 0;
  int found = DocGetFont(s->doc, attrs.font, &s->defaultFont, &color);
  s->defaultChar.color = color;
  return found;
}

void ResetStoryForEditor(CTextStory* s) {
  s->zoomDiv = s->zoomMul = 1024;
  s->viewOffsetX = s->viewOffsetY = 0;
  s->originX = 90;
  s->originY = -90;
  s->caretX = 90;
  s->fixedSize = 1;
}

void SetStoryEditorWindow(CTextStory* s, HWND window) {
  s->editorWindow = window;
  s->flags |= kStoryInEditor;
}

void SetStoryOrigin(int32_t x, int32_t y, CTextStory* s) {
  s->originX = x;
  s->originY = y;
}

// The low word is the divisor, the high word the multiplier: 0x04000800 gives 2048 and 1024, which
// doubles the size.
void SetStoryZoom(uint32_t zoom, CTextStory* s) {
  s->zoomDiv = static_cast<int16_t>(zoom & 0xFFFF);
  s->zoomMul = static_cast<int16_t>(zoom >> 16);
}

int ParagraphCount(const CTextStory* s) { return s->paragraphs ? s->paragraphs->Count() : 0; }

// The pointer is good only until the array changes; fetch it again after an insert, delete or
// resize.
Paragraph* StoryParagraph(int index, CTextStory* s) {
  return s->paragraphs ? static_cast<Paragraph*>(HugeArrayElement(index, s->paragraphs)) : nullptr;
}

int32_t StoryTextLength(CTextStory* s) {
  int64_t total = 0;
  for (int i = 0; i < ParagraphCount(s); ++i) total += StoryParagraph(i, s)->length;
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

bool StoryHasText(CTextStory* s) {
  for (int i = 0; i < ParagraphCount(s); ++i) {
    const Paragraph* p = StoryParagraph(i, s);
    for (uint32_t k = 0; k < p->length; ++k)
      if (p->Text()[k] != kCR && p->Text()[k] != kLF) return true;
  }
  return false;
}

int32_t ParagraphStartPosition(int index, CTextStory* s) {
  int64_t total = 0;
  int n = std::min(index, ParagraphCount(s));
  for (int i = 0; i < n; ++i) total += StoryParagraph(i, s)->length;
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// With lengths 6 and 4, position 6 is paragraph 1 offset 0, and 13 is index 2 offset 3: at or past
// the end the index equals the paragraph count and names no paragraph. Empty paragraphs are passed
// over, and a negative position counts as 0.
void PositionToParagraph(int32_t position, int* index, int32_t* offset, CTextStory* s) {
  int n = ParagraphCount(s);
  int i = 0;
  int64_t rest = position < 0 ? 0 : position;
  for (; i < n; ++i) {
    uint32_t len = StoryParagraph(i, s)->length;
    if (rest < len) break;
    rest -= len;
  }
  *index = i;
  *offset = static_cast<int32_t>(rest);
}

void SetStoryMapping(HDC dc, CTextStory* s) {
  if (!dc) return;
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, ClampToShort(s->originX + s->viewOffsetX), ClampToShort(s->originY + s->viewOffsetY));
  int div = s->zoomDiv ? s->zoomDiv : 1024;
  int k = MulDiv(1440, s->zoomMul, div);
  if (k == 0) k = 1;
  // k twips cover one inch of device pixels: at 96 per inch and no zoom, 1440 against 96, or 15
  // twips a pixel. The minus sign makes story y grow upwards.
  SetWindowExt(dc, k, -k);
  SetViewportOrg(dc, s->viewportX, 0);
  SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

void CacheStoryFontMetrics(HDC dc, CTextStory* s) {
  if (!dc || TextRecordingMetafile(dc) || !s->fonts) return;
  if (s->flags & kStoryInEditor) SetStoryMapping(s->ic, s);
  HGDIOBJ before = HGDIOBJ();
  for (int i = 0; i < s->fonts->Count(); ++i) {
    FontCacheEntry* e = FontCacheAt(i, s->fonts);
    if (!e->font || (e->flags & kFontMetricsFilled)) continue;
    HGDIOBJ old = SelectObject(dc, e->font);
    // Only the first select gives back the caller's font; later ones give back fonts of the cache.
    if (!before) before = old;
    OriginsAtZero zero(dc);
    GetTextMetrics(dc, &e->metrics);
    e->flags |= kFontMetricsFilled;
  }
  if (before) SelectObject(dc, before);
}

// A run stores an index into the font cache, not a font; null means there is no entry, which
// callers must check.
FontCacheEntry* RunFontEntry(const Run* run, CTextStory* s) {
  return run && s->fonts ? FontCacheAt(run->font, s->fonts) : nullptr;
}
