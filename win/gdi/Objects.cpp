/*
 * Owns the GDI objects behind the 16-bit handles: it creates, describes and deletes them, and sets
 * up the default ones. The first use of the stock set fills the shared table with placeholders and
 * then the stock objects, so later objects get handles above both. Create functions build an
 * object, fill it in and hand it to the table, which then owns it. Deletion checks that nothing
 * but metafile DCs holds the object, tells the observers, takes it out of the table and keeps pens
 * and brushes as spares for the next creation.
 */
#include "win/gdi/Objects.h"

#include <cstring>

#include "win/gdi/Dc.h"

namespace win::gdi {
namespace {

// The handles are indexed by the stock constants. An index that is never filled stays 0 and so
// reads as the null handle.
struct Stock {
  uint16_t handles[17] = {};
  uint16_t bitmap = 0;
};

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long face
// name is cut but still ends in a zero.
LOGFONT MakeFont(int height, int weight, BYTE pitch, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfPitchAndFamily = pitch;
  lf.lfQuality = DEFAULT_QUALITY;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The stock flag is what makes DeleteObject refuse the object. This goes to Objects() and must not
// call Stocks(), which is still being initialised when it runs.
uint16_t AddStock(std::unique_ptr<Object> o) {
  o->stock = true;
  return Objects().Add(std::move(o));
}

// The placeholders have to be added before anything else, so that they take up handles 1 to 32 and
// no real object can be mistaken for a system colour number. The set is built once and never
// freed.
Stock& Stocks() {
  static Stock* stock = [] {
    for (uint16_t i = 0; i < kReservedHandles; ++i) {
      auto placeholder = std::make_unique<Object>(Kind::Reserved);
      placeholder->stock = true;
      Objects().Add(std::move(placeholder));
    }
    auto* s = new Stock();
    auto brush = [](int style, COLORREF c) {
      auto b = std::make_unique<BrushObject>();
      b->style = style;
      b->color = c;
      return AddStock(std::move(b));
    };
    auto pen = [](int style, COLORREF c) {
      auto p = std::make_unique<PenObject>();
      p->style = style;
      p->color = c;
      return AddStock(std::move(p));
    };
    auto font = [](LOGFONT lf) {
      auto f = std::make_unique<FontObject>();
      f->lf = lf;
      return AddStock(std::move(f));
    };
    s->handles[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    s->handles[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    s->handles[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    s->handles[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    s->handles[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    s->handles[NULL_BRUSH] = brush(BS_NULL, 0);
    s->handles[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    s->handles[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    s->handles[NULL_PEN] = pen(PS_NULL, 0);
    LOGFONT fixed = MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    s->handles[OEM_FIXED_FONT] = font(fixed);
    s->handles[ANSI_FIXED_FONT] = font(fixed);
    s->handles[ANSI_VAR_FONT] = font(MakeFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    s->handles[SYSTEM_FONT] = font(MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    s->handles[DEVICE_DEFAULT_FONT] = font(MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    s->handles[SYSTEM_FIXED_FONT] = font(MakeFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    // The default palette: the twenty static colours.
    static const uint8_t kColors[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto pal = std::make_unique<PaletteObject>();
    for (const auto& c : kColors) pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    s->handles[DEFAULT_PALETTE] = AddStock(std::move(pal));
    auto bm = std::make_unique<BitmapObject>();
    bm->surface.Allocate(1, 1, 1);
    bm->bits_pixel = 1;
    s->bitmap = AddStock(std::move(bm));
    return s;
  }();
  return *stock;
}

// Stock objects exist before any test takes its census.
const bool kStockReady = (Stocks(), true);

// Has to match what Stocks() adds: 32 placeholders, 6 brushes, 3 pens, 6 fonts, a palette and a
// bitmap, 49 in all. A stock object added there without a change here would shift the census.
size_t StockCount() { return 17 + kReservedHandles; }

// A local static, so that other files can register observers from their own static initialisers,
// whatever order those run in.
std::vector<DeleteObserver>& Observers() {
  static auto* list = new std::vector<DeleteObserver>();
  return *list;
}

// Pens and brushes deleted lately, kept to be made again: a drawing that
// makes and deletes a tool for every shape then allocates nothing. They are
// out of the table, so no handle and no census count names them.
constexpr size_t kSpareObjects = 64;
// One list for each type T, which is why MakeObject can cast an entry back to T without looking at
// its kind.
template <class T>
std::vector<std::unique_ptr<Object>>& Spares() {
  static auto* spares = new std::vector<std::unique_ptr<Object>>();
  return *spares;
}

// A spare still carries the values of its former life, so it is overwritten with a fresh T before
// it is returned. Callers such as CreateSolidBrush set only some fields and count on the defaults
// for the rest. The pointer is released before the pop, or the pop would free the object.
template <class T>
std::unique_ptr<T> MakeObject() {
  auto& spares = Spares<T>();
  if (spares.empty()) return std::make_unique<T>();
  std::unique_ptr<T> o(static_cast<T*>(spares.back().release()));
  spares.pop_back();
  *o = T();
  return o;
}

// With 64 spares already held, the object is not stored and is freed when the parameter goes out
// of scope.
template <class T>
void KeepSpare(std::unique_ptr<Object> o) {
  if (Spares<T>().size() < kSpareObjects) Spares<T>().push_back(std::move(o));
}

// Frees a deleted object, or keeps it as a spare.
void Discard(std::unique_ptr<Object> o) {
  // Kinds other than pens and brushes match neither branch and are freed on return.
  if (!o) return;
  if (o->kind == Kind::Pen) KeepSpare<PenObject>(std::move(o));
  else if (o->kind == Kind::Brush) KeepSpare<BrushObject>(std::move(o));
}

}  // namespace

// Made on first use (objects may be asked for before main) and never freed:
// static tables of other kinds may delete objects at exit.
HandleTable<Object>* g_gdiObjects = nullptr;
// Setting g_gdiObjects lets the inline Objects() skip this call from then on. That pointer is null
// before any dynamic initialisation runs, so the test there works from any static initialiser.
HandleTable<Object>& MakeObjects() {
  static auto* table = new HandleTable<Object>("gdi");
  g_gdiObjects = table;
  return *table;
}

void AddDeleteObserver(DeleteObserver observer) { Observers().push_back(observer); }

uint16_t AddObject(std::unique_ptr<Object> o) { return Objects().Add(std::move(o)); }

// These accessors do not check the index: it must lie within the handles array and name an object
// of the matching kind, since the handle is simply wrapped in the asked type.
HPEN StockPen(int index) { return HPEN(Stocks().handles[index]); }
HBRUSH StockBrush(int index) { return HBRUSH(Stocks().handles[index]); }
HFONT StockFont(int index) { return HFONT(Stocks().handles[index]); }
HPALETTE DefaultPalette() { return HPALETTE(Stocks().handles[DEFAULT_PALETTE]); }
HBITMAP StockBitmap() { return HBITMAP(Stocks().bitmap); }

// Retain and Release keep the count that DeleteObject tests, so calls must come in pairs. A handle
// that names nothing is ignored.
void Retain(uint16_t h) {
  if (Object* o = Objects().Get(h)) ++o->selected;
}
// The count stops at zero, so a surplus release cannot make it negative.
void Release(uint16_t h) {
  if (Object* o = Objects().Get(h); o && o->selected > 0) --o->selected;
}

}  // namespace win::gdi

using namespace win::gdi;

// Counts only what the program has created: with nothing but the 49 built-in entries alive the
// result is 0.
size_t win::GdiObjectCount() {
  (void)kStockReady;
  return Objects().Live() - StockCount();
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > SYSTEM_FIXED_FONT) return HGDIOBJ();
  return HGDIOBJ(Stocks().handles[index]);
}

// Bad input is corrected rather than refused: an unknown style becomes solid and a negative width
// becomes 0.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = MakeObject<PenObject>();
  p->style = style;
  p->width = width < 0 ? 0 : width;
  p->color = color;
  return HPEN(AddObject(std::move(p)));
}

// Only the x part of the width point is used.
HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return HPEN();
  return CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = MakeObject<BrushObject>();
  b->color = color;
  return HBRUSH(AddObject(std::move(b)));
}

namespace {
// The six hatches as 8x8 rows, 1 bits the hatch lines.
std::array<uint8_t, 8> HatchRows(int style) {
  // Bit 7 is the left pixel. For HS_FDIAGONAL row 2 sets x = 2, giving 0x80 >> 2 = 0x20; for
  // HS_CROSS row 4 is 0xFF and the other rows are 0x08.
  std::array<uint8_t, 8> r{};
  for (int y = 0; y < 8; ++y) {
    uint8_t v = 0;
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (style) {
        case HS_HORIZONTAL: on = y == 4; break;
        case HS_VERTICAL: on = x == 4; break;
        case HS_FDIAGONAL: on = x == y; break;
        case HS_BDIAGONAL: on = x == 7 - y; break;
        case HS_CROSS: on = y == 4 || x == 4; break;
        case HS_DIAGCROSS: on = x == y || x == 7 - y; break;
      }
      if (on) v |= static_cast<uint8_t>(0x80 >> x);
    }
    r[static_cast<size_t>(y)] = v;
  }
  return r;
}
}  // namespace

// Unlike a pen, an unknown style fails here with a null handle.
HBRUSH CreateHatchBrush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return HBRUSH();
  auto b = std::make_unique<BrushObject>();
  b->style = BS_HATCHED;
  b->hatch = style;
  b->color = color;
  b->mono = HatchRows(style);
  return HBRUSH(AddObject(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObject* bm = FindBitmap(bitmap);
  if (!bm || bm->surface.width < 1 || bm->surface.height < 1) return HBRUSH();
  auto b = std::make_unique<BrushObject>();
  b->style = BS_PATTERN;
  b->pattern_handle = bitmap;
  const Surface& s = bm->surface;
  // The pattern is a copy: the bitmap may be deleted afterwards.
  b->mono_pattern = s.Mono();
  b->colors = std::make_unique<std::array<uint32_t, 64>>();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The modulo repeats a small bitmap and cuts a large one: a width of 3 gives columns 0 1 2 0
      // 1 2 0 1, while a width of 16 uses only columns 0 to 7. The mono rows get a 1 bit for every
      // nonzero pixel, whatever the depth of the bitmap.
      uint32_t v = s.Get(x % s.width, y % s.height);
      (*b->colors)[static_cast<size_t>(y * 8 + x)] = v;
      if (v) b->mono[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
    }
  return HBRUSH(AddObject(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return HBRUSH();
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      auto b = std::make_unique<BrushObject>();
      b->style = BS_NULL;
      return HBRUSH(AddObject(std::move(b)));
    }
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    // For a pattern lbHatch carries the bitmap handle. The cast restores handles that turned
    // negative in a signed 16-bit field: -28672 becomes 0x9000 again.
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<uint16_t>(lb->lbHatch)));
    default: return HBRUSH();
  }
}

// An object is deletable while every selection of it comes from a metafile DC: with selected at 2
// and MetaSelections at 2 it goes, with MetaSelections at 1 it stays.
BOOL DeleteObject(HGDIOBJ obj) {
  Object* o = Find(obj);
  // Only metafile DCs may hold an object that can still go.
  if (!o || o->stock || (o->selected > 0 && o->selected > MetaSelections(obj.value))) return FALSE;
  if (o->kind == Kind::Bitmap && static_cast<BitmapObject*>(o)->in_dc > 0) return FALSE;
  // The observers run while the handle still finds the object, so they can read it. They must not
  // add observers, as that could invalidate this loop's iterators.
  for (DeleteObserver observer : Observers()) observer(obj);
  std::unique_ptr<Object> gone = Objects().Take(obj.value);
  // Checked again because the observers ran in between and the table may no longer hold the
  // object.
  if (!gone) return FALSE;
  Discard(std::move(gone));
  return TRUE;
}

// Changes nothing; the result only tells whether the handle names an object.
BOOL UnrealizeObject(HGDIOBJ obj) { return Find(obj) ? TRUE : FALSE; }

DWORD GetObjectType(HGDIOBJ obj) {
  Object* o = Find(obj);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Reserved: return 0;
  }
  return 0;
}

// Returns the number of bytes copied, or 0 for a bad handle, a negative size or a region. With a
// null buffer it returns the size of the full record. A buffer that is too small gets the leading
// part: a palette asked with size 1 copies one of its two bytes and returns 1.
int GetObject(HGDIOBJ obj, int size, void* out) {
  Object* o = Find(obj);
  if (!o || size < 0) return 0;
  auto copy = [&](const void* data, int n) {
    if (!out) return n;
    // The whole record, the usual ask, is a copy of fixed size.
    if (size >= n) {
      std::memcpy(out, data, static_cast<size_t>(n));
      return n;
    }
    std::memcpy(out, data, static_cast<size_t>(size));
    return size;
  };
  switch (o->kind) {
    case Kind::Pen: {
      auto* p = static_cast<PenObject*>(o);
      LOGPEN lp{static_cast<uint16_t>(p->style), POINT16{static_cast<int16_t>(p->width), 0}, p->color};
      return copy(&lp, sizeof lp);
    }
    case Kind::Brush: {
      auto* b = static_cast<BrushObject*>(o);
      // A pattern brush reports the handle it was made from, which may be stale by now because the
      // brush keeps its own copy of the pixels.
      LOGBRUSH lb{static_cast<uint16_t>(b->style), b->color,
                  static_cast<int16_t>(b->style == BS_PATTERN ? b->pattern_handle.value : b->hatch)};
      return copy(&lb, sizeof lb);
    }
    case Kind::Font: return copy(&static_cast<FontObject*>(o)->lf, sizeof(LOGFONT));
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(o);
      // The depth is that of the stored surface, so it agrees with the stride beside it, and not
      // the bits_pixel asked for at creation. The pixel pointer is always null.
      BITMAP bm{0, b->surface.width, b->surface.height, b->surface.stride,
                static_cast<BYTE>(b->planes), static_cast<BYTE>(b->surface.bpp), nullptr};
      return copy(&bm, sizeof bm);
    }
    case Kind::Palette: {
      // A palette's record is just its entry count, not the colours; GetPaletteEntries reads
      // those.
      WORD n = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      return copy(&n, sizeof n);
    }
    case Kind::Region: case Kind::Reserved: return 0;
  }
  return 0;
}
