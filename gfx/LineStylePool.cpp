#include "gfx/LineStylePool.h"

namespace {

// The ten fields a pooled style is compared by; the masks by their low bytes.
bool SameStyle(const LineStyleRecord& a, const LineStyleRecord& b) {
  return (a.dashMask & 0xFF) == (b.dashMask & 0xFF) && (a.crossMask & 0xFF) == (b.crossMask & 0xFF) &&
         a.width == b.width && a.period == b.period && a.color == b.color &&
         a.secondColor == b.secondColor && (a.bits & 0x7F) == (b.bits & 0x7F);
}

}  // namespace

const LineStyleRecord* LineStylePool::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &styles_[index];
}

int LineStylePool::AddRecord(const LineStyleRecord& record) {
  for (int i = 0; i < Count(); ++i)
    if (SameStyle(styles_[i], record)) return i;
  styles_.push_back(record);
  return Count() - 1;
}

const LineStyleRecord* GetArrayElement(int index, const LineStylePool* pool) {
  return pool ? pool->At(index) : nullptr;
}

int LineStylePoolAddRecord(const LineStyleRecord& record, LineStylePool* pool) {
  return pool ? pool->AddRecord(record) : -1;
}

void LineStylePoolClear(LineStylePool* pool) {
  if (pool) pool->Clear();
}
