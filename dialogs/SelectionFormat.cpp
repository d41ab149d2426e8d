// Attribute blocks carried to the selection, and the element overrides that
// receive them.
#include "dialogs/SelectionFormat.h"

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageChanged.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PointEdit.h"
#include "chart/SelectionOps.h"
#include "chart/TextObjectDraw.h"
#include "shell/ChartCommandTargets.h"
#include "win/kernel/DataLock.h"

namespace {

// The kinds whose own attribute block takes a format as it stands.
bool TakesOwnBlock(int kind) {
  switch (kind) {
    case OBJ_GRAPH:
    case OBJ_ARROW:
    case OBJ_FRAME:
    case OBJ_LEGEND:
    case OBJ_BACKDROP:
    case OBJ_POLYGON:
    case OBJ_ARC:
    case OBJ_OLE: return true;
    default: return false;
  }
}

// Bit 7 of subKind is the side: 0x83 gives side 1 and 0x03 side 0. The cast of `word` turns 0xFFFF
// into -1, the wildcard of KeyCovers.
ElementKey KeyOfRecord(const HitRecord& e) {
  return ElementKey{static_cast<int16_t>(e.word), e.series, e.point, static_cast<uint8_t>((e.subKind & 0x80) ? 1 : 0)};
}

ElementKey EditedKey(const PointEditState* state) {
  int part = -1, series = -1, side = 0;
  int32_t point = -1;
  GetEditPointKey(state, &part, &series, &point, &side);
  return ElementKey{static_cast<int16_t>(part), static_cast<int16_t>(series), point, static_cast<uint8_t>(side)};
}

// The edited point's curve when point-edit mode is on for this object (or
// for any object when none is given).
PointEditState* EditingOn(HGLOBAL object) {
  PointEditState* state = AppPointEdit();
  return state && (!object || state->curve == object) ? state : nullptr;
}

void MergeOwnBlock(HGLOBAL object, const StyleAttrs& block) {
  StyleAttrs attrs;
  // An object that yields no block is left alone, since setting a blank one would wipe its format.
  if (!PageObjGetAttrs(object, &attrs)) return;
  MergeAttrOverride(&attrs, block);
  PageObjSetAttrs(object, attrs);
}

// Text, axes and curves need more than a merge into one block: a text is refitted, an axis spreads
// the format over its parts and a curve keeps it in overrides. A kind that matches no branch is
// passed over.
void ApplyToObject(HGLOBAL object, const StyleAttrs& block) {
  const int kind = PageObjGetKind(object);
  if (kind == OBJ_TEXT) {
    ApplyAttrsToTextObject(object, block);
  } else if (kind == OBJ_AXIS) {
    ApplyAttrsToAxis(object, block);
  } else if (kind == OBJ_CURVE) {
    // Zeroed apart from the block, so its element mask selects no element flags to change.
    ElementAttrs record{};
    record.attrs = block;
    ApplyAttrsToListedElements(object, record);
  } else if (TakesOwnBlock(kind)) {
    MergeOwnBlock(object, block);
  }
}

// The line style of a block, given to the axis's own block or not.
StyleAttrs WithoutLineStyle(const StyleAttrs& block) {
  StyleAttrs copy = block;
  copy.mask &= static_cast<uint16_t>(~kAttrLineStyle);
  return copy;
}

// The parts of an axis its selected-element records name.
enum AxisPart { kPartLabels = 0, kPartLine = 1, kPartTitle = 2, kPartGrid = 3 };

void ApplyToAxisPart(AxisRecord* axis, int part, const StyleAttrs& block) {
  switch (part) {
    // Labels and line share the axis's own block, so a format given to one shows on the other.
    case kPartLabels:
    case kPartLine: MergeAttrOverride(&axis->attrs, block); break;
    case kPartTitle: MergeAttrOverride(&axis->titleAttrs, block); break;
    case kPartGrid:
      // The grid keeps its line style in fields of its own. The style goes there and is taken out
      // of the block before the merge, or the axis line would change with the grid.
      if (block.mask & kAttrLineStyle) axis->gridMajorStyle = axis->gridMinorStyle = block.lineStyle;
      MergeAttrOverride(&axis->attrs, WithoutLineStyle(block));
      break;
    default: break;
  }
}

int SetAttrsSlot(ChartDoc* doc, const StyleAttrs* block) { return block ? ApplyAttrsToSelection(doc, *block) : 0; }

}  // namespace

// Runs `use` while the curve record is locked, so the pointers it gets must not be kept after it
// returns. A 0 means that there was no usable record or list, or that `use` itself returned 0.
int OverrideList(HGLOBAL curve, const std::function<int(CurveRecord*, CurvePtrArray*)>& use) {
  HGLOBAL data = PageObjGetData(curve);
  if (!data || GlobalSize(data) < sizeof(CurveRecord)) return 0;
  DataLock<CurveRecord> record(data);
  CurvePtrArray* list = record ? CurveOverrideList(record.get()) : nullptr;
  return list ? use(record.get(), list) : 0;
}

ElementKey CurveHeaderKey(HGLOBAL curve_object) {
  ObjectLock o(curve_object);
  if (!o) return kWholeSide;
  return ElementKey{static_cast<int16_t>(o->selKind), o->selSeries, o->selPoint,
                    static_cast<uint8_t>(o->selSide ? 1 : 0)};
}

std::vector<ElementKey> CurveSelectedKeys(HGLOBAL curve_object) {
  std::vector<ElementKey> keys;
  for (HGLOBAL node = PageObjGetElements(curve_object); node; node = HandleListNext(node)) {
    DataLock<HitRecord> e(HandleListItem(node));
    if (e) keys.push_back(KeyOfRecord(*e));
  }
  // A curve with no selected-element records still gives one key, from its header. For an object
  // of another kind the result can be empty.
  if (keys.empty() && PageObjGetKind(curve_object) == OBJ_CURVE) keys.push_back(CurveHeaderKey(curve_object));
  return keys;
}

int ChangeEditedPointOverride(PointEditState* state, const std::function<void(ElementAttrs&)>& change) {
  if (!state) return 0;
  const ElementKey key = EditedKey(state);
  // The override is changed in place under the lock. Redrawing and marking the page come after
  // OverrideList has returned and only on success, so a failed attempt leaves the page unmarked.
  const int done = OverrideList(state->curve, [&](CurveRecord*, CurvePtrArray* list) {
    const int slot = FindOrAddOverride(key.part, key.series, key.point, key.side, list);
    CElementOverride* o = slot >= 0 ? OverrideAt(list, static_cast<size_t>(slot)) : nullptr;
    if (!o) return 0;
    change(o->record);
    return 1;
  });
  if (!done) return 0;
  InvalidateObjectArea(state->chartWindow, state->curve);
  SetPageModified(state->chartWindow);
  return 1;
}

int GetEditPointAttrs(const PointEditState* state, StyleAttrs* out) {
  *out = StyleAttrs{};
  // Returns 1 here too, with `out` already blank.
  if (!state) return 1;
  DataLock<const CurveRecord> c(PageObjGetData(state->curve));
  ElementAttrs attrs;
  GetElementAttrs(DocOfChartWindow(state->chartWindow), c.get(), state->elementKind, state->currentSeries,
                  state->currentPoint, state->side, &attrs);
  *out = attrs.attrs;
  return 1;
}

int SetEditPointAttrs(PointEditState* state, const StyleAttrs& block) {
  ChangeEditedPointOverride(state, [&](ElementAttrs& record) { MergeAttrOverride(&record.attrs, block); });
  // Also 1 when no override could be made; ChangeEditedPointOverride is the one that tells.
  return 1;
}

int ApplyAttrsToSelection(ChartDoc* doc, const StyleAttrs& block) {
  if (!doc) return 0;
  // In point-edit mode the format goes to the edited point alone and the selection is not touched.
  if (PointEditState* state = EditingOn(HGLOBAL())) {
    return ChangeEditedPointOverride(state, [&](ElementAttrs& r) { MergeAttrOverride(&r.attrs, block); });
  }
  HGLOBAL selection = DocSelectionList(doc);
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // Invalidated before and after the change, because the format can alter the area the object
    // covers, as when a text is refitted.
    InvalidateObjectArea(doc->window, object);
    ApplyToObject(object, block);
    InvalidateObjectArea(doc->window, object);
    NotifyObjectChanged(object);
  }
  if (!selection) return 0;
  SetPageModified(doc->window);
  return 1;
}

int ApplyAttrsToAxis(HGLOBAL axis, const StyleAttrs& block) {
  HGLOBAL data = PageObjGetData(axis);
  if (!axis || !data || GlobalSize(data) < sizeof(AxisRecord)) return 0;
  DataLock<AxisRecord> record(data);
  if (!record) return 0;
  HGLOBAL elements = PageObjGetElements(axis);
  for (HGLOBAL node = elements; node; node = HandleListNext(node)) {
    DataLock<HitRecord> e(HandleListItem(node));
    if (e) ApplyToAxisPart(record.get(), static_cast<int16_t>(e->word), block);
  }
  // With parts selected only those were changed. With none, the format goes to the whole axis: its
  // own block, the title, and the line style of grids and ticks, which the grid part alone does
  // not extend to the ticks.
  if (elements) return 1;
  MergeAttrOverride(&record->attrs, block);
  if (block.mask & kAttrLineStyle) {
    record->gridMajorStyle = record->gridMinorStyle = block.lineStyle;
    record->tickMajorStyle = record->tickMinorStyle = block.lineStyle;
  }
  MergeAttrOverride(&record->titleAttrs, block);
  return 1;
}

int ApplyAttrsToTextObject(HGLOBAL text, const StyleAttrs& block) {
  if (PageObjGetKind(text) != OBJ_TEXT) return 0;
  MergeOwnBlock(text, block);
  // Has to follow the merge, so that the size is worked out from the new attributes.
  FitTextObjectSize(text);
  return 1;
}

int ApplyAttrsToListedElements(HGLOBAL curve, const ElementAttrs& record) {
  const std::vector<ElementKey> keys = CurveSelectedKeys(curve);
  return OverrideList(curve, [&](CurveRecord*, CurvePtrArray* list) {
    // Stops at the first key that gets no slot; what was merged for earlier keys stays.
    for (const ElementKey& k : keys)
      if (MergeIntoMatchingOverrides(k.part, k.series, k.point, k.side, record, list) < 0) return 0;
    return 1;
  });
}

int EnsureElementOverrides(HGLOBAL object) {
  // Succeeds for other kinds, which have no overrides to prepare. For a curve being point-edited
  // only the edited point gets a slot, otherwise each selected element does.
  if (PageObjGetKind(object) != OBJ_CURVE) return 1;
  PointEditState* state = EditingOn(object);
  const std::vector<ElementKey> keys = state ? std::vector<ElementKey>{EditedKey(state)} : CurveSelectedKeys(object);
  return OverrideList(object, [&](CurveRecord*, CurvePtrArray* list) {
    for (const ElementKey& k : keys)
      if (FindOrAddOverride(k.part, k.series, k.point, k.side, list) < 0) return 0;
    return 1;
  });
}

int SelectedElementHasOverride(HGLOBAL object) {
  if (PageObjGetKind(object) != OBJ_CURVE) return 0;
  PointEditState* state = EditingOn(object);
  // Outside point-edit mode the header's key alone is asked about, not the list of selected
  // elements. The match is exact, so an override for the whole series does not count for one of
  // its points.
  const ElementKey k = state ? EditedKey(state) : CurveHeaderKey(object);
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(CurveRecord)) return 0;
  DataLock<CurveRecord> curve(data);
  int index = 0;
  return curve && FindElementOverride(curve.get(), k.part, k.series, k.point, k.side, &index) ? 1 : 0;
}

int ClearSelectedElementFormat(HWND chart_window) {
  ChartDoc* doc = DocOfChartWindow(chart_window);
  if (!doc) return 0;
  PointEditState* state = EditingOn(HGLOBAL());
  HGLOBAL curve = state ? state->curve : HandleListItem(DocSelectionList(doc));
  if (!SelectedElementHasOverride(curve)) return 0;
  // Chosen the same way as in SelectedElementHasOverride, so the key removed is the key just
  // found.
  const ElementKey key = state ? EditedKey(state) : CurveHeaderKey(curve);
  // Saved before the removal, while the override is still there to be kept, and after the test
  // above, so that a command with nothing to clear adds no undo step.
  SaveFormattingUndo(chart_window);
  OverrideList(curve, [&](CurveRecord*, CurvePtrArray* list) {
    RemoveElementOverride(key, list);
    return 1;
  });
  InvalidatePage(chart_window);
  SetPageModified(chart_window);
  return 1;
}

void RegisterSelectionFormat() {
  ChartCommandTargets& t = AppChartCommandTargets();
  // Goes through SetAttrsSlot because the slot passes the block as a pointer; a null one applies
  // nothing and gives 0.
  t.applyAttrsToSelection = SetAttrsSlot;
  t.clearSelectedElementFormat = ClearSelectedElementFormat;
}
