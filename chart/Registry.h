// Live objects known by 32-bit ids, for the pointer slots of packed records:
// a record stores the id, never a machine pointer, and a stale or foreign id
// simply finds nothing. Ids are never reused.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// Ids count up from 1, so the object of an id sits at that index: a lookup
// is one bounds test and one load (curve drawing asks for every point).
template <class T>
class IdRegistry {
 public:
  IdRegistry() : slots_(1, nullptr) {}
  uint32_t Add(T* object) {
    uint32_t id = ++last_;
    slots_.push_back(object);
    ++live_;
    return id;
  }
  T* Get(uint32_t id) const { return id < slots_.size() ? slots_[id] : nullptr; }
  void Remove(uint32_t id) {
    if (id >= slots_.size() || !slots_[id]) return;
    slots_[id] = nullptr;
    --live_;
  }
  size_t Live() const { return live_; }

 private:
  uint32_t last_ = 0;
  std::vector<T*> slots_;  // index: id; null: never given or removed
  size_t live_ = 0;
};
