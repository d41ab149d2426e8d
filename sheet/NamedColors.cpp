#include "sheet/NamedColors.h"

#include <cctype>

#include "sheet/SheetStrings.h"

namespace {

struct NamedColour {
  COLORREF colour;
  UINT name_id;
};

constexpr NamedColour kNamedColours[16] = {
    {RGB(0, 0, 0), 3300},       {RGB(0, 0, 255), 3301},     {RGB(0, 255, 255), 3302},   {RGB(0, 255, 0), 3303},
    {RGB(255, 0, 255), 3304},   {RGB(255, 0, 0), 3305},     {RGB(255, 255, 0), 3306},   {RGB(255, 255, 255), 3307},
    {RGB(0, 0, 127), 3308},     {RGB(0, 127, 127), 3309},   {RGB(0, 127, 0), 3310},     {RGB(127, 0, 127), 3311},
    {RGB(127, 0, 0), 3312},     {RGB(127, 127, 0), 3313},   {RGB(127, 127, 127), 3314}, {RGB(192, 192, 192), 3315},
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
