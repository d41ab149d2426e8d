// The pieces that follow older kind records: text runs with their narrow
// record heads, an axis's title and tick-label affixes, a curve's range
// records, older element records and processing parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "docio/DocStream.h"
#include "base/TaggedRecord.h"
#include "win/base.h"

class ChartDoc;

// Bytes moved from an older record to the same size in the current one.
struct ByteMove {
  uint16_t from, size, to;
};
template <size_t N>
void ApplyMoves(const ByteMove (&moves)[N], const uint8_t* old, uint8_t* record) {
  for (const ByteMove& m : moves) std::memcpy(record + m.to, old + m.from, m.size);
}

// The older 100-byte attribute block as the current 64-byte one at `record`:
// its inline font, number format, line and fill found or added in the
// document (none without one).
void UnpackOldStyleAttrs(ChartDoc* doc, const uint8_t* old, uint8_t* record);

// The text bytes, then the runs widened to the current record heads; the
// counts in `text` are the stored ones, the run count becomes the widened one.
int ReadOlderTextBlocks(DocStream* stream, TextData* text, int flags);
// An axis record of 520 bytes (562 before 200003), its title and affixes.
int ReadOlderAxis(DocStream* stream, ChartDoc* doc, HGLOBAL object, const uint8_t* old, uint8_t* record,
                  int flags);
// A curve record of 548 bytes (354 until 200000) and what follows it.
int ReadOlderCurve(DocStream* stream, ChartDoc* doc, HGLOBAL object, const uint8_t* old, uint8_t* record,
                   int flags);
