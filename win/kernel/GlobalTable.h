// The global blocks' handle table. A block's bookkeeping sits in the table's
// own slot, so that finding a block from its handle is one indexed load
// (GlobalLock is on every path that reads a record); freed values wait in a
// ring and come back oldest-first, as every handle table hands them out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "win/base/Census.h"
#include "win/base/Faults.h"
#include "win/base/HandleTable.h"
#include "win/kernel/Memory.h"

namespace win::kernel {


class GlobalTable {
 public:
  static constexpr uint32_t kMaxHandles = HandleTable<GlobalBlock>::kMaxHandles;

  // The one table: the inline calls of Memory.h read its slots.
  GlobalTable() : census_("global") {
    slots_.resize(1);
    g_globalSlots = GlobalSlots{slots_.data(), used_};
  }
  GlobalTable(const GlobalTable&) = delete;
  GlobalTable& operator=(const GlobalTable&) = delete;

  // Takes the block; answers 0 (leaving it to the caller) when the table is
  // full or a fault is injected.
  uint16_t Add(const GlobalBlock& block) {
    if (faults::ShouldFail(faults::Kind::Handle)) return 0;
    uint16_t h = 0;
    if (slots_.size() <= kMaxHandles) {
      h = static_cast<uint16_t>(slots_.size());
      slots_.push_back(block);
      used_ = static_cast<uint32_t>(slots_.size());
      g_globalSlots = GlobalSlots{slots_.data(), used_};
    } else if (freed_count_ > 0) {
      h = freed_[freed_head_];
      freed_head_ = (freed_head_ + 1) % kRing;
      --freed_count_;
      slots_[h] = block;
    } else {
      return 0;
    }
    census_.Add(1);
    return h;
  }

  GlobalBlock* Get(uint16_t h) {
    if (h >= used_) return nullptr;
    GlobalBlock* b = slots_.data() + h;
    return b->data ? b : nullptr;
  }

  // Frees the block's bytes and the value; false for a null or stale handle.
  bool Remove(uint16_t h) {
    GlobalBlock* b = Get(h);
    if (!b) return false;
    std::free(b->data);
    *b = GlobalBlock();
    if (freed_.empty()) freed_.resize(kRing);
    freed_[(freed_head_ + freed_count_) % kRing] = h;
    ++freed_count_;
    census_.Add(-1);
    return true;
  }

  size_t Live() const { return static_cast<size_t>(census_.Count()); }

  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i].data) f(static_cast<uint16_t>(i), slots_[i]);
  }

 private:
  static constexpr uint32_t kRing = kMaxHandles + 1;  // every value freed at once fits

  std::vector<GlobalBlock> slots_;
  uint32_t used_ = 1;            // slots_.size(), kept for the lookup
  std::vector<uint16_t> freed_;  // a ring from freed_head_, freed_count_ long
  uint32_t freed_head_ = 0;
  uint32_t freed_count_ = 0;
  CensusCounter census_;
};

}  // namespace win::kernel
