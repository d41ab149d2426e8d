// The bookkeeping of one local heap: which byte ranges of its segment hold
// which items. The bytes themselves belong to the segment (a global block, or
// the program's own); every call that touches them is handed the segment base.
//
// Layout, so that where a heap fills is deterministic:
// - the heap covers segment bytes [start, end]; its first kHeapHeader bytes
//   are the heap's own and never given out;
// - every item takes kItemHeader bytes before its data, and the whole span is
//   rounded up to kAlign bytes; spans start on kAlign boundaries of the segment;
// - allocation is first fit from the lowest offset; a freed span joins the
//   free spans beside it at once;
// - when no free span fits (and the caller did not say LMEM_NOCOMPACT), the
//   heap compacts: unlocked movable items slide towards the start in offset
//   order, fixed and locked items stay where they are.
// So a fresh heap of N bytes holds (N - kHeapHeader) / span items of one size.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "win/base/Census.h"

namespace win::kernel {

class LocalHeap {
 public:
  static constexpr uint32_t kHeapHeader = 16;
  static constexpr uint32_t kItemHeader = 4;
  static constexpr uint32_t kAlign = 4;
  static constexpr uint32_t kMaxSegment = 0x10000;  // a heap's segment is at most 64 KB
  static constexpr uint32_t kMaxHandles = 0x3FFF;

  // The heap of segment bytes [start, end]; callers check the bounds.
  LocalHeap(uint32_t start, uint32_t end);

  uint32_t End() const { return end_; }

  // Each answers 0 / null / false for a null or stale handle.
  uint16_t Alloc(unsigned flags, uint32_t bytes, uint8_t* base);
  uint16_t ReAlloc(uint16_t h, uint32_t bytes, unsigned flags, uint8_t* base);
  bool Free(uint16_t h);
  uint8_t* Lock(uint16_t h, uint8_t* base);
  bool Unlock(uint16_t h);  // true while still locked
  uint32_t Size(uint16_t h) const;
  unsigned Flags(uint16_t h) const;
  bool Valid(uint16_t h) const { return Find(h) != nullptr; }
  // Compacts and answers the largest number of bytes one item could now take.
  uint32_t Compact(uint8_t* base);
  size_t Live() const { return static_cast<size_t>(census_.Count()); }

 private:
  struct Item {
    uint32_t offset = 0;  // of the span (header included) in the segment
    uint32_t span = 0;
    uint32_t size = 0;    // bytes asked for
    uint8_t locks = 0;
    bool fixed = false;
    bool live = false;
  };

  static uint32_t SpanFor(uint32_t bytes);
  Item* Find(uint16_t h);
  const Item* Find(uint16_t h) const;
  uint16_t NewHandle();
  // Takes `span` bytes from the lowest free span that holds them; 0 when none.
  uint32_t TakeFit(uint32_t span);
  // Takes `span` bytes from the free span that starts exactly at `offset`, if large enough.
  bool TakeAt(uint32_t offset, uint32_t span);
  void Release(uint32_t offset, uint32_t span);
  void CompactBytes(uint8_t* base);
  uint32_t Largest() const;

  uint32_t start_ = 0;  // first offset a span may take
  uint32_t end_ = 0;    // last byte of the heap
  uint32_t free_total_ = 0;
  std::map<uint32_t, uint32_t> free_;  // offset -> length, never adjacent
  std::vector<Item> items_;            // handle h is items_[h - 1]
  std::deque<uint16_t> free_handles_;  // reused oldest first, after the fresh ones
  CensusCounter census_{"local"};
};

}  // namespace win::kernel
