// The records that describe an element's text: its font in the 50-byte
// logical-font layout and its paragraph spacing.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct FontRecord {
  int16_t lfHeight;
  int16_t lfWidth;
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[32];
};

struct ParagraphLayout {
  int16_t lineSpacing;  // twips
  int16_t spaceBefore;
  int16_t spaceAfter;
  uint8_t autoFlag;
  uint8_t alignment;    // 0 left, 1 right, 2 justified, 3 centred
  uint8_t reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(FontRecord) == 50);
static_assert(sizeof(ParagraphLayout) == 16);

// The program's default font: Arial, 480 twips, bold.
void InitDefaultFont(FontRecord* font);
