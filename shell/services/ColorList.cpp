/*
 * Supplies the fixed colours and fill patterns with their names from the string resources.
 * BuildColorList turns the colour table into a handle list of items, and FindNamedColor builds
 * such a list for one search and frees it again.
 */
#include "shell/services/ColorList.h"
#include "shell/services/HandleList.h"
#include "shell/services/MessageBox.h"

#include <cstring>
#include <strings.h>

#include "win/kernel.h"

namespace {

const NamedColor kColors[kNamedColors] = {
    {RGB(0, 0, 0), 3300},       {RGB(0, 0, 255), 3301},     {RGB(0, 255, 255), 3302},
    {RGB(0, 255, 0), 3303},     {RGB(255, 0, 255), 3304},   {RGB(255, 0, 0), 3305},
    {RGB(255, 255, 0), 3306},   {RGB(255, 255, 255), 3307}, {RGB(0, 0, 127), 3308},
    {RGB(0, 127, 127), 3309},   {RGB(0, 127, 0), 3310},     {RGB(127, 0, 127), 3311},
    {RGB(127, 0, 0), 3312},     {RGB(127, 127, 0), 3313},   {RGB(127, 127, 127), 3314},
    {RGB(192, 192, 192), 3315},
};

constexpr uint16_t kFirstPatternName = 3320;
constexpr int kColorNameSize = 41;

}  // namespace

void GetColorEntry(int index, NamedColor* out) { *out = kColors[index >= 0 && index < kNamedColors ? index : 0]; }

void GetFillPatternEntry(int index, FillPatternEntry* out) {
  // An index out of range gets pattern 0, just as GetColorEntry falls back to the first colour.
  if (index < 0 || index >= kFillPatterns) index = 0;
  out->pattern = static_cast<int16_t>(index);
  out->nameId = static_cast<uint16_t>(kFirstPatternName + index);
}

void BuildColorList(HGLOBAL* list) {
  for (const NamedColor& c : kColors) {
    char name[kColorNameSize];
    int n = LoadString(HINSTANCE(), c.nameId, name, sizeof name);
    // A colour whose name cannot be loaded is left out of the list.
    if (n <= 0) continue;
    // Each item is cut to its name: the fields before it, n characters and the closing null.
    HGLOBAL item = GlobalAlloc(GHND, offsetof(ColorListItem, name) + n + 1);
    if (!item) {
      NoMemoryMessage();
      return;
    }
    auto* p = static_cast<ColorListItem*>(GlobalLock(item));
    p->color = c.color;
    p->showSwatch = 1;
    std::memcpy(p->name, name, n + 1);
    GlobalUnlock(item);
    if (!HandleListAppend(list, item)) {
      // An item that could not be appended belongs to no list, so it is freed here. Items appended
      // earlier stay in the list.
      GlobalFree(item);
      NoMemoryMessage();
      return;
    }
  }
}

bool FindNamedColor(const char* name, COLORREF* color) {
  HGLOBAL list;
  BuildColorList(&list);
  bool found = false;
  for (HGLOBAL node = list; node && !found; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    if (!item) break;
    auto* p = static_cast<const ColorListItem*>(GlobalLock(item));
    // Case is ignored, so "RED" matches "Red". Without a match the caller's colour is not changed.
    if (strcasecmp(p->name, name) == 0) {
      *color = p->color;
      found = true;
    }
    GlobalUnlock(item);
  }
  HandleListFreeAll(&list);
  return found;
}
