// The records new objects and new text start from: the default line and
// fill styles, font, text colour, character format and paragraph format.
// Start-up fills them once; every reader sees the filled records, even one
// that runs before start-up (a test, a tool).
#pragma once

#include "gfx/StyleRecords.h"
#include "base/FontRecord.h"

struct DefaultRecords {
  LineStyleRecord line;
  FillStyleRecord fill;
  FontRecord font;
  CharFormat textColor;
  ParagraphLayout charFormat;
  ParagraphFormat paragraph;
};

const DefaultRecords& AppDefaultRecords();
// Fills every record from its defining routine (a start-up step).
void FillDefaultRecords();
