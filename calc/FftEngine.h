// Discrete Fourier transforms of any length in O(n log n): for powers of two
// an iterative kernel on split real and imaginary parts, for other lengths a
// mixed-radix recursion over the small prime factors with every twiddle
// computed directly, either split in two for long transforms so that each
// part works in the cache (a long power of two runs sixteen of its short
// transforms at once, one in each vector lane), and Bluestein's chirp
// convolution (over a power of two) when a larger prime divides the length. Sums are unnormalised:
//   out[m] = sum over k of in[k] * e^(sign * 2 pi i * k * m / n).
#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <vector>

using FftComplex = std::complex<double>;

class FftSplitKernel;

class FftPlan {
 public:
  FftPlan();
  ~FftPlan();
  FftPlan(const FftPlan&) = delete;
  FftPlan& operator=(const FftPlan&) = delete;

  // false for a length of 0 or when memory runs out.
  bool Init(size_t n);
  size_t size() const { return n_; }
  // `in` and `out` hold size() values and must not overlap. `abort` is asked
  // between the passes; true there ends the run with false.
  bool Run(const FftComplex* in, FftComplex* out, int sign, bool (*abort)() = nullptr) const;

 private:
  struct Bluestein;
  struct FourStep;
  bool RunMixed(const FftComplex* in, FftComplex* out, bool (*abort)()) const;
  bool RunFourStep(const FftComplex* in, FftComplex* out, bool (*abort)()) const;
  // What a split four-step applies on its way: the input points from
  // `count` on are zero, the ones before multiplied by `pre` when given;
  // result m goes to out[m] times post[m] when given, or when `reversed`
  // to out[k] times post[k] for k = -m (mod n) below `outCount`.
  struct Weights {
    size_t count;
    const FftComplex* pre;
    const FftComplex* post;
    size_t outCount;
    bool reversed;
  };
  bool RunFourStepSplit(const FftComplex* in, FftComplex* out, const Weights& weights, bool (*abort)()) const;
  bool RunBluestein(const FftComplex* in, FftComplex* out, bool (*abort)()) const;
  static void TwiddleRow(FourStep& f, size_t k1, const FftComplex* row);
  static void ScatterReversed(const double* re, const double* im, size_t m2, size_t n1, size_t n2,
                              const Weights& weights, FftComplex* out);
  static void TwiddleSplitRows(FourStep& f, size_t tile, const double* rowRe, const double* rowIm);
  bool InitFourStep(size_t n);
  static void InitTileTwiddles(FourStep& f, size_t n);
  bool InitBluestein(size_t n);
  void Work(FftComplex* out, const FftComplex* in, size_t stride, const size_t* factors) const;
  void Butterfly(FftComplex* out, size_t stride, size_t p, size_t m) const;

  size_t n_ = 0;
  std::vector<size_t> factors_;       // pairs of (radix, remaining length)
  std::vector<FftComplex> twiddles_;  // e^(-2 pi i k / n)
  std::unique_ptr<Bluestein> bluestein_;
  std::unique_ptr<FourStep> fourStep_;
  std::unique_ptr<FftSplitKernel> split_;  // for powers of two
  mutable std::vector<FftComplex> scratch_;
  mutable std::vector<double> splitRe_, splitIm_;
};

// e^(-2 pi i * k / n) for k < n, from the octant nearest to it.
FftComplex FftRootOfUnity(size_t k, size_t n);
