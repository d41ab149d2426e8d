// Statistics over the numbers of one range and tests between two ranges.
// Each answers false when the value cannot be computed (the cell shows ERR).
#pragma once

#include <cstddef>
#include <cstdint>

bool IsOneRangeFunctionCode(uint16_t code);
bool IsTwoRangeFunctionCode(uint16_t code);

// All one-range functions but count, which counts cells rather than numbers.
bool OneRangeStatistic(uint16_t code, const double* v, size_t n, double& out);

// `constraints` is the third argument of the chi-square functions.
bool TwoRangeStatistic(uint16_t code, const double* x, size_t nx, const double* y, size_t ny,
                       double constraints, double& out);
