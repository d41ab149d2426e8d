// Reading and writing metafile bytes in tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "win/gdi.h"
#include "win/kernel/Memory.h"

namespace wmf {

// Metafile words are stored low byte first, so the bytes 41 0B read as 0x0B41. There is no bounds
// check: at + 1 must lie inside the vector.
inline uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
inline uint32_t Dword(const std::vector<uint8_t>& b, size_t at) { return Word(b, at) | (uint32_t{Word(b, at + 2)} << 16); }

inline std::vector<uint8_t> Bytes(HMETAFILE mf) {
  DWORD size = GlobalSize(mf);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(mf));
  std::vector<uint8_t> v(p, p + size);
  GlobalUnlock(mf);
  return v;
}

// Copies the bytes into a movable global block and hands that block over as a metafile, well
// formed or not. The caller ends it with DeleteMetaFile.
inline HMETAFILE Block(const std::vector<uint8_t>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return SetMetaFileBits(h);
}

struct Record {
  uint16_t function;
  std::vector<uint16_t> params;
};

// The records after the header, up to the end record.
inline std::vector<Record> Records(const std::vector<uint8_t>& b) {
  std::vector<Record> out;
  // Word 1 of the header gives its length in words, so a nine there puts the first record at byte
  // 18.
  for (size_t at = size_t{Word(b, 2)} * 2; at + 6 <= b.size();) {
    uint32_t words = Dword(b, at);
    Record r{Word(b, at + 4), {}};
    if (r.function == 0) break;
    // A record's size counts its own two words and the function word, so the parameters start at
    // word 3.
    for (size_t i = 3; i < words; ++i) r.params.push_back(Word(b, at + 2 * i));
    out.push_back(r);
    at += size_t{words} * 2;
  }
  return out;
}

// A metafile built record by record.
class Builder {
 public:
  Builder() : bytes_(18, 0) {}
  // Parameters go in record order, which for most calls is the last argument first.
  Builder& Add(uint16_t function, std::initializer_list<int> params) {
    Put(static_cast<uint32_t>(3 + params.size()));
    Put16(function);
    for (int p : params) Put16(static_cast<uint16_t>(p));
    return *this;
  }
  // Call it once, since the end record is added to the builder's own bytes. The largest-record
  // field at byte 12 stays zero.
  std::vector<uint8_t> Finish(uint16_t objects = 4) {
    Add(0, {});
    std::vector<uint8_t> b = bytes_;
    auto put = [&](size_t at, uint16_t v) { b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8); };
    put(0, 1), put(2, 9), put(4, 0x300);
    put(6, static_cast<uint16_t>(b.size() / 2)), put(8, static_cast<uint16_t>(b.size() / 2 >> 16));
    put(10, objects);
    return b;
  }

 private:
  void Put16(uint16_t v) { bytes_.push_back(static_cast<uint8_t>(v)), bytes_.push_back(static_cast<uint8_t>(v >> 8)); }
  void Put(uint32_t v) { Put16(static_cast<uint16_t>(v)), Put16(static_cast<uint16_t>(v >> 16)); }
  std::vector<uint8_t> bytes_;
};

}  // namespace wmf
