/*
 * Hands out pieces of a memory segment by handle. The heap stores offsets only, and the caller
 * passes the segment's current address as base on each call that touches bytes, so the segment
 * itself may move between calls. Live entries of items_ describe the pieces and free_ the gaps
 * between them. Alloc and ReAlloc take the first gap that fits and can compact when there is none.
 * A locked item keeps its offset through all of this.
 */
#include "win/kernel/LocalHeap.h"

#include <algorithm>
#include <cstring>

#include "win/base/Faults.h"
#include "win/kernel/Memory.h"

namespace win::kernel {
namespace {
constexpr uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }
}  // namespace

LocalHeap::LocalHeap(uint32_t start, uint32_t end) : end_(end) {
  start_ = AlignUp(start + kHeapHeader, kAlign);
  // end is the last byte, not one past it, and the limit rounds down: with an alignment of 4, an
  // end of 1021 gives 1020.
  uint32_t limit = (end + 1) / kAlign * kAlign;
  if (limit > start_) Release(start_, limit - start_);
}

uint32_t LocalHeap::SpanFor(uint32_t bytes) { return AlignUp(kItemHeader + bytes, kAlign); }

LocalHeap::Item* LocalHeap::Find(uint16_t h) {
  if (h == 0 || h > items_.size()) return nullptr;
  Item& it = items_[h - 1];
  return it.live ? &it : nullptr;
}

const LocalHeap::Item* LocalHeap::Find(uint16_t h) const {
  return const_cast<LocalHeap*>(this)->Find(h);
}

uint16_t LocalHeap::NewHandle() {
  // Unused values go first and freed ones return oldest first, so a stale handle stays invalid as
  // long as possible.
  if (items_.size() < kMaxHandles) {
    items_.emplace_back();
    return static_cast<uint16_t>(items_.size());
  }
  if (free_handles_.empty()) return 0;
  uint16_t h = free_handles_.front();
  free_handles_.pop_front();
  return h;
}

// First fit from the lowest offset. 0 means no gap was found, so start_ must lie above 0.
uint32_t LocalHeap::TakeFit(uint32_t span) {
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < span) continue;
    uint32_t offset = it->first;
    TakeAt(offset, span);
    return offset;
  }
  return 0;
}

// Takes only from the front of a gap that starts exactly at offset: from a gap of 40 at 100, a
// span of 16 leaves 24 at 116.
bool LocalHeap::TakeAt(uint32_t offset, uint32_t span) {
  auto it = free_.find(offset);
  if (it == free_.end() || it->second < span) return false;
  uint32_t rest = it->second - span;
  free_.erase(it);
  if (rest) free_[offset + span] = rest;
  free_total_ -= span;
  return true;
}

// Merges with both neighbours so that no two gaps touch. With gaps of 20 at 100 and 10 at 140,
// releasing 20 at 120 leaves one gap of 50 at 100.
void LocalHeap::Release(uint32_t offset, uint32_t span) {
  free_total_ += span;
  auto next = free_.lower_bound(offset);
  if (next != free_.end() && offset + span == next->first) {
    span += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == offset) {
      prev->second += span;
      return;
    }
  }
  free_[offset] = span;
}

uint32_t LocalHeap::Largest() const {
  uint32_t best = 0;
  for (auto& [off, len] : free_) best = std::max(best, len);
  return best;
}

void LocalHeap::CompactBytes(uint8_t* base) {
  std::vector<Item*> order;
  order.reserve(items_.size());
  for (Item& it : items_)
    if (it.live) order.push_back(&it);
  // Going up by offset, each item moves down onto bytes already dealt with, so no item still
  // waiting is overwritten.
  std::sort(order.begin(), order.end(), [](Item* a, Item* b) { return a->offset < b->offset; });
  free_.clear();
  free_total_ = 0;
  uint32_t cursor = start_;
  for (Item* it : order) {
    if (!it->fixed && it->locks == 0) {
      if (it->offset != cursor) std::memmove(base + cursor, base + it->offset, it->span);
      it->offset = cursor;
    } else if (it->offset > cursor) {
      Release(cursor, it->offset - cursor);
    }
    cursor = it->offset + it->span;
  }
  uint32_t limit = (end_ + 1) / kAlign * kAlign;
  if (limit > cursor) Release(cursor, limit - cursor);
}

uint16_t LocalHeap::Alloc(unsigned flags, uint32_t bytes, uint8_t* base) {
  if (bytes == 0 || bytes >= kMaxSegment) return 0;
  if (faults::ShouldFail(faults::Kind::Handle)) return 0;
  uint32_t span = SpanFor(bytes);
  if (span > free_total_) return 0;
  uint32_t offset = TakeFit(span);
  if (!offset && !(flags & LMEM_NOCOMPACT)) {
    CompactBytes(base);
    offset = TakeFit(span);
  }
  if (!offset) return 0;
  uint16_t h = NewHandle();
  if (!h) {
    Release(offset, span);
    return 0;
  }
  Item& it = items_[h - 1];
  it = Item{offset, span, bytes, 0, !(flags & LMEM_MOVEABLE), true};
  // Items read zero whatever the flags, as global blocks do.
  std::memset(base + offset, 0, span);
  census_.Add(1);
  return h;
}

uint16_t LocalHeap::ReAlloc(uint16_t h, uint32_t bytes, unsigned flags, uint8_t* base) {
  Item* it = Find(h);
  if (!it) return 0;
  if (flags & LMEM_MODIFY) {
    it->fixed = !(flags & LMEM_MOVEABLE);
    return h;
  }
  if (bytes == 0 || bytes >= kMaxSegment) return 0;
  uint32_t span = SpanFor(bytes);
  uint8_t* data = base + it->offset + kItemHeader;
  if (span <= it->span) {
    if (bytes < it->size) std::memset(data + bytes, 0, it->size - bytes);
    if (span < it->span) Release(it->offset + span, it->span - span);
    it->span = span;
    it->size = bytes;
    return h;
  }
  uint32_t grow = span - it->span;
  // Growing into the gap behind leaves the start where it is, so locked and fixed items may do it
  // too.
  if (TakeAt(it->offset + it->span, grow)) {
    std::memset(base + it->offset + it->span, 0, grow);
    it->span = span;
    it->size = bytes;
    return h;
  }
  // Moving is allowed for an unlocked movable item, or a fixed one when the
  // caller says LMEM_MOVEABLE; a locked item never moves under its pointer.
  if (it->locks || (it->fixed && !(flags & LMEM_MOVEABLE))) return 0;
  // Only the extra bytes are tested, as the item's own span can be reused once it is lifted out.
  if (grow > free_total_) return 0;
  uint32_t offset = TakeFit(span);
  if (offset) {
    std::memcpy(base + offset, base + it->offset, it->span);
    Release(it->offset, it->span);
  } else {
    // Lift the item out, compact around it, and put it back where it fits.
    // Its old span still fits afterwards: compaction only merges free bytes.
    std::vector<uint8_t> keep(base + it->offset, base + it->offset + it->span);
    uint32_t old_span = it->span;
    Release(it->offset, it->span);
    // Not being live hides the item from CompactBytes, which then counts its old bytes as free.
    it->live = false;
    CompactBytes(base);
    it = &items_[h - 1];
    it->live = true;
    offset = TakeFit(span);
    // The growth failed, yet the handle keeps its old size and contents, perhaps at a new offset.
    if (!offset) {
      it->offset = TakeFit(old_span);
      std::memcpy(base + it->offset, keep.data(), old_span);
      return 0;
    }
    std::memcpy(base + offset, keep.data(), old_span);
  }
  // it->span must still be the old one here, as it marks where the new bytes begin.
  std::memset(base + offset + it->span, 0, span - it->span);
  it->offset = offset;
  it->span = span;
  it->size = bytes;
  return h;
}

bool LocalHeap::Free(uint16_t h) {
  Item* it = Find(h);
  if (!it || it->locks) return false;
  Release(it->offset, it->span);
  *it = Item{};
  free_handles_.push_back(h);
  census_.Add(-1);
  return true;
}

uint8_t* LocalHeap::Lock(uint16_t h, uint8_t* base) {
  Item* it = Find(h);
  if (!it) return nullptr;
  // The count stops at 255; wrapping to 0 would leave the item free to move.
  if (it->locks < 0xFF) ++it->locks;
  return base + it->offset + kItemHeader;
}

bool LocalHeap::Unlock(uint16_t h) {
  Item* it = Find(h);
  if (!it || it->locks == 0) return false;
  --it->locks;
  return it->locks != 0;
}

uint32_t LocalHeap::Size(uint16_t h) const {
  const Item* it = Find(h);
  return it ? it->size : 0;
}

unsigned LocalHeap::Flags(uint16_t h) const {
  const Item* it = Find(h);
  if (!it) return LMEM_INVALID_HANDLE;
  return it->locks;
}

uint32_t LocalHeap::Compact(uint8_t* base) {
  CompactBytes(base);
  uint32_t largest = Largest();
  // An item needs its header too, so that is taken off the largest gap to leave the bytes open to
  // data.
  return largest > kItemHeader ? largest - kItemHeader : 0;
}

}  // namespace win::kernel
