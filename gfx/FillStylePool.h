// The document's pool of fill styles, shared by find-or-add like the line styles.
#pragma once

#include "gfx/FillStyle.h"
#include "gfx/LineStylePool.h"
#include "win/classlib/PtrArray.h"

class FillStylePool {
 public:
  FillStylePool() = default;
  ~FillStylePool();
  FillStylePool(const FillStylePool&) = delete;
  FillStylePool& operator=(const FillStylePool&) = delete;

  int Count() const { return styles.GetSize(); }
  FillStyle* At(int index) const { return static_cast<FillStyle*>(styles.GetAt(index)); }
  int AddRecord(const FillStyleRecord& record);
  void Clear();
  void RemoveAt(int index);

  CPtrArray styles;  // owned FillStyle objects
};

FillStyle* GetArrayElement(int index, const FillStylePool* pool);
int FillStylePoolFindOrAdd(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag,
                           FillStylePool* pool);
int FillStylePoolAddRecord(const FillStyleRecord& record, FillStylePool* pool);
void FillStylePoolClear(FillStylePool* pool);
int WriteFillStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const FillStylePool* pool);
