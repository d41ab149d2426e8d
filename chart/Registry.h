// Live objects known by 32-bit ids, for the pointer slots of packed records:
// a record stores the id, never a machine pointer, and a stale or foreign id
// simply finds nothing. Ids are never reused.
#pragma once

#include <cstdint>
#include <cstddef>
#include <unordered_map>

template <class T>
class IdRegistry {
 public:
  uint32_t Add(T* object) {
    uint32_t id = ++last_;
    live_[id] = object;
    return id;
  }
  T* Get(uint32_t id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second;
  }
  void Remove(uint32_t id) { live_.erase(id); }
  size_t Live() const { return live_.size(); }

 private:
  uint32_t last_ = 0;
  std::unordered_map<uint32_t, T*> live_;
};
