// Rich text: a story is a list of paragraphs, each with its spacing, indents
// and tab stops, its text, and runs that give the font, colour and vertical
// offset from a start offset on. Layout cuts the runs into pieces and lines.
// Units are twips with y growing upward.
#pragma once

#include <cstdint>

#include "sheet/BlockList.h"
#include "base/FontRecord.h"
#include "text/FontCache.h"
#include "text/HugeArray.h"
#include "win/user.h"

class ChartDoc;

// Payload of a run-list node: the characters from `start` to the next run's
// start take the cache entry `font` and the vertical offset.
struct Run {
  uint32_t start;
  uint8_t font;
  uint8_t zero;
  int16_t offset;  // twips, raised text positive
};

// Paragraph flag bits.
constexpr uint16_t kParaHidden = 0x0010;
constexpr uint16_t kParaPiecesBuilt = 0x0200;
constexpr uint16_t kParaLinesBuilt = 0x0400;
constexpr uint16_t kParaLayoutBits = kParaPiecesBuilt | kParaLinesBuilt;

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kTab = 9;

// An element of the paragraph array: these fields, then the text (room for
// `capacity` characters and one more byte).
struct Paragraph {
  int32_t x, y;            // left and top after layout
  int32_t width, height;
  int32_t naturalWidth;    // widest line before alignment, from line breaking
  ParagraphLayout layout;
  ParagraphFormat format;
  int16_t lineCount;
  BlockListHead runs;      // Run payloads, sorted by start
  BlockListHead pieces;    // Piece payloads (layout)
  BlockListHead lines;     // LineRecord payloads (layout)
  uint16_t flags;          // kPara*; other bits are kept through splits
  uint8_t kind;            // 2 plain text, 16 bulleted, 17 title
  uint8_t kind2;
  int16_t listWord;
  uint8_t layer;
  uint8_t state[2];
  uint32_t length;         // characters of text
  uint32_t capacity;       // a multiple of 256

  char* Text() { return reinterpret_cast<char*>(this + 1); }
  const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
};

// Room for n characters: the next multiple of 256 above n.
inline uint32_t TextCapacityFor(uint32_t n) { return (n / 256 + 1) * 256; }

// Story effect flag: the text is drawn with a drop shadow 180 twips off.
constexpr uint16_t kStoryShadow = 0x0400;
constexpr int kShadowOffset = 180;

// Story flags.
constexpr uint8_t kStoryOwnsIC = 0x01;
constexpr uint8_t kStoryOwnsChild1 = 0x02;
constexpr uint8_t kStoryOwnsChild2 = 0x04;
constexpr uint8_t kStoryInEditor = 0x08;

class CTextStory : public CObject {
 public:
  CTextStory();
  CTextStory(const CTextStory&) = delete;
  CTextStory& operator=(const CTextStory&) = delete;
  ~CTextStory() override;

  CHugeArray* paragraphs = nullptr;
  CFontCache* fonts = nullptr;
  int16_t undoKind = 0;     // 0 none, 1 whole story, 2 one paragraph
  int16_t undoToggle = 0;
  HGLOBAL undoParagraph;
  CHugeArray* undoParagraphs = nullptr;
  HGLOBAL object;
  uint16_t effects = 0;     // kStoryShadow
  int32_t originX = 0, originY = 0;
  int32_t extentX = 0, extentY = 0;
  int32_t availWidth = 0, availHeight = 0;
  int32_t wrapWidth = 0;    // 0: no wrapping
  int32_t anchor = 0, activeEnd = 0, caret = 0;
  int32_t caretX = 0;       // kept by vertical caret moves
  int32_t saved[4] = {};    // anchor, active end, caret, caret x at the undo snapshot
  ChartDoc* doc = nullptr;
  int16_t zoomDiv = 1024, zoomMul = 1024;  // scale = divisor / multiplier
  int32_t viewOffsetX = 0, viewOffsetY = 0;
  int32_t totalHeight = 0;
  int32_t firstLineOffset = 0;
  int16_t viewportX = 0;
  uint8_t layoutInvalid = 1;
  uint8_t caretHidden = 0, caretShown = 0;
  uint32_t shadowColor = 0;
  HWND pageWindow;
  HWND editorWindow;
  int16_t fixedSize = 0;
  uint16_t defaultsPresent = 0;  // bit 0 font, 1 CharFormat, 2 ParagraphLayout, 3 ParagraphFormat
  LOGFONT defaultFont{};
  CharFormat defaultChar{};
  ParagraphLayout defaultLayout{};
  ParagraphFormat defaultFormat{};
  HDC ic;                  // measuring context
  HWND children[2];
  uint8_t flags = 0;       // kStory*
  int32_t laidOutWidth = 0;
  int32_t visibleHeight = 0;
  // The in-place editor's state: the furthest scroll offset, its off-screen
  // bitmap and the one-shot flags its paint clears.
  int32_t scrollMax = 0;
  HBITMAP offscreen;
  uint8_t takeCaretX = 0;     // the caret's x becomes the remembered x at the next paint
  uint8_t busy = 0;           // characters are ignored until the next paint
  uint8_t bringIntoView = 0;  // the caret is scrolled into view at the next paint
  uint8_t wholeLines = 0;     // the highlight starts at the left edge
};

// ---- Life -------------------------------------------------------------------------
void InitTextStory(CTextStory* story);
void DestroyTextStory(CTextStory* story);
// Frees paragraphs and undo state and empties the font cache.
void ClearStory(CTextStory* story);
int BindStoryToObject(CTextStory* story, HGLOBAL object);
// The current view's zoom and origin become the story's.
void TakeCurrentView(CTextStory* story);
void ResetStoryForEditor(CTextStory* story);
void SetStoryEditorWindow(CTextStory* story, HWND window);
void SetStoryOrigin(int32_t x, int32_t y, CTextStory* story);
void SetStoryZoom(uint32_t zoom, CTextStory* story);  // divisor low word, multiplier high word

// ---- Paragraphs and positions ----------------------------------------------------------
int ParagraphCount(const CTextStory* story);
Paragraph* StoryParagraph(int index, CTextStory* story);
int32_t StoryTextLength(CTextStory* story);
// Whether any character shows: paragraph marks and line breaks alone do not.
bool StoryHasText(CTextStory* story);
int32_t ParagraphStartPosition(int index, CTextStory* story);
// Index and offset of a position; at or past the end: index = count, the rest as offset.
void PositionToParagraph(int32_t position, int* index, int32_t* offset, CTextStory* story);

// ---- Mapping and metrics ---------------------------------------------------------------
void SetStoryMapping(HDC dc, CTextStory* story);
void CacheStoryFontMetrics(HDC dc, CTextStory* story);
FontCacheEntry* RunFontEntry(const Run* run, CTextStory* story);
