/*
 * Finds or adds fill styles in a pool and returns their index, so equal styles share one entry.
 * Both ways in search first, then create, fill and append a style, with -1 when none can be made.
 */
#include "gfx/FillStylePool.h"

int FillStylePool::AddRecord(const FillStyleRecord& record) { return FillStylePoolAddRecord(record, this); }

// Sizes and flag bits above bit 0 are not compared, so a style with flags 7 matches styleFlag 1.
// The pool must not be null.
int FillStylePoolFindOrAdd(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag,
                           FillStylePool* pool) {
  const int found = pool->Find([&](const FillStyle& s) {
    return s.kind == kind && s.pattern == pattern && s.color == color && s.secondColor == secondColor &&
           (s.flags & 1) == (styleFlag & 1);
  });
  if (found >= 0) return found;
  FillStyle* s = NewFillStyle();
  if (!s) return -1;
  FillStyleInit(kind, pattern, color, secondColor, styleFlag, s);
  return pool->Append(s);
}

// Compares every value AssignRecord takes from the record, so a different sizeX alone makes a new
// entry.
int FillStylePoolAddRecord(const FillStyleRecord& r, FillStylePool* pool) {
  if (!pool) return -1;
  const int found = pool->Find([&](const FillStyle& s) {
    return s.kind == r.kind && s.pattern == r.pattern && s.color == r.color && s.secondColor == r.secondColor &&
           (s.flags & 0x3F) == (r.flags & 0x3F) && s.sizeX == r.sizeX && s.sizeY == r.sizeY;
  });
  if (found >= 0) return found;
  FillStyle* s = NewFillStyle();
  if (!s) return -1;
  FillStyleFromRecord(r, s);
  return pool->Append(s);
}

void FillStylePoolClear(FillStylePool* pool) {
  if (pool) pool->Clear();
}

int WriteFillStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const FillStylePool* pool) {
  return WriteStylePool<FillStyleRecord>(write, stream, size, flags, pool, FillStyleToRecord);
}
