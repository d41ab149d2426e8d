// The application palette of palette screens: the standard colours plus the
// colour ramps gradients and colour maps add. On true-colour devices it has
// no palette and every operation does nothing.
#pragma once

#include <cstdint>

#include "win/classlib/Object.h"
#include "win/gdi.h"

class CAppPalette : public CObject {
 public:
  CAppPalette() = default;
  ~CAppPalette() override;
  CAppPalette(const CAppPalette&) = delete;
  CAppPalette& operator=(const CAppPalette&) = delete;

  HPALETTE palette;
  uint16_t deviceSize = 0;
  int16_t baseCount = 0;
  int16_t paletteSize = 0;
  int16_t usedCount = 0;
  uint8_t colors[256][3]{};
  int16_t realizing = 0;
};

CAppPalette& AppPalette();

// Builds the palette when the reference device (the display for 0) is a
// palette device of at least 256 entries.
void PaletteCreate(CAppPalette* pal, HDC reference = HDC());
void PaletteDestroy(CAppPalette* pal);
bool IsPaletteDevice(HDC hdc, const CAppPalette* pal);
bool PaletteSelect(HDC hdc, bool background, CAppPalette* pal);
bool PaletteRealize(HDC hdc, CAppPalette* pal);
bool PaletteShrink(CAppPalette* pal);
bool PaletteAddColors(const COLORREF* colors, int count, bool makeRoom, CAppPalette* pal);
COLORREF PaletteIndexForColor(COLORREF color, const CAppPalette* pal);
COLORREF PaletteColorRef(COLORREF color, const CAppPalette* pal);
// Nonzero with the size when the device has a palette.
int GetDevicePaletteSize(HDC hdc, int* size);
