// PC Paintbrush bitmaps ("irpcx9.flt"): run-length rows of one to four
// planes, 8-bit palette (its table after the rows), 24-bit RGB, RGB with an
// alpha plane, black and white, or 16 colours from the header's palette.
// Every count and size is checked against the file.
#include <vector>

#include "filters/FilterFiles.h"
#include "win/kernel.h"

namespace filters {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTableSize = 769;  // the marker byte 12 and 256 RGB triples
constexpr uint32_t kMaxSide = 32767;
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

uint32_t Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t{b[at + 1]} << 8; }

// One row of all planes, unpacked from `*at`; false past the file's end.
bool UnpackRow(const std::vector<uint8_t>& b, size_t end, size_t* at, size_t want, std::vector<uint8_t>* row) {
  row->clear();
  while (row->size() < want) {
    if (*at >= end) return false;
    const uint8_t c = b[(*at)++];
    if (c < 0xC0) {
      row->push_back(c);
      continue;
    }
    if (*at >= end) return false;
    const uint8_t v = b[(*at)++];
    row->insert(row->end(), std::min<size_t>(c & 0x3F, want - row->size()), v);
  }
  return true;
}

}  // namespace

int ConvertPcxImport(HDC, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL) {
  std::vector<uint8_t> b;
  if (!file || !picture || !ReadPictureFile(*file, &b) || b.size() < kHeaderSize) return kBadFile;
  const uint32_t bits = b[3], planes = b[65], line = Word(b, 66);
  if (b[0] != 0x0A || b[2] != 1 || Word(b, 8) < Word(b, 4) || Word(b, 10) < Word(b, 6)) return kBadFile;
  const uint32_t width = Word(b, 8) - Word(b, 4) + 1, height = Word(b, 10) - Word(b, 6) + 1;
  const bool palette8 = bits == 8 && planes == 1, rgb = bits == 8 && (planes == 3 || planes == 4);
  const bool mono = bits == 1 && (planes == 1 || planes == 4);
  if (!palette8 && !rgb && !mono) return kBadFile;
  if (line * 8 < width * bits || line > 2 * kMaxSide) return kBadFile;
  if (width > kMaxSide || height > kMaxSide || uint64_t{width} * height > kMaxPixels) return kTooBig;
  // The 256 colours follow the rows, after their marker.
  size_t end = b.size();
  const uint8_t* table = nullptr;
  if (palette8) {
    if (b.size() < kHeaderSize + kTableSize || b[b.size() - kTableSize] != 12) return kBadFile;
    end = b.size() - kTableSize;
    table = b.data() + end + 1;
  }
  HBITMAP bitmap = CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<uint8_t> row;
  size_t at = kHeaderSize;
  bool ok = true;
  for (uint32_t y = 0; y < height && ok; ++y) {
    ok = UnpackRow(b, end, &at, size_t{line} * planes, &row);
    for (uint32_t x = 0; x < width && ok; ++x) {
      COLORREF c;
      if (palette8) {
        const uint8_t* e = table + 3 * row[x];
        c = RGB(e[0], e[1], e[2]);
      } else if (rgb) {
        c = RGB(row[x], row[line + x], row[2 * line + x]);
      } else {
        uint32_t index = 0;
        for (uint32_t p = 0; p < planes; ++p) index |= ((row[p * line + x / 8] >> (7 - x % 8)) & 1u) << p;
        const uint8_t* e = b.data() + 16 + 3 * index;
        c = planes == 1 ? (index ? RGB(255, 255, 255) : RGB(0, 0, 0)) : RGB(e[0], e[1], e[2]);
      }
      SetPixel(dc, static_cast<int>(x), static_cast<int>(y), c);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  const int result = ok ? PictureFromBitmap(bitmap, picture) : kBadFile;
  DeleteObject(bitmap);
  return result;
}

}  // namespace filters
