// The binary (pen, destination) and ternary (pattern, source, destination)
// raster operations, applied bitwise to pixel words.
#pragma once

#include <cstdint>

namespace win::gdi {

// r2 is R2_BLACK (1) .. R2_WHITE (16): its value minus one is the truth table
// indexed by pen*2 + destination.
inline uint32_t Rop2(int r2, uint32_t pen, uint32_t dst) {
  unsigned t = static_cast<unsigned>(r2 - 1);
  uint32_t out = 0;
  if (t & 1) out |= ~pen & ~dst;
  if (t & 2) out |= ~pen & dst;
  if (t & 4) out |= pen & ~dst;
  if (t & 8) out |= pen & dst;
  return out & 0xFFFFFF;
}

// code is the high byte of a ROP3: bit i is the result for
// pattern*4 + source*2 + destination = i.
inline uint32_t Rop3(unsigned code, uint32_t pat, uint32_t src, uint32_t dst) {
  switch (code) {
    case 0xCC: return src;
    case 0xF0: return pat;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x88: return src & dst;
    case 0xEE: return src | dst;
    case 0x66: return src ^ dst;
    case 0x55: return ~dst & 0xFFFFFF;
    case 0x33: return ~src & 0xFFFFFF;
    case 0x5A: return pat ^ dst;
    default: break;
  }
  uint32_t out = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    uint32_t term = (i & 4) ? pat : ~pat;
    term &= (i & 2) ? src : ~src;
    term &= (i & 1) ? dst : ~dst;
    out |= term;
  }
  return out & 0xFFFFFF;
}

// Whether a ROP3 reads the source or the pattern at all.
inline bool Rop3UsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool Rop3UsesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

}  // namespace win::gdi
