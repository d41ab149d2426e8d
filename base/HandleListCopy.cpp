// Copies between handle lists.
#include "base/HandleList.h"
#include "base/MessageBox.h"


// The source must not belong to the destination's own chain, or the walk would keep meeting nodes
// it has just appended.
int HandleListAppendAll(HGLOBAL* dest, HGLOBAL source) {
  for (HGLOBAL node = source; node; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    if (!item) break;
    if (!HandleListAppend(dest, item)) {
      NoMemoryMessage();
      return 0;
    }
  }
  return 1;
}
