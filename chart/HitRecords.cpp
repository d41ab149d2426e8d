// Hit records: the points an object was drawn at, appended after its header.
#include <algorithm>

#include "chart/PageObject.h"
#include "win/kernel.h"

// While set, nothing is appended or cleared, so the records an object already has stay as they
// are.
bool g_hitRecordsSuspended = false;

int AppendHitRecord(HGLOBAL object, int x, int y, int kind, int subKind, int processed, int word,
                    int series, int32_t point) {
  if (g_hitRecordsSuspended || !object) return 0;
  int count;
  {
    // The lock ends with this scope because the reallocation may move the block; the record is
    // then written through a fresh lock.
    ObjectLock o(object);
    if (!o) return 0;
    count = o->hitCount;
  }
  DWORD size = kPageObjectBaseSize + sizeof(HitRecord) * static_cast<DWORD>(count + 1);
  // The count must fit its 16-bit field and the block 65535 bytes.
  if (count < 0 || count == 32767 || size > 65535) return 0;
  if (!GlobalReAlloc(object, size, GMEM_MOVEABLE | GMEM_ZEROINIT)) return 0;
  ObjectLock o(object);
  HitRecord& r = o.Hits()[count];
  r.kind = static_cast<uint8_t>(kind);
  // Bit 7 carries the processed mark, leaving seven bits for the sub-kind: 5 processed is stored
  // as 0x85.
  r.subKind = static_cast<uint8_t>((subKind & 0x7F) | (processed ? 0x80 : 0));
  r.word = static_cast<uint16_t>(word);
  r.series = static_cast<int16_t>(series);
  r.point = point;
  r.x = static_cast<int16_t>(std::clamp(x, -32767, 32767));
  r.y = static_cast<int16_t>(std::clamp(y, -32767, 32767));
  o->hitCount = static_cast<int16_t>(count + 1);
  return 1;
}

void ClearHitRecords(HGLOBAL object) {
  if (g_hitRecordsSuspended) return;
  bool held;
  {
    ObjectLock o(object);
    if (!o) return;
    // The count is zeroed before shrinking, so the old records are disowned even if the
    // reallocation fails.
    held = o->hitCount != 0;
    o->hitCount = 0;
  }
  if (held) GlobalReAlloc(object, kPageObjectBaseSize, GMEM_MOVEABLE | GMEM_ZEROINIT);
}

int PageObjHitCount(HGLOBAL object) {
  ObjectLock o(object);
  return o ? o->hitCount : 0;
}
