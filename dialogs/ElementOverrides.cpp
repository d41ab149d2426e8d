// A curve's override list: the overrides, found by exact key through an
// index kept beside the list, so that a redraw of many points with many
// overrides stays linear.
#include <new>
#include <unordered_map>

#include "dialogs/ElementAttrs.h"

#include "calc/DataSeam.h"
#include "base/MessageBox.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/DataLock.h"

// Keeps a curve's element overrides in an ordered list of slots and finds each by part, series,
// point and side. Lookups ask a hash index hung on the list, which is rebuilt when its slot count
// is out of step; when memory for it runs out they scan instead. Adding extends the index in
// place, while removals compact the list and then call Changed(). Merging secures a slot for its
// own key before it writes to the overrides that key covers.
IMPLEMENT_DYNAMIC(CElementOverride, CObject)

namespace {

struct KeyHash {
  size_t operator()(const ElementKey& k) const {
    // The unsigned casts stop a -1 from sign-extending over the other fields. Side shares bits
    // with the upper byte of series, so side 1, series 0 and side 0, series 256 pack alike; that
    // costs only a collision, as the map still compares whole keys.
    uint64_t v = (uint64_t{static_cast<uint16_t>(k.part)} << 48) ^ (uint64_t{static_cast<uint16_t>(k.series)} << 32) ^
                 static_cast<uint32_t>(k.point) ^ (uint64_t{k.side} << 40);
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<size_t>(v);
  }
};

// The first slot of each key, valid while the list keeps `count` slots.
struct OverrideKeyIndex {
  size_t count = 0;
  std::unordered_map<ElementKey, int, KeyHash> first;
};

// The list's index, rebuilt when the list changed; null when it cannot be
// built (the lookups then scan).
OverrideKeyIndex* KeyIndex(const CurvePtrArray* list) {
  auto* index = static_cast<OverrideKeyIndex*>(list->index.get());
  if (index && index->count == list->items.size()) return index;
  try {
    auto fresh = std::make_shared<OverrideKeyIndex>();
    fresh->first.reserve(list->items.size());
    // emplace keeps the first entry of a repeated key: with equal keys in slots 2 and 5 the index
    // answers 2, as ScanForKey would.
    for (size_t i = 0; i < list->items.size(); ++i)
      if (const CElementOverride* o = OverrideAt(list, i)) fresh->first.emplace(o->Key(), static_cast<int>(i));
    fresh->count = list->items.size();
    list->index = fresh;
    return fresh.get();
  } catch (const std::bad_alloc&) {
    list->index.reset();
    return nullptr;
  }
}

int ScanForKey(const ElementKey& key, const CurvePtrArray* list) {
  for (size_t i = 0; i < list->items.size(); ++i) {
    const CElementOverride* o = OverrideAt(list, i);
    if (o && o->Key() == key) return static_cast<int>(i);
  }
  return -1;
}

int FindKey(const ElementKey& key, const CurvePtrArray* list) {
  if (!list) return -1;
  const OverrideKeyIndex* index = KeyIndex(list);
  if (!index) return ScanForKey(key, list);
  auto it = index->first.find(key);
  return it == index->first.end() ? -1 : it->second;
}

// Deletes the slots `drop` picks, keeping the order of the others.
template <class Drop>
void RemoveSlots(CurvePtrArray* list, Drop drop) {
  // Survivors slide down over the gaps: dropping slot 1 of four moves 2 to 1 and 3 to 2, then the
  // resize cuts the tail. `drop` gets null for a slot that holds no CElementOverride.
  size_t kept = 0;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (drop(OverrideAt(list, i))) continue;
    if (kept != i) list->items[kept] = std::move(list->items[i]);
    ++kept;
  }
  if (kept == list->items.size()) return;
  list->items.resize(kept);
  list->Changed();
}

ElementKey MakeKey(int part, int series, int32_t point, int side) {
  return ElementKey{static_cast<int16_t>(part), static_cast<int16_t>(series), point, static_cast<uint8_t>(side)};
}

}  // namespace

// A -1 in `key` stands for every value, but a -1 in `k` is matched only by -1. So part 0, series
// -1, point -1 covers part 0, series 2, point 5, and not the reverse. Side has no wildcard.
bool KeyCovers(const ElementKey& key, const ElementKey& k) {
  return k.side == key.side && (key.part == -1 || k.part == key.part) && (key.series == -1 || k.series == key.series) &&
         (key.point == -1 || k.point == key.point);
}

CElementOverride::CElementOverride(const ElementKey& key) : record{} { SetKey(&record, key); }

std::unique_ptr<CurveArrayItem> CElementOverride::Clone() const {
  auto copy = std::unique_ptr<CElementOverride>(new CElementOverride(Key()));
  copy->record = record;
  return copy;
}

CurvePtrArray* CurveOverrideList(const CurveRecord* curve) {
  return curve ? CurveArrayFromId(curve->overrides) : nullptr;
}

CElementOverride* OverrideAt(const CurvePtrArray* list, size_t index) {
  if (!list || index >= list->items.size()) return nullptr;
  return dynamic_cast<CElementOverride*>(list->items[index].get());
}

int FindOverrideIndex(int part, int series, int32_t point, int side, const CurvePtrArray* list) {
  return FindKey(MakeKey(part, series, point, side), list);
}

int FindElementOverride(const CurveRecord* curve, int part, int series, int32_t point, int side, int* index) {
  if (!curve) return 0;
  const CurvePtrArray* list = CurveOverrideList(curve);
  const int found = FindOverrideIndex(part, series, point, side, list);
  // On a miss the index is the list's size, where an appended override would land: 3 for a list of
  // three, 0 for no list. With a null curve it is not written.
  if (index) *index = found >= 0 ? found : list ? static_cast<int>(list->items.size()) : 0;
  return found >= 0 ? 1 : 0;
}

int FindOrAddOverride(int part, int series, int32_t point, int side, CurvePtrArray* list) {
  if (!list) return -1;
  const ElementKey key = MakeKey(part, series, point, side);
  const int found = FindKey(key, list);
  if (found >= 0) return found;
  // Fetched before the append: afterwards the count would be one short and KeyIndex would rebuild
  // the whole map for each override added.
  OverrideKeyIndex* index = KeyIndex(list);
  const int at = static_cast<int>(list->items.size());
  try {
    list->items.push_back(std::unique_ptr<CurveArrayItem>(new CElementOverride(key)));
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return -1;
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  // The new slot is the last, so the index stays right with it added.
  if (index) {
    try {
      index->first.emplace(key, at);
      index->count = list->items.size();
    } catch (const std::bad_alloc&) {
      // The override stays added and its slot is still returned; only the index has failed to
      // follow.
      list->Changed();
    }
  }
  return at;
}

void RemoveElementOverride(const ElementKey& key, CurvePtrArray* list) {
  if (!list) return;
  RemoveSlots(list, [&](const CElementOverride* o) { return o && o->Key() == key; });
}

int MergeIntoMatchingOverrides(int part, int series, int32_t point, int side, const ElementAttrs& record,
                               CurvePtrArray* list) {
  const int own = FindOrAddOverride(part, series, point, side, list);
  if (own < 0) return -1;
  const ElementKey key = MakeKey(part, series, point, side);
  // This loop adds no slots, so `own` stays right. The slot made above is covered by its own key
  // and so gets the record too.
  for (size_t i = 0; i < list->items.size(); ++i) {
    CElementOverride* o = OverrideAt(list, i);
    if (o && KeyCovers(key, o->Key())) ApplyOverrideToAttrs(&o->record, record);
  }
  return own;
}

void DropOutputSideOverrides(const CurveRecord* curve) {
  CurvePtrArray* list = CurveOverrideList(curve);
  if (!list) return;
  RemoveSlots(list, [](const CElementOverride* o) { return !o || o->record.keySide == 1; });
}

void DeleteOverrideList(CurvePtrArray* list) {
  if (!list) return;
  list->items.clear();
  list->Changed();
}

namespace {
// An override with the element's exact key whose mask selects element flag 2
// and sets it hides the element.
bool ElementHidden(HGLOBAL curveData, int series, int32_t point, int side) {
  DataLock<CurveRecord> curve(curveData);
  int index = 0;
  // The lookup is exact and for part 0: an override for the whole series, with point -1, does not
  // hide its single points.
  if (!curve || !FindElementOverride(curve.get(), 0, series, point, side, &index)) return false;
  const CElementOverride* o = OverrideAt(CurveOverrideList(curve.get()), index);
  return o && (o->record.elementMask & kElemFlag2) && (o->record.elementMask & kElemFlag2Value);
}
}  // namespace

void RegisterElementOverrides() { AppDataVariableServices().elementHidden = ElementHidden; }
