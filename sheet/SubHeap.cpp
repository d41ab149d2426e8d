#include "sheet/SubHeap.h"

#include <optional>

namespace {

constexpr UINT kHeapStart = 16;  // the block's first bytes stay out of the heap

// Locks the heap's block and makes it the data segment of the local calls.
class HeapScope {
 public:
  explicit HeapScope(HGLOBAL heap) : heap_(heap), base_(GlobalLock(heap)) {
    if (base_) segment_.emplace(heap);
  }
  ~HeapScope() {
    segment_.reset();
    if (base_) GlobalUnlock(heap_);
  }
  HeapScope(const HeapScope&) = delete;
  HeapScope& operator=(const HeapScope&) = delete;
  explicit operator bool() const { return base_ != nullptr; }

 private:
  HGLOBAL heap_;
  void* base_;
  std::optional<win::DataSegment> segment_;
};

}  // namespace

HGLOBAL SubHeapCreate(UINT size) {
  if (size == 0) size = kSubHeapDefaultSize;
  HGLOBAL heap = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (!heap) return HGLOBAL();
  if (!GlobalLock(heap)) {
    GlobalFree(heap);
    return HGLOBAL();
  }
  BOOL ok = LocalInit(heap, kHeapStart, size - 1);
  if (ok) {
    // The heap's handle table exists before the first real item.
    win::DataSegment ds(heap);
    HLOCAL first = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 32);
    if (first) LocalFree(first);
  }
  GlobalUnlock(heap);
  if (!ok) {
    GlobalFree(heap);
    return HGLOBAL();
  }
  return heap;
}

uint16_t SubHeapAlloc(HGLOBAL heap, UINT flags, UINT size) {
  HeapScope scope(heap);
  if (!scope) return 0;
  return LocalAlloc(flags, size).Word();
}

uint16_t SubHeapFree(HGLOBAL heap, uint16_t item) {
  if (!item) return 0;
  HeapScope scope(heap);
  if (!scope) return item;
  return LocalFree(HLOCAL(item)).Word();
}

void* SubHeapLock(HGLOBAL heap, uint16_t item) {
  if (!item) return nullptr;
  if (!GlobalLock(heap)) return nullptr;
  void* p = nullptr;
  {
    win::DataSegment ds(heap);
    p = LocalLock(HLOCAL(item));
  }
  // The block stays locked once more for as long as the item is.
  if (!p) GlobalUnlock(heap);
  return p;
}

void SubHeapUnlock(HGLOBAL heap, uint16_t item) {
  if (!item) return;
  {
    win::DataSegment ds(heap);
    LocalUnlock(HLOCAL(item));
  }
  GlobalUnlock(heap);
}

bool SubHeapDestroy(HGLOBAL heap) {
  if (!heap) return true;
  while (GlobalFlags(heap) & GMEM_LOCKCOUNT) GlobalUnlock(heap);
  GlobalFree(heap);
  return true;
}

UINT SubHeapFreeSpace(HGLOBAL heap) {
  HeapScope scope(heap);
  if (!scope) return 0;
  return LocalCompact(0);
}
