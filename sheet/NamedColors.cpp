#include "sheet/NamedColors.h"

#include <cctype>

#include "res/misc.h"
#include "sheet/SheetStrings.h"

namespace {

struct NamedColour {
  COLORREF colour;
  UINT name_id;
};

constexpr NamedColour kNamedColours[16] = {
    {RGB(0, 0, 0), IDS_COLOR_BLACK},
    {RGB(0, 0, 255), IDS_COLOR_BLUE},
    {RGB(0, 255, 255), IDS_COLOR_CYAN},
    {RGB(0, 255, 0), IDS_COLOR_GREEN},
    {RGB(255, 0, 255), IDS_COLOR_MAGENTA},
    {RGB(255, 0, 0), IDS_COLOR_RED},
    {RGB(255, 255, 0), IDS_COLOR_YELLOW},
    {RGB(255, 255, 255), IDS_COLOR_WHITE},
    {RGB(0, 0, 127), IDS_COLOR_DK_BLUE},
    {RGB(0, 127, 127), IDS_COLOR_DK_CYAN},
    {RGB(0, 127, 0), IDS_COLOR_DK_GREEN},
    {RGB(127, 0, 127), IDS_COLOR_DK_MAGENTA},
    {RGB(127, 0, 0), IDS_COLOR_DK_RED},
    {RGB(127, 127, 0), IDS_COLOR_DK_YELLOW},
    {RGB(127, 127, 127), IDS_COLOR_DK_GRAY},
    {RGB(192, 192, 192), IDS_COLOR_LT_GRAY},
};

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return *a == *b;
}

}  // namespace

bool FindNamedColorIn(const char* name, COLORREF* out) {
  for (const NamedColour& c : kNamedColours) {
    char text[32];
    if (SheetString(c.name_id, text, sizeof text) <= 0) continue;
    if (SameNoCase(name, text)) {
      if (out) *out = c.colour;
      return true;
    }
  }
  return false;
}
