// The four outputs of a flat extents routine: 0.0 until the routine puts its
// limits in them; a null output is skipped.
#pragma once

struct ExtentsOutput {
  ExtentsOutput(double* xMin, double* xMax, double* yMin, double* yMax) : out{xMin, xMax, yMin, yMax} {
    for (double* o : out)
      if (o) *o = 0.0;
  }
  void Put(double xMin, double xMax, double yMin, double yMax) const {
    const double values[4] = {xMin, xMax, yMin, yMax};
    for (int i = 0; i < 4; ++i)
      if (out[i]) *out[i] = values[i];
  }
  double* out[4];
};
