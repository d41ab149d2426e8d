// Whole-document walks, the renumbering and counting callbacks, and the
// purges of unused table entries.
#include <new>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "dialogs/StyleRefs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/CellFormat.h"
#include "base/HandleList.h"

// Runs a callback over the style references of a document and builds the purges of unused table
// entries on such walks. A walk covers the selection, or all objects followed by the worksheets
// where the table has a sheet visitor, and ends at the first zero result. A purge counts the
// references to an entry, renumbers the references through an IndexMap when there are none, and
// only then removes the entry.
IMPLEMENT_DYNAMIC(IndexMap, CObject)

namespace {

using ObjectVisitor = int (*)(HGLOBAL, int, int, StyleRefCallback, void*);
using SheetVisitor = BOOL (*)(StyleRefCallback, void*, Worksheet*);

int VisitAll(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context, ObjectVisitor visit,
             SheetVisitor sheets) {
  if (!doc || !callback) return 0;
  // An empty selection or document counts as a completed walk and gives 1.
  int result = 1;
  if (selected_only) {
    for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node))
      if (!(result = visit(HandleListItem(node), 1, all, callback, context))) return 0;
    return result;
  }
  for (int i = 0; doc->objects && i < doc->objects->Count(); ++i)
    if (!(result = visit(ObjArrayGet(i, doc->objects.get()), 0, all, callback, context))) return 0;
  // Line and fill walks pass no sheet visitor and skip this loop; empty worksheet slots are passed
  // over.
  for (int w = 0; sheets && w < doc->worksheetCount; ++w)
    if (doc->worksheets[w] && !(result = sheets(callback, context, doc->worksheets[w]))) return 0;
  return result;
}

using DocWalker = int (*)(ChartDoc*, int, int, StyleRefCallback, void*);

// Removes each entry no reference names, from the last down, renumbering the
// references above it first.
template <class Remove>
void PurgeUnused(ChartDoc* doc, int count, DocWalker walk, Remove remove) {
  // Going down means a removal shifts only entries already checked, so the indexes still to come
  // stay valid.
  for (int i = count - 1; i >= 0; --i) {
    RefCount uses{i, 0};
    walk(doc, 0, 0, CountStyleRef, &uses);
    if (uses.count) continue;
    IndexMap map(doc, doc);
    // Unmoved indexes are mapped too, because renumbering turns an index missing from the map into
    // 0. With count 5 and i = 2 the pairs are 0-0, 1-1, 2-2, 3-2 and 4-3. If the map cannot grow,
    // the purge ends before any reference to this entry's table is renumbered.
    for (int j = 0; j < count; ++j)
      if (!IndexMapAdd(j, j > i ? j - 1 : j, &map)) return;
    walk(doc, 0, 0, RenumberStyleRef, &map);
    remove(i);
    // The next map must cover only the entries that are left.
    --count;
  }
}

}  // namespace

int VisitAllLineStyleRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context) {
  return VisitAll(doc, selected_only, all, callback, context, VisitLineStyleRefs, nullptr);
}

int VisitAllFillStyleRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context) {
  return VisitAll(doc, selected_only, all, callback, context, VisitFillStyleRefs, nullptr);
}

int VisitAllFontRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context) {
  return VisitAll(doc, selected_only, all, callback, context, VisitFontRefs, WorksheetVisitFontRefs);
}

int VisitAllNumberFormatRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context) {
  return VisitAll(doc, selected_only, all, callback, context, VisitNumberFormatRefs, WorksheetVisitNumberFormatRefs);
}

int IndexMapAdd(int old_index, int new_index, IndexMap* map) {
  if (!map) return 0;
  try {
    // Old 3 and new 2 are packed as 0x00020003; both are cut to 16 bits.
    map->entries.push_back((static_cast<uint32_t>(new_index & 0xFFFF) << 16) | (old_index & 0xFFFF));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

bool IndexMapLookup(int old_index, int* new_index, const IndexMap* map) {
  if (!map) return false;
  // With duplicate old indexes the earliest entry wins. When none matches, new_index is left
  // untouched.
  for (uint32_t e : map->entries)
    if (static_cast<int>(e & 0xFFFF) == old_index) {
      *new_index = static_cast<int>(e >> 16);
      return true;
    }
  return false;
}

// A reference whose owner does not set the field names nothing: it is left
// alone, so that renumbering never gives a cell style a font it did not have.
int RenumberStyleRef(StyleRef* ref, void* context) {
  auto* map = static_cast<const IndexMap*>(context);
  if (!ref || !map) return 0;
  if (!(ref->flags & kRefSet)) return 1;
  int mapped = 0;
  // An index that maps to itself returns without the write-back flag, so its owner is not
  // rewritten.
  if (IndexMapLookup(ref->index, &mapped, map) && mapped == ref->index) return 1;
  ref->index = static_cast<uint8_t>(mapped);
  ref->flags |= kRefWriteBack;
  return 1;
}

int CountStyleRef(StyleRef* ref, void* context) {
  auto* counter = static_cast<RefCount*>(context);
  // Skips unset references just as renumbering does, so an inherited index does not keep an entry
  // alive.
  if (ref && counter && (ref->flags & kRefSet) && ref->index == counter->index) ++counter->count;
  return 1;
}

void PurgeUnusedLineStyles(ChartDoc* doc) {
  if (!doc || !doc->lineStyles) return;
  PurgeUnused(doc, doc->lineStyles->Count(), VisitAllLineStyleRefs, [&](int i) { doc->lineStyles->RemoveAt(i); });
}

void PurgeUnusedFillStyles(ChartDoc* doc) {
  if (!doc || !doc->fillStyles) return;
  PurgeUnused(doc, doc->fillStyles->Count(), VisitAllFillStyleRefs, [&](int i) { doc->fillStyles->RemoveAt(i); });
}

void PurgeUnusedFonts(ChartDoc* doc) {
  if (!doc) return;
  PurgeUnused(doc, HandleListCount(doc->fonts), VisitAllFontRefs, [&](int i) {
    // The block is looked up by position before it leaves the list, and freed only once the list
    // no longer holds it.
    HGLOBAL block = HandleListNth(doc->fonts, i);
    HandleListRemove(&doc->fonts, block);
    GlobalFree(block);
  });
}
