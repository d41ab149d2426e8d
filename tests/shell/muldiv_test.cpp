/*
 * Pins down the results of the 16-bit and 32-bit multiply-then-divide helpers at their limits, and
 * the byte order of the Windows version word. Products are formed wider than the arguments,
 * fractions are dropped toward zero, and results that do not fit are clamped.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "base/MulDiv.h"
#include "base/Version.h"
#include "win/kernel.h"

TEST(MulDiv, ShortClampsAndZeroDivisor) {
  struct Case { int16_t a, b, c, want; };
  // 200 * 200 / 1 = 40000 clamps to 32767, while 300 * 200 / 2 fits although its product, 60000,
  // does not. A zero divisor gives -32768 whatever the factors are.
  const Case cases[] = {
      {200, 200, 1, 32767},  {-200, 200, 1, -32768}, {200, 200, 0, -32768}, {0, 0, 0, -32768},
      {300, 200, 2, 30000},  {-7, 3, 2, -10},         {32767, 32767, 32767, 32767},
      {-32768, -32768, -32768, -32768}, {-32768, 1, -1, 32767},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MulDivShort(k.a, k.b, k.c), k.want) << k.a << " " << k.b << " " << k.c;
}

TEST(MulDiv, LongZeroDivisorAndNoWrap) {
  struct Case { int32_t a, b, c, want; };
  // With a zero divisor the result is 0 if a factor is 0, otherwise the largest magnitude with the
  // product's sign. The negative one is 0x80000001, one above the INT32_MIN that ordinary clamping
  // gives.
  const Case cases[] = {
      {5, 0, 0, 0},
      {0, -5, 0, 0},
      {-5, -7, 0, 0x7FFFFFFF},
      {5, 7, 0, 0x7FFFFFFF},
      {5, -7, 0, static_cast<int32_t>(0x80000001u)},
      {-5, 7, 0, static_cast<int32_t>(0x80000001u)},
      // The product exceeds 32 bits, the quotient does not.
      {100000, 100000, 1000, 10000000},
      {-100000, 100000, 1000, -10000000},
      {INT32_MIN, -1, 1, INT32_MAX},
      {INT32_MIN, 1, 1, INT32_MIN},
      {INT32_MAX, 4, 2, INT32_MAX},
      {INT32_MAX, -4, 2, INT32_MIN},
      {7, 3, 2, 10},
      {-7, 3, 2, -10},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MulDivLong(k.a, k.b, k.c), k.want) << k.a << " " << k.b << " " << k.c;
}

TEST(WindowsVersion, MajorInTheHighByte) {
  // GetVersion has the major number in the low byte; here the bytes are swapped, so 3.10 reads as
  // 0x030A and versions compare as plain numbers.
  EXPECT_EQ(LOWORD(GetWindowsVersion()), 0x030A);
  EXPECT_EQ(HIWORD(GetWindowsVersion()), HIWORD(GetVersion()));
  EXPECT_TRUE(IsWindows31());
}
