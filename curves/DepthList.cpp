// The depth list: adding, the depth sort and the drawing.
#include "curves/DepthList.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "chart/ChartDoc.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

namespace {

// The sort tests its counter before raising it and resets it at the poll, so CheckUserAbort is
// asked at the 1001st comparison and every 1001 after that.
constexpr int kSortPollComparisons = 1000;
constexpr int kDrawPollRecords = 10;  // a counter running 0 to 10
constexpr int kMapLevels = 16;
constexpr size_t kRecordBytes = sizeof(DepthPrimitive);
// A global block's size is a 32-bit count of bytes.
constexpr int64_t kMostRecords =
    (int64_t{UINT32_MAX} / kRecordBytes) < INT32_MAX ? int64_t{UINT32_MAX} / kRecordBytes : int64_t{INT32_MAX};

// "Insufficient memory" once for a list.
int RefuseGrowth(DepthList* list) {
  if (!list->memoryReported) NoMemoryMessage();
  list->memoryReported = true;
  return 0;
}

bool Grow(DepthList* list) {
  const int64_t wanted = int64_t{list->capacity} + kDepthGrowth;
  // At 64 bytes a record the limit is 4294967295 / 64 = 67108863 records; growing by 1024 at a
  // time, the capacity can reach 65535 * 1024 = 67107840 and the next step is refused.
  if (wanted > kMostRecords) return false;
  const auto bytes = static_cast<DWORD>(wanted * kRecordBytes);
  // A failed GlobalReAlloc leaves the old block valid. The handle, which may change on success,
  // and the capacity are therefore replaced only after the test below, and a refused growth loses
  // no record.
  HGLOBAL block = list->records ? GlobalReAlloc(list->records, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return false;
  list->records = block;
  list->capacity = static_cast<int32_t>(wanted);
  return true;
}

// The least depth of the three corners: the bounds are stored in pairs by axis, so index 4 is the
// minimum of axis 2.
int16_t SortKey(const DepthPrimitive& p) { return p.bounds[4]; }

// The colour-mapped block that reserves the list's palette ramp; true when
// palette use had to be switched off (the previous setting in `previous`).
bool ReserveListPalette(HDC dc, const DepthList& list, int16_t* previous) {
  // The numbers run from 0 until a lookup fails. The first colour-mapped block decides for the
  // whole list: later ones are not looked at. `previous` is written only on the path that returns
  // true, which is why the caller restores it only then.
  DepthAttrs a;
  for (int n = 0; DepthListGetAttrs(n, &a, &list); ++n) {
    if (!a.colorMapped) continue;
    const int count = std::clamp<int>(a.colorMap.levelCount, 0, kMapLevels);
    if (PaletteAddColorMapRamp(a.colorMap.colors, static_cast<int16_t>(count))) {
      RealizePalette(dc);
      return false;
    }
    *previous = SetPaletteSuppressed(1);
    return true;
  }
  return false;
}

// What the current attribute block set, kept for two-sided triangles.
struct DrawnAttrs {
  // No drawable record carries this number, so the first one drawn has to load its block.
  int number = INT_MIN;
  DepthAttrs block;
  COLORREF pen, fill;
  uint8_t penStyle;
};

void TrianglePath(const DepthPrimitive& p) {
  GfxNewPath();
  GfxMoveTo(p.points[0][0], p.points[0][1], 0);
  GfxLineTo(p.points[1][0], p.points[1][1], 0);
  GfxLineTo(p.points[2][0], p.points[2][1], 0);
  GfxClosePath();
}

// The flagged edges as one path of separate segments; false when none.
bool EdgesPath(const DepthPrimitive& p) {
  if (!(p.edges & kDepthAllEdges)) return false;
  GfxNewPath();
  // Bit e stands for the edge from corner e to the next, and e = 2 wraps round to join P3 to P1.
  // Starting each edge with its own move keeps an unflagged edge from being bridged.
  for (int e = 0; e < 3; ++e) {
    if (!(p.edges & (1 << e))) continue;
    const int16_t* a = p.points[e];
    const int16_t* b = p.points[(e + 1) % 3];
    GfxMoveTo(a[0], a[1], 0);
    GfxLineTo(b[0], b[1], 0);
  }
  return true;
}

// With all three edges flagged, one fill in the current pen does the whole triangle. Otherwise the
// fill runs with the pen off, so that it outlines nothing, and the flagged edges are stroked
// afterwards in the restored pen style.
void DrawPlain(const DepthPrimitive& p) {
  TrianglePath(p);
  if ((p.edges & kDepthAllEdges) == kDepthAllEdges) {
    GfxFill();
    return;
  }
  const uint8_t pen = GfxSetPenStyle(kNoLine);
  GfxFill();
  GfxSetPenStyle(pen);
  if (EdgesPath(p)) GfxStroke();
}

// The winding of the page triangle, in 64 bits: differences of 16-bit
// coordinates multiply past 32 bits.
int64_t Winding(const DepthPrimitive& p) {
  // Twice the signed area. (0,0), (10,0), (0,10) gives 0 * -10 - (-10 * 10) = 100; with the last
  // two corners exchanged it gives -100. A triangle seen edge-on gives 0 and is drawn in the
  // block's own pen and fill.
  const int64_t x1 = p.points[0][0], y1 = p.points[0][1], x2 = p.points[1][0], y2 = p.points[1][1];
  const int64_t x3 = p.points[2][0], y3 = p.points[2][1];
  return (x1 - x3) * (y2 - y3) - (y1 - y3) * (x2 - x3);
}

void DrawTwoSided(const DepthPrimitive& p, const DrawnAttrs& a) {
  // Both branches set pen and fill, because the triangle before may have left the colours of the
  // other side current.
  if (Winding(p) > 0) {
    GfxSetPenColor(a.block.attrs.secondColor);
    GfxSetFillColor(a.block.attrs.shadowColor);
  } else {
    GfxSetPenColor(a.pen);
    GfxSetFillColor(a.fill);
  }
  DrawPlain(p);
}

void DrawColorMapped(const DepthPrimitive& p, const DrawnAttrs& a) {
  const ColorMap& map = a.block.colorMap;
  auto corner = [&](int i) { return ColorMapCorner{p.points[i][0], p.points[i][1], p.values[i]}; };
  if (a.block.attrs.flags & SA_FILLED) {
    FillGradedTriangle(&map, corner(0), corner(1), corner(2));
    if (!(p.edges & kDepthAllEdges)) return;
    // The outline takes its pen from the values kept by SelectAttrs, so it does not depend on what
    // the graded fill left current.
    GfxSetPenStyle(a.penStyle);
    GfxSetPenColor(a.pen);
    if ((p.edges & kDepthAllEdges) == kDepthAllEdges)
      TrianglePath(p);
    else
      EdgesPath(p);
    GfxStroke();
    return;
  }
  // Unfilled, the flagged edges themselves carry the colours, running from the value at one corner
  // to the value at the next.
  for (int e = 0; e < 3; ++e) {
    if (!(p.edges & (1 << e))) continue;
    const int j = (e + 1) % 3;
    ColorMapDrawLine(&map, p.points[e][0], p.points[e][1], p.values[e], p.points[j][0], p.points[j][1], p.values[j]);
  }
}

// Makes the record's block current when it changes; false ends the drawing.
bool SelectAttrs(const DepthList& list, int number, DrawnAttrs* a) {
  // Neighbouring records with the same number reuse the block; a change costs a walk along the
  // attribute list and a fresh GfxApplyAttrs.
  if (number == a->number) return true;
  if (!DepthListGetAttrs(number, &a->block, &list)) return false;
  StylePools pools = DocStylePools(list.doc);
  GfxApplyAttrs(&pools, &a->block.attrs);
  const DrawState& s = AppDrawState();
  // Read back after the block is applied, so that these are the pen and fill really in force, for
  // DrawTwoSided and DrawColorMapped to return to.
  a->pen = s.penColor, a->fill = s.fillColor, a->penStyle = s.penStyle;
  a->number = number;
  return true;
}

}  // namespace

int DepthListAdd(DepthList* list, int attributes, uint8_t kind, uint8_t edges, const DepthCorner& p1,
                 const DepthCorner& p2, const DepthCorner& p3) {
  if (!list) return 0;
  // A disabled list reports success, so callers do not take it for a lack of memory.
  if (list->disabled) return 1;
  if (list->count >= list->capacity && !Grow(list)) return RefuseGrowth(list);
  DepthPrimitive r{};
  // Clamped to fit the 16-bit field: -5 becomes -1, which still means not drawn, and 40000 becomes
  // 32767 instead of wrapping to a negative number.
  r.attributes = static_cast<int16_t>(std::clamp(attributes, -1, int{INT16_MAX}));
  r.kind = kind;
  r.edges = edges;
  const DepthCorner* c[3] = {&p1, &p2, &p3};
  for (int i = 0; i < 3; ++i) {
    r.points[i][0] = c[i]->x, r.points[i][1] = c[i]->y, r.points[i][2] = c[i]->depth;
    r.values[i] = c[i]->value;
  }
  // The pairs land at 0-1 for x, 2-3 for y and 4-5 for depth. Depths 30, 10 and 20 store 10 and
  // 30, and the 10 is what the sort compares.
  for (int axis = 0; axis < 3; ++axis) {
    const int16_t v[3] = {r.points[0][axis], r.points[1][axis], r.points[2][axis]};
    r.bounds[2 * axis] = std::min({v[0], v[1], v[2]});
    r.bounds[2 * axis + 1] = std::max({v[0], v[1], v[2]});
  }
  auto* records = static_cast<DepthPrimitive*>(GlobalLock(list->records));
  if (!records) return RefuseGrowth(list);
  records[list->count] = r;
  // Counted only once the record is written, so a failed lock leaves the list as it was.
  ++list->count;
  GlobalUnlock(list->records);
  return 1;
}

int DepthListAddAttrs(DepthList* list, int colorMapped, const StyleAttrs* attrs, const ColorMap* map) {
  if (!list) return -1;
  if (list->disabled) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DepthAttrs));
  if (!block) {
    NoMemoryMessage();
    return -1;
  }
  {
    DataLock<DepthAttrs> a(block);
    a->colorMapped = static_cast<int16_t>(colorMapped ? 1 : 0);
    if (attrs) a->attrs = *attrs;
    if (map) {
      a->colorMap = *map;
      a->colorMap.levelCount = static_cast<uint8_t>(std::min<int>(a->colorMap.levelCount, kMapLevels));
    }
  }
  // Once appended, the block belongs to the list and DepthListFree releases it; until then it has
  // to be freed here.
  if (!HandleListAppend(&list->attributes, block)) {
    GlobalFree(block);
    NoMemoryMessage();
    return -1;
  }
  // The number is the length of the list less one: the third block added gets 2, the same position
  // DepthListGetAttrs counts to.
  int n = 0;
  for (HGLOBAL node = list->attributes; node; node = HandleListNext(node)) ++n;
  return n - 1;
}

// Each path that returns 0 leaves `out` untouched.
int DepthListGetAttrs(int number, DepthAttrs* out, const DepthList* list) {
  if (!list || number < 0) return 0;
  HGLOBAL node = list->attributes;
  for (int i = 0; node && i < number; ++i) node = HandleListNext(node);
  if (!node) return 0;
  DataLock<DepthAttrs> a(HandleListItem(node));
  if (!a) return 0;
  *out = *a;
  return 1;
}

int DepthListSort(DepthList* list) {
  if (!list || list->disabled || list->count <= 0 || !list->records) return 1;
  auto* records = static_cast<DepthPrimitive*>(GlobalLock(list->records));
  if (!records) return 0;
  ShowStatusId(IDS_PROCESSING_DRAWING);
  const int32_t n = list->count;
  // The sort moves an index and the keys with it, then the records once;
  // every comparison and exchange is that of the records themselves.
  std::vector<int32_t> order;
  std::vector<int16_t> keys;
  try {
    order.resize(n);
    keys.resize(n);
  } catch (const std::bad_alloc&) {
    GlobalUnlock(list->records);
    SetStatusText("");
    return RefuseGrowth(list);
  }
  // Keys and index are exchanged together below, so keys[i] stays the key of record order[i]
  // throughout.
  for (int32_t i = 0; i < n; ++i) order[i] = i, keys[i] = SortKey(records[i]);
  int polls = 0;
  bool aborted = false;
  // For 10 records the gaps are 5, 2 and 1. With the keys 5, 3, 1 the only gap is 1: they become
  // 3, 5, 1, then 3, 1, 5, then 1, 3, 5, and the index ends as 2, 1, 0.
  for (int32_t gap = n / 2; gap > 0 && !aborted; gap /= 2)
    for (int32_t i = gap; i < n && !aborted; ++i)
      for (int32_t j = i - gap; j >= 0; j -= gap) {
        if (polls++ == kSortPollComparisons) {
          polls = 0;
          // An abort leaves the order unfinished, but the index has only been exchanged within
          // itself, so it still names each record once and the copy below drops none.
          if (CheckUserAbort()) {
            aborted = true;
            break;
          }
        }
        if (keys[j + gap] >= keys[j]) break;
        std::swap(keys[j], keys[j + gap]);
        std::swap(order[j], order[j + gap]);
      }
  std::vector<DepthPrimitive> sorted;
  try {
    // The records go through a second array because copying them in place would overwrite some
    // before they are read. If this allocation fails, nothing has been moved yet.
    sorted.resize(n);
    for (int32_t i = 0; i < n; ++i) sorted[i] = records[order[i]];
    std::copy(sorted.begin(), sorted.end(), records);
  } catch (const std::bad_alloc&) {
    RefuseGrowth(list);
  }
  GlobalUnlock(list->records);
  SetStatusText("");
  return 1;
}

void DepthListDraw(HDC dc, DepthList* list) {
  if (CheckUserAbort() || !list || list->count <= 0 || !list->records) return;
  int16_t previous = 0;
  // The palette is settled before the first triangle is drawn, and the setting changed here is put
  // back after the last.
  const bool switchedOff = ReserveListPalette(dc, *list, &previous);
  auto* records = static_cast<const DepthPrimitive*>(GlobalLock(list->records));
  if (records) {
    DrawnAttrs a;
    int counter = 0;
    for (int32_t i = 0; i < list->count; ++i) {
      if (counter == kDrawPollRecords) {
        counter = 0;
        if (CheckUserAbort()) break;
      } else {
        ++counter;
      }
      const DepthPrimitive& p = records[i];
      if (p.attributes < 0) continue;
      // A record whose block cannot be fetched ends the drawing; the break still passes through
      // the unlock and the palette restore below.
      if (!SelectAttrs(*list, p.attributes, &a)) break;
      switch (p.kind) {
        case kDepthPlain: DrawPlain(p); break;
        case kDepthTwoSided: DrawTwoSided(p, a); break;
        case kDepthColorMapped: DrawColorMapped(p, a); break;
        default: break;
      }
    }
    GlobalUnlock(list->records);
  }
  if (switchedOff) SetPaletteSuppressed(previous);
}

void DepthListFree(DepthList* list) {
  if (!list) return;
  if (list->records) GlobalFree(list->records);
  // Cleared handles and counts make a second call harmless and let the list be filled again; the
  // document and the `disabled` mark stay as they are.
  list->records = HGLOBAL();
  list->count = list->capacity = 0;
  HandleListFreeAll(&list->attributes);
  list->attributes = HGLOBAL();
}

void* NewPageDepthList(ChartDoc* doc) {
  // The empty braces zero every field, as the list requires of its creator. Null comes back when
  // memory runs out, and SortDrawFreePageDepthList accepts that.
  auto* list = new (std::nothrow) DepthList{};
  if (list) list->doc = doc;
  return list;
}

// Takes ownership of what NewPageDepthList returned: the pointer is dead after this call. The
// sort's result is not examined, so the list is drawn in whatever order it then has.
void SortDrawFreePageDepthList(void* block) {
  auto* list = static_cast<DepthList*>(block);
  if (!list) return;
  DepthListSort(list);
  DepthListDraw(AppDrawContext().outputDC, list);
  DepthListFree(list);
  delete list;
}
