// Logical palettes. The screen is true colour; a palette device (a test
// device) realises them into its device colours.
#include <climits>

#include "win/gdi/Dc.h"
#include "win/gdi/Raster.h"

using namespace win::gdi;

namespace {
// Creation and resizing both keep to this limit, so an entry count fits the WORD that GetObject
// reports.
constexpr UINT kMaxEntries = 1024;
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > kMaxEntries) return HPALETTE();
  auto p = std::make_unique<PaletteObject>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return HPALETTE(AddObject(std::move(p)));
}

// The call is recorded only once both handles are known to be good. The old handle is read before
// SetSelected is given the DC's field, since it is the return value.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background) {
  (void)background;
  Dc* dc = FindDc(hdc);
  if (!dc || !FindPalette(pal)) return HPALETTE();
  Record<Op::SelectPalette>(*dc, {pal});
  uint16_t old = dc->s.palette.value;
  SetSelected(dc->s.palette.value, pal.value);
  return HPALETTE(old);
}

// Without a driver there are no device colours to fill and the result is 0; only a bad DC gives
// GDI_ERROR.
UINT RealizePalette(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc) return GDI_ERROR;
  Record<Op::RealizePalette>(*dc, {});
  PaletteObject* pal = FindPalette(dc->s.palette);
  if (!pal || !dc->driver) return 0;
  return dc->driver->Realize(*pal);
}

// Growing adds black entries with no flags; shrinking drops entries from the end.
BOOL ResizePalette(HPALETTE pal, UINT entries) {
  PaletteObject* p = FindPalette(pal);
  if (!p || entries == 0 || entries > kMaxEntries) return FALSE;
  p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObject* p = FindPalette(pal);
  // The test on start has to precede the subtraction below, which would wrap round for a start
  // past the end. With 256 entries, start 250 and count 20, the count is cut to 6.
  if (!p || !entries || p->stock || start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  for (UINT i = 0; i < count; ++i) p->entries[start + i] = entries[i];
  return count;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  PaletteObject* p = FindPalette(pal);
  if (!p) return 0;
  // A null buffer asks for the total number of entries; start and count are then ignored.
  if (!entries) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  for (UINT i = 0; i < count; ++i) entries[i] = p->entries[start + i];
  return count;
}

// The flag tested is the one in the palette's present entry. The new entry replaces the flags too,
// so one that arrives without PC_RESERVED is animated this once and then stays fixed.
void AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObject* p = FindPalette(pal);
  if (!p || !entries || start >= p->entries.size()) return;
  count = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  // Only entries reserved for animation change.
  for (UINT i = 0; i < count; ++i)
    if (p->entries[start + i].peFlags & PC_RESERVED) p->entries[start + i] = entries[i];
}

// Takes the smallest squared distance, at most 3 * 255 * 255 = 195075, well inside an int. On a
// tie the lower index wins. For grey 128 against black and white the distances are 49152 and
// 48387, so white is chosen.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
  PaletteObject* p = FindPalette(pal);
  if (!p || p->entries.empty()) return CLR_INVALID;
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  int best_d = INT_MAX;
  for (size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    int d = (e.peRed - r) * (e.peRed - r) + (e.peGreen - g) * (e.peGreen - g) + (e.peBlue - b) * (e.peBlue - b);
    if (d < best_d) best_d = d, best = static_cast<UINT>(i);
  }
  return best;
}

// Gives 0 for a DC whose driver has no device colours. The loop ends at the table's end or after
// count entries, so a start past the end also gives 0.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  Dc* dc = FindDc(hdc);
  const std::vector<uint32_t>* colors = dc && dc->driver ? dc->driver->DeviceColors() : nullptr;
  if (!colors) return 0;
  if (!entries) return static_cast<UINT>(colors->size());
  UINT n = 0;
  for (UINT i = start; i < colors->size() && n < count; ++i, ++n) {
    // Device colours hold red in bits 16 to 23: 0xC0DCC0 becomes 192, 220, 192.
    uint32_t c = (*colors)[i];
    entries[n] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
  }
  return n;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  Dc* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // The colour is resolved to a pixel as this DC would have it and turned back into a COLORREF.
  return PixelToColor(ResolveColor(*dc, color));
}
