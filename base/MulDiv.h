// The saturating multiply-divide routines.
#pragma once

#include <cstdint>

// a * b / c without overflow, saturated to the 32-bit range. c = 0 gives 0 when a or b is 0,
// 0x7FFFFFFF when the signs agree, else 0x80000001.
int32_t MulDivLong(int32_t a, int32_t b, int32_t c);
// a * b / c, the product exact, the result clamped to -32768 ... 32767;
// c = 0 gives -32768.
int16_t MulDivShort(int16_t a, int16_t b, int16_t c);
