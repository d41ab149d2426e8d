// Tagged records: variable-length attribute records laid back to back
// (type, padding, 16-bit length, 32-bit value, then the data bytes). Older
// files hold a narrower form with a 4-byte header (type, 8-bit length,
// 16-bit value) that is widened on reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/base.h"

constexpr size_t kTaggedHeaderSize = 8;
constexpr size_t kOldTaggedHeaderSize = 4;
constexpr size_t kTaggedMaxData = 255;

// Writes the header and `length` (at most 255) data bytes at `dest` and
// answers the position just after them. A longer length is cut to 255.
uint8_t* PackTaggedRecord(uint8_t* dest, BYTE type, int32_t value, const void* data, size_t length);

// Reads the record at `src`, which must lie wholly before `end`: the type word
// (the type in its low byte), the value, and the data into `data` (room for
// `data_size` bytes). Answers the position after the record, or null for a
// record that runs past `end`, claims more than 255 bytes or does not fit
// the buffer; nothing is copied then.
const uint8_t* UnpackTaggedRecord(const uint8_t* src, const uint8_t* end, WORD* type, int32_t* value,
                                  void* data, size_t data_size);

// Converts a run of old records into the 8-byte-header form at `dest` (null:
// only measure) and answers the size of the converted run; measuring and
// converting agree. A remainder of 4 bytes or less ends the run; a record
// whose data runs past the end ends it too and sets `*truncated`.
DWORD WidenTaggedRecords(const uint8_t* src, DWORD count, uint8_t* dest, bool* truncated = nullptr);

// The descriptor of stored rich text. Its owner owns both blocks.
#pragma pack(push, 1)
struct TextData {
  uint32_t length;
  uint32_t count2;
  uint16_t text;   // HGLOBAL of the text
  uint16_t runs;   // HGLOBAL of the runs of tagged records
};
#pragma pack(pop)
static_assert(sizeof(TextData) == 12);

// Frees both blocks when present and clears the handles and counts.
void FreeTextData(TextData* data);
