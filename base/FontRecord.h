// The records that describe an element's text: its font in the 50-byte
// logical-font layout, its paragraph spacing, its character extras and its
// paragraph format, with the program's defaults for each. These are stored
// forms too: packed, little-endian, sizes fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/gdi/Defs.h"

// The 50-byte logical-font record.
using FontRecord = LOGFONT;
static_assert(sizeof(FontRecord) == 50);

constexpr int kTabStops = 16;

#pragma pack(push, 1)
struct ParagraphLayout {
  int16_t lineSpacing;  // twips
  int16_t spaceBefore;
  int16_t spaceAfter;
  uint8_t autoFlag;     // 1: layout uses the measured line height
  uint8_t alignment;    // 0 left, 1 right, 2 justified, 3 centred
  uint8_t reserved[8];
};

// A run's raise or drop and its colour.
struct CharFormat {
  int16_t verticalOffset;  // twips, raised text positive
  uint8_t reserved[10];
  uint32_t color;          // COLORREF
};

struct ParagraphFormat {
  int16_t firstIndent;  // twips
  int16_t leftIndent;   // of the lines after the first
  int16_t rightIndent;
  uint8_t titleFlag;
  uint8_t defaultFlag;  // 1 by default
  uint8_t unused;
  uint8_t tabCount;     // 0-16
  uint8_t tabKind[kTabStops];    // 0 left, 1 right, 2 centred, 3 decimal
  uint8_t tabLeader[kTabStops];  // carried, not used by layout
  int16_t tabPos[kTabStops];     // twips, increasing
};
#pragma pack(pop)
static_assert(sizeof(ParagraphLayout) == 16 && offsetof(ParagraphLayout, autoFlag) == 6);
static_assert(sizeof(CharFormat) == 16 && offsetof(CharFormat, color) == 12);
static_assert(sizeof(ParagraphFormat) == 74 && offsetof(ParagraphFormat, tabCount) == 9 &&
              offsetof(ParagraphFormat, tabKind) == 10 && offsetof(ParagraphFormat, tabLeader) == 26 &&
              offsetof(ParagraphFormat, tabPos) == 42);

constexpr int16_t kDefaultFontHeight = 480;  // twips
constexpr int16_t kDefaultTabStep = 720;     // twips between default tab stops

// Arial, 480 twips, bold, TrueType only, proof quality, variable-pitch Swiss.
void InitDefaultFont(FontRecord* font);
// Symbol, 360 twips, bold, symbol character set, variable-pitch Roman.
void InitSymbolFont(FontRecord* font);
// Line spacing 480 with automatic spacing, no space around, left aligned.
void InitParagraphLayout(ParagraphLayout* layout);
// The start-up name of the same record: the default character format that
// new text starts from is this spacing record, byte for byte.
void InitCharFormat(ParagraphLayout* format);
// Everything zero: no raise, black.
void InitTextColorRecord(CharFormat* format);
// No indents, no tabs set, default stops every 720 twips up to 11520.
void InitParagraphFormat(ParagraphFormat* format);
