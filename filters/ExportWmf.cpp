// The Windows metafile export filter ("emwmf9.flt"): the placeable header
// (its bounding box in the picture's units per inch, checksum over its first
// ten words), then the metafile's own bytes.
#include <cstring>

#include "filters/FilterFiles.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace filters {
namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w & 255));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

}  // namespace

int InitWmfExport(int, int, int, HGLOBAL*, int, int) { return kExportFilter; }

int ConvertWmf(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL) {
  if (!file || !picture) return kBadFile;
  HGLOBAL bits = GetMetaFileBits(picture->metafile);
  const DWORD block = bits ? GlobalSize(bits) : 0;
  if (block < 18) return kBadFile;
  // The metafile's own size (in words, at byte 6 of its header), held to its block.
  DWORD size;
  {
    DataLock<const uint8_t> p(bits);
    size = 2 * (DWORD{p.get()[6]} | DWORD{p.get()[7]} << 8 | DWORD{p.get()[8]} << 16 | DWORD{p.get()[9]} << 24);
  }
  if (size < 18 || size > block) return kBadFile;
  std::vector<uint8_t> out;
  const uint16_t header[10] = {0xCDD7,
                               0x9AC6,
                               0,
                               static_cast<uint16_t>(picture->left),
                               static_cast<uint16_t>(picture->top),
                               static_cast<uint16_t>(picture->right),
                               static_cast<uint16_t>(picture->bottom),
                               static_cast<uint16_t>(picture->unitsPerInch),
                               0,
                               0};
  uint16_t checksum = 0;
  for (uint16_t w : header) checksum ^= w, PutWord(out, w);
  PutWord(out, checksum);
  const size_t at = out.size();
  out.resize(at + size);
  std::memcpy(out.data() + at, DataLock<const uint8_t>(bits).get(), size);
  return WriteWholeFile(*file, out);
}

}  // namespace filters
