// A zero-filled buffer on the local heap, locked while held.
#pragma once

#include <cstdint>

#include "win/base.h"

struct LocalBuffer {
  void* data;       // the locked block
  uint16_t size;    // bytes
  HLOCAL handle;
};

// Zeroes the descriptor, then for a size above 0 allocates and locks the
// block; on failure shows "Insufficient memory" and leaves it zeroed.
LocalBuffer* AllocLocalBuffer(UINT size, LocalBuffer* buffer);
// Unlocks and frees the block when there is one and zeroes the descriptor. Answers 0.
int FreeLocalBuffer(LocalBuffer* buffer);
