// Little-endian fields of stored records and of the file formats read and
// written: read from bytes, appended to a byte string or set at an offset,
// one byte at a time, so that the host's byte order never reaches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }
inline uint32_t GetU32(const uint8_t* p) { return GetU16(p) | (uint32_t{GetU16(p + 2)} << 16); }
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }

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
inline void SetU16At(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void SetI32At(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
