// Global memory: movable blocks behind 16-bit handles. A block is one
// contiguous allocation with slack, so most growths stay where they are.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/kernel/GlobalInternal.h"
#include "win/kernel/GlobalTable.h"

win::kernel::GlobalSlots win::kernel::g_globalSlots;

namespace {

using win::kernel::GlobalBlock;

constexpr DWORD kMaxBlockBytes = 0x7FFF0000;  // refuse absurd sizes instead of dying

// Made on first use (blocks may be asked for before main) and never freed:
// static tables of other kinds may free blocks at exit.
win::kernel::GlobalTable* g_blocks = nullptr;
[[gnu::noinline]] win::kernel::GlobalTable& MakeBlocks() {
  static auto* table = new win::kernel::GlobalTable();
  g_blocks = table;
  return *table;
}
win::kernel::GlobalTable& Blocks() { return g_blocks ? *g_blocks : MakeBlocks(); }

DWORD CapacityFor(DWORD bytes) {
  DWORD slack = bytes / 8;
  if (slack < 16) slack = 16;
  DWORD cap = bytes + slack;
  return cap < bytes ? bytes : cap;
}

GlobalBlock* Find(HGLOBAL h) { return Blocks().Get(h.Word()); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > kMaxBlockBytes) return HGLOBAL();
  if (win::faults::ShouldFail(win::faults::Kind::Global)) return HGLOBAL();
  GlobalBlock block;
  block.capacity = CapacityFor(bytes);
  // Every block is zero-filled: it costs little and nothing reads stale bytes.
  block.data = static_cast<uint8_t*>(std::calloc(block.capacity, 1));
  if (!block.data) return HGLOBAL();
  block.size = bytes;
  block.flags = static_cast<uint16_t>(flags & (GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_DISCARDABLE | GMEM_ZEROINIT));
  const uint16_t h = Blocks().Add(block);
  if (!h) std::free(block.data);
  return HGLOBAL(h);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  GlobalBlock* b = Find(mem);
  if (!b) return HGLOBAL();
  if (flags & GMEM_MODIFY) {
    b->flags = static_cast<uint16_t>((b->flags & ~(GMEM_DISCARDABLE | GMEM_MOVEABLE)) |
                                     (flags & (GMEM_DISCARDABLE | GMEM_MOVEABLE)));
    return mem;
  }
  if (bytes > kMaxBlockBytes) return HGLOBAL();
  if (win::faults::ShouldFail(win::faults::Kind::Global)) return HGLOBAL();
  if (bytes > b->capacity) {
    DWORD cap = CapacityFor(bytes);
    auto* grown = static_cast<uint8_t*>(std::realloc(b->data, cap));
    if (!grown) return HGLOBAL();
    b->data = grown;
    b->capacity = cap;
  }
  // Growth reads zero; a shrink clears the tail so a later growth does too.
  if (bytes > b->size)
    std::memset(b->data + b->size, 0, bytes - b->size);
  else
    std::memset(b->data + bytes, 0, b->size - bytes);
  b->size = bytes;
  return mem;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  GlobalBlock* b = Find(mem);
  if (!b) return mem;
  if (b->locks) return mem;  // refused while locked
  Blocks().Remove(mem.Word());
  win::kernel::ForgetLocalHeap(mem);
  return HGLOBAL();
}

UINT GlobalFlags(HGLOBAL mem) {
  GlobalBlock* b = Find(mem);
  if (!b) return GMEM_INVALID_HANDLE;
  UINT f = b->locks & GMEM_LOCKCOUNT;
  if (b->flags & GMEM_DISCARDABLE) f |= GMEM_DISCARDABLE;
  if (b->flags & GMEM_DDESHARE) f |= GMEM_DDESHARE;
  return f;
}

// A walk over the live blocks: the program never asks this on a hot path,
// and keeping an address index would cost every allocation and free.
HGLOBAL GlobalHandle(const void* p) {
  if (!p) return HGLOBAL();
  const auto addr = reinterpret_cast<uintptr_t>(p);
  uint16_t found = 0;
  Blocks().ForEach([&](uint16_t h, const GlobalBlock& b) {
    const auto base = reinterpret_cast<uintptr_t>(b.data);
    if (!found && addr >= base && addr < base + (b.size ? b.size : 1)) found = h;
  });
  return HGLOBAL(found);
}

DWORD GlobalCompact(DWORD) { return kMaxBlockBytes; }

namespace {
std::optional<DWORD> g_free_space;  // a test's figure
}

// The memory the system could still give us, as the host reports it.
DWORD GetFreeSpace(UINT) {
  if (g_free_space) return *g_free_space;
  uint64_t available = 0;
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) available = kb * 1024;
    std::fclose(f);
  }
  if (available == 0) available = 16u * 1024u * 1024u;
  return available > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(available);
}

namespace win::test {
void SetFreeSpace(std::optional<DWORD> bytes) { g_free_space = bytes; }
}  // namespace win::test

namespace win {
size_t GlobalBlockCount() { return Blocks().Live(); }
}  // namespace win

namespace win::kernel {
uint8_t* GlobalBytes(HGLOBAL mem, DWORD* size) {
  GlobalBlock* b = Find(mem);
  if (!b) return nullptr;
  *size = b->size;
  return b->data;
}
}  // namespace win::kernel
