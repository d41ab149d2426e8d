// The tidy steps of axis ranges: a span's step is a power of ten, a fifth or
// a half of one, so that ticks fall on round numbers.
#pragma once

// The tidy step of a span (0 for a span of 0 or one that is not finite).
double TidyStep(double span);
// Rounds low and high outward to multiples of the tidy step of their span and
// answers the step; a span of 0 keeps the range with the step 1.0, and a span
// beyond the doubles keeps it with the step 0.
void NiceAxisRange(double* low, double* high, double* step);
// Fills the formulas' slot with NiceAxisRange.
void RegisterAxisRange();
