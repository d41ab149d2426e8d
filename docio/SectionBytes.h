// Little-endian fields of stored records: appended to a byte string, set at
// an offset, read from bytes, and a reader bounded by the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

inline void PutBytes(std::string* out, const void* data, size_t size) {
  out->append(static_cast<const char*>(data), size);
}
inline void PutU8(std::string* out, uint8_t v) { out->push_back(static_cast<char>(v)); }
inline void PutU16(std::string* out, uint16_t v) {
  PutU8(out, static_cast<uint8_t>(v));
  PutU8(out, static_cast<uint8_t>(v >> 8));
}
inline void PutI32(std::string* out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) PutU8(out, static_cast<uint8_t>(u >> (8 * i)));
}
inline void SetU16(std::string* out, size_t at, uint16_t v) {
  (*out)[at] = static_cast<char>(v);
  (*out)[at + 1] = static_cast<char>(v >> 8);
}
inline void SetI32(std::string* out, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>(u >> (8 * i));
}
inline void SetU16At(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void SetI32At(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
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
