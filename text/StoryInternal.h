// Helpers the story's own files share; not for other subsystems.
#pragma once

#include "text/TextStory.h"

// Frees every paragraph's lists and the paragraphs themselves.
void FreeStoryParagraphs(CHugeArray* paragraphs);
void FreeParagraphLists(Paragraph* p);
void FreeStoryUndo(CTextStory* story);
// A run at `start` in sorted place (runs stay ordered by start).
BlockNode* InsertRunSorted(Paragraph* p, uint32_t start, uint8_t font, int16_t offset);

// Window and viewport origins at 0 and character extra 0 for measuring;
// restored when it goes.
class OriginsAtZero {
 public:
  explicit OriginsAtZero(HDC dc);
  ~OriginsAtZero();
  OriginsAtZero(const OriginsAtZero&) = delete;
  OriginsAtZero& operator=(const OriginsAtZero&) = delete;

 private:
  HDC dc_;
  DWORD window_, viewport_;
  int extra_;
};

struct Piece;
void MeasurePiece(Paragraph* p, BlockNode* node, CTextStory* story, HDC screen);
void EnsureMeasured(Paragraph* p, BlockNode* node, CTextStory* story, HDC screen);
// Whether the piece's text without trailing spaces is wider than `limit` on
// the screen (screen) or story context; a long unmeasured piece is measured
// only as far as needed.
bool TrimmedWidthExceeds(Paragraph* p, BlockNode* node, CTextStory* story, HDC dc, bool screen, int32_t limit);
void BuildParagraphPieces(Paragraph* p);
void BreakParagraphLines(Paragraph* p, int32_t wrap, CTextStory* story, HDC screen);
