// The import filters the kit carries: Windows bitmaps ("irbmp9.flt") and
// placeable Windows metafiles ("imwmf9.flt"), each made into a memory
// metafile with its size. Every size and count read from the file is checked
// against the bytes there before it is used.
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "filters/FilterFiles.h"
#include "win/gdi/Bitmaps.h"
#include "win/gdi/Dib.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"

namespace filters {
namespace {

constexpr size_t kMaxPictureFile = size_t{1} << 28;

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

bool ReadPictureFile(const FilterFileSpec& file, std::vector<uint8_t>* out) {
  const size_t n = strnlen(file.path, sizeof file.path);
  if (n == 0 || n == sizeof file.path) return false;
  std::optional<std::string> host = win::HostPath::ToHost(std::string(file.path, n));
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<size_t>(size) > kMaxPictureFile) return false;
  out->resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out->data()), size));
}

int PictureFromBitmap(HBITMAP bitmap, PictureDescriptor* picture) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  if (info.bmWidth > 32767 || info.bmHeight > 32767) return kTooBig;
  // The picture is the bitmap blitted once onto a metafile of its size.
  HDC mf = CreateMetaFile(nullptr);
  HDC source = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(source, bitmap);
  SetWindowOrg(mf, 0, 0);
  SetWindowExt(mf, info.bmWidth, info.bmHeight);
  StretchBlt(mf, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  HMETAFILE made = CloseMetaFile(mf);
  if (!made) return kTooBig;
  *picture = {made, 0, 0, static_cast<int16_t>(info.bmWidth), static_cast<int16_t>(info.bmHeight), 96};
  return kFilterOk;
}

int InitPictureImport(int, int, int, HGLOBAL*, int, int) { return kImportFilter; }

int ConvertBmpImport(HDC, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL) {
  std::vector<uint8_t> bytes;
  if (!file || !picture || !ReadPictureFile(*file, &bytes)) return kBadFile;
  HBITMAP bitmap = win::gdi::BitmapFromBmpFile(bytes);
  if (!bitmap) return kBadFile;
  const int result = PictureFromBitmap(bitmap, picture);
  DeleteObject(bitmap);
  return result;
}

int ConvertWmfImport(HDC, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL) {
  std::vector<uint8_t> b;
  if (!file || !picture || !ReadPictureFile(*file, &b)) return kBadFile;
  // The placeable header: key, handle, box, units per inch, reserved, checksum.
  if (b.size() < 22 + 18 || Word(b, 0) != 0xCDD7 || Word(b, 2) != 0x9AC6) return kBadFile;
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= Word(b, i);
  const int16_t left = static_cast<int16_t>(Word(b, 6)), top = static_cast<int16_t>(Word(b, 8));
  const int16_t right = static_cast<int16_t>(Word(b, 10)), bottom = static_cast<int16_t>(Word(b, 12));
  const int16_t inch = static_cast<int16_t>(Word(b, 14));
  if (sum != Word(b, 20) || inch <= 0 || right <= left || bottom <= top) return kBadFile;
  // The metafile's own size, in words, must lie inside the file.
  const size_t words = Word(b, 22 + 6) | size_t{Word(b, 22 + 8)} << 16;
  if (words * 2 < 18 || words * 2 > b.size() - 22) return kBadFile;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(words * 2));
  if (!block) return kTooBig;
  std::memcpy(DataLock<uint8_t>(block).get(), b.data() + 22, words * 2);
  *picture = {SetMetaFileBits(block), left, top, right, bottom, inch};
  return kFilterOk;
}

}  // namespace filters
