/*
 * Manages a logical palette for displays whose device palette has at least 256 entries, along with
 * a table of the same colours. PaletteCreate fills both from the standard colours,
 * PaletteAddColors appends to both, and PaletteShrink goes back to the standard count.
 * PaletteIndexForColor searches the table before it asks the system for a nearest match. While no
 * palette exists the handle is null, and selecting, realizing, resizing and adding return false.
 */
#include "gfx/AppPalette.h"

#include <algorithm>
#include <vector>

#include "gfx/StandardPalette.h"
#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"
#include "base/MessageBox.h"

CAppPalette::~CAppPalette() { PaletteDestroy(this); }

CAppPalette& AppPalette() {
  static CAppPalette palette;
  return palette;
}

int GetDevicePaletteSize(HDC hdc, int* size) {
  *size = 0;
  // With no context, or while the draw state's metafile flag is set, the display is asked through
  // a temporary context, which is deleted below.
  bool own = !hdc || AppDrawContext().metafile;
  HDC dc = own ? CreateDisplayIC() : hdc;
  if (!dc) return 0;
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) *size = GetDeviceCaps(dc, SIZEPALETTE);
  if (own) DeleteDC(dc);
  return *size != 0;
}

void PaletteCreate(CAppPalette* pal, HDC reference) {
  // Releases any earlier palette first, so an unsuitable device leaves a null handle and zero
  // counts.
  PaletteDestroy(pal);
  int size = 0;
  if (!GetDevicePaletteSize(reference, &size) || size < 256) return;
  pal->deviceSize = static_cast<uint16_t>(size);
  int n = BuildStandardPalette(&pal->colors[0][0]);
  pal->baseCount = pal->usedCount = pal->paletteSize = static_cast<int16_t>(n);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return;
  }
  auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& e = lp->palPalEntry[i];
    e.peRed = i < n ? pal->colors[i][0] : 0;
    e.peGreen = i < n ? pal->colors[i][1] : 0;
    e.peBlue = i < n ? pal->colors[i][2] : 0;
    e.peFlags = 0;
  }
  pal->palette = CreatePalette(lp);
}

void PaletteDestroy(CAppPalette* pal) {
  if (pal->palette) DeleteObject(pal->palette);
  pal->palette = HPALETTE();
  pal->usedCount = pal->baseCount = pal->paletteSize = 0;
}

bool IsPaletteDevice(HDC hdc, const CAppPalette* pal) {
  if (!pal->palette) return false;
  // Without a context the question is only whether the palette exists.
  if (!hdc) return true;
  int size = 0;
  return GetDevicePaletteSize(hdc, &size) && size >= 256;
}

bool PaletteSelect(HDC hdc, bool background, CAppPalette* pal) {
  if (!pal->palette) return false;
  SelectPalette(hdc, pal->palette, background);
  return true;
}

bool PaletteRealize(HDC hdc, CAppPalette* pal) {
  if (!pal->palette) return false;
  // Raised just around the call, as RealizePalette can send palette messages to windows before it
  // returns.
  pal->realizing = 1;
  RealizePalette(hdc);
  pal->realizing = 0;
  return true;
}

bool PaletteShrink(CAppPalette* pal) {
  if (!pal->palette) return false;
  // The added colours are forgotten even if the resize below fails.
  pal->usedCount = pal->baseCount;
  if (pal->paletteSize > pal->baseCount) {
    if (!ResizePalette(pal->palette, pal->baseCount)) return false;
    pal->paletteSize = pal->baseCount;
  }
  return true;
}

bool PaletteAddColors(const COLORREF* colors, int count, bool makeRoom, CAppPalette* pal) {
  if (!pal->palette || count < 1 || count > 256) return false;
  int device = pal->deviceSize;
  if (makeRoom) {
    // Steps back so that the new colours end at the device's last entry: with 256 entries, 250
    // used and 20 to add, they overwrite from 236 on.
    if (pal->usedCount + count > device) pal->usedCount = pal->paletteSize = static_cast<int16_t>(device - count);
  } else if (pal->usedCount >= device) {
    return false;
  }
  int wanted = std::min(device, pal->usedCount + count);
  if (pal->paletteSize < wanted) {
    if (!ResizePalette(pal->palette, wanted)) return false;
    pal->paletteSize = static_cast<int16_t>(wanted);
  }
  std::vector<PALETTEENTRY> entries;
  try {
    entries.reserve(count);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return false;
  }
  int old = pal->usedCount;
  // Without `makeRoom` the colours that do not fit are dropped: with 250 of 256 used, only the
  // first 6 of 20 are added, and the result is still true.
  for (int i = 0; i < count && old + static_cast<int>(entries.size()) < device; ++i) {
    COLORREF c = colors[i];
    PALETTEENTRY e{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    uint8_t* slot = pal->colors[old + entries.size()];
    slot[0] = e.peRed, slot[1] = e.peGreen, slot[2] = e.peBlue;
    entries.push_back(e);
  }
  if (entries.empty()) return false;
  SetPaletteEntries(pal->palette, old, static_cast<UINT>(entries.size()), entries.data());
  pal->usedCount = static_cast<int16_t>(old + entries.size());
  return true;
}

COLORREF PaletteIndexForColor(COLORREF color, const CAppPalette* pal) {
  // A nonzero high byte means the value is already a palette index or palette-relative colour, so
  // it passes unchanged.
  if (!pal->palette || (color >> 24) != 0) return color;
  for (int i = 0; i < pal->usedCount; ++i)
    if (pal->colors[i][0] == GetRValue(color) && pal->colors[i][1] == GetGValue(color) &&
        pal->colors[i][2] == GetBValue(color))
      return PALETTEINDEX(i);
  return PALETTEINDEX(GetNearestPaletteIndex(pal->palette, color));
}

COLORREF PaletteColorRef(COLORREF color, const CAppPalette* pal) { return PaletteIndexForColor(color, pal); }
