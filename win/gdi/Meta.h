// The metafile record format shared by the recorder and the player: function
// numbers, the header, and little-endian word access.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace win::gdi::meta {

// Record function numbers; the high byte is the usual parameter count.
enum Function : uint16_t {
  // The player reports success only on reaching this record; running out of bytes without it
  // counts as failure.
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRealizePalette = 0x0035,
  kSetPalEntries = 0x0037,
  // Its high byte is zero although the record carries parameters, so a record's length must come
  // from its size field, not from this number.
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetRelAbs = 0x0105,
  kSetPolyFillMode = 0x0106,
  kSetStretchBltMode = 0x0107,
  kSetTextCharExtra = 0x0108,
  kRestoreDc = 0x0127,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kResizePalette = 0x0139,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetTextJustification = 0x020A,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kOffsetClipRgn = 0x0220,
  kFillRegion = 0x0228,
  kSetMapperFlags = 0x0231,
  kSelectPalette = 0x0234,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kFloodFill = 0x0419,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kFrameRegion = 0x0429,
  kAnimatePalette = 0x0436,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kExtFloodFill = 0x0548,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kEscape = 0x0626,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

constexpr size_t kHeaderBytes = 18;  // nine words
// The type word of the header. The player accepts both; CloseMetaFile writes the disk form when a
// file name was given.
constexpr uint16_t kMemoryMetafile = 1, kDiskMetafile = 2;
constexpr uint16_t kVersion = 0x0300;

// Built from single bytes, so p needs no alignment and the host's byte order does not matter:
// 0x34, 0x12 reads as 0x1234.
inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The high word is widened before the shift, which keeps its top bit out of a signed int.
inline uint32_t Dword(const uint8_t* p) { return Word(p) | (uint32_t{Word(p + 2)} << 16); }
inline void PutWord(uint8_t* p, uint16_t v) { p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8); }
inline void PutDword(uint8_t* p, uint32_t v) { PutWord(p, static_cast<uint16_t>(v)), PutWord(p + 2, static_cast<uint16_t>(v >> 16)); }

// One record being built: words after the size and function.
class RecordBuf {
 public:
  // Keeps the low 16 bits, so a negative number is stored in two's complement: -2 becomes 0xFFFE.
  void W(int v) { words_.push_back(static_cast<uint16_t>(v)); }
  // Low word first, the order in which Dword reads it.
  void D(uint32_t v) { W(static_cast<int>(v & 0xFFFF)), W(static_cast<int>(v >> 16)); }
  // Bytes, padded to a whole word.
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    // The earlier byte goes in the low half, and an odd last byte gets a zero high half: "abc"
    // becomes 0x6261, 0x0063.
    for (size_t i = 0; i < n; i += 2) W(b[i] | (i + 1 < n ? b[i + 1] << 8 : 0));
  }
  // Refers to the buffer's own storage, so later additions show through it.
  const std::vector<uint16_t>& words() const { return words_; }

 private:
  std::vector<uint16_t> words_;
};

}  // namespace win::gdi::meta
