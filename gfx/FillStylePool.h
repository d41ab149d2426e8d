// The document's pool of fill styles, shared by find-or-add like the line styles.
#pragma once

#include "gfx/FillStyle.h"
#include "gfx/StylePool.h"

class FillStylePool : public StylePool<FillStyle> {
 public:
  int AddRecord(const FillStyleRecord& record);
};

int FillStylePoolFindOrAdd(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag,
                           FillStylePool* pool);
int FillStylePoolAddRecord(const FillStyleRecord& record, FillStylePool* pool);
void FillStylePoolClear(FillStylePool* pool);
int WriteFillStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const FillStylePool* pool);
