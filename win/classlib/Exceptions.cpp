/*
 * Turns a failed allocation, real or injected, into a thrown CMemoryException, so callers of
 * AllocateOrThrow never test for null.
 */
#include "win/classlib/Exceptions.h"

#include <cstdlib>

#include "win/base/Faults.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

namespace win {

void ThrowIfNewFails() {
  if (faults::ShouldFail(faults::Kind::New)) throw CMemoryException();
}

void* AllocateOrThrow(size_t bytes) {
  ThrowIfNewFails();
  // malloc(0) may answer null, which would pass for a failure.
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw CMemoryException();
  return p;
}

void Deallocate(void* p) noexcept { std::free(p); }

}  // namespace win
