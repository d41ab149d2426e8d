// Reading a story's rich text out by range, in the stored form (the text,
// then tagged records: per paragraph its ParagraphLayout and ParagraphFormat,
// per run its font and CharFormat), measuring it first, and the formats a
// selection shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/FontRecord.h"
#include "text/TextStory.h"

// What an export asks for and what it got.
#pragma pack(push, 1)
struct TextExportRequest {
  int32_t start;     // first position; negative counts as 0
  int32_t length;    // characters, cut to the end of the story
  char* text;        // the plain text's room, or null
  uint8_t* records;  // the tagged records' room, or null
  int32_t textRoom;
  int32_t recordRoom;
  int32_t textWritten;    // out
  int32_t recordWritten;  // out
  int32_t valueBase;      // position value of the first paragraph's records
  uint16_t terminate;     // non-zero: a NUL after the text
};
#pragma pack(pop)
// 38 bytes where an address takes four.
static_assert(sizeof(TextExportRequest) == 30 + 2 * sizeof(void*) &&
              offsetof(TextExportRequest, textRoom) == 8 + 2 * sizeof(void*));

// The formats of a selection; a mask byte 0xFF: that field is the same all
// over the selection, 0: it varies.
#pragma pack(push, 1)
struct TextFormatQuery {
  LOGFONT font;
  LOGFONT fontMask;
  CharFormat charFormat;
  CharFormat charMask;
  ParagraphLayout layout;
  ParagraphLayout layoutMask;
  ParagraphFormat format;
  ParagraphFormat formatMask;
};
#pragma pack(pop)
static_assert(sizeof(TextFormatQuery) == 312 && offsetof(TextFormatQuery, charFormat) == 100 &&
              offsetof(TextFormatQuery, layout) == 132 && offsetof(TextFormatQuery, format) == 164);

// The text and records of the range into the request's rooms, as far as they
// go: a paragraph's records only with room for both (106 bytes), a run's
// with room for both of its own (82). 0 for an empty range.
int ExportStoryRange(TextExportRequest* request, CTextStory* story);
// What the export of the range would write with rooms big enough.
int MeasureStoryRange(int32_t start, int32_t length, int32_t* textBytes, int32_t* recordBytes, CTextStory* story);
// The formats at the start of the selection, and which fields the whole
// selection shares. 0 without a query or a paragraph.
int QuerySelectionFormats(TextFormatQuery* query, CTextStory* story);
