// The local calls: they work on the heap of the current data segment, the
// program's own unless a win::DataSegment names a global block.
#include <memory>
#include <unordered_map>
#include <vector>

#include "win/kernel.h"
#include "win/kernel/GlobalInternal.h"
#include "win/kernel/LocalHeap.h"

namespace {

using win::kernel::LocalHeap;

HGLOBAL g_current;  // 0: the program's own segment

// The program's own data segment: 64 KB whose heap starts after 16 bytes.
struct OwnSegment {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(LocalHeap::kMaxSegment);
  LocalHeap heap{16, LocalHeap::kMaxSegment - 1};
};

OwnSegment& Own() {
  static auto* own = new OwnSegment();
  return *own;
}

// Heaps set up in global blocks, by block handle; a freed block drops its heap.
std::unordered_map<uint16_t, std::unique_ptr<LocalHeap>>& Heaps() {
  static auto* heaps = new std::unordered_map<uint16_t, std::unique_ptr<LocalHeap>>();
  return *heaps;
}

struct Current {
  LocalHeap* heap = nullptr;
  uint8_t* base = nullptr;
};

// The current heap with its bytes, or nothing when the segment is gone, holds
// no heap, or was shrunk below the heap's end.
Current CurrentHeap() {
  if (!g_current) return {&Own().heap, Own().bytes.data()};
  auto it = Heaps().find(g_current.Word());
  if (it == Heaps().end()) return {};
  DWORD size = 0;
  uint8_t* base = win::kernel::GlobalBytes(g_current, &size);
  if (!base || it->second->End() >= size) return {};
  return {it->second.get(), base};
}

}  // namespace

namespace win::kernel {
void ForgetLocalHeap(HGLOBAL mem) { Heaps().erase(mem.Word()); }
}  // namespace win::kernel

BOOL LocalInit(HGLOBAL segment, UINT start, UINT end) {
  DWORD size = 0;
  if (!win::kernel::GlobalBytes(segment, &size)) return FALSE;
  if (start >= end || end >= size || end >= LocalHeap::kMaxSegment) return FALSE;
  if (end - start + 1 < LocalHeap::kHeapHeader + 2 * LocalHeap::kAlign) return FALSE;
  Heaps()[segment.Word()] = std::make_unique<LocalHeap>(start, end);
  return TRUE;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  Current c = CurrentHeap();
  if (!c.heap) return HLOCAL();
  return HLOCAL(c.heap->Alloc(flags, bytes, c.base));
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  Current c = CurrentHeap();
  if (!c.heap) return HLOCAL();
  return HLOCAL(c.heap->ReAlloc(mem.Word(), bytes, flags, c.base));
}

void* LocalLock(HLOCAL mem) {
  Current c = CurrentHeap();
  if (!c.heap) return nullptr;
  return c.heap->Lock(mem.Word(), c.base);
}

BOOL LocalUnlock(HLOCAL mem) {
  Current c = CurrentHeap();
  return c.heap && c.heap->Unlock(mem.Word());
}

HLOCAL LocalFree(HLOCAL mem) {
  Current c = CurrentHeap();
  if (!c.heap || !c.heap->Free(mem.Word())) return mem;
  return HLOCAL();
}

UINT LocalSize(HLOCAL mem) {
  Current c = CurrentHeap();
  return c.heap ? c.heap->Size(mem.Word()) : 0;
}

UINT LocalFlags(HLOCAL mem) {
  Current c = CurrentHeap();
  return c.heap ? c.heap->Flags(mem.Word()) : LMEM_INVALID_HANDLE;
}

UINT LocalCompact(UINT) {
  Current c = CurrentHeap();
  return c.heap ? c.heap->Compact(c.base) : 0;
}

namespace win {
DataSegment::DataSegment(HGLOBAL segment) : previous_(g_current) { g_current = segment; }
DataSegment::~DataSegment() { g_current = previous_; }
}  // namespace win
