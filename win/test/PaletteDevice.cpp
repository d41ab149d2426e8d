/*
 * Acts as a 256-colour display by putting a small driver behind a device DC. The driver's Realize
 * rebuilds one colour table from the static colours and the palette's entries, and DeviceColors
 * reads that same table back. The DC reports 8 bits a pixel, though it is created with a depth of
 * 32.
 */
#include "win/test/PaletteDevice.h"

#include <algorithm>

#include "win/gdi/Dc.h"

namespace win::test {

class PaletteDevice::Driver : public gdi::Driver {
 public:
  Driver() { Reset(); }
  const std::vector<uint32_t>* DeviceColors() const override { return &colors; }
  UINT Realize(const gdi::PaletteObject& pal) override {
    Reset();
    // Entries that match a static colour share it; the others take free slots.
    UINT mapped = 0;
    for (const PALETTEENTRY& e : pal.entries) {
      uint32_t c = uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue;
      if (std::find(colors.begin(), colors.end(), c) == colors.end()) {
        // With the 20 statics in place 236 new colours fit; the next new one ends the mapping, and
        // the answer counts the entries before it.
        if (colors.size() >= 256) break;
        colors.push_back(c);
      }
      ++mapped;
    }
    return mapped;
  }
  void Reset() {
    PALETTEENTRY statics[20];
    GetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 20, statics);
    colors.clear();
    for (const PALETTEENTRY& e : statics) colors.push_back(uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue);
  }
  std::vector<uint32_t> colors;
};

PaletteDevice::PaletteDevice(int width, int height) : driver_(std::make_shared<Driver>()) {
  gdi::DeviceCaps caps = gdi::DisplayCaps();
  caps.bitspixel = 8;
  caps.numcolors = 20;
  caps.sizepalette = 256;
  caps.numreserved = 20;
  caps.colorres = 18;
  caps.rastercaps |= RC_PALETTE;
  hdc_ = gdi::CreateDeviceDC(caps, driver_, width, height, 32, nullptr);
}

PaletteDevice::~PaletteDevice() { DeleteDC(hdc_); }

std::vector<COLORREF> PaletteDevice::DeviceColors() const {
  std::vector<COLORREF> out;
  // The table keeps red in the high byte and COLORREF in the low one, so 0xFF0000 becomes
  // 0x0000FF.
  for (uint32_t c : driver_->colors) out.push_back(RGB((c >> 16) & 255, (c >> 8) & 255, c & 255));
  return out;
}

}  // namespace win::test
