/*
 * Allocates and frees a locked local-heap block through its descriptor; a size above 65535 is
 * handled like a failed allocation, since the 16-bit size field could not hold it.
 */
#include "shell/LocalBuffer.h"

#include "base/MessageBox.h"
#include "win/kernel.h"

LocalBuffer* AllocLocalBuffer(UINT size, LocalBuffer* buffer) {
  *buffer = LocalBuffer{};
  if (size == 0) return buffer;
  HLOCAL h = size <= 0xFFFF ? LocalAlloc(LHND, size) : HLOCAL();
  void* p = h ? LocalLock(h) : nullptr;
  if (!p) {
    if (h) LocalFree(h);
    NoMemoryMessage();
    return buffer;
  }
  *buffer = {p, static_cast<uint16_t>(size), h};
  return buffer;
}

int FreeLocalBuffer(LocalBuffer* buffer) {
  if (buffer->handle) {
    LocalUnlock(buffer->handle);
    LocalFree(buffer->handle);
  }
  *buffer = LocalBuffer{};
  return 0;
}
