// What the rest of the kernel needs of global blocks beyond the public calls.
#pragma once

#include "win/base.h"

namespace win::kernel {
// The bytes of a live block without touching its lock count, or null; `size`
// receives its size.
uint8_t* GlobalBytes(HGLOBAL mem, DWORD* size);
// Told when a block is freed, so the local heap inside it goes with it.
void ForgetLocalHeap(HGLOBAL mem);
}  // namespace win::kernel
