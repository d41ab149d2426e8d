// Changing a story: paragraphs, text, splits and joins, ranges, formats, and
// the run list under them. Every change keeps the run invariants (the first
// run starts at 0, runs are sorted and no two neighbours share font and
// offset) and clears the layout bits of the paragraphs it touches.
#pragma once

#include <cstdint>

#include "text/TextStory.h"

// ---- Runs ----------------------------------------------------------------------------
BlockNode* FindRunAt(Paragraph* p, uint32_t offset);
BlockNode* FindRunBefore(Paragraph* p, uint32_t offset);
BlockNode* AddRun(Paragraph* p, uint32_t start, uint8_t font, int16_t offset);
uint32_t RunLength(Paragraph* p, BlockNode* run);
// The run's requested font and its CharFormat {offset word, entry colour}.
bool GetRunFormat(BlockNode* run, LOGFONT* font, CharFormat* format, CTextStory* story);
void NormalizeRuns(Paragraph* p);

// ---- Paragraphs -----------------------------------------------------------------------
int NewParagraph(int index, uint8_t kind, uint8_t layer, const ParagraphLayout* layout,
                 const ParagraphFormat* format, int font, int16_t offset, CTextStory* story);
void DeleteParagraph(int index, CTextStory* story);
int InsertParagraphText(int p, int32_t offset, const char* text, int32_t count, CTextStory* story);
int InsertPlainText(int p, int32_t offset, const char* text, int32_t length, CTextStory* story);
int SplitParagraph(int p, int32_t offset, CTextStory* story);
int JoinParagraphs(int i, CTextStory* story);
int EnsureParagraphBreak(int p, int32_t* count, CTextStory* story);

// ---- Ranges (end offsets inclusive) -----------------------------------------------------
int DeleteParagraphChars(int p, int32_t first, int32_t last, CTextStory* story);
int DeleteStoryRange(int a, int32_t s, int c, int32_t e, CTextStory* story);
constexpr int kFormatLayout = 1;   // ParagraphLayout
constexpr int kFormatPara = 2;     // ParagraphFormat
constexpr int kFormatFont = 3;     // LOGFONT
constexpr int kFormatChar = 4;     // CharFormat
int ApplyCharFormatToRange(int a, int32_t s, int c, int32_t e, const void* record, const void* mask, int type,
                           CTextStory* story);
int ApplyParagraphFormatToRange(int a, int c, const void* record, const void* mask, int type, CTextStory* story);
int32_t CopyStoryText(char* dest, int32_t position, int32_t count, CTextStory* story);
HGLOBAL GetStoryTextRange(int a, int32_t s, int b, int32_t e, CTextStory* story);

// ---- Queries ------------------------------------------------------------------------------
// The current text attributes: the formats where the editor's caret is, what
// the tool bar, ruler and text dialogs show and change, and what new text
// receives. One record for the program (the other current attributes, the
// line, fill and frame, are the formatting dialogs').
struct CurrentTextAttrs {
  LOGFONT font;
  CharFormat charFormat;  // the vertical offset and the text colour
  ParagraphLayout layout;
  ParagraphFormat format;
};
// Starts from the program's defaults: the default font, black, the
// default spacing and tab stops.
CurrentTextAttrs& AppCurrentTextAttrs();
void ResetCurrentTextAttrs(CurrentTextAttrs* attrs);
int GetFormatAtPosition(int32_t position, CTextStory* story);

#pragma pack(push, 1)
struct StorySelection {
  int32_t start, end;  // end inclusive
  int16_t startPara, endPara;
  int32_t startOffset, endOffset;
  uint8_t flags;       // bit 0: a selection exists
};
#pragma pack(pop)
void GetStorySelection(StorySelection* out, CTextStory* story);
