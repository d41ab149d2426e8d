/*
 * Finds a colour by fetching the name string of each entry in turn and comparing it without regard
 * to case; the first match wins.
 */
#include "sheet/NamedColors.h"

#include <cctype>

#include "sheet/SheetStrings.h"
#include "base/ColorList.h"

namespace {

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return *a == *b;
}

}  // namespace

bool FindNamedColorIn(const char* name, COLORREF* out) {
  for (int i = 0; i < kNamedColors; ++i) {
    NamedColor c;
    GetColorEntry(i, &c);
    char text[32];
    // An entry without a name string cannot match.
    if (SheetString(c.nameId, text, sizeof text) <= 0) continue;
    if (SameNoCase(name, text)) {
      if (out) *out = c.color;
      return true;
    }
  }
  return false;
}
