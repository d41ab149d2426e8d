/*
 * Creates, saves, restores and deletes device contexts, and keeps their selected objects and
 * drawing attributes. Handles resolve through one table, and a call on an unknown handle returns
 * its failure value. Calls that are recorded reach the recorder before the state changes.
 * Selections in the live state are counted through SetSelected, while saved states are plain
 * copies without counts, which is why RestoreDC has to check and count them again. Whatever
 * changes the surface or the clip must end in UpdateEffective, since painters read only its
 * result.
 */
#include "win/gdi/Dc.h"

#include <strings.h>

#include <cstring>

#include "win/gdi/Screen.h"

namespace win::gdi {

HandleTable<Dc>* g_dcs = nullptr;
HandleTable<Dc>& MakeDcs() {
  // The table is made once and not deleted, so handles still resolve while other statics are being
  // destroyed.
  static auto* table = new HandleTable<Dc>("dc");
  g_dcs = table;
  return *table;
}

// Only the resolution comes from the screen; the rest are the DeviceCaps defaults.
DeviceCaps DisplayCaps() {
  DeviceCaps c;
  ScreenBits s = Screen();
  c.horzres = s.width;
  c.vertres = s.height;
  return c;
}

namespace {
// The boxes are obtained from `effective` itself, so the view has to be taken again after each
// change to that region.
void TakeClipView(Dc& dc) {
  Dc::ClipView& v = dc.effective_view;
  v.empty = dc.effective.Empty();
  v.count = 0;
  v.boxes = v.empty ? nullptr : dc.effective.Boxes(&v.count);
  v.box = dc.effective.Box();
}
}  // namespace

// Without a surface nothing is drawable. Otherwise the whole surface is cut by the visible region
// and then by the clip.
void UpdateEffective(Dc& dc) {
  if (!dc.surface) {
    dc.effective.Clear();
    TakeClipView(dc);
    return;
  }
  Region eff(0, 0, dc.surface->width, dc.surface->height);
  if (dc.visible) eff.Intersect(*dc.visible);
  if (dc.s.clip) {
    Region c = *dc.s.clip;
    // The clip is in device coordinates and moves onto the surface; `visible` is there already.
    // With the origin at (10, 20), a clip from (0, 0) to (50, 50) covers (10, 20) to (60, 70).
    c.Offset(dc.origin.x, dc.origin.y);
    eff.Intersect(c);
  }
  dc.effective = std::move(eff);
  TakeClipView(dc);
}

// Selecting the same handle again leaves the counts alone; otherwise the old object loses one and
// the new one gains one.
void SetSelected(uint16_t& slot, uint16_t h) {
  if (slot == h) return;
  Release(slot);
  Retain(h);
  slot = h;
}

namespace {

void SelectDefaults(DcState& s) {
  SetSelected(s.pen.value, StockPen(BLACK_PEN).value);
  SetSelected(s.brush.value, StockBrush(WHITE_BRUSH).value);
  SetSelected(s.font.value, StockFont(SYSTEM_FONT).value);
  SetSelected(s.palette.value, DefaultPalette().value);
}

// The handles are cleared so that the state no longer names objects whose count it gave up.
void ReleaseState(DcState& s) {
  Release(s.pen.value);
  Release(s.brush.value);
  Release(s.font.value);
  Release(s.palette.value);
  s.pen = HPEN();
  s.brush = HBRUSH();
  s.font = HFONT();
  s.palette = HPALETTE();
}

bool AttachBitmap(Dc& dc, HBITMAP h) {
  BitmapObject* bm = FindBitmap(h);
  if (!bm) return false;
  BitmapObject* old = FindBitmap(dc.s.bitmap);
  // This must come before the in_dc test, which would refuse a bitmap for being in this very DC.
  if (old == bm) return true;
  // A bitmap sits in one DC at a time. Stock bitmaps are exempt and uncounted, so many memory DCs
  // can share one.
  if (bm->in_dc > 0 && !bm->stock) return false;
  if (old && !old->stock) --old->in_dc;
  if (!bm->stock) ++bm->in_dc;
  dc.s.bitmap = h;
  // The DC keeps answering its reference device's capabilities.
  dc.surface = &bm->surface;
  UpdateEffective(dc);
  return true;
}

}  // namespace

HDC NewDc(std::unique_ptr<Dc> dc) {
  SelectDefaults(dc->s);
  UpdateEffective(*dc);
  uint16_t h = Dcs().Add(std::move(dc));
  return HDC(h);
}

}  // namespace win::gdi

using namespace win::gdi;

size_t win::DcCount() { return Dcs().Live(); }

// A null handle means the display; one that is not null but unknown fails. The reference's driver
// is shared only when it has device colours.
HDC CreateCompatibleDC(HDC hdc) {
  Dc* ref = hdc ? FindDc(hdc) : nullptr;
  if (hdc && !ref) return HDC();
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Memory;
  dc->caps = ref ? ref->caps : DisplayCaps();
  if (ref && ref->driver && ref->driver->DeviceColors()) dc->driver = ref->driver;
  HDC h = NewDc(std::move(dc));
  if (!h) return h;
  // NewDc ran without a surface, so the drawable region is empty until this bitmap is attached.
  AttachBitmap(*FindDc(h), StockBitmap());
  return h;
}

// Only the live state gives back counts, as the saved ones hold none. The bitmap is let go before
// Remove, while the DC can still be read.
BOOL DeleteDC(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  ReleaseState(dc->s);
  if (BitmapObject* bm = FindBitmap(dc->s.bitmap); bm && !bm->stock) --bm->in_dc;
  Dcs().Remove(hdc.value);
  return TRUE;
}

int SaveDC(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::SaveDC>(*dc, {});
  dc->saved.push_back(dc->s);
  // The depth after the push is the number RestoreDC takes for this state.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the newest save, positive ones from the oldest. With three
  // saves, -1 gives index 2 and 1 gives index 0; 0 gives -1 and fails.
  int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  Record<Op::RestoreDC>(*dc, {saved});
  // Copied out first, because the resize drops this save and all newer ones.
  DcState target = dc->saved[static_cast<size_t>(index)];
  dc->saved.resize(static_cast<size_t>(index));
  DcState old = std::move(dc->s);
  HBITMAP old_bitmap = old.bitmap;
  dc->s = std::move(target);
  // Objects deleted since the save fall back to the defaults.
  auto keep = [](uint16_t h, Kind k, uint16_t fallback) {
    Object* o = Objects().Get(h);
    return o && o->kind == k ? h : fallback;
  };
  uint16_t pen = keep(dc->s.pen.value, Kind::Pen, StockPen(BLACK_PEN).value);
  uint16_t brush = keep(dc->s.brush.value, Kind::Brush, StockBrush(WHITE_BRUSH).value);
  uint16_t font = keep(dc->s.font.value, Kind::Font, StockFont(SYSTEM_FONT).value);
  uint16_t pal = keep(dc->s.palette.value, Kind::Palette, DefaultPalette().value);
  // The copied handles carry no counts. Left in place, SetSelected would see equal handles and
  // return without retaining them, or release a count never taken.
  dc->s.pen = HPEN(), dc->s.brush = HBRUSH(), dc->s.font = HFONT(), dc->s.palette = HPALETTE();
  SetSelected(dc->s.pen.value, pen);
  SetSelected(dc->s.brush.value, brush);
  SetSelected(dc->s.font.value, font);
  SetSelected(dc->s.palette.value, pal);
  // Released only after the new selections are retained, so an object in both states keeps a count
  // throughout.
  ReleaseState(old);
  if (dc->kind == DcKind::Memory && dc->s.bitmap != old_bitmap) {
    HBITMAP want = dc->s.bitmap;
    // AttachBitmap needs the bitmap really attached in the slot to move the in_dc counts from it
    // to the wanted one. If that one is gone or in another DC, the present bitmap stays.
    dc->s.bitmap = old_bitmap;
    if (!AttachBitmap(*dc, want)) dc->s.bitmap = old_bitmap;
  } else {
    dc->s.bitmap = old_bitmap;
  }
  // The restored clip may differ even where the bitmap did not change.
  UpdateEffective(*dc);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  const DeviceCaps& c = dc->caps;
  switch (index) {
    case DRIVERVERSION: return 0x30A;
    case TECHNOLOGY: return c.technology;
    // Pixels to millimetres at 25.4 to the inch, rounded to nearest: 1024 pixels at 96 per inch
    // give 260576 / 960 = 271.
    case HORZSIZE: return (c.horzres * 254 + c.logpixelsx * 5) / (c.logpixelsx * 10);
    case VERTSIZE: return (c.vertres * 254 + c.logpixelsy * 5) / (c.logpixelsy * 10);
    case HORZRES: return c.horzres;
    case VERTRES: return c.vertres;
    case BITSPIXEL: return c.bitspixel;
    case PLANES: return c.planes;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return c.numcolors;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7FFF;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return c.rastercaps;
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of 36 by 36, about 50.9, rounded.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return c.logpixelsx;
    case LOGPIXELSY: return c.logpixelsy;
    case SIZEPALETTE: return c.sizepalette;
    case NUMRESERVED: return c.numreserved;
    case COLORRES: return c.colorres;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  Dc* dc = FindDc(hdc);
  if (!dc) return HGDIOBJ();
  // The pen, brush or font already selected: nothing changes. (What a DC
  // without a recorder holds cannot have been deleted; a recording DC still
  // writes the call down, and may hold a deleted one.)
  const uint16_t h = obj.value;
  if (!dc->recorder && h && (h == dc->s.pen.value || h == dc->s.brush.value || h == dc->s.font.value)) return obj;
  Object* o = Find(obj);
  if (!dc || !o) return HGDIOBJ();
  auto swap = [&](uint16_t& slot) {
    uint16_t old = slot;
    SetSelected(slot, obj.value);
    return HGDIOBJ(old);
  };
  switch (o->kind) {
    case Kind::Pen:
      Record<Op::SelectObject>(*dc, {obj});
      return swap(dc->s.pen.value);
    case Kind::Brush:
      Record<Op::SelectObject>(*dc, {obj});
      return swap(dc->s.brush.value);
    case Kind::Font:
      Record<Op::SelectObject>(*dc, {obj});
      return swap(dc->s.font.value);
    case Kind::Bitmap: {
      if (dc->kind != DcKind::Memory) return HGDIOBJ();
      auto* bm = static_cast<BitmapObject*>(o);
      // A DC with one bit per pixel takes monochrome bitmaps only.
      if (!bm->surface.Mono() && dc->caps.bitspixel == 1) return HGDIOBJ();
      HBITMAP old = dc->s.bitmap;
      if (!AttachBitmap(*dc, HBITMAP(obj.value))) return HGDIOBJ();
      return old;
    }
    // The answer is SelectClipRgn's result in a handle's place, not a previous object to select
    // back.
    case Kind::Region: return HGDIOBJ(static_cast<uint16_t>(SelectClipRgn(hdc, HRGN(obj.value))));
    case Kind::Palette: case Kind::Reserved: return HGDIOBJ();
  }
  return HGDIOBJ();
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
  Dc* dc = FindDc(hdc);
  if (!dc) return HGDIOBJ();
  switch (kind) {
    case OBJ_PEN: return dc->s.pen;
    case OBJ_BRUSH: return dc->s.brush;
    case OBJ_FONT: return dc->s.font;
    case OBJ_PAL: return dc->s.palette;
    case OBJ_BITMAP: return dc->s.bitmap;
    default: return HGDIOBJ();
  }
}

// ---- Attributes -------------------------------------------------------------------
#define DC_ATTRIBUTE(Set, Get, Type, field, error)  \
  Type Set(HDC hdc, Type v) {                       \
    Dc* dc = FindDc(hdc);                           \
    if (!dc) return error;                          \
    Record<Op::Set>(*dc, ArgsOf<Op::Set>::type(v)); \
    Type old = dc->s.field;                         \
    dc->s.field = v;                                \
    return old;                                     \
  }                                                 \
  Type Get(HDC hdc) {                               \
    Dc* dc = FindDc(hdc);                           \
    return dc ? dc->s.field : error;                \
  }

// Each setter returns the value it replaced. For the last two attributes the error value 0 is also
// an ordinary setting, so it does not prove failure.
DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, text_color, CLR_INVALID)
DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bk_color, CLR_INVALID)
DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, text_align, 0)
DC_ATTRIBUTE(SetTextCharacterExtra, GetTextCharacterExtra, int, char_extra, 0)
#undef DC_ATTRIBUTE

#define DC_MODE(Set, Get, field, lo, hi)       \
  int Set(HDC hdc, int v) {                    \
    Dc* dc = FindDc(hdc);                      \
    if (!dc || v < (lo) || v > (hi)) return 0; \
    Record<Op::Set>(*dc, {v});                 \
    int old = dc->s.field;                     \
    dc->s.field = v;                           \
    return old;                                \
  }                                            \
  int Get(HDC hdc) {                           \
    Dc* dc = FindDc(hdc);                      \
    return dc ? dc->s.field : 0;               \
  }

DC_MODE(SetBkMode, GetBkMode, bk_mode, TRANSPARENT, OPAQUE)
DC_MODE(SetROP2, GetROP2, rop2, R2_BLACK, R2_WHITE)
DC_MODE(SetPolyFillMode, GetPolyFillMode, fill_mode, ALTERNATE, WINDING)
DC_MODE(SetStretchBltMode, GetStretchBltMode, stretch_mode, BLACKONWHITE, COLORONCOLOR)
#undef DC_MODE

int SetTextJustification(HDC hdc, int extra, int breaks) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::SetTextJustification>(*dc, {extra, breaks});
  // Without breaks both fields are cleared, though the recorder got the arguments as passed.
  dc->s.just_extra = breaks > 0 ? extra : 0;
  dc->s.just_breaks = breaks > 0 ? breaks : 0;
  return 1;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::SetBrushOrg>(*dc, {x, y});
  POINT old = dc->s.brush_org;
  dc->s.brush_org = POINT{x, y};
  // Each coordinate keeps its low 16 bits, x in the low word: (3, 5) returns 0x00050003.
  return MAKELONG(static_cast<unsigned>(old.x), static_cast<unsigned>(old.y));
}

DWORD GetBrushOrg(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  return MAKELONG(static_cast<unsigned>(dc->s.brush_org.x), static_cast<unsigned>(dc->s.brush_org.y));
}
