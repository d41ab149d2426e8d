/*
 * Reads a string-table entry into the caller's buffer and splits it in place at whatever character
 * it ends with.
 */
#include "base/TextRoutines.h"

#include <cstring>

#include "win/kernel.h"

int LoadStringList(UINT id, char* buffer, int size) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  int length = LoadString(HINSTANCE(), id, buffer, size);
  if (length <= 0) {
    buffer[0] = 0;
    return 0;
  }
  const char separator = buffer[length - 1];
  for (int i = 0; i < length; ++i)
    if (buffer[i] == separator) buffer[i] = 0;
  return 1;
}
