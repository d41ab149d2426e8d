/*
 * Reads and changes the shadow bit in the records of text objects. Both functions check the
 * object's kind and the size of its data before they lock the record, so other kinds and blocks
 * too small for a TextRecord are passed over.
 */
#include "text/TextObjects.h"

#include "chart/KindRecords.h"
#include "chart/TextSeam.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kTextShadow = 0x01;

}  // namespace

int IsTextShadowed(HGLOBAL object) {
  if (PageObjGetKind(object) != kTextObjectKind) return 0;
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(TextRecord)) return 0;
  DataLock<TextRecord> rec(data);
  return rec && (rec->textFlags & kTextShadow);
}

int SetSelectionTextShadow(HGLOBAL list, int flag) {
  int found = 0;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (PageObjGetKind(object) != kTextObjectKind) continue;
    HGLOBAL data = PageObjGetData(object);
    if (!data || GlobalSize(data) < sizeof(TextRecord)) continue;
    DataLock<TextRecord> rec(data);
    if (!rec) continue;
    // The other bits of the flags are kept.
    rec->textFlags = static_cast<uint8_t>(flag ? rec->textFlags | kTextShadow : rec->textFlags & ~kTextShadow);
    found = 1;
  }
  return found;
}
