/*
 * Finds a numbered string by fetching its block of sixteen and stepping over the strings before
 * it.
 */
#include <cstring>

#include "win/kernel/Resources.h"

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size < 1 || id > 0xFFFF) return 0;
  // String 37 lies in block 3 (37 / 16 + 1) with index 5, so the loop below skips five strings.
  auto block = win::ResourceBytes(instance, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
  // Walk the block's length-prefixed strings up to ours.
  size_t at = 0;
  for (unsigned i = 0; i < (id & 15); ++i) {
    if (at >= block.size()) return 0;
    at += 1 + block[at];
  }
  if (at >= block.size()) return 0;
  size_t length = block[at];
  if (length == 0 || at + 1 + length > block.size()) return 0;
  size_t copied = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
  std::memcpy(buffer, block.data() + at + 1, copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}
