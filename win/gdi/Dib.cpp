/*
 * Converts between DIB bytes and the surfaces behind bitmap handles, and draws DIBs on device
 * contexts. Incoming data first goes through ParseDibHeader, which yields a DibView, then
 * AttachDibBits, which ties the pixel bytes to it, and then DibToSurface, which copies rows; that
 * order matters because the stride and table size come from the header. Outgoing data takes a
 * fixed colour table and is written by SurfaceToDib. Pixels in between are 0xRRGGBB values, and a
 * DibView only borrows its bits, so the source bytes must outlive it.
 */
#include "win/gdi/Dib.h"

#include <climits>
#include <cstring>

#include "win/gdi/Bitmaps.h"
#include "win/gdi/Blt.h"
#include "win/gdi/Dc.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Raster.h"
#include "win/kernel/Resources.h"

namespace win::gdi {
namespace {

// Copies instead of casting the pointer because fields may be unaligned: in a BMP file the info
// header starts at byte 14.
template <class T>
T Read(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Rounds a row up to whole 32-bit units. Three pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, hence 12 bytes. The 64-bit product keeps a wide row from overflowing.
int DibStride(int width, int bpp) { return static_cast<int>(((int64_t{width} * bpp + 31) / 32) * 4); }

// The fixed colour tables of DIBs written by GetDIBits.
std::vector<uint32_t> FixedTable(int bpp) {
  static const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::vector<uint32_t> t;
  if (bpp == 1) return {0x000000, 0xFFFFFF};
  // The 16 basic colours lead the 256-entry table as well, so the 4-bit table is simply its
  // beginning.
  t.assign(kVga, kVga + 16);
  if (bpp == 4) return t;
  // Six levels per channel in steps of 51 reach exactly 255; the cube adds 216 entries, making
  // 232.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
  // Greys fill the remaining 24 places, from 8 up to 8 + 23 * 10 = 238.
  for (int i = 0; t.size() < 256; ++i) {
    uint32_t v = static_cast<uint32_t>(8 + i * 10);
    t.push_back(v << 16 | v << 8 | v);
  }
  return t;
}

// Returns the entry with the smallest squared RGB distance. On a tie the lower index wins, and an
// empty table gives 0.
int Nearest(const std::vector<uint32_t>& table, uint32_t px) {
  int best = 0, best_d = INT_MAX;
  for (size_t i = 0; i < table.size(); ++i) {
    int dr = int((table[i] >> 16) & 255) - int((px >> 16) & 255);
    int dg = int((table[i] >> 8) & 255) - int((px >> 8) & 255);
    int db = int(table[i] & 255) - int(px & 255);
    int d = dr * dr + dg * dg + db * db;
    if (d < best_d) best_d = d, best = static_cast<int>(i);
    if (d == 0) break;
  }
  return best;
}

}  // namespace

// Does no bounds checks: x and y must lie inside the view, and the bits must be attached and cover
// the row.
uint32_t DibView::Pixel(int x, int y) const {
  int row = top_down ? y : height - 1 - y;
  const uint8_t* p = bits + static_cast<ptrdiff_t>(row) * stride;
  // A short colour table is allowed, so an index beyond its end reads as black.
  auto color = [&](unsigned i) { return i < colors.size() ? colors[i] : 0u; };
  switch (bpp) {
    // The leftmost pixel is the highest bit of its byte.
    case 1: return color((p[x >> 3] >> (7 - (x & 7))) & 1);
    // An even x takes the high nibble, an odd x the low one.
    case 4: return color((p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case 8: return color(p[x]);
    case 24: return uint32_t{p[x * 3 + 2]} << 16 | uint32_t{p[x * 3 + 1]} << 8 | p[x * 3];
    // Drops the unused top byte so that the value compares as plain 0xRRGGBB.
    case 32: return Read<uint32_t>(p + x * 4) & 0xFFFFFF;
  }
  return 0;
}

// Fills *out and *header_bytes only on success; on failure both keep their old contents. The view
// comes back without bits, and *header_bytes is where they start in a packed DIB.
bool ParseDibHeader(const uint8_t* data, size_t size, DibView* out, size_t* header_bytes) {
  if (!data || size < 12) return false;
  DWORD hsize = Read<DWORD>(data);
  DibView v;
  size_t entry = 4;
  int64_t width, height;
  DWORD used = 0;
  // The 12-byte core header has 16-bit dimensions, 3-byte table entries and no compression or
  // colour-count field, so used stays 0.
  if (hsize == 12) {
    width = Read<uint16_t>(data + 4);
    height = Read<int16_t>(data + 6);
    v.bpp = Read<uint16_t>(data + 10);
    entry = 3;
  } else {
    // Must precede the reads below, which reach up to byte 36.
    if (hsize < 40 || hsize > size) return false;
    width = Read<LONG>(data + 4);
    height = Read<LONG>(data + 8);
    v.bpp = Read<uint16_t>(data + 14);
    if (Read<DWORD>(data + 16) != BI_RGB) return false;
    used = Read<DWORD>(data + 32);
  }
  if (v.bpp != 1 && v.bpp != 4 && v.bpp != 8 && v.bpp != 24 && v.bpp != 32) return false;
  // Limiting each side to 65536 first keeps the later product and the casts to int in range.
  if (width < 1 || height == 0 || width > 1 << 16 || height > 1 << 16 || height < -(1 << 16)) return false;
  if (width * (height < 0 ? -height : height) > kMaxBitmapPixels) return false;
  v.top_down = height < 0;
  v.width = static_cast<int>(width);
  v.height = static_cast<int>(height < 0 ? -height : height);
  v.stride = DibStride(v.width, v.bpp);
  // A zero count means the full table, for example 256 entries at 8 bits. Larger depths have
  // pixels that carry their own colour.
  size_t ncolors = v.bpp <= 8 ? (used ? used : (1u << v.bpp)) : 0;
  // Refuses more entries than a pixel can address, which also bounds the table size computed next.
  if (v.bpp <= 8 && ncolors > (1u << v.bpp)) return false;
  size_t table = hsize + ncolors * entry;
  if (table > size) return false;
  for (size_t i = 0; i < ncolors; ++i) {
    const uint8_t* c = data + hsize + i * entry;
    // Table bytes are stored blue, green, red; a fourth byte, if present, is skipped by the entry
    // size.
    v.colors.push_back(uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0]);
  }
  *out = std::move(v);
  *header_bytes = table;
  return true;
}

// Here lines may be less than the view's height, when a caller supplies only a band of rows.
bool AttachDibBits(DibView& view, const uint8_t* bits, size_t size, int lines) {
  if (!bits || lines < 0) return false;
  // Multiplies in 64 bits so that the comparison cannot be fooled by wraparound.
  if (static_cast<uint64_t>(view.stride) * static_cast<uint64_t>(lines) > size) return false;
  view.bits = bits;
  return true;
}

namespace {

// Row k of the attached bits lands on surface row height - 1 - (first_line + k). With height 10
// and first_line 2, row 0 goes to y = 7.
void DibToSurface(const DibView& v, Surface& s, int first_line, int lines) {
  // Lines count from the bottom of the DIB.
  for (int k = 0; k < lines; ++k) {
    int line = first_line + k;
    int y = s.height - 1 - line;
    // Rows outside the surface are skipped, so a DIB taller than the bitmap is cropped; the loop
    // over x crops the width in the same way.
    if (y < 0 || y >= s.height) continue;
    DibView part = v;
    // The attached bits hold just this band, so the bottom-up flip in Pixel must count from the
    // band's height, not from the whole DIB's.
    part.height = lines;
    for (int x = 0; x < s.width && x < v.width; ++x) {
      uint32_t px = part.Pixel(x, part.top_down ? k : lines - 1 - k);
      s.Put(x, y, s.Mono() ? MonoOf(px) : px);
    }
  }
}

}  // namespace

// Returns a null handle if the header, the bits or the allocation fails. The bitmap is created
// only after both checks, so nothing has to be released on those paths.
HBITMAP BitmapFromPackedDib(std::span<const uint8_t> dib) {
  DibView v;
  size_t header = 0;
  if (!ParseDibHeader(dib.data(), dib.size(), &v, &header)) return HBITMAP();
  if (!AttachDibBits(v, dib.data() + header, dib.size() - header, v.height)) return HBITMAP();
  HBITMAP h = NewBitmap(v.width, v.height, v.bpp == 1 ? 1 : 32, v.bpp);
  if (!h) return h;
  DibToSurface(v, FindBitmap(h)->surface, 0, v.height);
  return h;
}

HBITMAP BitmapFromBmpFile(std::span<const uint8_t> file) {
  // The smallest acceptable file has the 14-byte file header and a 12-byte core header; this also
  // covers the offset read below.
  if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') return HBITMAP();
  DWORD off = Read<DWORD>(file.data() + 10);
  DibView v;
  size_t header = 0;
  std::span<const uint8_t> dib = file.subspan(14);
  if (!ParseDibHeader(dib.data(), dib.size(), &v, &header)) return HBITMAP();
  // The pixel offset may leave a gap after the colour table but may not point into the headers or
  // the table. Checking it against the file size also keeps the subtraction below from wrapping.
  if (off < 14 + header || off > file.size()) return HBITMAP();
  if (!AttachDibBits(v, file.data() + off, file.size() - off, v.height)) return HBITMAP();
  HBITMAP h = NewBitmap(v.width, v.height, v.bpp == 1 ? 1 : 32, v.bpp);
  if (!h) return h;
  DibToSurface(v, FindBitmap(h)->surface, 0, v.height);
  return h;
}

// Writes the rows [first, first + lines) counted from the bottom.
void SurfaceToDib(const Surface& s, int bpp, const std::vector<uint32_t>& table, int first, int lines, uint8_t* out) {
  int stride = DibStride(s.width, bpp);
  for (int k = 0; k < lines; ++k) {
    int y = s.height - 1 - (first + k);
    uint8_t* row = out + static_cast<ptrdiff_t>(k) * stride;
    // Clearing is needed because the 1-bit and 4-bit cases OR into the row. It also zeroes the
    // padding and leaves rows outside the surface black or at index 0.
    std::memset(row, 0, static_cast<size_t>(stride));
    if (y < 0 || y >= s.height) continue;
    for (int x = 0; x < s.width; ++x) {
      uint32_t px = s.Get(x, y);
      switch (bpp) {
        // The table has two entries, so a nonzero index means the pixel is nearer to white.
        case 1: if (Nearest(table, px)) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); break;
        case 4: row[x >> 1] |= static_cast<uint8_t>(Nearest(table, px) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(Nearest(table, px)); break;
        case 24:
          row[x * 3] = px & 255, row[x * 3 + 1] = (px >> 8) & 255, row[x * 3 + 2] = (px >> 16) & 255;
          break;
      }
    }
  }
}

// Returns an empty vector for an unknown bitmap or any other depth.
std::vector<uint8_t> BmpFileFromBitmap(HBITMAP bitmap, int bpp) {
  BitmapObject* b = FindBitmap(bitmap);
  if (!b || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)) return {};
  const Surface& s = b->surface;
  std::vector<uint32_t> table = bpp <= 8 ? FixedTable(bpp) : std::vector<uint32_t>();
  size_t stride = static_cast<size_t>(DibStride(s.width, bpp));
  // Where the pixels begin: 54 at 24 bits, 54 + 2 * 4 = 62 at 1 bit and 54 + 256 * 4 = 1078 at 8
  // bits.
  size_t off = 14 + 40 + table.size() * 4;
  std::vector<uint8_t> out(off + stride * static_cast<size_t>(s.height));
  // 0x4D42 is stored low byte first and so reads "BM" in the file.
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(out.size()), 0, 0, static_cast<DWORD>(off)};
  BITMAPINFOHEADER ih{40, s.width, s.height, 1, static_cast<WORD>(bpp), BI_RGB,
                      static_cast<DWORD>(stride * static_cast<size_t>(s.height)), 3780, 3780,
                      static_cast<DWORD>(table.size()), 0};
  std::memcpy(out.data(), &fh, 14);
  std::memcpy(out.data() + 14, &ih, 40);
  for (size_t i = 0; i < table.size(); ++i) {
    RGBQUAD q{static_cast<BYTE>(table[i] & 255), static_cast<BYTE>((table[i] >> 8) & 255),
              static_cast<BYTE>((table[i] >> 16) & 255), 0};
    std::memcpy(out.data() + 54 + i * 4, &q, 4);
  }
  SurfaceToDib(s, bpp, table, 0, s.height, out.data() + off);
  return out;
}

}  // namespace win::gdi

using namespace win::gdi;

namespace {

// Supplies the size ParseDibHeader needs, since the caller passes a bare pointer. It trusts biSize
// and biClrUsed, so the memory behind info must really hold that header and table.
size_t InfoBytes(const BITMAPINFO* info) {
  // The header and its colour table, as far as the header tells.
  const auto* h = &info->bmiHeader;
  size_t colors = h->biBitCount <= 8 ? (h->biClrUsed ? h->biClrUsed : (1u << h->biBitCount)) : 0;
  // The cap keeps a huge biClrUsed from inflating the size; ParseDibHeader then refuses the count
  // itself.
  return h->biSize + std::min<size_t>(colors, 256) * 4;
}

}  // namespace

// Returns the number of DIB rows processed, or 0 on failure. Rows that fall outside the bitmap are
// skipped but still counted.
int SetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  (void)hdc;
  BitmapObject* b = FindBitmap(bm);
  if (!b || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  DibView v;
  size_t header;
  if (!ParseDibHeader(reinterpret_cast<const uint8_t*>(info), InfoBytes(info), &v, &header)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(v.height));
  // The buffer comes without a length, so its size is taken to be exactly what the rows need; the
  // caller must provide stride * lines bytes.
  if (!AttachDibBits(v, static_cast<const uint8_t*>(bits), static_cast<size_t>(v.stride) * lines, static_cast<int>(lines)))
    return 0;
  DibToSurface(v, b->surface, static_cast<int>(start), static_cast<int>(lines));
  return static_cast<int>(lines);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header || header->biWidth < 1 || header->biHeight == 0) return HBITMAP();
  int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HBITMAP bm = CreateCompatibleBitmap(hdc, header->biWidth, h);
  if (!bm) return bm;
  // The result is ignored: if the bits are refused, the caller still gets the bitmap, without the
  // copied pixels.
  if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, bm, 0, static_cast<UINT>(h), bits, info, usage);
  return bm;
}

// Rewrites the caller's header and colour table in every successful call, then copies rows if bits
// is given. The table holds fixed colours, to which the pixels are matched.
int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  (void)hdc;
  BitmapObject* b = FindBitmap(bm);
  if (!b || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < 40) return 0;
  // Zero asks for the bitmap's own depth.
  int bpp = h.biBitCount ? h.biBitCount : b->bits_pixel;
  // Any other depth, such as 16 or 32, becomes 24, so the caller must size its buffer from the
  // header written back.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) bpp = 24;
  const Surface& s = b->surface;
  std::vector<uint32_t> table = bpp <= 8 ? FixedTable(bpp) : std::vector<uint32_t>();
  int stride = DibStride(s.width, bpp);
  h.biWidth = s.width;
  h.biHeight = s.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(stride * s.height);
  // Zero declares a full table, which is what FixedTable yields for each of these depths.
  h.biClrUsed = 0;
  // The caller's BITMAPINFO holds the whole table for bpp <= 8.
  for (size_t i = 0; i < table.size(); ++i)
    info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(table[i] & 255), static_cast<BYTE>((table[i] >> 8) & 255),
                                 static_cast<BYTE>((table[i] >> 16) & 255), 0};
  // With null bits this is a query: the header is filled in and the total row count returned.
  if (!bits) return static_cast<int>(s.height);
  // Clips to the rows that exist: height 10, start 8 and 5 lines asked gives 2.
  lines = std::min<UINT>(lines, static_cast<UINT>(std::max(0, s.height - static_cast<int>(start))));
  SurfaceToDib(s, bpp, table, static_cast<int>(start), static_cast<int>(lines), static_cast<uint8_t*>(bits));
  return static_cast<int>(lines);
}

namespace {

int DibToDevice(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                const BITMAPINFO* info, UINT usage, DWORD rop, UINT start, UINT lines,
                bool (*record)(Dc&, const args::DibBlit&)) {
  Dc* dc = FindDc(hdc);
  if (!dc || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  DibView v;
  size_t header;
  if (!ParseDibHeader(reinterpret_cast<const uint8_t*>(info), InfoBytes(info), &v, &header)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(v.height));
  if (!AttachDibBits(v, static_cast<const uint8_t*>(bits), static_cast<size_t>(v.stride) * lines, static_cast<int>(lines)))
    return 0;
  // A recorder that takes the call replaces the drawing. It comes after the checks so that invalid
  // calls are not recorded.
  if (record(*dc, {x, y, w, h, sx, sy, sw, sh, rop, start, lines, info, bits})) return static_cast<int>(lines);
  Surface tmp;
  tmp.Allocate(v.width, v.height, 32);
  DibToSurface(v, tmp, static_cast<int>(start), static_cast<int>(lines));
  // Source y counts from the bottom of the DIB.
  RECT sr{sx, v.height - sy - sh, sx + sw, v.height - sy};
  // Maps both corners instead of a size, so mapping modes that flip an axis show up as reversed
  // corners.
  POINT a = ToDevice(dc->s, x, y), b = ToDevice(dc->s, x + w, y + h);
  // Must be taken before NormalRect sorts the corners, which would lose the mirroring.
  bool fx = b.x < a.x, fy = b.y < a.y;
  RECT dr = NormalRect(RECT{a.x, a.y, b.x, b.y});
  SourceView view;
  view.surface = &tmp;
  view.mode = dc->surface && dc->surface->Mono() ? 3 : 0;
  // Only the operation byte is passed on: SRCCOPY, 0x00CC0020, gives 0xCC.
  Transfer(*dc, dr, &view, sr, fx, fy, (rop >> 16) & 0xFF);
  return static_cast<int>(lines);
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  // The source extent equals w by h, so one logical unit covers one DIB pixel; any scaling comes
  // from the mapping mode.
  return DibToDevice(hdc, x, y, w, h, sx, sy, w, h, bits, info, usage, SRCCOPY, start, lines,
                     Record<Op::SetDIBitsToDevice>);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  // Checked here because biHeight is read before DibToDevice makes its own test.
  if (!info) return 0;
  int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  return DibToDevice(hdc, x, y, w, h, sx, sy, sw, sh, bits, info, usage, rop, 0, static_cast<UINT>(height),
                     Record<Op::StretchDIBits>);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (!name) return HBITMAP();
  std::span<const BYTE> bytes = win::ResourceBytes(instance, name, RT_BITMAP);
  if (bytes.empty()) return HBITMAP();
  // A bitmap resource is a packed DIB without the BMP file header, so the packed reader fits.
  return BitmapFromPackedDib(bytes);
}
