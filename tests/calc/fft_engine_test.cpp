// The transform engine against a direct long-double sum: lengths of radix
// 4 and 2, of odd radices, of a prime or a factor too large for a radix
// (the chirp convolution), in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/FftEngine.h"

namespace {

using Long = long double;
const Long kLongPi = 3.141592653589793238462643383279502884L;

std::vector<std::complex<Long>> DirectSum(const std::vector<FftComplex>& in, int sign) {
  const size_t n = in.size();
  std::vector<std::complex<Long>> roots(n), out(n);
  for (size_t m = 0; m < n; ++m) {
    Long angle = 2 * kLongPi * static_cast<Long>(m) / static_cast<Long>(n);
    roots[m] = {std::cos(angle), sign * std::sin(angle)};
  }
  for (size_t m = 0; m < n; ++m)
    for (size_t k = 0, at = 0; k < n; ++k, at = (at + m) % n) out[m] += std::complex<Long>(in[k]) * roots[at];
  return out;
}

TEST(FftPlan, EqualsTheDirectSumForEveryKindOfLength) {
  for (size_t n : {1, 2, 3, 4, 8, 6, 32, 128, 210, 512, 1001, 1024, 2048, 31, 37, 1111}) {
    SCOPED_TRACE(n);
    std::vector<FftComplex> in(n), out(n);
    for (size_t k = 0; k < n; ++k) in[k] = {std::cos(0.7 * k) + 0.1 * k, std::sin(1.3 * k) - 0.05 * k};
    FftPlan plan;
    ASSERT_TRUE(plan.Init(n));
    for (int sign : {-1, 1}) {
      ASSERT_TRUE(plan.Run(in.data(), out.data(), sign));
      std::vector<std::complex<Long>> want = DirectSum(in, sign);
      Long largest = 0;
      for (const auto& v : want) largest = std::max(largest, std::abs(v));
      for (size_t m = 0; m < n; ++m)
        ASSERT_LT(std::abs(std::complex<Long>(out[m]) - want[m]), 1e-13L * largest) << "sign " << sign << " at " << m;
    }
  }
}

// Lengths too long for a direct sum, against closed forms: an impulse at s
// transforms to e^(-2 pi i s m / n), a tone at frequency f to n at m = f.
TEST(FftPlan, LongTransformsOfAnImpulseAndATone) {
  for (size_t n : {size_t{1} << 14, size_t{26880}, size_t{1} << 17, size_t{65537}, size_t{100003}, size_t{1} << 20}) {
    SCOPED_TRACE(n);
    FftPlan plan;
    ASSERT_TRUE(plan.Init(n));
    const size_t s = n / 3 + 7, f = n / 5 + 3;
    std::vector<FftComplex> in(n), out(n);
    in[s] = 1;
    ASSERT_TRUE(plan.Run(in.data(), out.data(), -1));
    double worst = 0;
    for (size_t m = 0; m < n; ++m) {
      Long angle = -2 * kLongPi * static_cast<Long>((s * m) % n) / static_cast<Long>(n);
      worst = std::max(worst, std::abs(out[m] - FftComplex(std::cos(angle), std::sin(angle))));
    }
    EXPECT_LT(worst, 1e-12);
    for (size_t k = 0; k < n; ++k) {
      Long angle = 2 * kLongPi * static_cast<Long>((f * k) % n) / static_cast<Long>(n);
      in[k] = {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
    }
    ASSERT_TRUE(plan.Run(in.data(), out.data(), -1));
    worst = 0;
    for (size_t m = 0; m < n; ++m) worst = std::max(worst, std::abs(out[m] - FftComplex(m == f ? n : 0.0, 0)));
    EXPECT_LT(worst, 1e-12 * n);
  }
}

TEST(FftPlan, RootsOfUnityInEveryOctant) {
  for (size_t k = 0; k < 64; ++k) {
    FftComplex w = FftRootOfUnity(k, 64);
    Long angle = -2 * kLongPi * k / 64;
    EXPECT_NEAR(w.real(), static_cast<double>(std::cos(angle)), 2e-16) << k;
    EXPECT_NEAR(w.imag(), static_cast<double>(std::sin(angle)), 2e-16) << k;
  }
}

TEST(FftPlan, AnAbortEndsTheRun) {
  FftPlan plan;
  ASSERT_TRUE(plan.Init(16));
  std::vector<FftComplex> in(16, {1, 0}), out(16);
  EXPECT_FALSE(plan.Run(in.data(), out.data(), -1, [] { return true; }));
  EXPECT_FALSE(FftPlan().Init(0));
}

}  // namespace
