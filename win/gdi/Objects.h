// GDI objects behind the 16-bit handles: one table for every kind, so that
// HGDIOBJ names any of them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "win/base/HandleTable.h"
#include "win/gdi.h"
#include "win/gdi/Region.h"
#include "win/gdi/Surface.h"

namespace win::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, Reserved };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selected = 0;  // DCs (and saved states) holding it
};

struct PenObject : Object {
  PenObject() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 0;  // logical units
  COLORREF color = 0;
};

struct BrushObject : Object {
  BrushObject() : Object(Kind::Brush) {}
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  HBITMAP pattern_handle;  // as given, for GetObject
  // Hatches and monochrome patterns: 8 rows of 8 bits, MSB the left pixel.
  std::array<uint8_t, 8> mono{};
  bool mono_pattern = false;  // BS_PATTERN from a 1-bit bitmap
  // BS_PATTERN: the 8 x 8 pixels, row by row; null for the other styles,
  // so that a solid brush is small to make.
  std::unique_ptr<std::array<uint32_t, 64>> colors;
};

class FontInstance;

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONT lf{};
  // The instance last drawn with, and the device size and angle it was for.
  std::shared_ptr<FontInstance> instance;
  int instance_em = 0, instance_width = 0, instance_cell = 0;
  long instance_angle = 0;
};

struct BitmapObject : Object {
  BitmapObject() : Object(Kind::Bitmap) {}
  Surface surface;
  int planes = 1;
  int bits_pixel = 1;  // as created (1, 4, 8, 24 or 32); stored as 1 or 32
  int in_dc = 0;       // DCs it is selected into (at most one)
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Region region;
};

struct PaletteObject : Object {
  PaletteObject() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

// The table, made on first use; every handle lookup goes through it.
extern HandleTable<Object>* g_gdiObjects;
HandleTable<Object>& MakeObjects();
inline HandleTable<Object>& Objects() { return g_gdiObjects ? *g_gdiObjects : MakeObjects(); }

// The object behind a handle, null for a stale, null or reserved one.
inline Object* Find(HGDIOBJ h) {
  Object* o = Objects().Get(h.value);
  return o && o->kind != Kind::Reserved ? o : nullptr;
}
template <class T, Kind K>
T* FindAs(uint16_t h) {
  Object* o = Objects().Get(h);
  return o && o->kind == K ? static_cast<T*>(o) : nullptr;
}
inline PenObject* FindPen(HPEN h) { return FindAs<PenObject, Kind::Pen>(h.value); }
inline BrushObject* FindBrush(HBRUSH h) { return FindAs<BrushObject, Kind::Brush>(h.value); }
inline FontObject* FindFont(HFONT h) { return FindAs<FontObject, Kind::Font>(h.value); }
inline BitmapObject* FindBitmap(HBITMAP h) { return FindAs<BitmapObject, Kind::Bitmap>(h.value); }
inline RegionObject* FindRegion(HRGN h) { return FindAs<RegionObject, Kind::Region>(h.value); }
inline PaletteObject* FindPalette(HPALETTE h) { return FindAs<PaletteObject, Kind::Palette>(h.value); }

// Handles 1 .. kReservedHandles are never given out: USER reads such small
// values where a brush is expected as system colours (COLOR_* + 1).
constexpr uint16_t kReservedHandles = 32;

// Called with each object DeleteObject is about to free (recording DCs
// write their deletions).
using DeleteObserver = void (*)(HGDIOBJ object);
void AddDeleteObserver(DeleteObserver observer);

// Adds a new object; 0 when the table is full or a fault is injected.
uint16_t AddObject(std::unique_ptr<Object> o);

// The default objects a new DC starts with.
HPEN StockPen(int index);
HBRUSH StockBrush(int index);
HFONT StockFont(int index);
HPALETTE DefaultPalette();
HBITMAP StockBitmap();  // the 1x1 monochrome bitmap of a fresh memory DC

void Retain(uint16_t h);   // one more DC state holds it
void Release(uint16_t h);  // one fewer

}  // namespace win::gdi
