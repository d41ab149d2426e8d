// What curve data binding needs of the axes, which are drawn above it: the
// data ranges of the current axes. The axes fill the slot at start-up.
#pragma once

struct CurveData;

struct CurveDataServices {
  // Fills the clip window of the record from the axes its curve uses.
  void (*placeAxis)(CurveData* data) = nullptr;
};

CurveDataServices& AppCurveDataServices();
