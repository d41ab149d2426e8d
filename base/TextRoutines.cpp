/*
 * Picks strings by index from a list of NUL-terminated strings closed by an empty one, and splits
 * paths into directory and file name.
 */
#include "base/TextRoutines.h"

#include <cstring>

const char* ListStringAt(const char* list, int n) {
  if (n < 0) return nullptr;
  for (; n > 0; --n) {
    // Stepping over the closing empty string would leave the list. In a list of two strings, n = 2
    // answers that empty string and n = 3 null.
    if (!*list) return nullptr;
    list += std::strlen(list) + 1;
  }
  return list;
}

int CopyListString(const char* list, int n, char* buffer, int size) {
  const char* s = ListStringAt(list, n);
  if (!s) return 0;
  int length = static_cast<int>(std::strlen(s));
  if (!buffer) return length;
  if (size <= 0) return 0;
  // `size` is the buffer's room, the NUL included.
  if (length > size - 1) length = size - 1;
  std::memcpy(buffer, s, length);
  buffer[length] = 0;
  return length;
}

void CopyDirectoryPart(char* dest, size_t dest_size, const char* path) {
  if (!dest_size) return;
  size_t cut = 0;
  // "C:\DOS\A.TXT" gives "C:\DOS\" and "C:A.TXT" gives "C:".
  for (size_t i = 0; path[i]; ++i)
    if (path[i] == '\\' || (path[i] == ':' && cut == 0)) cut = i + 1;
  if (cut >= dest_size) cut = 0;  // a directory that does not fit is no directory
  std::memcpy(dest, path, cut);
  dest[cut] = 0;
}

const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == ':' || *p == '\\' || *p == '/') name = p + 1;
  return name;
}
