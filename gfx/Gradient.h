// Gradients in colour bands, colour blending, two-colour pattern brushes and
// the colour ramps reserved in the application palette.
#pragma once

#include <cstdint>

#include "gfx/BlendColor.h"
#include "win/gdi.h"

void GfxGradientFillRect(HDC hdc, int left, int top, int right, int bottom);
COLORREF BlendColor(COLORREF a, COLORREF b, int16_t d, int16_t e);
HBRUSH CreateTwoColorPatternBrush(int pattern, COLORREF fore, COLORREF back);

int16_t PaletteAddRamp(COLORREF a, COLORREF b, int16_t steps);
int16_t PaletteAddColorMapRamp(const COLORREF* stops, int16_t count);
int16_t PaletteRampFind(HGLOBAL* list, COLORREF a, COLORREF b, int16_t steps, bool add);
int16_t PaletteRestoreRamps(HDC hdc, HGLOBAL list);
void PaletteResetRamps();
int16_t SetPaletteSuppressed(int16_t flag);
HGLOBAL* AppRampList();
