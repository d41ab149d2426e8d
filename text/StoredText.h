// The stored form of rich text (TextData): the paragraphs' texts one after
// another and tagged format records that take effect at character positions.
// Per paragraph: type 1 ParagraphLayout and type 2 ParagraphFormat at its
// first character; per run: type 3 LOGFONT and type 4 CharFormat at the run's
// first character.
#pragma once

#include <cstdint>

#include "base/TaggedRecord.h"
#include "text/TextStory.h"

class ChartDoc;
struct StyleAttrs;

constexpr uint16_t kRecordLayout = 1;
constexpr uint16_t kRecordFormat = 2;
constexpr uint16_t kRecordFont = 3;
constexpr uint16_t kRecordChar = 4;
constexpr uint32_t kParagraphRecordBytes = 2 * kTaggedHeaderSize + sizeof(ParagraphLayout) + sizeof(ParagraphFormat);
constexpr uint32_t kRunRecordBytes = 2 * kTaggedHeaderSize + sizeof(LOGFONT) + sizeof(CharFormat);

// The data length of a record of the type; 0 for an unknown type.
uint32_t StoredRecordLength(uint16_t type);

// Calls visit(type, position, data) for each record of the block in order,
// passing over one whose length disagrees with its type; a record that runs
// past the block ends the walk.
template <class F>
void ForEachStoredRecord(const uint8_t* records, uint32_t length, F visit) {
  const uint8_t *at = records, *end = records + length;
  while (records && at) {
    WORD type;
    int32_t position;
    uint8_t data[kTaggedMaxData];
    const uint8_t* next = UnpackTaggedRecord(at, end, &type, &position, data, sizeof data);
    if (!next) return;
    const uint32_t n = static_cast<uint32_t>(next - at - kTaggedHeaderSize);
    at = next;
    if (StoredRecordLength(type) != 0 && n == StoredRecordLength(type)) visit(type, position, data);
  }
}

// The formats in force before the first record.
struct StoredTextDefaults {
  const LOGFONT* font;
  const CharFormat* charFormat;
  const ParagraphLayout* layout;
  const ParagraphFormat* format;
  uint8_t kind;
  uint8_t layer;
};

// Inserts text and records at a position; the index of the first new
// paragraph, or -1. `count` receives the characters inserted, line-break CRs
// included.
int InsertStoredText(const char* text, uint32_t textLength, const uint8_t* records, uint32_t recordsLength,
                     const StoredTextDefaults& defaults, int32_t position, int32_t* count, CTextStory* story);
// The stored form of every paragraph, or of the listed ones (in list order,
// ended by -1). False with "Insufficient memory" when memory runs out.
bool GatherStoryText(TextData* out, const int* list, CTextStory* story);

// Stored text put in at the position under the story's own defaults; the
// characters added.
int32_t InsertTextDataAt(int32_t position, const TextData* data, CTextStory* story);

// Empties the story and loads stored text whose formats start from the
// attribute block's font, colour and paragraph layout; 0 when a block
// cannot be read.
int LoadStoryFromTextData(ChartDoc* doc, const TextData& text, const StyleAttrs& attrs, CTextStory* story);

int LoadStoryFromObject(CTextStory* story);
int LoadStoryFromObjectAt(CTextStory* story, int32_t position, int32_t* count);
int SaveStoryToObject(CTextStory* story);

// What the editor's replace request carries: text and records by address.
struct StoredTextSource {
  const char* text;
  const uint8_t* records;
  uint32_t textLength;
  uint32_t recordsLength;
};
// Empties the story and loads the source under the story's defaults.
int ReplaceStoryText(CTextStory* story, const StoredTextSource* source);
