// Histograms of a curve's data: a one-variable distribution with its
// cumulative count and fitted normal curves, or a two-variable grid of pair
// counts with its cumulative grid and fitted bivariate normal density.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"

class Worksheet;

// The histogram processing record, as the document file stores it.
#pragma pack(push, 1)
struct HistogramParams {
  double x_min;
  double x_max;
  double y_min;
  double y_max;
  int16_t x_bins;
  int16_t y_bins;
  uint8_t bin_rounding;  // bins centred on the grid values
  uint8_t auto_binning;
  uint8_t densities;  // fitted curves as densities; 0 scales them to counts
  uint8_t spare1;
  uint8_t first_bin_priors;     // values below the range count in the first bin
  uint8_t last_bin_successors;  // values above the range count in the last bin
  uint8_t variables;            // 1, or 2 for pairs
  uint8_t spare2;
  CellRange x_values;
  CellRange y_values;
};
#pragma pack(pop)
static_assert(sizeof(HistogramParams) == 76);

// Both write their tables into `out` and answer 1.
int Histogram1D(const Worksheet* source, const HistogramParams* params, Worksheet* out);
int Histogram2D(const Worksheet* source, const HistogramParams* params, Worksheet* out);
