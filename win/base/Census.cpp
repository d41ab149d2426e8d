/*
 * Keeps one total per kind name; counters add their changes to it and, when destroyed, withdraw
 * what they still hold.
 */
#include "win/base/Census.h"

namespace win {
namespace {
std::map<std::string, int64_t>& Totals() {
  static auto* totals = new std::map<std::string, int64_t>();  // outlives static tables
  return *totals;
}
}  // namespace

CensusCounter::CensusCounter(const char* kind) : total_(&Totals()[kind]) {}
CensusCounter::~CensusCounter() { *total_ -= count_; }
void CensusCounter::Add(int64_t delta) {
  count_ += delta;
  *total_ += delta;
}

int64_t CensusCount(const std::string& kind) {
  // Uses find, since indexing would add an entry for an unknown kind.
  auto it = Totals().find(kind);
  return it == Totals().end() ? 0 : it->second;
}

std::map<std::string, int64_t> CensusSnapshot() { return Totals(); }

}  // namespace win
