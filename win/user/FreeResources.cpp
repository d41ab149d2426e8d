// How much room the handle tables have left, as the system's resource
// meters show it.
#include <algorithm>

#include "win/base/Census.h"
#include "win/base/HandleTable.h"
#include "win/user.h"

namespace {

UINT PercentFree(int64_t live) {
  const int64_t limit = win::HandleTable<int>::kMaxHandles;
  return static_cast<UINT>(std::clamp<int64_t>(100 - live * 100 / limit, 0, 100));
}

}  // namespace

UINT GetFreeSystemResources(UINT kind) {
  const UINT gdi = PercentFree(win::CensusCount("gdi") + win::CensusCount("dc"));
  const UINT user = PercentFree(win::CensusCount("window") + win::CensusCount("menu"));
  switch (kind) {
    case GFSR_GDIRESOURCES: return gdi;
    case GFSR_USERRESOURCES: return user;
    default: return std::min(gdi, user);
  }
}
