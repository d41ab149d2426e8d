// What the long power-of-two transforms share between their kernel and the
// moves of points in and out of its lanes: four lanes of doubles as one
// value, which the compiler keeps in one vector register where the
// processor has AVX2 and in two where it has only SSE2, and which of the
// two each hot loop was compiled for.
#pragma once

#include <cstddef>

namespace fft_lanes {

constexpr size_t kWidth = 4;
typedef double Lane __attribute__((vector_size(kWidth * sizeof(double)), aligned(alignof(double)), may_alias));

// The lanes at p, which need only a double's alignment.
[[gnu::always_inline]] inline Lane& At(double* p) { return *reinterpret_cast<Lane*>(p); }
[[gnu::always_inline]] inline const Lane& At(const double* p) { return *reinterpret_cast<const Lane*>(p); }

// True where the AVX2 forms of the loops may run. Neither form fuses a
// multiply into an add, so both give the same bits.
bool HaveWideVectors();

}  // namespace fft_lanes
