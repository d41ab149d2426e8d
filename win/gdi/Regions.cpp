// HRGN objects and the clip region of a DC. Regions are in device pixels.
#include "win/base/Faults.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Screen.h"
#include "win/gdi/Spans.h"

using namespace win::gdi;

namespace win::gdi {

// The handle gets its own copy of the region, and the object table owns it. The failure check
// comes first, so a failed call has created nothing.
HRGN MakeHrgn(const Region& region) {
  if (faults::ShouldFail(faults::Kind::Region)) return HRGN();
  auto r = std::make_unique<RegionObject>();
  r->region = region;
  return HRGN(AddObject(std::move(r)));
}

// On a stale handle out keeps its former value, so callers must test the result.
bool RegionOf(HRGN rgn, Region* out) {
  RegionObject* r = FindRegion(rgn);
  if (!r) return false;
  *out = r->region;
  return true;
}

// The handle stays the same and its content is replaced, so whoever holds it sees the new pixels.
bool SetHrgn(HRGN rgn, const Region& region) {
  RegionObject* r = FindRegion(rgn);
  if (!r) return false;
  r->region = region;
  return true;
}

}  // namespace win::gdi

namespace {
// The same bounds Region clamps to, so this box goes into a Region unchanged.
constexpr RECT kEverything{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
// Shapes made of spans are cut to the 16-bit coordinate space: a region
// beyond it cannot be used, and its rows would cost without end.
constexpr RECT kShapeLimit{-32768, -32768, 32768, 32768};
}

// Corners may come in either order: (10, 10, 0, 0) makes the box 0..10 both ways. Equal edges
// still give a handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return MakeHrgn(Region(NormalRect(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return HRGN();
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return MakeHrgn(Region::FromSpans(EllipseSpans(NormalRect(RECT{left, top, right, bottom}), kShapeLimit)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return HRGN();
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fill_mode) {
  if (!points || !counts || polygons < 1) return HRGN();
  // One polygon with too few points rejects the whole call before any spans are made.
  for (int k = 0; k < polygons; ++k)
    if (counts[k] < 2) return HRGN();
  return MakeHrgn(Region::FromSpans(PolygonSpans(points, counts, polygons, fill_mode, kShapeLimit)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  return CreatePolyPolygonRgn(points, &count, 1, fill_mode);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return MakeHrgn(Region::FromSpans(RoundRectSpans(NormalRect(RECT{left, top, right, bottom}), width, height, kShapeLimit)));
}

// Returns the kind of the result, or ERROR with dst unchanged. dst must already be a region
// handle, as its content is replaced and no handle is made.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObject* d = FindRegion(dst);
  RegionObject* ra = FindRegion(a);
  if (!d || !ra) return ERROR;
  // A copy never looks at b, so b may be null or stale in this mode.
  if (mode == RGN_COPY) {
    d->region = ra->region;
    return d->region.Complexity();
  }
  RegionObject* rb = FindRegion(b);
  if (!rb) return ERROR;
  // Working on a copy lets dst be the same handle as a or b, and an unknown mode leaves dst as it
  // was.
  Region out = ra->region;
  switch (mode) {
    case RGN_AND: out.Intersect(rb->region); break;
    case RGN_OR: out.Unite(rb->region); break;
    case RGN_XOR: out.Xor(rb->region); break;
    case RGN_DIFF: out.Subtract(rb->region); break;
    default: return ERROR;
  }
  d->region = std::move(out);
  return d->region.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  if (!ra || !rb) return FALSE;
  return ra->region == rb->region ? TRUE : FALSE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObject* r = FindRegion(rgn);
  if (!r) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Complexity();
}

int GetRgnBox(HRGN rgn, RECT* box) {
  RegionObject* r = FindRegion(rgn);
  if (!r || !box) return ERROR;
  *box = r->region.Box();
  return r->region.Complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  RegionObject* r = FindRegion(rgn);
  return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  RegionObject* r = FindRegion(rgn);
  return r && rect && r->region.Overlaps(*rect) ? TRUE : FALSE;
}

void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  if (RegionObject* r = FindRegion(rgn)) r->region = Region(NormalRect(RECT{left, top, right, bottom}));
}

// ---- Clipping ---------------------------------------------------------------------------

namespace {

// The DC's clip as a region, the whole device when it has none.
Region CurrentClip(const Dc& dc) {
  if (dc.s.clip) return *dc.s.clip;
  return Region(kEverything);
}

// Refreshes the DC's effective region and reports its kind, which may differ from that of the clip
// just set. PtVisible and RectVisible read the effective region without refreshing it, so a change
// of the clip has to end here.
int ClipComplexity(Dc& dc) {
  UpdateEffective(dc);
  if (dc.effective.Empty()) return NULLREGION;
  return dc.effective.Complexity();
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN rgn) {
  Dc* dc = FindDc(hdc);
  if (!dc) return ERROR;
  // A null handle removes the clip, while a stale one is an error and changes nothing.
  if (!rgn) {
    Record<Op::SelectClipRgn>(*dc, {HRGN()});
    dc->s.clip.reset();
    return ClipComplexity(*dc);
  }
  RegionObject* r = FindRegion(rgn);
  if (!r) return ERROR;
  Record<Op::SelectClipRgn>(*dc, {rgn});
  // The DC takes a copy, so later changes to the HRGN do not move the clip.
  dc->s.clip = r->region;
  return ClipComplexity(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(hdc);
  if (!dc) return ERROR;
  // Unlike in the painting calls, the recorder's answer is not used: the DC's own clip changes as
  // well, so later queries on it agree.
  Record<Op::IntersectClipRect>(*dc, {{left, top, right, bottom}});
  Region c = CurrentClip(*dc);
  // The clip is held in device pixels, so the logical rectangle is mapped now and a later mapping
  // change does not move it.
  c.Intersect(RectToDevice(dc->s, left, top, right, bottom));
  dc->s.clip = std::move(c);
  return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(hdc);
  if (!dc) return ERROR;
  Record<Op::ExcludeClipRect>(*dc, {{left, top, right, bottom}});
  Region c = CurrentClip(*dc);
  // Without a clip this cuts a hole out of the whole coordinate range, leaving a clip of several
  // boxes.
  c.Subtract(Region(RectToDevice(dc->s, left, top, right, bottom)));
  dc->s.clip = std::move(c);
  return ClipComplexity(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  Dc* dc = FindDc(hdc);
  if (!dc) return ERROR;
  Record<Op::OffsetClipRgn>(*dc, {dx, dy});
  // Without a clip there is nothing to move, but the kind is still worked out and returned.
  if (dc->s.clip) {
    dc->s.clip->Offset(DeviceWidth(dc->s, dx) * (dx < 0 ? -1 : 1), DeviceHeight(dc->s, dy) * (dy < 0 ? -1 : 1));
  }
  return ClipComplexity(*dc);
}

int GetClipBox(HDC hdc, RECT* box) {
  Dc* dc = FindDc(hdc);
  if (!dc || !box) return ERROR;
  if (!dc->surface) {
    // An information context: its clip, or the device's area.
    Region c = dc->s.clip ? *dc->s.clip : Region(0, 0, dc->caps.horzres, dc->caps.vertres);
    if (!dc->s.clip) c.Intersect(RECT{0, 0, dc->caps.horzres, dc->caps.vertres});
    RECT d = c.Box();
    POINT a = ToLogical(dc->s, d.left, d.top), b = ToLogical(dc->s, d.right, d.bottom);
    *box = NormalRect(RECT{a.x, a.y, b.x, b.y});
    return c.Empty() ? NULLREGION : c.Complexity();
  }
  int kind = ClipComplexity(*dc);
  RECT d = dc->effective.Box();
  // Returned before the mapping, which could turn the zero box into other coordinates.
  if (kind == NULLREGION) {
    *box = RECT{};
    return NULLREGION;
  }
  // The effective region is in surface pixels; taking off the origin gives the DC's device pixels.
  // With origin.x 100, 110..210 becomes 10..110. NormalRect then puts the edges in order where the
  // mapping flips an axis.
  d.left -= dc->origin.x, d.right -= dc->origin.x, d.top -= dc->origin.y, d.bottom -= dc->origin.y;
  POINT a = ToLogical(dc->s, d.left, d.top), b = ToLogical(dc->s, d.right, d.bottom);
  *box = NormalRect(RECT{a.x, a.y, b.x, b.y});
  return kind;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT d = ToDevice(dc->s, x, y);
  // The reverse of GetClipBox's path: logical to device, then the origin added to reach the
  // surface pixels of the effective region.
  return dc->effective.Contains(d.x + dc->origin.x, d.y + dc->origin.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT d = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  d.left += dc->origin.x, d.right += dc->origin.x, d.top += dc->origin.y, d.bottom += dc->origin.y;
  return dc->effective.Overlaps(d) ? TRUE : FALSE;
}

// ---- Painting regions -----------------------------------------------------------------------


BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  Dc* dc = FindDc(hdc);
  RegionObject* r = FindRegion(rgn);
  if (!dc || !r || !FindBrush(brush)) return FALSE;
  // True means the recorder has taken the call, so nothing is painted here. The region is used as
  // it stands, in device pixels, without the DC's mapping.
  if (Record<Op::FillRgn>(*dc, {rgn, brush, 0, 0})) return TRUE;
  Painter p(*dc);
  PaintRegion(p, r->region, BrushPaint(*dc, brush));
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  return FillRgn(hdc, rgn, dc->s.brush);
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
  Dc* dc = FindDc(hdc);
  RegionObject* r = FindRegion(rgn);
  if (!dc || !r) return FALSE;
  if (Record<Op::InvertRgn>(*dc, {rgn, HBRUSH(), 0, 0})) return TRUE;
  Painter p(*dc);
  // R2_NOT is 6, so its table in Rop2 is 5, the two terms with ~dst: the pen drops out and the
  // colour 0 below has no effect. Inverting twice restores the pixels.
  p.SetRop(R2_NOT);
  PaintRegion(p, r->region, ColorPaint(0));
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
  Dc* dc = FindDc(hdc);
  RegionObject* r = FindRegion(rgn);
  if (!dc || !r || !FindBrush(brush) || width < 1 || height < 1) return FALSE;
  if (Record<Op::FrameRgn>(*dc, {rgn, brush, width, height})) return TRUE;
  // The frame is what eroding the region by the frame's size takes away.
  Region inner = r->region;
  auto erode = [&](int dx, int dy) {
    Region moved = r->region;
    moved.Offset(dx, dy);
    inner.Intersect(moved);
  };
  // Each step from 1 up is needed, as one big shift would jump over narrow holes. A row 0..10 with
  // width 2 keeps 2..8, so the frame is columns 0, 1, 8 and 9. The cap of 4096 bounds the work for
  // huge sizes.
  for (int k = 1; k <= std::min(width, 4096); ++k) erode(k, 0), erode(-k, 0);
  for (int k = 1; k <= std::min(height, 4096); ++k) erode(0, k), erode(0, -k);
  Region frame = r->region;
  frame.Subtract(inner);
  Painter p(*dc);
  // The frame is painted with the brush as it is, whatever ROP2 the DC has set; FillRgn leaves the
  // DC's in force.
  p.SetRop(R2_COPYPEN);
  PaintRegion(p, frame, BrushPaint(*dc, brush));
  return TRUE;
}
