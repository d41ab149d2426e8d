/*
 * Measures a picture in pixels, draws its metafile on a bitmap, and puts finished bytes on disk. A
 * raster export goes through them in that order: PicturePixels yields the size that PlayOnBitmap
 * needs, and the encoded result goes to WriteWholeFile. Nothing is kept between calls, and the
 * caller owns the returned bitmap and must delete it.
 */
#include "filters/FilterFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "win/gdi/Bitmaps.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"

namespace filters {

bool PicturePixels(const PictureDescriptor& picture, int dpi, int* width, int* height) {
  // Without a positive unit count 1440 is used: 2880 units at 96 dpi give 2880 * 96 / 1440 = 192
  // pixels.
  const int per_inch = picture.unitsPerInch > 0 ? picture.unitsPerInch : 1440;
  const int64_t w = (int64_t{picture.right} - picture.left) * dpi / per_inch;
  const int64_t h = (int64_t{picture.bottom} - picture.top) * dpi / per_inch;
  if (w < 1 || h < 1 || w * h > win::gdi::kMaxBitmapPixels) return false;
  *width = static_cast<int>(w), *height = static_cast<int>(h);
  return true;
}

HBITMAP PlayOnBitmap(const PictureDescriptor& picture, int width, int height) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  if (!dc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return HBITMAP();
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  PlayMetaFile(dc, picture.metafile);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

int WriteWholeFile(const FilterFileSpec& file, const std::vector<uint8_t>& bytes) {
  const size_t n = strnlen(file.path, sizeof file.path);
  if (n == 0 || n == sizeof file.path) return kBadFile;
  std::optional<std::string> host = win::HostPath::ToHost(std::string(file.path, n));
  if (!host) return kBadFile;
  // Placed beside the target, so the rename stays within one file system.
  std::string temp = *host + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return kBadFile;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  bool ok = done == bytes.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // close comes first in the expression, so the descriptor is released even after an earlier step
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), host->c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok ? kFilterOk : kBadFile;
}

}  // namespace filters
