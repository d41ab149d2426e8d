// Tag Image Files: the export filter ("ebtif9.flt") writes the picture at
// 96 dpi as one strip of uncompressed 24-bit RGB; the import filter
// ("irtif9.flt") reads the first image of a file in either byte order,
// uncompressed or PackBits, as 1-, 4- or 8-bit grey or palette, or 8-bit
// RGB(A). Every offset, count and size is checked against the file.
#include <cstring>
#include <vector>

#include "filters/FilterFiles.h"
#include "win/kernel.h"

namespace filters {
namespace {

constexpr int kDpi = 96;
constexpr int64_t kMaxSide = 32767;
// Tighter than the side limit alone: 8192 by 8192 is exactly 2^26 pixels and passes, while 32767
// by 32767 does not.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// In ascending order, which TIFF asks of a directory's entries and which TiffFile follows when
// writing.
enum Tag : uint16_t {
  kWidth = 256,
  kLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanar = 284,
  kResolutionUnit = 296,
  kColorMap = 320,
};
enum Type : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

void Put16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, whatever the host's byte order, to agree with the 'II' mark that TiffFile
// writes.
void Put32(std::vector<uint8_t>* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Appends one 12-byte directory entry. A single SHORT fills the first two bytes of the value field
// and is padded with zeros; otherwise `value` is the LONG itself or the file offset where the
// values lie.
void Entry(std::vector<uint8_t>* b, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  Put16(b, tag);
  Put16(b, type);
  Put32(b, count);
  if (type == kShort && count == 1) {
    Put16(b, value);
    Put16(b, 0);
  } else {
    Put32(b, value);
  }
}

// The file: header, the directory, its out-of-line values, then the strip.
std::vector<uint8_t> TiffFile(const std::vector<uint8_t>& rgb, int width, int height) {
  // Must equal the number of Entry calls below, as the later offsets are computed from it. With 13
  // entries the directory takes 2 + 156 + 4 = 162 bytes, so the bit depths are at 170, the
  // resolutions at 176 and 184, and the pixels at 192.
  constexpr uint32_t kEntries = 13;
  constexpr uint32_t kDirAt = 8, kDirSize = 2 + 12 * kEntries + 4;
  constexpr uint32_t kBitsAt = kDirAt + kDirSize, kXResAt = kBitsAt + 6, kYResAt = kXResAt + 8, kPixelsAt = kYResAt + 8;
  std::vector<uint8_t> b{'I', 'I', 42, 0};
  Put32(&b, kDirAt);
  Put16(&b, kEntries);
  Entry(&b, kWidth, kLong, 1, static_cast<uint32_t>(width));
  Entry(&b, kLength, kLong, 1, static_cast<uint32_t>(height));
  Entry(&b, kBitsPerSample, kShort, 3, kBitsAt);
  Entry(&b, kCompression, kShort, 1, 1);
  Entry(&b, kPhotometric, kShort, 1, 2);
  Entry(&b, kStripOffsets, kLong, 1, kPixelsAt);
  Entry(&b, kSamplesPerPixel, kShort, 1, 3);
  Entry(&b, kRowsPerStrip, kLong, 1, static_cast<uint32_t>(height));
  Entry(&b, kStripByteCounts, kLong, 1, static_cast<uint32_t>(rgb.size()));
  Entry(&b, kXResolution, kRational, 1, kXResAt);
  Entry(&b, kYResolution, kRational, 1, kYResAt);
  Entry(&b, kPlanar, kShort, 1, 1);
  Entry(&b, kResolutionUnit, kShort, 1, 2);
  // A next-directory offset of zero marks this image as the last.
  Put32(&b, 0);
  // These values must follow in the order of the offsets above: three SHORT depths in 6 bytes,
  // then two rationals of 96/1 in 8 bytes each.
  for (int i = 0; i < 3; ++i) Put16(&b, 8);
  for (int i = 0; i < 2; ++i) Put32(&b, kDpi), Put32(&b, 1);
  b.insert(b.end(), rgb.begin(), rgb.end());
  return b;
}

// Reading ---------------------------------------------------------------------------

struct Reader {
  const std::vector<uint8_t>& b;
  bool big = false;
  // Compares `n` with what remains after `at` instead of adding the two, so a huge offset or count
  // cannot wrap around and pass.
  bool Has(uint64_t at, uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  // Reads as 0 past the end; ReadDirectory relies on this, since a directory offset outside the
  // file then gives zero entries and is refused.
  uint32_t U16(uint64_t at) const {
    if (!Has(at, 2)) return 0;
    return big ? uint32_t{b[at]} << 8 | b[at + 1] : uint32_t{b[at]} | uint32_t{b[at + 1]} << 8;
  }
  uint32_t U32(uint64_t at) const { return big ? U16(at) << 16 | U16(at + 2) : U16(at) | U16(at + 2) << 16; }
};

struct Field {
  uint16_t type = 0;
  uint32_t count = 0;
  uint64_t at = 0;  // where the values are
  // Does not check `i` against `count`; callers must stay below it. Types other than SHORT and
  // LONG read as 0.
  uint32_t Value(const Reader& r, uint32_t i) const {
    return type == kShort ? r.U16(at + 2 * uint64_t{i}) : type == kLong ? r.U32(at + 4 * uint64_t{i}) : 0;
  }
};

// The initial values stand for tags the file leaves out. A missing width or height stays 0, which
// ConvertTiffImport refuses.
struct Image {
  uint32_t width = 0, height = 0, bits = 1, samples = 1, compression = 1, photometric = 1, rows = 0;
  Field offsets, counts, colormap;
};

bool ReadDirectory(const Reader& r, Image* im) {
  const uint32_t dir = r.U32(4);
  const uint32_t n = r.U16(dir);
  if (!r.Has(dir, 2 + 12 * uint64_t{n}) || n == 0) return false;
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t e = dir + 2 + 12 * uint64_t{i};
    // Assumes at first that the value sits in the entry itself, 8 bytes in.
    Field f{static_cast<uint16_t>(r.U16(e + 2)), r.U32(e + 4), e + 8};
    const uint64_t unit = f.type == kShort ? 2 : f.type == kLong ? 4 : 0;
    // More than four bytes do not fit in the entry, so the field holds an offset instead: three
    // SHORT depths need 6 bytes and are stored elsewhere.
    if (unit && unit * f.count > 4) f.at = r.U32(e + 8);
    // Checked here for the whole array, so that Value can later read any index below `count`
    // inside the file.
    if (unit && !r.Has(f.at, unit * f.count)) return false;
    // For an array this is its first element, so depths of 8, 8, 8 are recorded as 8.
    const uint32_t v = f.count ? f.Value(r, 0) : 0;
    switch (r.U16(e)) {
      case kWidth: im->width = v; break;
      case kLength: im->height = v; break;
      case kBitsPerSample: im->bits = v; break;
      case kCompression: im->compression = v; break;
      case kPhotometric: im->photometric = v; break;
      case kSamplesPerPixel: im->samples = v; break;
      case kRowsPerStrip: im->rows = v; break;
      case kStripOffsets: im->offsets = f; break;
      case kStripByteCounts: im->counts = f; break;
      case kColorMap: im->colormap = f; break;
      default: break;
    }
  }
  return true;
}

// PackBits runs into `out` up to `want` bytes; false for a run past the data.
bool UnpackBits(const uint8_t* p, size_t n, size_t want, std::vector<uint8_t>* out) {
  size_t i = 0;
  while (i < n && out->size() < want) {
    // The control byte is signed: 0 to 127 copies the next c + 1 bytes, -1 to -127 repeats the
    // next byte 1 - c times, and -128 does nothing. For example 0xFE is -2, and so writes three
    // copies. The last run may carry `out` up to 127 bytes past `want`.
    const int c = static_cast<int8_t>(p[i++]);
    if (c >= 0) {
      if (n - i < static_cast<size_t>(c) + 1) return false;
      out->insert(out->end(), p + i, p + i + c + 1);
      i += static_cast<size_t>(c) + 1;
    } else if (c != -128) {
      if (i >= n) return false;
      out->insert(out->end(), static_cast<size_t>(1 - c), p[i++]);
    }
  }
  return true;
}

// The strips' bytes one after another, unpacked.
bool StripBytes(const Reader& r, const Image& im, size_t want, std::vector<uint8_t>* out) {
  // Each offset needs its own byte count, so the two arrays must be equally long.
  if (!im.offsets.count || im.offsets.count != im.counts.count) return false;
  for (uint32_t s = 0; s < im.offsets.count && out->size() < want; ++s) {
    const uint32_t at = im.offsets.Value(r, s), n = im.counts.Value(r, s);
    if (!r.Has(at, n)) return false;
    if (im.compression == 1) {
      out->insert(out->end(), r.b.begin() + at, r.b.begin() + at + std::min<size_t>(n, want - out->size()));
    } else if (!UnpackBits(r.b.data() + at, n, want, out)) {
      return false;
    }
  }
  // A short result fails here, because PixelAt indexes the rows without checking them.
  return out->size() >= want;
}

// Relies on Supported having accepted the image and on `row` holding a full stride.
COLORREF PixelAt(const Reader& r, const Image& im, const uint8_t* row, uint32_t x) {
  if (im.photometric == 2) {
    // With four samples the step is four bytes and the last one is ignored.
    const uint8_t* p = row + x * im.samples;
    return RGB(p[0], p[1], p[2]);
  }
  // Pixels are packed from the high bit down. At 4 bits, x = 5 starts at bit 20, so byte 2 is
  // shifted by 8 - 4 - 4 = 0 and its low half is taken.
  const uint32_t bit = x * im.bits;
  const uint32_t v = (row[bit / 8] >> (8 - im.bits - bit % 8)) & ((1u << im.bits) - 1);
  if (im.photometric == 3) {
    const uint32_t n = 1u << im.bits;
    // The map lists all reds, then all greens, then all blues, as 16-bit values whose high byte is
    // kept. With 16 colours, index 3 reads elements 3, 19 and 35.
    return RGB(im.colormap.Value(r, v) >> 8, im.colormap.Value(r, n + v) >> 8, im.colormap.Value(r, 2 * n + v) >> 8);
  }
  // Stretches the sample to 0..255: a 4-bit 5 becomes 5 * 255 / 15 = 85, or 170 when photometric 0
  // makes zero white.
  uint32_t grey = v * 255 / ((1u << im.bits) - 1);
  if (im.photometric == 0) grey = 255 - grey;
  return RGB(grey, grey, grey);
}

bool Supported(const Image& im) {
  if (im.compression != 1 && im.compression != 32773) return false;
  if (im.photometric == 2) return im.bits == 8 && (im.samples == 3 || im.samples == 4);
  // These depths divide 8 evenly, so a sample never straddles two bytes in PixelAt.
  if (im.samples != 1 || (im.bits != 1 && im.bits != 4 && im.bits != 8)) return false;
  // Three tables of 2^bits entries, 48 at 4 bits, so each index PixelAt forms lies inside the map.
  if (im.photometric == 3) return im.colormap.count == 3u << im.bits && im.colormap.type == kShort;
  return im.photometric <= 1;
}

}  // namespace

int InitTiffExport(int, int, int, HGLOBAL*, int, int) { return kExportFilter; }

int ConvertTiff(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL) {
  if (!file || !picture) return kBadFile;
  int width, height;
  if (!PicturePixels(*picture, kDpi, &width, &height)) return kTooBig;
  HBITMAP bitmap = PlayOnBitmap(*picture, width, height);
  if (!bitmap) return kTooBig;
  // The rows as the bitmap gives them (bottom-up BGR, padded), turned into
  // the file's top-down RGB.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
  std::vector<uint8_t> dib(stride * static_cast<size_t>(height));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const int lines = GetDIBits(HDC(), bitmap, 0, static_cast<UINT>(height), dib.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  if (lines != height) return kTooBig;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = dib.data() + static_cast<size_t>(height - 1 - y) * stride;
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x)
      out[3 * x] = in[3 * x + 2], out[3 * x + 1] = in[3 * x + 1], out[3 * x + 2] = in[3 * x];
  }
  return WriteWholeFile(*file, TiffFile(rgb, width, height));
}

int ConvertTiffImport(HDC, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL) {
  std::vector<uint8_t> b;
  if (!file || !picture || !ReadPictureFile(*file, &b) || b.size() < 8) return kBadFile;
  Reader r{b, b[0] == 'M'};
  if (!((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M')) || r.U16(2) != 42) return kBadFile;
  Image im;
  if (!ReadDirectory(r, &im) || !Supported(im) || !im.width || !im.height) return kBadFile;
  if (im.width > kMaxSide || im.height > kMaxSide || uint64_t{im.width} * im.height > kMaxPixels) return kTooBig;
  // Each row starts on a whole byte: 10 pixels of 1 bit take 2 bytes.
  const size_t stride = (size_t{im.width} * im.bits * im.samples + 7) / 8;
  std::vector<uint8_t> pixels;
  if (!StripBytes(r, im, stride * im.height, &pixels)) return kBadFile;
  HBITMAP bitmap = CreateBitmap(static_cast<int>(im.width), static_cast<int>(im.height), 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (uint32_t y = 0; y < im.height; ++y)
    for (uint32_t x = 0; x < im.width; ++x)
      SetPixel(dc, static_cast<int>(x), static_cast<int>(y), PixelAt(r, im, pixels.data() + y * stride, x));
  // Must precede PictureFromBitmap, which selects the bitmap into its own context; a bitmap can be
  // selected into only one at a time.
  SelectObject(dc, old);
  DeleteDC(dc);
  const int result = PictureFromBitmap(bitmap, picture);
  DeleteObject(bitmap);
  return result;
}

}  // namespace filters
