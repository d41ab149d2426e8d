// Global memory and local heaps.
#pragma once

#include <optional>

#include "win/base.h"

// ---- Global memory -------------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags answer: the lock count in the low byte, these bits above it.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

namespace win::kernel {
// A global block's bookkeeping, one slot per handle value. Lock, unlock and
// size are on every path that reads a record, so they are inline reads of
// the slots (the table in GlobalMemory.cpp keeps this view current).
struct GlobalBlock {
  uint8_t* data = nullptr;  // null: the slot is free
  uint32_t size = 0;
  uint32_t capacity = 0;
  uint16_t flags = 0;
  uint8_t locks = 0;
};
struct GlobalSlots {
  GlobalBlock* slots = nullptr;
  uint32_t used = 0;  // slot count; none before the first block
};
extern GlobalSlots g_globalSlots;
inline GlobalBlock* FindGlobalBlock(HGLOBAL h) {
  const uint16_t w = h.Word();
  if (w >= g_globalSlots.used) return nullptr;
  GlobalBlock* b = g_globalSlots.slots + w;
  return b->data ? b : nullptr;
}
}  // namespace win::kernel

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
inline void* GlobalLock(HGLOBAL mem) {
  win::kernel::GlobalBlock* b = win::kernel::FindGlobalBlock(mem);
  if (!b) return nullptr;
  if (b->locks < 0xFF) ++b->locks;
  return b->data;
}
// TRUE while still locked.
inline BOOL GlobalUnlock(HGLOBAL mem) {
  win::kernel::GlobalBlock* b = win::kernel::FindGlobalBlock(mem);
  if (!b || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks != 0;
}
HGLOBAL GlobalFree(HGLOBAL mem);   // 0 on success, the handle on failure
// 0 for an invalid handle.
inline DWORD GlobalSize(HGLOBAL mem) {
  const win::kernel::GlobalBlock* b = win::kernel::FindGlobalBlock(mem);
  return b ? b->size : 0;
}
UINT GlobalFlags(HGLOBAL mem);     // GMEM_INVALID_HANDLE for an invalid handle
HGLOBAL GlobalHandle(const void* p);  // the block a locked pointer lies in, or 0
DWORD GlobalCompact(DWORD min_free);
DWORD GetFreeSpace(UINT flags);  // bytes, at most 4 GB

namespace win {
// Live global blocks (the census kind "global").
size_t GlobalBlockCount();
}  // namespace win

namespace win::test {
// Makes GetFreeSpace answer this (nothing: the host's figure).
void SetFreeSpace(std::optional<DWORD> bytes);
}  // namespace win::test

// ---- Local heaps ------------------------------------------------------------------
// A local heap lives inside a global block between byte `start` and byte `end`.
// The local calls work on the current data segment: the program's own heap,
// or a global block made current with win::DataSegment for their duration.
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LMEM_DISCARDABLE = 0x0F00;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT LMEM_INVALID_HANDLE = 0x8000;

BOOL LocalInit(HGLOBAL segment, UINT start, UINT end);
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);   // 0 on success
UINT LocalSize(HLOCAL mem);
UINT LocalFlags(HLOCAL mem);
UINT LocalCompact(UINT min_free);  // the largest free block after compacting

namespace win {
// Makes a global block (holding a heap set up with LocalInit) the current data
// segment for the local calls while this object lives. Nests.
class DataSegment {
 public:
  explicit DataSegment(HGLOBAL segment);
  ~DataSegment();
  DataSegment(const DataSegment&) = delete;
  DataSegment& operator=(const DataSegment&) = delete;

 private:
  HGLOBAL previous_;
};
}  // namespace win
