// A table of 16-bit handles of one kind. Values run from 1 to 65,535; 0 is the
// null handle. Fresh slots are used first, then freed slots oldest-first, so a
// stale handle stays recognisable as invalid for as long as possible.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "win/base/Census.h"
#include "win/base/Faults.h"

namespace win {

template <class T>
class HandleTable {
 public:
  static constexpr uint32_t kMaxHandles = 65535;

  explicit HandleTable(const char* kind_name) : census_(kind_name) { slots_.resize(1); }
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Takes ownership; answers 0 when the table is full or a fault is injected.
  uint16_t Add(std::unique_ptr<T> object) {
    if (faults::ShouldFail(faults::Kind::Handle)) return 0;
    uint16_t h = 0;
    if (slots_.size() <= kMaxHandles) {
      h = static_cast<uint16_t>(slots_.size());
      slots_.push_back(std::move(object));
    } else if (!free_.empty()) {
      h = free_.front();
      free_.pop_front();
      slots_[h] = std::move(object);
    } else {
      return 0;
    }
    census_.Add(1);
    return h;
  }

  T* Get(uint16_t h) const { return h < slots_.size() ? slots_[h].get() : nullptr; }
  bool Valid(uint16_t h) const { return Get(h) != nullptr; }

  // Releases the object; answers false for a null or stale handle.
  bool Remove(uint16_t h) {
    if (!Valid(h)) return false;
    slots_[h].reset();
    free_.push_back(h);
    census_.Add(-1);
    return true;
  }

  // Takes the object out without destroying it.
  std::unique_ptr<T> Take(uint16_t h) {
    if (!Valid(h)) return nullptr;
    std::unique_ptr<T> p = std::move(slots_[h]);
    free_.push_back(h);
    census_.Add(-1);
    return p;
  }

  size_t Live() const { return static_cast<size_t>(census_.Count()); }

  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i]) f(static_cast<uint16_t>(i), *slots_[i]);
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::deque<uint16_t> free_;
  CensusCounter census_;
};

}  // namespace win
