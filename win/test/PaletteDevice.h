// The 8-bit palette test device: 256 device colours (the 20 static ones
// reserved), set by RealizePalette; every colour drawn shows as the nearest
// device colour.
#pragma once

#include <memory>
#include <vector>

#include "win/gdi.h"

namespace win::test {

class PaletteDevice {
 public:
  PaletteDevice(int width, int height);
  ~PaletteDevice();
  PaletteDevice(const PaletteDevice&) = delete;
  PaletteDevice& operator=(const PaletteDevice&) = delete;

  HDC hdc() const { return hdc_; }
  // The device colours now realised (static colours first).
  std::vector<COLORREF> DeviceColors() const;

 private:
  class Driver;
  std::shared_ptr<Driver> driver_;
  HDC hdc_;
};

}  // namespace win::test
