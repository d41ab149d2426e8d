#include "win/base/Census.h"

namespace win {
namespace {
std::map<std::string, int64_t>& Totals() {
  static auto* totals = new std::map<std::string, int64_t>();  // outlives static tables
  return *totals;
}
}  // namespace

CensusCounter::CensusCounter(const char* kind) : kind_(kind) { Totals()[kind_] += 0; }
CensusCounter::~CensusCounter() { Totals()[kind_] -= count_; }
void CensusCounter::Add(int64_t delta) {
  count_ += delta;
  Totals()[kind_] += delta;
}

int64_t CensusCount(const std::string& kind) {
  auto it = Totals().find(kind);
  return it == Totals().end() ? 0 : it->second;
}

std::map<std::string, int64_t> CensusSnapshot() { return Totals(); }

}  // namespace win
