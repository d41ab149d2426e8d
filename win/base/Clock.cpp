/*
 * Serves every time query from one of two sources picked by a flag: a counter moved by hand, or
 * the steady clock.
 */
#include "win/base/Clock.h"

#include <chrono>

namespace win::clock {
namespace {

bool g_virtual = false;
uint64_t g_virtual_ms = 0;

uint64_t WallMs() {
  // Set at the first wall reading, which therefore is about 0.
  static const auto start = std::chrono::steady_clock::now();
  auto d = std::chrono::steady_clock::now() - start;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

uint64_t Now64() { return g_virtual ? g_virtual_ms : WallMs(); }
// Keeps the low 32 bits: 4,294,967,301 ms reads as 5.
uint32_t Now() { return static_cast<uint32_t>(Now64()); }

void UseVirtual(uint64_t start_ms) {
  g_virtual = true;
  g_virtual_ms = start_ms;
}

void UseWall() { g_virtual = false; }
bool IsVirtual() { return g_virtual; }

void Advance(uint64_t ms) {
  if (g_virtual) g_virtual_ms += ms;
}

void AdvanceTo(uint64_t ms) {
  if (g_virtual && ms > g_virtual_ms) g_virtual_ms = ms;
}

}  // namespace win::clock

DWORD GetTickCount() { return win::clock::Now(); }
DWORD GetCurrentTime() { return win::clock::Now(); }
