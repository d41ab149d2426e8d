// Line and fill changes carried through the style reference visitors.
#include "dialogs/StyleDeltas.h"

#include <array>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/PointEdit.h"
#include "chart/SelectionOps.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/StyleRefs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "win/kernel/DataLock.h"

namespace {

// Carries a masked change of line or fill style to the references held by the selection, one
// object, a bare index or the edited point. A visitor copies the pool style behind each reference
// into a record, applies the delta, pools the result and hands the new index back through the
// reference. The two traits types supply what differs between the line and fill tables, so one set
// of templates serves both. A DeltaVisit lives for a single object, point or index and holds the
// index cache and the changed and refused results, which decide whether anything is stored,
// redrawn or reported.
template <class T>
void Set(bool on, T* field, T value) {
  if (on) *field = value;
}

// The bits of `mask` taken from `value`, the others kept.
uint16_t MergeBits(uint16_t into, uint16_t value, uint16_t mask) {
  // With into 0x19, value 0x64 and mask 0x06 the result is 0x1D: bits 1 and 2 come from value,
  // whose bits 5 and 6 are dropped.
  return static_cast<uint16_t>((into & ~mask) | (value & mask));
}

// What differs between the line and the fill change.
struct LineTraits {
  using Delta = LineStyleDelta;
  using Record = LineStyleRecord;
  // Only the edited-point path uses this bit; on the object path the visitor sets the mask itself
  // when an index is written back.
  static constexpr uint16_t kMaskBit = kAttrLineStyle;
  static void Default(Record* r) { DefaultLineStyleRecord(r); }
  static bool FromPool(ChartDoc* doc, int index, Record* r) {
    // On false the record is left unfilled, so the caller has to put defaults in it before
    // applying a delta.
    const LineStyle* style = DocGetLineStyle(doc, index);
    if (style) LineStyleToRecord(r, style);
    return style != nullptr;
  }
  static int Add(ChartDoc* doc, const Record& r) { return LineStylePoolAddRecord(r, doc->lineStyles.get()); }
  static void Apply(Record* r, const Delta& d) { ApplyLineDelta(r, d); }
  static uint8_t* Field(StyleAttrs* a) { return &a->lineStyle; }
  // Both flags are on: only selected parts are visited, and overrides without a line style of
  // their own are handed over too, with the element's effective index.
  static int Visit(HGLOBAL o, StyleRefCallback cb, void* c) { return VisitLineStyleRefs(o, 1, 1, cb, c); }
};

struct FillTraits {
  using Delta = FillStyleDelta;
  using Record = FillStyleRecord;
  static constexpr uint16_t kMaskBit = kAttrFillStyle;
  static void Default(Record* r) { DefaultFillStyleRecord(r); }
  static bool FromPool(ChartDoc* doc, int index, Record* r) {
    const FillStyle* style = DocGetFillStyle(doc, index);
    if (style) FillStyleToRecord(r, style);
    return style != nullptr;
  }
  static int Add(ChartDoc* doc, const Record& r) { return FillStylePoolAddRecord(r, doc->fillStyles.get()); }
  static void Apply(Record* r, const Delta& d) { ApplyFillDelta(r, d); }
  static uint8_t* Field(StyleAttrs* a) { return &a->fillStyle; }
  static int Visit(HGLOBAL o, StyleRefCallback cb, void* c) { return VisitFillStyleRefs(o, 1, 1, cb, c); }
};

template <class Traits>
struct DeltaVisit {
  // Minus one marks an index not met yet. The 256 slots cover every value of the one-byte index in
  // a reference.
  DeltaVisit(ChartDoc* d, const typename Traits::Delta* change) : doc(d), delta(change) { pooled.fill(-1); }
  ChartDoc* doc;
  const typename Traits::Delta* delta;
  bool changed = false;
  bool refused = false;
  // The style each old index became in this visit: a series of many
  // overrides shares a few styles, each pooled once.
  std::array<int16_t, 256> pooled;
};

// The style a reference names, changed and pooled; the reference takes the
// pooled index. A full pool stops the visit with the index kept.
template <class Traits>
int DeltaVisitor(StyleRef* ref, void* context) {
  auto* v = static_cast<DeltaVisit<Traits>*>(context);
  int index = v->pooled[ref->index];
  // If style 3 becomes style 7 under the change, the first reference to 3 stores 7 in pooled[3]
  // and later ones skip the pool. A refused style is not cached.
  if (index < 0) {
    typename Traits::Record record;
    if (!Traits::FromPool(v->doc, ref->index, &record)) Traits::Default(&record);
    Traits::Apply(&record, *v->delta);
    // Without a document there is no pool to add to, which counts as a refusal.
    index = v->doc ? Traits::Add(v->doc, record) : -1;
    if (index >= 0) v->pooled[ref->index] = static_cast<int16_t>(index);
  }
  if (index < 0) {
    if (!v->refused) NoMemoryMessage();
    v->refused = true;
    return 0;
  }
  // Leaving before the write-back flag is set keeps an override that only inherits the style from
  // gaining one of its own when the change has no effect.
  if (index == ref->index) return 1;
  ref->index = static_cast<uint8_t>(index);
  ref->flags |= kRefSet | kRefWriteBack;
  v->changed = true;
  return 1;
}

template <class Traits>
int ToIndex(ChartDoc* doc, int index, const typename Traits::Delta& delta) {
  DeltaVisit<Traits> v(doc, &delta);
  // The reference lives on the stack, so no object is touched. The index must fit a byte; after a
  // refusal it comes back as it was passed in.
  StyleRef ref{kRefSet, static_cast<uint8_t>(index), 0, nullptr};
  DeltaVisitor<Traits>(&ref, &v);
  return ref.index;
}

template <class Traits>
int ToObject(HGLOBAL object, const typename Traits::Delta& delta, bool* refused) {
  DeltaVisit<Traits> v(PageObjGetDoc(object), &delta);
  // Must precede the visit, which reaches only overrides already present in the curve's list.
  EnsureElementOverrides(object);
  Traits::Visit(object, DeltaVisitor<Traits>, &v);
  *refused = *refused || v.refused;
  // Tests changed, not refused: a visit stopped halfway may have stored new indexes already, and
  // those still need the redraw and the modified mark.
  if (!v.changed) return 0;
  if (v.doc) {
    InvalidateObjectArea(v.doc->window, object);
    SetPageModified(v.doc->window);
  }
  NotifyObjectChanged(object);
  return 1;
}

// The edited point: its effective style changed, stored in its own override.
template <class Traits>
int ToEditedPoint(ChartDoc* doc, PointEditState* state, const typename Traits::Delta& delta) {
  int part = -1, series = -1, side = 0;
  int32_t point = -1;
  GetEditPointKey(state, &part, &series, &point, &side);
  ElementAttrs effective{};
  {
    // The lock ends with this block, before the override is changed further down.
    DataLock<CurveRecord> curve(PageObjGetData(state->curve));
    if (!curve) return 0;
    GetElementAttrs(doc, curve.get(), part, series, point, side, &effective);
  }
  DeltaVisit<Traits> v(doc, &delta);
  StyleRef ref{kRefSet, *Traits::Field(&effective.attrs), 0, nullptr};
  DeltaVisitor<Traits>(&ref, &v);
  if (v.refused) return 0;
  // Nothing to store, yet the request succeeded, so the override is left alone and the result is
  // 1.
  if (!v.changed) return 1;
  return ChangeEditedPointOverride(state, [&](ElementAttrs& r) {
    *Traits::Field(&r.attrs) = ref.index;
    // Without the mask bit the stored index would not count as set by the override.
    r.attrs.mask |= Traits::kMaskBit;
  });
}

template <class Traits>
int ToSelection(ChartDoc* doc, const typename Traits::Delta& delta) {
  if (!doc) return 0;
  // A point being edited takes the change instead of the selection.
  if (PointEditState* state = AppPointEdit()) return ToEditedPoint<Traits>(doc, state, delta);
  HGLOBAL selection = DocSelectionList(doc);
  bool refused = false;
  // Stops at the first refusal, so the message appears once; objects handled before it keep their
  // new styles.
  for (HGLOBAL node = selection; node && !refused; node = HandleListNext(node))
    ToObject<Traits>(HandleListItem(node), delta, &refused);
  return selection && !refused ? 1 : 0;
}

}  // namespace

void ApplyLineDelta(LineStyleRecord* r, const LineStyleDelta& d) {
  // The explicit type makes both arguments agree with the record's field, whatever type the delta
  // uses.
  Set<uint32_t>(d.mask1 & kLineDashMask, &r->dashMask, d.dashMask);
  Set<uint32_t>(d.mask1 & kLineCrossMask, &r->crossMask, d.crossMask);
  Set<uint8_t>(d.mask1 & kLineMaskLength, &r->maskBits, d.maskLength);
  Set<uint8_t>(d.mask1 & kLinePeriod, &r->period, d.period);
  Set<uint16_t>(d.mask1 & kLineWidth, &r->width, static_cast<uint16_t>(d.width));
  Set<uint16_t>(d.mask2 & kLineMiterLimit, &r->miterLimit, static_cast<uint16_t>(d.miterLimit));
  Set<uint32_t>(d.mask1 & kLineColor, &r->color, d.color);
  Set<uint32_t>(d.mask1 & kLineSecondColor, &r->secondColor, d.secondColor);
  // Each mask flag opens a whole group of bits, so setting the cap alone gives 0x06 and leaves
  // join, dash mode and gaps as they were.
  uint16_t bits_mask = 0;
  if (d.mask1 & kLineTransparentGaps) bits_mask |= 0x01;
  if (d.mask2 & kLineCap) bits_mask |= 0x06;
  if (d.mask2 & kLineJoin) bits_mask |= 0x18;
  if (d.mask2 & kLineDashMode) bits_mask |= 0x60;
  r->bits = MergeBits(r->bits, d.bits, bits_mask);
}

void ApplyFillDelta(FillStyleRecord* r, const FillStyleDelta& d) {
  Set<uint8_t>(d.mask1 & kFillKind, &r->kind, d.kind);
  Set<uint8_t>(d.mask1 & kFillPattern, &r->pattern, d.pattern);
  uint16_t flag_mask = 0;
  // Flag k sits two places higher in mask1: k = 0 tests 0x04 and k = 5 tests 0x80. Flag bits 6 and
  // 7 of the record are kept in every case.
  for (int k = 0; k < 6; ++k)
    if (d.mask1 & (kFillFlagBit0 << k)) flag_mask |= static_cast<uint16_t>(1 << k);
  r->flags = static_cast<uint8_t>(MergeBits(r->flags, d.flags, flag_mask));
  Set<uint32_t>(d.mask2 & kFillColor, &r->color, d.color);
  Set<uint32_t>(d.mask2 & kFillSecondColor, &r->secondColor, d.secondColor);
  Set<int32_t>(d.mask2 & kFillSizeX, &r->sizeX, static_cast<int32_t>(d.sizeX));
  Set<int32_t>(d.mask2 & kFillSizeY, &r->sizeY, static_cast<int32_t>(d.sizeY));
}

int ApplyLineDeltaToSelection(ChartDoc* doc, const LineStyleDelta& delta) {
  return ToSelection<LineTraits>(doc, delta);
}
int ApplyFillDeltaToSelection(ChartDoc* doc, const FillStyleDelta& delta) {
  return ToSelection<FillTraits>(doc, delta);
}

int ApplyLineDeltaToObject(HGLOBAL object, const LineStyleDelta& delta) {
  // The refusal is not passed on, so a result of 0 can mean either no change or a full pool.
  bool refused = false;
  return ToObject<LineTraits>(object, delta, &refused);
}

int ApplyFillDeltaToObject(HGLOBAL object, const FillStyleDelta& delta) {
  bool refused = false;
  return ToObject<FillTraits>(object, delta, &refused);
}

int ApplyLineDeltaToIndex(ChartDoc* doc, int index, const LineStyleDelta& delta) {
  return ToIndex<LineTraits>(doc, index, delta);
}

int ApplyFillDeltaToIndex(ChartDoc* doc, int index, const FillStyleDelta& delta) {
  return ToIndex<FillTraits>(doc, index, delta);
}
