// The document's pool of fill styles, kept as file records and shared by
// find-or-add like the line styles.
#pragma once

#include <vector>

#include "gfx/StyleRecords.h"

class FillStylePool {
 public:
  int Count() const { return static_cast<int>(styles_.size()); }
  const FillStyleRecord* At(int index) const;
  int AddRecord(const FillStyleRecord& record);
  void Clear() { styles_.clear(); }

 private:
  std::vector<FillStyleRecord> styles_;
};

const FillStyleRecord* GetArrayElement(int index, const FillStylePool* pool);
int FillStylePoolAddRecord(const FillStyleRecord& record, FillStylePool* pool);
void FillStylePoolClear(FillStylePool* pool);
