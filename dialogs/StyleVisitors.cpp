// The visitors of one page object: its own block, an axis's parts, a curve's
// own block, symbols and overrides, a group's members before its own block.
#include <cstring>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/StyleRefs.h"
#include "gfx/DrawState.h"
#include "gfx/FillStylePool.h"
#include "win/kernel/DataLock.h"

namespace {

// Finds the table indexes stored in one page object and passes each to a callback as a StyleRef,
// storing the index again when the callback asks for a write-back. The object's kind picks the
// route: a plain attribute block, a group's members, an axis's slots, or a curve with its symbols
// and overrides. A Visit travels down unchanged except for the group depth, and a zero from the
// callback ends the whole walk. Pictures have no field in an attribute block, so they are reached
// through fill styles and symbol words instead.
enum Table { kFonts, kFormats, kLines, kFills, kPictures };

struct Visit {
  Table table;
  int selectedOnly;
  int all;
  StyleRefCallback callback;
  void* context;
  // Number of groups entered so far, 0 for the object the visit started with.
  int depth;
};

uint16_t MaskBit(Table t) {
  switch (t) {
    case kFonts: return kAttrFont;
    case kFormats: return kAttrNumberFormat;
    case kLines: return kAttrLineStyle;
    case kFills: return kAttrFillStyle;
    // No attribute bit stands for a picture; zero makes a mask test fail.
    case kPictures: return 0;
  }
  return 0;
}

uint8_t* FieldOf(StyleAttrs* a, Table t) {
  switch (t) {
    case kFonts: return &a->font;
    case kFormats: return &a->numberFormat;
    case kLines: return &a->lineStyle;
    case kFills: return &a->fillStyle;
    // The null must not reach VisitBlock, so picture visits avoid attribute blocks altogether.
    case kPictures: return nullptr;
  }
  return nullptr;
}

// Calls back on one index byte; a write-back stores the new index.
int VisitByte(uint8_t* index, bool set, int16_t which, const void* element, const Visit& v, bool* changed) {
  StyleRef ref{static_cast<uint8_t>(set ? kRefSet : 0), *index, which, element};
  const int result = v.callback(&ref, v.context);
  // The new index is stored even when the callback also stops the visit. The changed flag is only
  // ever raised, so a caller can collect several references in one flag.
  if (ref.flags & kRefWriteBack) {
    *index = ref.index;
    *changed = true;
  }
  return result;
}

// The table's field of an attribute block; a write-back also sets its mask bit.
int VisitBlock(StyleAttrs* block, int16_t which, const void* element, const Visit& v, bool* changed) {
  const uint16_t bit = MaskBit(v.table);
  // A separate flag is needed because the caller's may already be true from an earlier reference,
  // which would set this mask bit wrongly.
  bool wrote = false;
  const int result = VisitByte(FieldOf(block, v.table), (block->mask & bit) != 0, which, element, v, &wrote);
  if (wrote) {
    block->mask |= bit;
    *changed = true;
  }
  return result;
}

// Declared early because groups and their members call each other in turn.
int VisitObject(HGLOBAL object, const Visit& v);

// ---- Ordinary objects and groups ---------------------------------------------------------

int VisitOwnBlock(HGLOBAL object, const Visit& v) {
  StyleAttrs block;
  if (!PageObjGetAttrs(object, &block)) return 0;
  bool changed = false;
  const int result = VisitBlock(&block, 0, nullptr, v, &changed);
  // The block is a copy, so a callback that stops the visit leaves the object as it was, even if
  // it asked for a write-back.
  if (result && changed) PageObjSetAttrs(object, block);
  return result;
}

// Each member of a group one level deeper; 0 past the depth limit.
int VisitMembers(HGLOBAL group, const Visit& v, int (*visit)(HGLOBAL, const Visit&)) {
  // The starting group has depth 0, so groups at depths 0 to 31 are entered and one at depth 32
  // ends the visit.
  if (v.depth >= kMaxGroupDepth) return 0;
  Visit inner = v;
  ++inner.depth;
  // Only the list handle is taken under the lock; the group's record is released before its
  // members are visited.
  HGLOBAL members;
  {
    DataLock<GroupRecord> record(PageObjGetData(group));
    if (!record) return 0;
    members = HGLOBAL(record->members);
  }
  for (HGLOBAL node = members; node; node = HandleListNext(node))
    if (!visit(HandleListItem(node), inner)) return 0;
  return 1;
}

int VisitGroup(HGLOBAL object, const Visit& v) {
  // A member that stops the visit also keeps the group's own block from being visited.
  if (!VisitMembers(object, v, VisitObject)) return 0;
  return VisitOwnBlock(object, v);
}

// ---- Axes ---------------------------------------------------------------------------------

struct AxisSlot {
  int16_t which;
  int16_t part;  // the selected-element part that names it
};

// The references of a table, in the order of a whole visit.
int AxisSlots(Table t, AxisSlot* out) {
  // The output array needs room for six slots, the line table's count. Parts are 0 for labels, 1
  // for the line and its ticks, 2 for the title and 3 for the grids.
  switch (t) {
    case kFonts:
    case kFormats:
      out[0] = {kAxisLabels, 0};
      out[1] = {kAxisTitle, 2};
      return 2;
    case kLines:
      out[0] = {kAxisLine, 1};
      out[1] = {kAxisTickMajor, 1};
      out[2] = {kAxisTickMinor, 1};
      out[3] = {kAxisTitle, 2};
      out[4] = {kAxisGridMajor, 3};
      out[5] = {kAxisGridMinor, 3};
      return 6;
    case kFills:
      out[0] = {kAxisLine, 1};
      out[1] = {kAxisTitle, 2};
      return 2;
    case kPictures: return 0;
  }
  return 0;
}

int VisitAxisSlot(AxisRecord* axis, const AxisSlot& slot, const void* element, const Visit& v, bool* changed) {
  switch (slot.which) {
    case kAxisLabels:
    // Labels and line share one block without clashing, since each table reads its own field of
    // it.
    case kAxisLine: return VisitBlock(&axis->attrs, slot.which, element, v, changed);
    case kAxisTitle: return VisitBlock(&axis->titleAttrs, slot.which, element, v, changed);
    // Ticks and grids are bare index bytes with no mask, so they are always handed over as set.
    case kAxisTickMajor: return VisitByte(&axis->tickMajorStyle, true, slot.which, element, v, changed);
    case kAxisTickMinor: return VisitByte(&axis->tickMinorStyle, true, slot.which, element, v, changed);
    case kAxisGridMajor: return VisitByte(&axis->gridMajorStyle, true, slot.which, element, v, changed);
    case kAxisGridMinor: return VisitByte(&axis->gridMinorStyle, true, slot.which, element, v, changed);
  }
  return 1;
}

int VisitAxis(HGLOBAL object, const Visit& v) {
  // Slots are changed in place in the locked record, so what was written before a stop remains.
  DataLock<AxisRecord> axis(PageObjGetData(object));
  if (!axis) return 0;
  AxisSlot slots[6];
  const int count = AxisSlots(v.table, slots);
  bool changed = false;
  if (!v.selectedOnly) {
    for (int i = 0; i < count; ++i)
      if (!VisitAxisSlot(axis.get(), slots[i], nullptr, v, &changed)) return 0;
    return 1;
  }
  for (HGLOBAL node = PageObjGetElements(object); node; node = HandleListNext(node)) {
    DataLock<HitRecord> element(HandleListItem(node));
    if (!element) continue;
    // For lines, a selected part 1 gives the axis line and both tick styles. Two selected records
    // naming the same part visit its slots twice, the second time with the index the first visit
    // stored.
    for (int i = 0; i < count; ++i)
      if (slots[i].part == static_cast<int16_t>(element->word) &&
          !VisitAxisSlot(axis.get(), slots[i], element.get(), v, &changed))
        return 0;
  }
  return 1;
}

// ---- Curves -----------------------------------------------------------------------------

uint16_t SymbolClassOf(uint16_t word) { return (word & kSymbolClassMask) >> kSymbolClassShift; }

// The symbol's font (character symbols) or picture (picture symbols).
int VisitSymbol(ElementAttrs* r, const Visit& v, bool* changed) {
  // Without the all flag, a record that does not set its symbol has nothing to hand over.
  if (!(r->elementMask & kElemSymbol) && !v.all) return 1;
  const uint16_t cls = SymbolClassOf(r->symbolWord);
  const bool set = (r->elementMask & kElemSymbol) != 0;
  if (v.table == kFonts && cls == kSymbolCharacter) {
    uint8_t font = static_cast<uint8_t>((r->symbolWord & kSymbolFontMask) >> kSymbolFontShift);
    bool wrote = false;
    const int result = VisitByte(&font, set, 0, nullptr, v, &wrote);
    // A new font index of 32 or more is not stored in the symbol word; the symbol then keeps its
    // old font.
    if (wrote && font < 32) {
      r->symbolWord = static_cast<uint16_t>((r->symbolWord & ~kSymbolFontMask) | (font << kSymbolFontShift));
      // Under the all flag the record may not have set a symbol before; from here on the whole
      // word counts as its own.
      r->elementMask |= kElemSymbol;
      *changed = true;
    }
    return result;
  }
  if (v.table == kPictures && cls == kSymbolPicture) {
    uint8_t picture = static_cast<uint8_t>(r->symbolWord & kSymbolTypeMask);
    bool wrote = false;
    const int result = VisitByte(&picture, set, 0, nullptr, v, &wrote);
    if (wrote) {
      r->symbolWord = static_cast<uint16_t>((r->symbolWord & ~kSymbolTypeMask) | picture);
      r->elementMask |= kElemSymbol;
      *changed = true;
    }
    return result;
  }
  return 1;
}

// One record of the curve: the table's field (skipped when the record does
// not set it, unless the all flag is on), then its symbol.
int VisitCurveRecord(ElementAttrs* r, const Visit& v, bool* changed) {
  // Pictures skip the block, which has no field for them, and go straight to the symbol.
  if (v.table != kPictures && ((r->attrs.mask & MaskBit(v.table)) || v.all))
    if (!VisitBlock(&r->attrs, 0, nullptr, v, changed)) return 0;
  return VisitSymbol(r, v, changed);
}

// The curve's own block and symbol word, as a record of their own.
int VisitCurveOwn(CurveRecord* curve, const Visit& v) {
  ElementAttrs own{};
  own.attrs = curve->attrs;
  // The curve's own symbol word has no mask, so it is marked as set and always handed over when
  // its class fits the table.
  own.elementMask = kElemSymbol;
  own.symbolWord = curve->symbolWord;
  bool changed = false;
  const int result = VisitCurveRecord(&own, v, &changed);
  if (changed) {
    curve->attrs = own.attrs;
    curve->symbolWord = own.symbolWord;
  }
  return result;
}

// Whether a record sets the table's field itself (a character symbol's font
// and a picture symbol's picture come with the symbol word too).
bool SetsOwnField(const ElementAttrs& r, Table t) {
  // False makes the caller work out the effective attributes, which supply the symbol word holding
  // the picture. A font needs the same when the record sets a font but no symbol.
  if (t == kPictures) return false;
  if (t == kFonts && !(r.elementMask & kElemSymbol)) return false;
  return (r.attrs.mask & MaskBit(t)) != 0;
}

// Overrides matching one selected element, each on the element's effective
// attributes under the override's own masks.
int VisitSelectedElement(ChartDoc* doc, CurveRecord* curve, const ElementKey& key, const Visit& v) {
  CurvePtrArray* list = CurveOverrideList(curve);
  for (size_t i = 0; list && i < list->items.size(); ++i) {
    CElementOverride* o = OverrideAt(list, i);
    // One selected key may cover several overrides, and each is visited. An override covered by
    // two selected keys is visited once for each.
    if (!o || !KeyCovers(key, o->Key())) continue;
    // An override that sets the field hands over its own; one that does not,
    // the element's effective field under the override's masks.
    ElementAttrs effective = o->record;
    if (!SetsOwnField(o->record, v.table)) {
      const ElementKey k = o->Key();
      GetElementAttrs(doc, curve, k.part, k.series, k.point, k.side, &effective);
      CopyElementAttrMask(&effective, &o->record);
    }
    bool changed = false;
    const int result = VisitCurveRecord(&effective, v, &changed);
    // The whole record is replaced, inherited values included, but under the override's own masks
    // plus the bit of a field just written.
    if (changed) o->record = effective;
    if (!result) return 0;
  }
  // Selecting the whole side also means the curve itself. It comes after the loop, so the
  // effective attributes above were worked out before the curve's own block changed.
  if (key == kWholeSide) return VisitCurveOwn(curve, v);
  return 1;
}

int VisitCurve(HGLOBAL object, const Visit& v) {
  DataLock<CurveRecord> curve(PageObjGetData(object));
  if (!curve) return 0;
  if (v.selectedOnly) {
    ChartDoc* doc = PageObjGetDoc(object);
    for (const ElementKey& key : CurveSelectedKeys(object))
      if (!VisitSelectedElement(doc, curve.get(), key, v)) return 0;
    return 1;
  }
  // A whole visit takes the curve's own block first, then each override's record as stored,
  // without working out effective attributes.
  if (!VisitCurveOwn(curve.get(), v)) return 0;
  CurvePtrArray* list = CurveOverrideList(curve.get());
  for (size_t i = 0; list && i < list->items.size(); ++i) {
    CElementOverride* o = OverrideAt(list, i);
    if (!o) continue;
    ElementAttrs copy = o->record;
    bool changed = false;
    const int result = VisitCurveRecord(&copy, v, &changed);
    // Written back before the result is tested, so a change made by a callback that then stops is
    // kept.
    if (changed) o->record = copy;
    if (!result) return 0;
  }
  return 1;
}

int VisitObject(HGLOBAL object, const Visit& v) {
  switch (PageObjGetKind(object)) {
    case OBJ_GROUP: return VisitGroup(object, v);
    case OBJ_AXIS: return VisitAxis(object, v);
    case OBJ_CURVE: return VisitCurve(object, v);
    default: return VisitOwnBlock(object, v);
  }
}

int Run(HGLOBAL object, Table table, int selected_only, int all, StyleRefCallback callback, void* context) {
  // Only the callback is checked here; the object goes to the visitor as it is.
  if (!callback) return 0;
  return VisitObject(object, Visit{table, selected_only, all, callback, context, 0});
}

// ---- Pictures -----------------------------------------------------------------------------

struct PictureFills {
  ChartDoc* doc;
  StyleRefCallback callback;
  void* context;
};

// A fill reference naming a picture fill hands its picture over; a new
// picture index becomes a fill style found or added for it.
int VisitFillPicture(StyleRef* fill_ref, void* context) {
  auto* p = static_cast<PictureFills*>(context);
  const FillStyle* fill = DocGetFillStyle(p->doc, fill_ref->index);
  // Other fills have no picture to offer, and 1 lets the walk go on to the next reference.
  if (!fill || fill->kind != kPictureFill) return 1;
  // The inner reference keeps only the set flag of the fill reference, marks itself as a fill
  // picture and carries the pattern as its index.
  StyleRef ref{static_cast<uint8_t>((fill_ref->flags & kRefSet) | kRefFillPicture), fill->pattern, fill_ref->which,
               fill_ref->element};
  const int result = p->callback(&ref, p->context);
  if (ref.flags & kRefWriteBack) {
    FillStyleRecord record;
    FillStyleToRecord(&record, fill);
    record.pattern = ref.index;
    const int index = FillStylePoolAddRecord(record, p->doc->fillStyles.get());
    // If style 4 shows picture 2 and the callback asks for 5, a copy of style 4 with pattern 5 is
    // pooled, and the reference takes the index that gives, say 9. Style 4 itself stays as it is
    // for its other users. When the pool refuses, the reference keeps style 4.
    if (index >= 0 && index != fill_ref->index) {
      fill_ref->index = static_cast<uint8_t>(index);
      fill_ref->flags |= kRefWriteBack;
    }
  }
  return result;
}

// Picture symbols of curves, in groups too.
int VisitSymbolPictures(HGLOBAL object, const Visit& v) {
  const int kind = PageObjGetKind(object);
  if (kind == OBJ_CURVE) return VisitCurve(object, v);
  // Other kinds have no symbols, so they count as visited.
  if (kind != OBJ_GROUP) return 1;
  // Passes itself down instead of VisitObject, so no attribute block is asked for a picture field.
  return VisitMembers(object, v, VisitSymbolPictures);
}

}  // namespace

int VisitFontRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context) {
  return Run(object, kFonts, selected_only, all, callback, context);
}

int VisitNumberFormatRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context) {
  return Run(object, kFormats, selected_only, all, callback, context);
}

int VisitLineStyleRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context) {
  return Run(object, kLines, selected_only, all, callback, context);
}

int VisitFillStyleRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context) {
  return Run(object, kFills, selected_only, all, callback, context);
}

int VisitPictureRefs(HGLOBAL object, int selected_only, int include_fill_pictures, int all, StyleRefCallback callback,
                     void* context) {
  if (!callback) return 0;
  int result = 1;
  if (include_fill_pictures) {
    PictureFills fills{PageObjGetDoc(object), callback, context};
    // The fill pass looks styles up in the document's pool and cannot run without one; the symbol
    // pass alone does not need it.
    if (!fills.doc) return 0;
    result = VisitFillStyleRefs(object, selected_only, all, VisitFillPicture, &fills);
    if (!result) return 0;
  }
  // Runs only after the fill pass was completed, and its result is the one returned.
  return VisitSymbolPictures(object, Visit{kPictures, selected_only, all, callback, context, 0});
}
