/*
 * Folds the normalized bounds of each listed object into one rectangle, passing over objects that
 * report none.
 */
#include "docio/ObjectBounds.h"

#include "chart/ObjectMove.h"
#include "chart/PageObject.h"
#include "base/HandleList.h"

bool SelectedObjectsBounds(HGLOBAL selection, RECT16* out) {
  *out = RECT16{};
  bool any = false;
  RECT u{};
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    RECT e;
    if (!PageObjGetBounds(HandleListItem(node), &e, 0)) continue;
    const RECT n = NormalizeUpRect(e);
    // The first rectangle replaces the zeroed start value, which would otherwise stretch the union
    // to the origin.
    u = any ? UniteUpRects(u, n) : n;
    any = true;
  }
  if (!any) return false;
  *out = RECT16{static_cast<int16_t>(u.left), static_cast<int16_t>(u.top), static_cast<int16_t>(u.right),
                static_cast<int16_t>(u.bottom)};
  return true;
}
