// The moves of a long power-of-two transform between its points, kept as
// complex values, and the kernel's lanes, kept as separate real and
// imaginary parts (point k of lane b at [kLanes * k + b]): the gather of a
// block of rows, the twiddle into the middle tiles and the scatter of a
// block of columns. Each runs with AVX2 where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/FftEngine.h"

// For k < count: the kLanes points in[stride * k + b], times
// pre[stride * k + b] when pre is given, into the lanes of point
// reversal[k]; points from `present` on are zero.
struct FftRowGather {
  const FftComplex* in;
  const FftComplex* pre;
  size_t stride, count, present;
  const uint32_t* reversal;
};
void FftGatherRows(const FftRowGather& gather, double* re, double* im);

// For k < count, in steps of kLanes: the square of kLanes x kLanes values
// at re + block * k / kLanes (and the same of im), lane b of its point c
// to lane c of point reversal[k + b].
struct FftTileGather {
  const double* re;
  const double* im;
  size_t block, count;
  const uint32_t* reversal;
};
void FftGatherTiles(const FftTileGather& gather, double* re, double* im);

// For m < count: the lanes of point m times block[m] times lanes[m].
struct FftTwiddles {
  const double* blockRe;
  const double* blockIm;
  const double* lanesRe;
  const double* lanesIm;
  size_t count;
};
void FftTwiddleLanes(const FftTwiddles& twiddles, const double* re, const double* im, double* outRe, double* outIm);

// For m < count: the lanes of point m to out[stride * m + c], times
// post[stride * m + c] when post is given.
void FftScatterColumns(const double* re, const double* im, const FftComplex* post, size_t stride, size_t count,
                       FftComplex* out);
