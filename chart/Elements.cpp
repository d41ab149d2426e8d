// The selectable elements of an object, numbered as keyboard selection and
// the status line count them.
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "base/HandleList.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Axes of the X, Y and Z types with title text offer the title as element 2.
bool AxisHasTitle(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return a && a->axisType <= 2 && a->title.length != 0;
}

// Undo copies and hidden objects offer no elements: the count is 0, the selected element -1, and
// selecting fails.
bool Selectable(HGLOBAL object) {
  return !PageObjIsUndoCopy(object) && (PageObjGetFlags(object) & OF_VISIBLE);
}

// Elements one side of a curve contributes.
int SideElements(int series) { return series == 0 ? 0 : series == 1 ? 1 : series + 1; }

// The side and series (-1 for all) of a curve element; false beyond the counts.
bool CurveElement(HGLOBAL curve, int element, int* side, int* series) {
  // Source elements come first, then processed ones. With 3 source series and 1 processed,
  // elements 0 to 3 are the source side (0 the whole side, 2 its series 1), and element 4 is the
  // processed side with series -1.
  int s[2];
  CurveSeriesCounts(curve, &s[0], &s[1]);
  for (int k = 0; k < 2; ++k) {
    int n = SideElements(s[k]);
    if (element < n) {
      *side = k;
      *series = s[k] == 1 || element == 0 ? -1 : element - 1;
      return true;
    }
    element -= n;
  }
  return false;
}

}  // namespace

// Counted from the hit records, so the result reflects what the last drawing recorded. The highest
// series index plus one is the count: series 0 and 2 give 3. Bit 0x80 of the sub-kind marks the
// processed side.
void CurveSeriesCounts(HGLOBAL curve, int* source, int* processed) {
  int s[2] = {0, 0};
  ObjectLock o(curve);
  if (o) {
    const HitRecord* hits = o.Hits();
    for (int i = 0; i < o->hitCount; ++i) {
      int side = hits[i].subKind & 0x80 ? 1 : 0;
      if (hits[i].series + 1 > s[side]) s[side] = hits[i].series + 1;
    }
  }
  *source = s[0];
  *processed = s[1];
}

int PageObjElementCount(HGLOBAL object) {
  if (!object || !Selectable(object)) return 0;
  switch (PageObjGetKind(object)) {
    case OBJ_AXIS:
      // The axis has two fixed elements, with the title as a third.
      return AxisHasTitle(object) ? 3 : 2;
    case OBJ_CURVE: {
      int s0, s1;
      CurveSeriesCounts(object, &s0, &s1);
      return SideElements(s0) + SideElements(s1);
    }
    default:
      return 1;
  }
}

// The reverse of SelectElement's numbering. With 3 source series, the processed side selected as a
// whole gives 4 + 0 = 4. A visible object with nothing selected can also answer 0.
int PageObjSelectedElement(HGLOBAL object) {
  if (!object || !Selectable(object)) return -1;
  switch (PageObjGetKind(object)) {
    case OBJ_AXIS: {
      // An axis keeps its element number in the record's word, where SelectElement put it.
      DataLock<HitRecord> e(HandleListItem(PageObjGetElements(object)));
      return e ? e->word : 0;
    }
    case OBJ_CURVE: {
      int s[2];
      CurveSeriesCounts(object, &s[0], &s[1]);
      ObjectLock o(object);
      int side = o->selSide ? 1 : 0;
      int base = side ? SideElements(s[0]) : 0;
      return base + (o->selSeries < 0 ? 0 : o->selSeries + 1);
    }
    default:
      return 0;
  }
}

int SelectElement(HWND window, HGLOBAL object, int element) {
  if (!object || !Selectable(object) || element < 0) return 0;
  int kind = PageObjGetKind(object);
  int side = 0, series = 0, word = 0;
  switch (kind) {
    case OBJ_AXIS:
      if (element > (AxisHasTitle(object) ? 2 : 1)) return 0;
      series = element;
      // The number goes into both fields; PageObjSelectedElement reads this one back.
      word = element;
      break;
    case OBJ_CURVE:
      if (!CurveElement(object, element, &side, &series)) return 0;
      break;
    default:
      if (element != 0) return 0;
      break;
  }
  // Allocated before the old elements are freed, so a failure here leaves the previous selection
  // as it was.
  HGLOBAL record = GlobalAlloc(GHND, sizeof(HitRecord));
  if (!record) return 0;
  {
    DataLock<HitRecord> r(record);
    r->kind = 0;
    r->subKind = static_cast<uint8_t>(kind | (side ? 0x80 : 0));
    r->word = static_cast<uint16_t>(word);
    r->series = static_cast<int16_t>(series);
    r->point = -1;
  }
  PageObjFreeElements(object);
  HGLOBAL list;
  if (!HandleListAppend(&list, record)) {
    // The list did not take the record, so it is still ours to free.
    GlobalFree(record);
    return 0;
  }
  {
    // The object's own selection fields must agree with the record, because a curve's selected
    // element is read from them and not from the list.
    ObjectLock o(object);
    o->selKind = 0;
    o->selSeries = static_cast<int16_t>(series);
    o->selPoint = -1;
    o->selSide = static_cast<uint16_t>(side);
    o->elements = list.Word();
  }
  // Without a window only the object's fields change; the document's selection list and the
  // selected flag are left alone. The search keeps an object from being listed twice.
  if (window) {
    ChartDoc* doc = PageObjGetDoc(object);
    if (doc && !HandleListFind(doc->session.selection, object)) HandleListAppend(&doc->session.selection, object);
    PageObjSetFlags(object, PageObjGetFlags(object) | OF_SELECTED);
  }
  return 1;
}
