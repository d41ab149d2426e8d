// A worksheet's heap of small items (texts, overlay items, link and advise
// records): a local heap inside one global block, items named by 16-bit
// handles that are meaningful only with their heap's block.
#pragma once

#include <cstdint>

#include "win/kernel.h"

constexpr UINT kSubHeapDefaultSize = 0xFFE0;

// The block, or 0 when it cannot be allocated. Size 0 takes the default.
HGLOBAL SubHeapCreate(UINT size);
// The item, 0 when the heap has no room.
uint16_t SubHeapAlloc(HGLOBAL heap, UINT flags, UINT size);
uint16_t SubHeapFree(HGLOBAL heap, uint16_t item);
// Locks the item and its heap's block once more; null when it cannot be locked.
void* SubHeapLock(HGLOBAL heap, uint16_t item);
void SubHeapUnlock(HGLOBAL heap, uint16_t item);
bool SubHeapDestroy(HGLOBAL heap);
// The free bytes of the heap (tests and diagnostics).
UINT SubHeapFreeSpace(HGLOBAL heap);
