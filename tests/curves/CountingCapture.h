// Takes what the rotation preview would record, counting the fills and
// keeping the world points paths are built from.
#pragma once

#include <array>
#include <vector>

#include "gfx/SceneCapture.h"

struct CountingCapture : SceneCapture {
  void MoveTo(double x, double y, double z) override { points.push_back({x, y, z}); }
  void LineTo(double x, double y, double z) override { points.push_back({x, y, z}); }
  void NewPath() override {}
  void ClosePath() override {}
  void Stroke() override {}
  void Fill() override { ++fills; }
  void Symbol(double, double, double, int, int, int, int) override {}
  int fills = 0;
  std::vector<std::array<double, 3>> points;
};
