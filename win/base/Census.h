// Live census of handles by kind ("window", "gdi", "global", ...), so tests can
// check that an operation leaves no object behind.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace win {

class CensusCounter {
 public:
  explicit CensusCounter(const char* kind);
  ~CensusCounter();
  CensusCounter(const CensusCounter&) = delete;
  CensusCounter& operator=(const CensusCounter&) = delete;
  void Add(int64_t delta);
  int64_t Count() const { return count_; }

 private:
  int64_t* total_;  // the kind's entry in the totals, stable for the run
  int64_t count_ = 0;
};

// Live objects of one kind (the sum over every table registered under it).
int64_t CensusCount(const std::string& kind);
// Every kind with its live count.
std::map<std::string, int64_t> CensusSnapshot();

}  // namespace win
