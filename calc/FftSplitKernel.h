// The forward transform of a power-of-two length that fits in the cache, on
// separate arrays of real and imaginary parts so that every pass is a plain
// loop over doubles the compiler turns into vector instructions: the input
// goes in bit-reversed order, then the radix-2 stages run fused in pairs
// (after one lone stage when their count is odd), each pass reading its
// twiddles in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FftSplitKernel {
 public:
  // false unless n is a power of two, or when memory runs out.
  bool Init(size_t n);
  size_t size() const { return n_; }
  // Where input point k goes before Run: reversal()[k].
  const uint32_t* reversal() const { return reversal_.data(); }
  // out[m] = sum over k of in[k] e^(-2 pi i k m / n), in place, the input
  // already placed by reversal().
  void Run(double* re, double* im) const;
  // The same for kLanes transforms at once, point k of transform b at
  // [kLanes * k + b], each placed by reversal() in steps of kLanes.
  static constexpr size_t kLanes = 16;
  void RunLanes(double* re, double* im) const;

 private:
  size_t n_ = 0;
  std::vector<uint32_t> reversal_;
  std::vector<double> twiddles_;  // per pass from h = 2: W(2h)^j, then W(4h)^j, j < h, split
};
