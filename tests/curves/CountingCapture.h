// Takes what the rotation preview would record, counting the fills.
#pragma once

#include "gfx/SceneCapture.h"

struct CountingCapture : SceneCapture {
  void MoveTo(double, double, double) override {}
  void LineTo(double, double, double) override {}
  void NewPath() override {}
  void ClosePath() override {}
  void Stroke() override {}
  void Fill() override { ++fills; }
  void Symbol(double, double, double, int, int, int, int) override {}
  int fills = 0;
};
