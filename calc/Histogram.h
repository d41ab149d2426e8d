// Histograms of a curve's data: a one-variable distribution with its
// cumulative count and fitted normal curves, or a two-variable grid of pair
// counts with its cumulative grid and fitted bivariate normal density.
#pragma once

#include "calc/ProcessingParams.h"

class Worksheet;

// Both write their tables into `out` and answer 1.
int Histogram1D(const Worksheet* source, const HistogramParams* params, Worksheet* out);
int Histogram2D(const Worksheet* source, const HistogramParams* params, Worksheet* out);
