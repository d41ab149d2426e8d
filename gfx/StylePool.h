// What the document's line and fill style pools share: owned styles in an
// array, found by their fields or added, never edited in place, and written
// out one record a style.
#pragma once

#include "win/classlib/Exceptions.h"
#include "win/classlib/PtrArray.h"

// Attribute blocks hold a style index in a byte: a pool holds at most 256
// styles, and a find-or-add that would need a 257th answers -1.
constexpr int kMaxPoolEntries = 256;

using StyleStreamWrite = int (*)(void* stream, const void* buffer, long length, int flags);

template <class Style>
class StylePool {
 public:
  StylePool() = default;
  ~StylePool() { Clear(); }
  StylePool(const StylePool&) = delete;
  StylePool& operator=(const StylePool&) = delete;

  int Count() const { return styles.GetSize(); }
  Style* At(int index) const { return static_cast<Style*>(styles.GetAt(index)); }
  void Clear() {
    for (int i = 0; i < Count(); ++i) delete At(i);
    styles.RemoveAll();
  }
  // Closes up the gap; the caller renumbers the references.
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    delete At(index);
    styles.RemoveAt(index);
  }
  // The first style `same` accepts; -1 when none does.
  template <class Same>
  int Find(Same same) const {
    for (int i = 0; i < Count(); ++i)
      if (const Style* s = At(i); s && same(*s)) return i;
    return -1;
  }
  // Takes an owned style; -1 (the style deleted) when the pool is full or the
  // array cannot grow.
  int Append(Style* style) {
    if (Count() >= kMaxPoolEntries) {
      delete style;
      return -1;
    }
    try {
      return styles.Add(style);
    } catch (const CMemoryException&) {
      delete style;
      return -1;
    }
  }

 private:
  CPtrArray styles;  // owned Style objects
};

// Null for a negative index or one at or above the count.
template <class Style>
Style* GetArrayElement(int index, const StylePool<Style>* pool) {
  return pool ? pool->At(index) : nullptr;
}

// One record a style, as `toRecord` makes it; 0 at the first failed write.
template <class Record, class Style, class ToRecord>
int WriteStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const StylePool<Style>* pool,
                   ToRecord toRecord) {
  for (int i = 0; i < pool->Count(); ++i) {
    const Style* s = pool->At(i);
    if (!s) continue;
    Record r;
    toRecord(&r, s);
    if (!write(stream, &r, sizeof r, flags)) return 0;
    if (size) *size += sizeof r;
  }
  return 1;
}
