// BITMAP, ICON and CURSOR files.
//   BITMAP: the DIB of a .bmp file: its info header and colour table, then its bits.
//   ICON: each image of the .ico file is an RT_ICON resource (ids 1, 2 ... in script
//     order); the RT_GROUP_ICON directory named by the script holds WORD 0, WORD 1,
//     WORD count, and per image BYTE width, height, colours, 0, WORD planes,
//     WORD bit count, DWORD size, WORD image id.
//   CURSOR: each image is an RT_CURSOR resource, WORD hot-spot x, y, then the image;
//     the RT_GROUP_CURSOR directory holds WORD 0, WORD 2, WORD count, and per image
//     WORD width, WORD height (twice the picture's: the masks), WORD planes,
//     WORD bit count, DWORD size (hot spot included), WORD image id.
#include "tools/rc/Parser.h"

namespace rc {

namespace {

uint32_t Read(const std::vector<uint8_t>& b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// Checks that the DIB header at `at` (with `size` bytes for header and colour table)
// and its `bits_size` bytes of bits fit together; answers the size of header and
// colour table. An icon's image (`with_mask`) is `size` bytes in all: header, colours,
// the picture and its one-bit mask, each half the height the header gives.
size_t CheckDib(const std::vector<uint8_t>& b, size_t at, size_t size, size_t bits_size, bool with_mask,
                const Location& where, const char* what) {
  if (size < 12) Fail(where, std::string("truncated ") + what);
  uint32_t header = Read(b, at, 4);
  size_t colours = 0, entry = 4, masks = 0;
  int64_t width = 0, height = 0;
  unsigned bits = 0, compression = 0;
  if (header == 12) {
    width = static_cast<int16_t>(Read(b, at + 4, 2));
    height = static_cast<int16_t>(Read(b, at + 6, 2));
    bits = Read(b, at + 10, 2);
    entry = 3;
  } else if (header >= 40 && header <= size) {
    width = static_cast<int32_t>(Read(b, at + 4, 4));
    height = static_cast<int32_t>(Read(b, at + 8, 4));
    bits = Read(b, at + 14, 2);
    compression = Read(b, at + 16, 4);
    colours = Read(b, at + 32, 4);
    if (compression == 3 && header == 40) masks = 12;
  } else {
    Fail(where, std::string("unknown header in ") + what);
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail(where, std::string("unsupported bit count in ") + what);
  }
  if (colours == 0 && bits <= 8) colours = size_t{1} << bits;
  if (colours > 256) Fail(where, std::string("too many colours in ") + what);
  if (width <= 0 || height == 0 || width > 32767 || height > 32767 || height < -32767) {
    Fail(where, std::string("bad size in ") + what);
  }
  size_t info = header + masks + colours * entry;
  if (info > size) Fail(where, std::string("truncated colour table in ") + what);
  if (compression == 0 || compression == 3) {
    size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    size_t need = stride * rows;
    if (with_mask) {
      need = (stride + (static_cast<size_t>(width) + 31) / 32 * 4) * (rows / 2);
      bits_size = size - info;
    }
    if (bits_size < need) Fail(where, std::string("truncated bits in ") + what);
  }
  return info;
}

}  // namespace

std::vector<uint8_t> BitmapFileToDib(const std::vector<uint8_t>& file, const Location& where) {
  if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') Fail(where, "not a BMP file");
  uint32_t bits_at = Read(file, 10, 4);
  if (bits_at < 14 + 12 || bits_at > file.size()) Fail(where, "bad bits offset in the BMP file");
  size_t info = CheckDib(file, 14, bits_at - 14, file.size() - bits_at, false, where, "the BMP file");
  std::vector<uint8_t> dib(file.begin() + 14, file.begin() + 14 + static_cast<long>(info));
  dib.insert(dib.end(), file.begin() + bits_at, file.end());
  return dib;
}

void AddIconFile(Script& script, uint16_t group_type, const ResourceName& id, const std::vector<uint8_t>& file,
                 const Location& where) {
  bool cursor = group_type == kGroupCursor;
  const char* what = cursor ? "the cursor file" : "the icon file";
  if (file.size() < 6 || Read(file, 0, 2) != 0 || Read(file, 2, 2) != (cursor ? 2u : 1u)) {
    Fail(where, cursor ? "not a CUR file" : "not an ICO file");
  }
  unsigned count = Read(file, 4, 2);
  if (count == 0) Fail(where, std::string("no images in ") + what);
  if (file.size() < 6 + 16 * size_t{count}) Fail(where, std::string("truncated ") + what);

  ByteWriter dir;
  dir.Word(0), dir.Word(cursor ? 2 : 1), dir.Word(count);
  for (unsigned i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    uint32_t size = Read(file, e + 8, 4), at = Read(file, e + 12, 4);
    if (at > file.size() || size > file.size() - at || size < 40) Fail(where, std::string("bad image in ") + what);
    if (file[at] == 0x89) Fail(where, std::string("PNG images are not supported in ") + what);
    if (Read(file, at, 4) != 40) Fail(where, std::string("unknown image header in ") + what);
    CheckDib(file, at, size, 0, true, where, what);
    // The picture's height counts the colour image and the mask.
    uint32_t width = Read(file, at + 4, 4), height = Read(file, at + 8, 4);
    unsigned bits = Read(file, at + 14, 2);
    uint16_t image_id = script.NextImageId(cursor ? kCursor : kIcon, where);
    ByteWriter image;
    if (cursor) image.Word(Read(file, e + 4, 2)), image.Word(Read(file, e + 6, 2));
    image.Bytes(file.data() + at, size);
    if (cursor) {
      dir.Word(width), dir.Word(height);
      dir.Word(1), dir.Word(bits);
    } else {
      dir.Byte(file[e]), dir.Byte(file[e + 1]), dir.Byte(file[e + 2]), dir.Byte(0);
      unsigned planes = Read(file, e + 4, 2), entry_bits = Read(file, e + 6, 2);
      dir.Word(planes ? planes : 1), dir.Word(entry_bits ? entry_bits : bits);
    }
    dir.Dword(static_cast<uint32_t>(image.size()));
    dir.Word(image_id);
    script.Add(Resource{cursor ? kCursor : kIcon, ResourceName{image_id, {}}, std::move(image.bytes()), where});
  }
  script.Add(Resource{group_type, id, std::move(dir.bytes()), where});
}

}  // namespace rc
