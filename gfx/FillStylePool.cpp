#include "gfx/FillStylePool.h"

namespace {

bool SameFill(const FillStyleRecord& a, const FillStyleRecord& b) {
  return a.kind == b.kind && a.pattern == b.pattern && a.color == b.color &&
         a.secondColor == b.secondColor && (a.flags & 0x3F) == (b.flags & 0x3F) && a.sizeX == b.sizeX &&
         a.sizeY == b.sizeY;
}

}  // namespace

const FillStyleRecord* FillStylePool::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &styles_[index];
}

int FillStylePool::AddRecord(const FillStyleRecord& record) {
  for (int i = 0; i < Count(); ++i)
    if (SameFill(styles_[i], record)) return i;
  styles_.push_back(record);
  return Count() - 1;
}

const FillStyleRecord* GetArrayElement(int index, const FillStylePool* pool) {
  return pool ? pool->At(index) : nullptr;
}

int FillStylePoolAddRecord(const FillStyleRecord& record, FillStylePool* pool) {
  return pool ? pool->AddRecord(record) : -1;
}

void FillStylePoolClear(FillStylePool* pool) {
  if (pool) pool->Clear();
}
