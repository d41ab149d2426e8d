// Dash masks: 8-bit patterns along a line, bit 7 first, and their pen styles.
#pragma once

#include <cstdint>

uint8_t DashMaskForPenStyle(int penStyle);
int DashMaskToPenStyle(uint8_t mask);
// Bit 31 - i is bit 7 - (i mod period) of the mask.
uint32_t ExpandDashMask(uint8_t mask, int period);
// The first `period` bits of a mask repeated over 32 bits.
uint32_t RepeatDashMask(uint32_t mask, int period);
