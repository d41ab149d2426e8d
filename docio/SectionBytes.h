// Stored records: their little-endian fields (base/LittleEndian.h), texts of
// fixed fields, and a reader bounded by the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/LittleEndian.h"

// A text of a stored field, which may lack its NUL: ended inside the field
// and inside the destination.
inline void CopyField(char* dest, size_t room, const uint8_t* field, size_t field_size) {
  if (!room) return;
  size_t n = strnlen(reinterpret_cast<const char*>(field), field_size);
  if (n > room - 1) n = room - 1;
  std::memcpy(dest, field, n);
  dest[n] = 0;
}

// Takes pieces off the front of a byte string; a piece past its end is
// refused and takes nothing.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes)
      : p_(reinterpret_cast<const uint8_t*>(bytes.data())), end_(p_ + bytes.size()) {}
  uint64_t Size() const { return static_cast<uint64_t>(end_ - p_); }
  bool AtEnd() const { return p_ == end_; }
  const uint8_t* Skip(size_t n) {
    if (n > Size()) return nullptr;
    const uint8_t* at = p_;
    p_ += n;
    return at;
  }
  bool Take(void* dest, size_t n) {
    const uint8_t* at = Skip(n);
    if (at && n) std::memcpy(dest, at, n);
    return at != nullptr;
  }
  bool TakeU8(uint8_t* v) { return Take(v, 1); }
  bool TakeU16(uint16_t* v) {
    const uint8_t* at = Skip(2);
    if (at) *v = GetU16(at);
    return at != nullptr;
  }
  bool TakeI32(int32_t* v) {
    const uint8_t* at = Skip(4);
    if (at) *v = GetI32(at);
    return at != nullptr;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};
