// Colour ramps reserved in the application palette so that gradient bands
// and colour maps show as true colours on palette screens.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/AppPalette.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MulDiv.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"

namespace {

#pragma pack(push, 1)
// Packed to 4 + 4 + 2 = 10 bytes; natural alignment would pad it to 12.
struct RampRecord {
  COLORREF a, b;
  int16_t steps;
};
#pragma pack(pop)
static_assert(sizeof(RampRecord) == 10);

// Copies the record out, so callers hold no lock while they walk the list. False when the item
// gives no pointer.
bool ReadRamp(HGLOBAL item, RampRecord* out) {
  DataLock<const RampRecord> p(item);
  if (!p) return false;
  std::memcpy(out, p.get(), sizeof *out);
  return true;
}

}  // namespace

HGLOBAL* AppRampList() {
  static HGLOBAL list;
  return &list;
}

// A listed ramp serves a request in either direction and with no more steps than it has: b to a in
// 128 steps covers a to b in 64. Zero means not found, or with add set, that memory ran short.
int16_t PaletteRampFind(HGLOBAL* list, COLORREF a, COLORREF b, int16_t steps, bool add) {
  for (HGLOBAL node = *list; node; node = HandleListNext(node)) {
    RampRecord r;
    if (!ReadRamp(HandleListItem(node), &r)) continue;
    if (((r.a == a && r.b == b) || (r.a == b && r.b == a)) && r.steps >= steps) return 1;
  }
  if (!add) return 0;
  HGLOBAL item = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(RampRecord));
  if (!item) return 0;
  RampRecord r{a, b, steps};
  *DataLock<RampRecord>(item) = r;
  // Only an appended item belongs to the list; otherwise it is freed here.
  if (!HandleListAppend(list, item)) {
    GlobalFree(item);
    return 0;
  }
  return 1;
}

namespace {

int16_t AddRampColors(COLORREF a, COLORREF b, int16_t steps, const std::vector<COLORREF>* colors) {
  if (steps <= 0) return 0;
  if (PaletteRampFind(AppRampList(), a, b, steps, false)) return 1;
  PaletteRampFind(AppRampList(), a, b, steps, true);
  std::vector<COLORREF> buffer;
  try {
    if (colors) {
      buffer = *colors;
    } else {
      buffer.resize(steps);
      for (int i = 0; i < steps; ++i) buffer[i] = BlendColor(a, b, static_cast<int16_t>(i), steps);
    }
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  // The palette is realised again only when the add reports success and there is a DC to realise
  // it on.
  if (PaletteAddColors(buffer.data(), static_cast<int>(buffer.size()), false, &AppPalette()))
    if (HDC dc = AppDrawContext().outputDC) PaletteRealize(dc, &AppPalette());
  return 1;
}

}  // namespace

int16_t PaletteAddRamp(COLORREF a, COLORREF b, int16_t steps) { return AddRampColors(a, b, steps, nullptr); }

int16_t PaletteAddColorMapRamp(const COLORREF* stops, int16_t count) {
  const DrawContext& ctx = AppDrawContext();
  if (ctx.paletteSuppressed || !IsPaletteDevice(ctx.outputDC, &AppPalette()) || count < 2) return 0;
  std::vector<COLORREF> colors(128);
  for (int i = 0; i < 128; ++i) {
    // Picks the stop at or below entry i and the range of entries up to the next one. With 3
    // stops, entry 64 gives s = 1, lo = 64 and hi = 128, so it is step 0 of 65 from the second
    // stop to the third.
    int16_t s = MulDivShort(static_cast<int16_t>(i), static_cast<int16_t>(count - 1), 128);
    int16_t lo = MulDivShort(s, 128, static_cast<int16_t>(count - 1));
    int16_t hi = MulDivShort(static_cast<int16_t>(s + 1), 128, static_cast<int16_t>(count - 1));
    // Keeps the last stop from being read past.
    int next = std::min<int>(s + 1, count - 1);
    colors[i] = BlendColor(stops[s], stops[next], static_cast<int16_t>(i - lo), static_cast<int16_t>(hi - lo + 1));
  }
  return AddRampColors(stops[0], stops[count - 1], 128, &colors);
}

int16_t PaletteRestoreRamps(HDC hdc, HGLOBAL list) {
  if (hdc != AppDrawContext().outputDC || !IsPaletteDevice(hdc, &AppPalette())) return 0;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    RampRecord r;
    // Ramps already in the application's list are skipped by PaletteAddRamp.
    if (ReadRamp(HandleListItem(node), &r)) PaletteAddRamp(r.a, r.b, r.steps);
  }
  return 1;
}

void PaletteResetRamps() {
  PaletteShrink(&AppPalette());
  // The list must go together with the colours: a ramp still listed would count as present, and
  // its colours would not be added again.
  HandleListFreeAll(AppRampList());
}

int16_t SetPaletteSuppressed(int16_t flag) {
  int16_t old = AppDrawContext().paletteSuppressed;
  AppDrawContext().paletteSuppressed = flag != 0;
  return old;
}
