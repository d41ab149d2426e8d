#include "gfx/FillStylePool.h"

#include "win/classlib/Exceptions.h"

FillStylePool::~FillStylePool() { Clear(); }

void FillStylePool::Clear() {
  for (int i = 0; i < Count(); ++i) delete At(i);
  styles.RemoveAll();
}

void FillStylePool::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  delete At(index);
  styles.RemoveAt(index);
}

int FillStylePool::AddRecord(const FillStyleRecord& record) { return FillStylePoolAddRecord(record, this); }

FillStyle* GetArrayElement(int index, const FillStylePool* pool) { return pool ? pool->At(index) : nullptr; }

namespace {

// Appends an owned style; -1 (the style deleted) when the pool is full or
// the array cannot grow.
int Append(FillStylePool* pool, FillStyle* style) {
  if (pool->Count() >= kMaxPoolEntries) {
    delete style;
    return -1;
  }
  try {
    return pool->styles.Add(style);
  } catch (const CMemoryException&) {
    delete style;
    return -1;
  }
}

}  // namespace

int FillStylePoolFindOrAdd(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag,
                           FillStylePool* pool) {
  for (int i = 0; i < pool->Count(); ++i) {
    FillStyle* s = pool->At(i);
    if (s && s->kind == kind && s->pattern == pattern && s->color == color && s->secondColor == secondColor &&
        (s->flags & 1) == (styleFlag & 1))
      return i;
  }
  FillStyle* s = NewFillStyle();
  if (!s) return -1;
  FillStyleInit(kind, pattern, color, secondColor, styleFlag, s);
  return Append(pool, s);
}

int FillStylePoolAddRecord(const FillStyleRecord& r, FillStylePool* pool) {
  if (!pool) return -1;
  for (int i = 0; i < pool->Count(); ++i) {
    FillStyle* s = pool->At(i);
    if (s && s->kind == r.kind && s->pattern == r.pattern && s->color == r.color &&
        s->secondColor == r.secondColor && (s->flags & 0x3F) == (r.flags & 0x3F) && s->sizeX == r.sizeX &&
        s->sizeY == r.sizeY)
      return i;
  }
  FillStyle* s = NewFillStyle();
  if (!s) return -1;
  FillStyleFromRecord(r, s);
  return Append(pool, s);
}

void FillStylePoolClear(FillStylePool* pool) {
  if (pool) pool->Clear();
}

int WriteFillStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const FillStylePool* pool) {
  for (int i = 0; i < pool->Count(); ++i) {
    FillStyle* s = pool->At(i);
    if (!s) continue;
    FillStyleRecord r;
    FillStyleToRecord(&r, s);
    if (!write(stream, &r, sizeof r, flags)) return 0;
    if (size) *size += sizeof r;
  }
  return 1;
}
