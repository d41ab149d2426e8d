/*
 * Maps pen styles to 8-bit dash masks and back, and spreads a mask over 32 bits, first bit
 * highest.
 */
#include "gfx/DashMasks.h"

uint8_t DashMaskForPenStyle(int penStyle) {
  switch (penStyle) {
    case 1: return 0xCC;
    case 2: return 0xAA;
    case 3: return 0xE4;
    case 4: return 0xEA;
    case 5: return 0;
    default: return 0xFF;
  }
}

int DashMaskToPenStyle(uint8_t mask) {
  switch (mask) {
    case 0: return 5;
    // Both codes of a case are one pattern begun at another bit: 0xE4 turned by four bits is 0x4E.
    case 0x33: case 0xCC: return 1;
    case 0x55: case 0xAA: return 2;
    case 0x4E: case 0xE4: return 3;
    case 0xAE: case 0xEA: return 4;
    default: return 0;
  }
}

uint32_t ExpandDashMask(uint8_t mask, int period) {
  if (period < 1) period = 1;
  uint32_t out = 0;
  for (int i = 0; i < 32; ++i)
    if (mask & (0x80 >> (i % period % 8))) out |= 0x80000000u >> i;
  return out;
}

uint32_t RepeatDashMask(uint32_t mask, int period) {
  if (period < 1) period = 1;
  if (period > 32) period = 32;
  uint32_t out = 0;
  for (int i = 0; i < 32; ++i) {
    int k = i % period;
    // Up to 8, bits are read from bit 7 down; a period of 12 starts at bit 11 instead.
    bool on = period <= 8 ? (mask & (0x80u >> k)) != 0 : ((mask >> (period - 1 - k)) & 1u) != 0;
    if (on) out |= 0x80000000u >> i;
  }
  return out;
}
