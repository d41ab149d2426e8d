// Discrete Fourier transforms of a curve's data: time samples to their
// spectrum (forward) or a spectrum to its time samples (inverse), written
// into the curve's generated worksheet. Lengths need not be powers of two.
#pragma once

#include "calc/ProcessingParams.h"

class Worksheet;

// 1 when the output was written; 0 on too few or unordered points, a refused
// baseband question, no memory or the user's abort.
int ProcessFft(const Worksheet* source, const FftParams* params, Worksheet* out);
