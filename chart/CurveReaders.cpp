// The current curve variables, the value vectors and the range readers.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "calc/DataVariable.h"
#include "calc/FormulaPass.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "gfx/DrawState.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kCurveDegrees = 0x04;
// While the draw context captures, category and series counts above this are thinned by a step.
constexpr int kCaptureTarget = 16;
// CheckUserAbort is dear next to reading a cell: poll once per this many points.
constexpr int32_t kAbortPollEvery = 256;
constexpr int32_t kAlignPollEvery = 1000;
// The largest block a value array may take.
constexpr uint64_t kMaxBlockBytes = 0x7FFFFFFF;

// State behind CurveVars, CurveDrawMode and PointEditCell. Those hand out references into the one
// instance, so a later PrepareCurveVariables shows through references already taken.
struct Globals {
  CurveVariables vars{};
  int16_t drawMode = kDrawModeY;
  EditCell editCell{};
};
Globals& G() {
  static Globals g;
  return g;
}

// Slots of the four variables (-1 none) and the draw mode, per curve kind.
struct KindVars {
  // Slot numbers of the kind's roles: matched against CurveRoleEntry::slot and looked up as
  // RoleKey::RoleId. One slot may serve two variables: kind 7 uses slot 0 for both y and category.
  int8_t x, y, category, series;
  int16_t drawMode;
};
constexpr KindVars kNoVars{-1, -1, -1, -1, kDrawModeY};
KindVars VarsOfKind(int kind) {
  switch (kind) {
    case 0:
    case 2:
    case 6:
    case 12:
    case 14:
    case 18:
    case 19:
    case 26:
    case 35: return {-1, 2, 0, 1, 1};
    case 1:
    case 23: return {2, -1, 0, 1, 0};
    case 3: return {-1, -1, 0, 1, 3};
    case 4:
    case 10:
    case 20:
    case 22:
    case 30: return {0, 2, 0, 1, 1};
    case 5:
    case 15: return {1, 2, 0, 1, 1};
    case 7: return {1, 0, 0, 2, 0};
    case 8:
    case 36: return {-1, -1, 0, -1, 1};
    case 9:
    case 16:
    case 29: return {0, 1, 0, 1, 1};
    case 11:
    case 28:
    case 33:
    case 34: return {0, 1, 0, 1, 2};
    case 13:
    case 24:
    case 25: return {-1, -1, 0, 1, 2};
    case 17: return {-1, -1, 0, 1, 1};
    case 21: return {5, 8, 5, 4, 1};
    case 31: return {-1, 1, 0, 3, 1};
    case 32: return {2, 3, 2, 6, 1};
    default: return kNoVars;
  }
}

// Allocated once and never deleted, so the set is still usable while other static objects are
// being destroyed at exit.
std::unordered_set<const ValueVector*>& LiveVectors() {
  static auto* live = new std::unordered_set<const ValueVector*>();
  return *live;
}

// A zero-filled block of n elements of `size` bytes; 0 when the size does not fit.
HGLOBAL AllocArray(uint64_t n, uint64_t size) {
  // Dividing the limit instead of multiplying n by size keeps the test itself from overflowing.
  // For 8-byte elements the largest n is 0x7FFFFFFF / 8 = 268435455.
  if (n == 0 || n > kMaxBlockBytes / size) return HGLOBAL();
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(n * size));
}

void FreeBlocks(std::initializer_list<HGLOBAL*> blocks) {
  for (HGLOBAL* b : blocks)
    if (b && *b) {
      GlobalFree(*b);
      *b = HGLOBAL();
    }
}

// Borrows the range by pointer, so the CellRange must outlive this object.
struct SeriesCells {
  const CellRange* range;
  int16_t shape;
  int series;
};

bool ReadCellNumber(const Worksheet* sheet, const SeriesCells& c, int32_t i, double* out) {
  return RangeReadPointValue(sheet, *c.range, c.shape, c.series, i, out) != 0;
}

bool XCellEmpty(const Worksheet* sheet, const SeriesCells& c, int32_t i) {
  uint8_t t;
  int32_t r;
  int16_t col;
  // The point index first becomes a table, row and column within the range; RangeCellAddress then
  // turns these into the worksheet address the emptiness test takes.
  PointIndexToCell(*c.range, c.shape, c.series, i, &t, &r, &col);
  int table, column;
  int32_t row;
  RangeCellAddress(*c.range, t, r, col, &table, &row, &column);
  return WorksheetIsCellEmpty(sheet, table, row, column);
}

// The series must lie below the range's series count; the point count.
bool SeriesOf(const CellRange& range, int series, SeriesCells* out, int32_t* points) {
  int16_t count;
  out->range = &range;
  out->series = series;
  RangeShape(range, &out->shape, &count, points);
  // The outputs are already filled when this is false, so callers must test the result before
  // using them.
  return series >= 0 && series < count;
}

// Also polls at i == 0, so an abort that is already pending stops a reader before its first point.
bool PollAbort(int32_t i) { return i % kAbortPollEvery == 0 && CheckUserAbort(); }

}  // namespace

// ---- Current curve variables ------------------------------------------------------------------

CurveVariables& CurveVars() { return G().vars; }
int16_t& CurveDrawMode() { return G().drawMode; }
EditCell& PointEditCell() { return G().editCell; }
// Assigns over the instance, so references handed out earlier stay valid and see the reset values.
void ResetCurveVariables() { G() = Globals{}; }

// Finds the role row that fills the kind's series slot; the first match decides. For kind 8, whose
// series slot is -1, the answer is false without loading any roles.
bool KindNamesItsSeries(int kind) {
  const int slot = VarsOfKind(kind).series;
  CurveRoleEntry rows[kMaxCurveRoles];
  int count = 0;
  if (slot < 0 || !LoadCurveRoles(rows, &count, kind)) return false;
  for (int i = 0; i < count && i < kMaxCurveRoles; ++i)
    if (rows[i].slot == slot) return rows[i].roleCode == kRoleColumnLabels;
  return false;
}

void PrepareCurveVariables(ChartDoc* doc, HGLOBAL curveData, int side) {
  CurveVariables& v = G().vars;
  v.xVar = v.yVar = v.categoryVar = v.seriesVar = nullptr;
  side = side ? 1 : 0;
  int kind;
  CurvePtrArray* roles;
  {
    DataLock<CurveRecord> curve(curveData);
    // On this return the four variables are null, but counts, steps and draw mode keep the values
    // of the previous call.
    if (!curve) return;
    AngleInDegrees = (curve->curveFlags & kCurveDegrees) != 0;
    kind = curve->curveKind[side];
    roles = CurveArrayFromId(curve->roles[side]);
  }
  // An empty role array is built on demand. This must come before the variables are resolved and
  // before the lookups below, which would otherwise find no roles.
  if (roles && roles->items.empty()) BuildCurveRoles(curveData, -1, side);
  ResolveDataVariables(doc, roles);
  KindVars k = VarsOfKind(kind);
  G().drawMode = k.drawMode;
  auto role = [&](int slot) { return slot < 0 ? nullptr : RoleAt(roles, FindById(slot, RoleKey::RoleId, roles)); };
  v.xVar = role(k.x);
  v.yVar = role(k.y);
  v.categoryVar = role(k.category);
  v.seriesVar = role(k.series);
  // A missing variable counts as one category or one series, not zero.
  v.categoryCount = v.categoryVar ? GetCategoryCount(doc, v.categoryVar) : 1;
  v.seriesCount = v.seriesVar ? GetSeriesCount(doc, v.seriesVar) : 1;
  v.categoryStep = 1;
  v.seriesStep = 1;
  v.captureStep = 0;
  if (!AppDrawContext().capture) return;
  if (v.categoryCount > kCaptureTarget) {
    // Integer division: 100 categories give a step of 6. For 17 to 31 the step stays 1, yet
    // captureStep is still set.
    v.categoryStep = v.categoryCount / kCaptureTarget;
    v.captureStep = 1;
  }
  if (v.seriesCount > kCaptureTarget) {
    v.seriesStep = static_cast<int16_t>(v.seriesCount / kCaptureTarget);
    v.captureStep = 1;
  }
}

// ---- Value vectors ------------------------------------------------------------------------------

ValueVector* ValueVectorNew(int32_t count) {
  if (count <= 0) return nullptr;
  HGLOBAL self = AllocArray(1, sizeof(ValueVector));
  // Each block is tried only if the one before it was obtained, so testing the last handle covers
  // all three.
  HGLOBAL values = self ? AllocArray(static_cast<uint64_t>(count), sizeof(double)) : HGLOBAL();
  HGLOBAL valid = values ? AllocArray(static_cast<uint64_t>(count), 1) : HGLOBAL();
  if (!valid) {
    FreeBlocks({&self, &values});
    NoMemoryMessage();
    return nullptr;
  }
  // The three blocks stay locked for the vector's whole life, which keeps its raw pointers good;
  // FreeValueVector undoes the locks.
  auto* v = static_cast<ValueVector*>(GlobalLock(self));
  v->self = self;
  v->count = static_cast<uint32_t>(count);
  v->valuesHandle = values;
  v->values = static_cast<double*>(GlobalLock(values));
  v->validHandle = valid;
  v->valid = static_cast<uint8_t*>(GlobalLock(valid));
  // Registration is what lets FreeValueVector and AlignValueVectors accept the pointer.
  LiveVectors().insert(v);
  return v;
}

ValueVector* MakeIndexVector(int32_t n) {
  ValueVector* v = ValueVectorNew(n);
  if (!v) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    v->values[i] = i;
    v->valid[i] = 1;
  }
  return v;
}

int FreeValueVector(ValueVector* v) {
  // Only vectors made here and not yet freed: a stale pointer is refused.
  if (!v || !LiveVectors().erase(v)) return 0;
  GlobalUnlock(v->valuesHandle);
  GlobalFree(v->valuesHandle);
  GlobalUnlock(v->validHandle);
  GlobalFree(v->validHandle);
  // The vector lives inside this block, so its handle is copied out before the block is unlocked
  // and freed.
  HGLOBAL self = v->self;
  GlobalUnlock(self);
  GlobalFree(self);
  return 1;
}

// Drops, in place, each row that is not valid in all the vectors. With flags 1,0,1 and 1,1,1, row
// 2 moves to place 1 in both and the result is 2.
int AlignValueVectors(ValueVector** vectors, int count) {
  if (count <= 0 || !vectors) return 0;
  // All pointers are checked before any vector is changed; a null one fails too, since it is never
  // registered.
  for (int k = 0; k < count; ++k)
    if (!LiveVectors().count(vectors[k])) return 0;
  uint32_t n = vectors[0]->count;
  for (int k = 1; k < count; ++k) n = std::min(n, vectors[k]->count);
  // One pass: every kept row moves once to the next free place.
  uint32_t kept = 0, i = 0;
  bool aborted = false;
  for (; i < n; ++i) {
    if (i % kAlignPollEvery == 0 && CheckUserAbort()) {
      aborted = true;
      break;
    }
    bool valid = true;
    for (int k = 0; k < count && valid; ++k) valid = vectors[k]->valid[i] == 1;
    if (!valid) continue;
    for (int k = 0; k < count; ++k) {
      vectors[k]->values[kept] = vectors[k]->values[i];
      vectors[k]->valid[kept] = vectors[k]->valid[i];
    }
    ++kept;
  }
  // Rows not looked at (after an abort) and rows beyond the shortest vector
  // close up behind the kept ones, so every vector stays whole.
  uint32_t removed = i - kept;
  // Counts may still differ afterwards. With lengths 5 and 3 and two rows kept, i is 3 and removed
  // is 1: the longer vector moves rows 3 and 4 to places 2 and 3 and ends with 4 rows, of which
  // only the first 2 are aligned.
  for (int k = 0; k < count; ++k) {
    ValueVector* v = vectors[k];
    if (removed) {
      // Source and target can overlap, hence memmove.
      std::memmove(v->values + kept, v->values + i, (v->count - i) * sizeof(double));
      std::memmove(v->valid + kept, v->valid + i, v->count - i);
    }
    v->count -= removed;
  }
  // 0 stands for an abort as well as for no valid row. After an abort the vectors have still been
  // compacted up to the row reached.
  return aborted ? 0 : static_cast<int>(kept);
}

// ---- Readers ------------------------------------------------------------------------------------

int ReadXYPairs(const Worksheet* sheet, const CellRange& x, const CellRange& y, int flags, int xSeries, int ySeries,
                HGLOBAL* xValues, HGLOBAL* yValues, int32_t* count) {
  return ReadXYZTriples(sheet, x, y, nullptr, flags, xSeries, ySeries, 0, xValues, yValues, nullptr, count);
}

// Packs the points that have a number in each range read, so the arrays stay parallel but lose the
// original point positions. The blocks are sized for the shortest range, and count tells how much
// is used. A null output pointer skips that array, though its range is still read and can still
// drop a point.
int ReadXYZTriples(const Worksheet* sheet, const CellRange& x, const CellRange& y, const CellRange* z, int flags,
                   int xSeries, int ySeries, int zSeries, HGLOBAL* xValues, HGLOBAL* yValues, HGLOBAL* zValues,
                   int32_t* count) {
  if (count) *count = 0;
  SeriesCells cx, cy, cz{};
  int32_t nx, ny, nz = 0;
  if (!SeriesOf(x, xSeries, &cx, &nx) || !SeriesOf(y, ySeries, &cy, &ny)) return 0;
  if (z && !SeriesOf(*z, zSeries, &cz, &nz)) return 0;
  int32_t n = std::min(nx, ny);
  if (z) n = std::min(n, nz);
  if (n <= 0) return 0;
  HGLOBAL hx{}, hy{}, hz{};
  bool failed = (xValues && !(hx = AllocArray(n, sizeof(double)))) ||
                (yValues && !(hy = AllocArray(n, sizeof(double)))) ||
                (z && zValues && !(hz = AllocArray(n, sizeof(double))));
  if (failed) {
    // The caller's handles have not been written yet, so on failure they keep their old values.
    FreeBlocks({&hx, &hy, &hz});
    NoMemoryMessage();
    return 0;
  }
  auto* px = static_cast<double*>(hx ? GlobalLock(hx) : nullptr);
  auto* py = static_cast<double*>(hy ? GlobalLock(hy) : nullptr);
  auto* pz = static_cast<double*>(hz ? GlobalLock(hz) : nullptr);
  int32_t stored = 0;
  for (int32_t i = 0; i < n; ++i) {
    // An abort keeps the points stored so far, and the function still returns 1.
    if (PollAbort(i)) break;
    if ((flags & kSkipEmptyX) && XCellEmpty(sheet, cx, i)) continue;
    // With kReadIndexAsX, x is the point's zero-based index, not its packed place: if point 1 of 3
    // has no y, the stored x values are 0 and 2.
    double vx = i, vy, vz = 0.0;
    if (!(flags & kReadIndexAsX) && !ReadCellNumber(sheet, cx, i, &vx)) continue;
    if (!ReadCellNumber(sheet, cy, i, &vy)) continue;
    if (z && !ReadCellNumber(sheet, cz, i, &vz)) continue;
    if (px) px[stored] = vx;
    if (py) py[stored] = vy;
    if (pz) pz[stored] = vz;
    ++stored;
  }
  for (HGLOBAL h : {hx, hy, hz})
    if (h) GlobalUnlock(h);
  // The blocks go to the caller unlocked, and the caller must free them. They are handed over even
  // when no point was stored.
  if (xValues) *xValues = hx;
  if (yValues) *yValues = hy;
  if (zValues) *zValues = hz;
  if (count) *count = stored;
  return 1;
}

// Unlike the packing readers, keeps each point at its own index and records its state: 1 for a
// number, 0 for an empty cell, 2 for a cell that is neither. A positive spare adds zero-filled
// slots after the points, which count leaves out; a negative one counts as 0.
int ReadSeriesValues(const Worksheet* sheet, const CellRange& range, int series, HGLOBAL* values, HGLOBAL* validity,
                     int32_t* count, int indexFlag, int32_t spare) {
  if (count) *count = 0;
  SeriesCells c;
  int32_t n;
  if (!SeriesOf(range, series, &c, &n) || n <= 0) return 0;
  // Formed wide: n + spare must not wrap.
  uint64_t slots = static_cast<uint64_t>(n) + static_cast<uint64_t>(std::max(spare, 0));
  HGLOBAL hv{}, hf{};
  if ((values && !(hv = AllocArray(slots, sizeof(double)))) || (validity && !(hf = AllocArray(slots, 1)))) {
    FreeBlocks({&hv, &hf});
    NoMemoryMessage();
    return 0;
  }
  auto* pv = static_cast<double*>(hv ? GlobalLock(hv) : nullptr);
  auto* pf = static_cast<uint8_t*>(hf ? GlobalLock(hf) : nullptr);
  int32_t i = 0;
  for (; i < n; ++i) {
    if (PollAbort(i)) break;
    double v = 0.0;
    uint8_t state = 2;
    if (ReadCellNumber(sheet, c, i, &v)) {
      state = 1;
    } else {
      uint8_t t;
      int32_t r;
      int16_t col;
      PointIndexToCell(range, c.shape, series, i, &t, &r, &col);
      int table, column;
      int32_t row;
      RangeCellAddress(range, t, r, col, &table, &row, &column);
      if (WorksheetIsCellEmpty(sheet, table, row, column)) state = 0;
      // A point without a number gets its index or 0, as indexFlag asks; only the validity array
      // tells it from a real value.
      v = indexFlag ? i : 0.0;
    }
    if (pv) pv[i] = v;
    if (pf) pf[i] = state;
  }
  for (HGLOBAL h : {hv, hf})
    if (h) GlobalUnlock(h);
  if (values) *values = hv;
  if (validity) *validity = hf;
  // Less than n after an abort; the slots not reached remain zero.
  if (count) *count = i;
  return 1;
}
