// The document's pool of line styles. Attribute blocks name a style by its
// index; styles are shared, so they are found or added, never edited in
// place. The pool keeps each style as its file record; the drawing tools
// that a style builds from it are the graphics engine's.
#pragma once

#include <vector>

#include "gfx/StyleRecords.h"

class LineStylePool {
 public:
  int Count() const { return static_cast<int>(styles_.size()); }
  const LineStyleRecord* At(int index) const;
  // Index of the first style equal in the compared fields, appended when missing.
  int AddRecord(const LineStyleRecord& record);
  void Clear() { styles_.clear(); }

 private:
  std::vector<LineStyleRecord> styles_;
};

// Null for a negative index or one at or above the count.
const LineStyleRecord* GetArrayElement(int index, const LineStylePool* pool);
int LineStylePoolAddRecord(const LineStyleRecord& record, LineStylePool* pool);
void LineStylePoolClear(LineStylePool* pool);
