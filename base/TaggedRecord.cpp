// Records are read and written byte by byte, little-endian, as they are
// stored; a run may start at any address.
#include "base/TaggedRecord.h"

#include <cstring>

#include "win/kernel.h"

namespace {

// PackTaggedRecord has already cut the length to 255, so it fits p[2] and its high byte is 0. The
// value goes low byte first: 0x01020304 is stored as 04 03 02 01.
void PutHeader(uint8_t* p, BYTE type, size_t length, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  p[0] = type;
  p[1] = 0;
  p[2] = static_cast<uint8_t>(length);
  p[3] = 0;
  for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// The caller provides room for 8 bytes plus the data; the answer is where the next record goes.
uint8_t* PackTaggedRecord(uint8_t* dest, BYTE type, int32_t value, const void* data, size_t length) {
  if (length > kTaggedMaxData) length = kTaggedMaxData;
  PutHeader(dest, type, length, value);
  if (length) std::memcpy(dest + kTaggedHeaderSize, data, length);
  return dest + kTaggedHeaderSize + length;
}

const uint8_t* UnpackTaggedRecord(const uint8_t* src, const uint8_t* end, WORD* type, int32_t* value,
                                  void* data, size_t data_size) {
  // The header is read only once 8 bytes are known to be there, and the outputs are written only
  // after every test has passed, so a null answer leaves them untouched.
  if (!src || end < src || static_cast<size_t>(end - src) < kTaggedHeaderSize) return nullptr;
  size_t length = src[2] | (src[3] << 8);
  if (length > kTaggedMaxData || length > data_size) return nullptr;
  if (static_cast<size_t>(end - src) - kTaggedHeaderSize < length) return nullptr;
  *type = static_cast<WORD>(src[0] | (src[1] << 8));
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(src[4 + i]) << (8 * i);
  *value = static_cast<int32_t>(v);
  if (length) std::memcpy(data, src + kTaggedHeaderSize, length);
  return src + kTaggedHeaderSize + length;
}

DWORD WidenTaggedRecords(const uint8_t* src, DWORD count, uint8_t* dest, bool* truncated) {
  if (truncated) *truncated = false;
  DWORD size = 0;
  while (count > kOldTaggedHeaderSize) {
    BYTE type = src[0];
    size_t length = src[1];
    // The old value is signed: 0xFFFF widens to -1, not 65535.
    auto value = static_cast<int16_t>(src[2] | (src[3] << 8));
    if (count - kOldTaggedHeaderSize < length) {
      if (truncated) *truncated = true;
      break;
    }
    if (dest) dest = PackTaggedRecord(dest, type, value, src + kOldTaggedHeaderSize, length);
    // Counted with or without dest, so a first call with null gives the room the second needs. A
    // record with 3 data bytes takes 7 bytes of source and adds 11.
    size += static_cast<DWORD>(kTaggedHeaderSize + length);
    src += kOldTaggedHeaderSize + length;
    count -= static_cast<DWORD>(kOldTaggedHeaderSize + length);
  }
  return size;
}

void FreeTextData(TextData* data) {
  // The descriptor keeps 16-bit handles, widened here to free them. Clearing it afterwards makes a
  // second call harmless.
  if (data->text) GlobalFree(HGLOBAL(data->text));
  if (data->runs) GlobalFree(HGLOBAL(data->runs));
  *data = TextData{};
}
