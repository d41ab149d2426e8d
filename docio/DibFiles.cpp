/*
 * Converts bitmaps to and from packed DIB bytes, in memory or at a file's position. Packing pulls
 * a bitmap out as 24-bit rows, matches each pixel to the fixed 16-entry table and packs two pixels
 * per byte; the file writer just stores that result. Reading from a file uses the header to learn
 * how many bytes follow, then hands the complete block to the in-memory reader, which checks the
 * sizes and makes the bitmap. Both directions borrow the application frame's device context and
 * share one row-size formula.
 */
#include "docio/DibFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/MulDiv.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr int kTableColors = 16;
constexpr int kPreviewBits = 4;
// At this limit a 24-bit image would need 98304 * 32767 bytes, more than 32 bits hold, so sizes
// are computed in 64 bits and compared with kMaxBitsBytes before any cast.
constexpr LONG kMaxSide = 32767;
constexpr int64_t kMaxBitsBytes = 64 << 20;  // far beyond any preview

// The preview's colour table, (red, green, blue).
constexpr BYTE kTable[kTableColors][3] = {
    {0, 0, 0},     {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {128, 0, 0},   {0, 128, 0},
    {0, 0, 128},   {128, 128, 128}, {255, 255, 255}, {0, 255, 255},   {255, 0, 255}, {255, 255, 0},
    {0, 128, 128}, {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
};

// Bytes per row, rounded up to a multiple of 4. A width of 9 at 4 bits is 36 bits: (36 + 31) / 32
// = 2, so 8 bytes.
int64_t Stride(int64_t width, int bpp) { return (width * bpp + 31) / 32 * 4; }

// Compares squared distances, and the strict test lets the lower index win a tie: (64, 0, 0) is
// 4096 from both entry 0 and entry 4, and gets 0.
int NearestEntry(BYTE r, BYTE g, BYTE b) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < kTableColors; ++i) {
    const long dr = r - kTable[i][0], dg = g - kTable[i][1], db = b - kTable[i][2];
    const long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// Laid out like a BITMAPINFO with room for the 256 colours of an 8-bit image, so it can be cast to
// one.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// The colours that follow a header; -1 for a header this reader refuses.
int ColorCount(const BITMAPINFOHEADER& h) {
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return -1;
  // A 24-bit image may carry a table too; 256 is what DibInfo can hold. A count of 0 means the
  // full table up to 8 bits and no table at 24.
  const DWORD most = bpp <= 8 ? DWORD{1} << bpp : 256;
  if (h.biClrUsed > most) return -1;
  if (h.biClrUsed) return static_cast<int>(h.biClrUsed);
  return bpp <= 8 ? static_cast<int>(most) : 0;
}

bool ReadExactly(HFILE file, void* buffer, LONG count) { return count == 0 || _hread(file, buffer, count) == count; }

HDC FrameDC() { return GetDC(AppFrame()); }

}  // namespace

// Negates the vertical edges because page y runs up. At 96 units per inch, right 96 becomes 1440
// and bottom 48 becomes -720. Coordinates must fit 16 bits.
RECT PixelRectToTwips(const RECT& r, int u) {
  auto twips = [u](LONG v) {
    return static_cast<LONG>(MulDivShort(static_cast<int16_t>(v), 1440, static_cast<int16_t>(u)));
  };
  return {twips(r.left), -twips(r.top), twips(r.right), -twips(r.bottom)};
}

std::string PackPreviewDib(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
  // Rows are padded to 32 bits, in the file as in memory.
  const int64_t stride = Stride(bm.bmWidth, kPreviewBits), rgb_stride = Stride(bm.bmWidth, 24);
  if (rgb_stride * bm.bmHeight > kMaxBitsBytes) return NoMemoryMessage(), std::string();
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = bm.bmWidth;
  info.header.biHeight = bm.bmHeight;
  info.header.biPlanes = 1;
  info.header.biBitCount = 24;
  std::vector<uint8_t> rgb(static_cast<size_t>(rgb_stride * bm.bmHeight));
  HDC dc = FrameDC();
  // The positive height asks for bottom-up rows, the order the packed form uses too, so no row is
  // flipped below.
  const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), rgb.data(),
                              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(AppFrame(), dc);
  if (lines != bm.bmHeight) return {};
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = kPreviewBits;
  h.biSizeImage = static_cast<DWORD>(stride * bm.bmHeight);
  // The zero fill matters: the pixel loop ORs half bytes into the rows, and the padding stays 0.
  std::string out(kDibHeaderBytes + h.biSizeImage, '\0');
  std::memcpy(out.data(), &h, sizeof h);
  for (int i = 0; i < kTableColors; ++i) {
    const RGBQUAD q{kTable[i][2], kTable[i][1], kTable[i][0], 0};
    std::memcpy(out.data() + sizeof h + 4 * i, &q, 4);
  }
  // The bits name the written table's entries, whatever table the display uses.
  for (int y = 0; y < bm.bmHeight; ++y) {
    const uint8_t* in = rgb.data() + y * rgb_stride;
    char* row = out.data() + kDibHeaderBytes + y * stride;
    for (int x = 0; x < bm.bmWidth; ++x) {
      const int entry = NearestEntry(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
      // The left pixel of a pair takes the high half: entries 2 and 15 give 0x2F.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? entry : entry << 4));
    }
  }
  return out;
}

int WriteDIBFile(HFILE file, HBITMAP bitmap) {
  const std::string bytes = PackPreviewDib(bitmap);
  if (bytes.empty()) return 0;
  return _hwrite(file, bytes.data(), static_cast<LONG>(bytes.size())) == static_cast<LONG>(bytes.size()) ? 1 : 0;
}

HBITMAP BitmapFromPackedBytes(const uint8_t* data, size_t size, size_t* used) {
  if (used) *used = 0;
  DibInfo info{};
  BITMAPINFOHEADER& h = info.header;
  if (size < sizeof h) return HBITMAP();
  std::memcpy(&h, data, sizeof h);
  // A negative height means top-down rows. Bounding it on both sides also keeps its negation in
  // range.
  if (h.biSize != sizeof h || h.biPlanes != 1 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biWidth > kMaxSide ||
      h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide)
    return HBITMAP();
  const int colors = ColorCount(h);
  const size_t table = colors < 0 ? 0 : static_cast<size_t>(colors) * sizeof(RGBQUAD);
  if (colors < 0 || size - sizeof h < table) return HBITMAP();
  std::memcpy(info.colors, data + sizeof h, table);
  // The bits the header's dimensions need, whatever its image size says.
  const int64_t needed = Stride(h.biWidth, h.biBitCount) * (h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
  // A larger declared image size counts as trailing bytes to step over. For 10 by 10 at 4 bits 80
  // bytes are needed: a declared 84 moves *used by 84, 0 means 80, and 60 is refused.
  const int64_t stored = std::max<int64_t>(needed, h.biSizeImage);
  if (needed > kMaxBitsBytes || (h.biSizeImage && h.biSizeImage < needed) ||
      static_cast<int64_t>(size - sizeof h - table) < stored)
    return HBITMAP();
  h.biSizeImage = static_cast<DWORD>(needed);
  h.biClrUsed = static_cast<DWORD>(colors);
  HDC dc = FrameDC();
  HBITMAP bitmap =
      CreateDIBitmap(dc, &h, CBM_INIT, data + sizeof h + table, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(AppFrame(), dc);
  if (bitmap && used) *used = sizeof h + table + static_cast<size_t>(stored);
  return bitmap;
}

HBITMAP ReadDIBFile(HFILE file) {
  BITMAPINFOHEADER h{};
  if (!ReadExactly(file, &h, sizeof h)) return HBITMAP();
  const int colors = h.biSize == sizeof h ? ColorCount(h) : -1;
  if (colors < 0 || h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight > kMaxSide ||
      h.biHeight < -kMaxSide)
    return HBITMAP();
  const int64_t needed = Stride(h.biWidth, h.biBitCount) * (h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
  // Must match the sizes BitmapFromPackedBytes computes, or its length check would refuse the
  // block. The extra 1024 in the limit is a full table of 256 colours.
  const int64_t rest = colors * int64_t{sizeof(RGBQUAD)} + std::max<int64_t>(needed, h.biSizeImage);
  if (needed > kMaxBitsBytes || rest > kMaxBitsBytes + 1024) return HBITMAP();
  std::vector<uint8_t> bytes(sizeof h + static_cast<size_t>(rest));
  std::memcpy(bytes.data(), &h, sizeof h);
  if (!ReadExactly(file, bytes.data() + sizeof h, static_cast<LONG>(rest))) return HBITMAP();
  return BitmapFromPackedBytes(bytes.data(), bytes.size(), nullptr);
}
