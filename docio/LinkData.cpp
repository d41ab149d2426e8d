/*
 * Builds and takes apart the block of strings that names a chart's copied data. BuildLinkData lays
 * the strings end to end, LinkDataString finds one again by counting NULs, and ParseChartItemName
 * accepts, more loosely, the item names that FormatChartItemName writes.
 */
#include "docio/LinkData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "win/base/Cp1252.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

constexpr int kTopicSize = 257;  // a name of at most 256 characters

// Skips blanks, then the word in any case; false when it is not there.
bool TakeWord(const char** at, const char* word) {
  // Works on a copy, so a failed match leaves the caller's position alone and ParseChartItemName
  // can try "OBJECTS" after "PAGE".
  const char* p = *at;
  while (*p == ' ') ++p;
  const size_t n = std::strlen(word);
  // The view stops at the text's NUL, so a text shorter than the word is never read past its end.
  const std::string_view here(p, strnlen(p, n));
  if (here.size() != n || win::Cp1252CompareNoCase(here, word) != 0) return false;
  *at = p + n;
  return true;
}

}  // namespace

void FormatChartItemName(char* buffer, int size, int pages) {
  std::snprintf(buffer, static_cast<size_t>(size), "%s||%s", "Chart", pages ? "Page" : "Objects");
}

int ParseChartItemName(const char* text, int* out, int* page) {
  if (out) *out = 0;
  if (page) *page = 0;
  if (!text || !TakeWord(&text, "CHART") || !TakeWord(&text, "||")) return 0;
  int is_page = 0;
  if (TakeWord(&text, "PAGE"))
    is_page = 1;
  else if (!TakeWord(&text, "OBJECTS"))
    return 0;
  while (*text == ' ') ++text;
  // Anything but blanks after the last word is refused, so "Chart||Pages" fails on its "s".
  if (*text) return 0;
  if (page) *page = is_page;
  return 1;
}

HGLOBAL BuildLinkData(HWND window, const char* item, int flags, int pages) {
  char class_name[64] = "";
  LoadString(HINSTANCE(), IDS_DOC_CLASS, class_name, sizeof class_name);
  const char* name = flags & kLinkServiceName ? kDdeServiceName : class_name;
  char topic[kTopicSize] = "";
  if (!GetPageWindowName(window, topic, sizeof topic)) GetWindowText(window, topic, sizeof topic);
  char own_item[32];
  if (!item) {
    FormatChartItemName(own_item, sizeof own_item, pages);
    item = own_item;
  }
  // Each length includes its NUL, and the extra byte in the allocation is the empty fourth string.
  // A name of 8 characters, a topic of 5 and "Chart||Page" take 9 + 6 + 12 + 1 = 28 bytes.
  const size_t a = std::strlen(name) + 1, b = std::strlen(topic) + 1, c = std::strlen(item) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(a + b + c + 1));
  DataLock<char> p(block);
  if (!p) {
    // The block may exist and still fail to lock; it is freed then, as the caller gets no handle.
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  std::memcpy(p.get(), name, a);
  std::memcpy(p.get() + a, topic, b);
  std::memcpy(p.get() + a + b, item, c);
  return block;
}

int LinkDataString(HGLOBAL block, char* buffer, int size, int n) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  DataLock<const char> p(block);
  if (!p) return 0;
  const char* at = p.get();
  const char* end = at + GlobalSize(block);
  // Steps over n - 1 NULs, so 0 and 1 both stay at the first string.
  for (int i = 1; i < n; ++i) {
    const void* nul = std::memchr(at, 0, static_cast<size_t>(end - at));
    if (!nul) return 0;
    at = static_cast<const char*>(nul) + 1;
  }
  if (at >= end) return 0;
  const void* nul = std::memchr(at, 0, static_cast<size_t>(end - at));
  // A last string without a NUL runs to the end of the block.
  size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - at) : static_cast<size_t>(end - at);
  length = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(buffer, at, length);
  buffer[length] = 0;
  return 1;
}
