// The class library's exceptions and its allocator. An allocation that
// fails (or that a test makes fail with win::faults::Kind::New) throws
// CMemoryException; each allocation site catches it and shows the program's
// out-of-memory message.
#pragma once

#include <new>
#include <utility>

#include "win/classlib/Object.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
};

namespace win {

// Throws CMemoryException when a fault of kind New is due.
void ThrowIfNewFails();
// Memory from the class library's allocator; release it with Deallocate.
void* AllocateOrThrow(size_t bytes);
void Deallocate(void* p) noexcept;

// `new T(args...)` through the class library's allocator, for types that
// are not objects of the class library.
template <class T, class... A>
T* New(A&&... args) {
  ThrowIfNewFails();
  try {
    return new T(std::forward<A>(args)...);
  } catch (const std::bad_alloc&) {
    throw CMemoryException();
  }
}

}  // namespace win
