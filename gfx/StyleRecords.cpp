/*
 * Fills in the default line and fill records, clearing each whole record first so that its
 * reserved bytes are zero whatever the caller's memory held.
 */
#include "gfx/StyleRecords.h"

#include <cstring>

// The packed bits come to 1 + 4 + 16 + 32 = 0x35.
void DefaultLineStyleRecord(LineStyleRecord* out) {
  std::memset(out, 0, sizeof *out);
  out->dashMask = 0xFFFFFFFFu;
  out->crossMask = 0xFFFFFFFFu;
  out->maskBits = 32;  // the length of the expanded masks
  out->period = 1;
  // transparent gaps 1, cap 2 (flat), join 2, dash mode 1
  out->bits = static_cast<uint16_t>(1 | (2 << 1) | (2 << 3) | (1 << 5));
  out->width = 20;
  out->miterLimit = 10;
  out->color = 0x000000;
  out->secondColor = 0xFFFFFF;
}

void DefaultFillStyleRecord(FillStyleRecord* out) {
  std::memset(out, 0, sizeof *out);
  out->kind = 0;
  out->pattern = 0;
  out->flags = 1;
  out->color = 0x000000;
  out->secondColor = 0xFFFFFF;
  out->sizeX = 1440;
  out->sizeY = 1440;
}
