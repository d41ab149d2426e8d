// Layout of a story: each paragraph's runs are cut into pieces (again at
// every tab and line break), measured, broken into lines at the wrap width,
// placed at tab stops, stacked with their spacing and aligned; then drawn
// with one TextOut per piece. Layout is lazy per paragraph (bits 9 and 10).
#pragma once

#include <cstdint>

#include "text/TextStory.h"

// Piece flags.
constexpr uint8_t kPieceMeasured = 0x01;
constexpr uint8_t kPieceLinesKept = 0x02;
constexpr uint8_t kPieceRunStart = 0x10;
constexpr uint8_t kPieceTab = 0x20;
constexpr uint8_t kPieceLineStart = 0x40;

struct PieceSize {
  int32_t cx, cy;
};

struct Piece {
  int32_t x;             // from the paragraph's x, after alignment
  int32_t y;             // top of the character cell from the paragraph's top
  PieceSize screenTrim, screenFull;  // on the reference screen context
  PieceSize storyTrim, storyFull;    // on the story's context
  uint8_t flags;         // kPiece*
  BlockNode* run;        // the run whose font the piece uses
  uint32_t start;        // first character in the paragraph text
  int16_t line;
  int16_t breakCount;    // the font's break characters in the piece
  int16_t extra;         // justification space
  int16_t ascent;
  int16_t tabAdvance;    // tab piece: from the end of the text before it to the stop
  int16_t descent;
};

struct LineRecord {
  int32_t top;           // from the paragraph top (0 or negative)
  int16_t height;
  int16_t index;
  BlockNode* firstPiece;
  int16_t one;
};

struct TabStop {
  int kind;              // 0 left, 1 right, 2 centred, 3 decimal
  int32_t position;
  int leader;
};

struct StoryRect {
  int32_t left, top, right, bottom;
};

void LayoutStoryLines(StoryRect* extent, CTextStory* story);
void InvalidateStoryLayout(CTextStory* story);
void DrawStoryParagraphs(HDC dc, CTextStory* story);
int FitCharacters(HDC dc, FontCacheEntry* font, const char* text, int32_t length, int32_t width, int flag);
int32_t MeasureSpan(HDC dc, FontCacheEntry* font, const char* text, int32_t length);
// The first stop of the paragraph after x, else the next multiple of 720.
TabStop FindTabStop(const Paragraph* p, int32_t x);
// The width and height of the laid-out text.
void MeasureStoryExtent(CTextStory* story, StoryRect* extent);

// The piece's characters to the next piece's start or the end of the text.
uint32_t PieceEnd(const Paragraph* p, const BlockNode* piece);
// The piece's span without its leading tab and its closing CR.
void PieceSpan(const Paragraph* p, const BlockNode* piece, const char** text, int32_t* length);
