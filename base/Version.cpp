// The version tests.
#include "base/Version.h"

#include "win/kernel.h"

DWORD GetWindowsVersion() {
  DWORD v = GetVersion();
  // GetVersion has the major number in the low byte.
  return (v & 0xFFFF0000u) | (static_cast<DWORD>(LOBYTE(v)) << 8) | HIBYTE(LOWORD(v));
}

BOOL IsWindows31() { return LOWORD(GetWindowsVersion()) > 0x0309 ? TRUE : FALSE; }
