/*
 * Keeps a countdown per kind: after FailNth(kind, 3), ShouldFail answers false, false, true, then
 * false until set again.
 */
#include "win/base/Faults.h"

namespace win::faults {
namespace {
int g_countdown[static_cast<int>(Kind::Count)] = {};
}

void FailNth(Kind kind, int nth) { g_countdown[static_cast<int>(kind)] = nth; }

bool ShouldFail(Kind kind) {
  int& c = g_countdown[static_cast<int>(kind)];
  if (c <= 0) return false;
  return --c == 0;
}

void Reset() {
  for (int& c : g_countdown) c = 0;
}

}  // namespace win::faults
