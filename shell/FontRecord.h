// The records that describe an element's text: its font in the 50-byte
// logical-font layout and its paragraph spacing.
#pragma once

#include <cstdint>

#include "win/gdi/Defs.h"

// The 50-byte logical-font record.
using FontRecord = LOGFONT;

#pragma pack(push, 1)
struct ParagraphLayout {
  int16_t lineSpacing;  // twips
  int16_t spaceBefore;
  int16_t spaceAfter;
  uint8_t autoFlag;
  uint8_t alignment;    // 0 left, 1 right, 2 justified, 3 centred
  uint8_t reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(ParagraphLayout) == 16);

// The program's default font: Arial, 480 twips, bold.
void InitDefaultFont(FontRecord* font);
