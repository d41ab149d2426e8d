// Handle lists whose items are page objects or blocks of their own.
#include "chart/HandleListObjects.h"

#include "chart/PageObject.h"

HGLOBAL HandleListDuplicate(HGLOBAL node) {
  HGLOBAL copy_list;
  for (; node; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    // An empty item ends the list, and what was copied so far is the result.
    if (!item) break;
    HGLOBAL copy = DupGlobalBlock(item);
    if (!copy || !HandleListAppend(&copy_list, copy)) {
      // This copy never joined the list, so freeing the list would not reach it.
      if (copy) GlobalFree(copy);
      HandleListFreeAll(&copy_list);
      return HGLOBAL();
    }
  }
  return copy_list;
}

HGLOBAL HandleListNthOfKind(HGLOBAL node, int kind, int n, DWORD flags) {
  const HGLOBAL stop = HGLOBAL(HIWORD(flags));
  const WORD compare = LOWORD(flags);
  for (; node; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    // The stop item is tested before its kind, so it is never returned itself; a zero high word
    // means no stop.
    if (!item || (stop && item == stop)) break;
    int k = compare == HLK_RAW_KIND ? PageObjGetKind(item)
            : compare == HLK_DISPLAY_KIND ? PageObjGetDisplayKind(item)
                                          : -1;
    // `n` drops only on a matching kind: for curve, axis, curve and n = 1 the third item is
    // returned.
    if (k == kind && n-- == 0) return item;
  }
  return HGLOBAL();
}

HGLOBAL FirstCurveInList(HGLOBAL node) {
  for (; node; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    if (!item) break;
    if (PageObjGetKind(item) == OBJ_CURVE) return item;
  }
  return HGLOBAL();
}
