/*
 * Loads string-table texts into the caller's buffer, emptied beforehand so that a missing string
 * reads as "".
 */
#include "sheet/SheetStrings.h"

#include "win/kernel.h"

int SheetString(UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  return LoadString(HINSTANCE(), id, buffer, size);
}
