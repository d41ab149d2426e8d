/*
 * Supplies the named colours and fill patterns by index and turns the colours into a handle list
 * of items with loaded names. FindNamedColor builds such a list for one search and frees it again,
 * so names are matched against the resource strings.
 */
#include "base/ColorList.h"
#include "res/misc.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"

#include <cstring>
#include <strings.h>

#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// The position is the index GetColorEntry takes, and the first entry, black, also answers for an
// index out of range.
const NamedColor kColors[kNamedColors] = {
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

constexpr int kColorNameSize = 41;

}  // namespace

void GetColorEntry(int index, NamedColor* out) { *out = kColors[index >= 0 && index < kNamedColors ? index : 0]; }

// Pattern names must have consecutive string ids: index 3 reads IDS_PATTERN_CLEAR + 3.
void GetFillPatternEntry(int index, FillPatternEntry* out) {
  if (index < 0 || index >= kFillPatterns) index = 0;
  out->pattern = static_cast<int16_t>(index);
  out->nameId = static_cast<uint16_t>(IDS_PATTERN_CLEAR + index);
}

// When memory runs out, the user is told and the items appended so far stay in the list for the
// caller to free.
void BuildColorList(HGLOBAL* list) {
  for (const NamedColor& c : kColors) {
    char name[kColorNameSize];
    int n = LoadString(HINSTANCE(), c.nameId, name, sizeof name);
    // A colour without a name is left out, so list positions need not match the table.
    if (n <= 0) continue;
    // Each item is cut to its name: "Red" takes three characters and the zero after the fixed
    // fields.
    HGLOBAL item = GlobalAlloc(GHND, offsetof(ColorListItem, name) + n + 1);
    if (!item) {
      NoMemoryMessage();
      return;
    }
    {
      DataLock<ColorListItem> p(item);
      p->color = c.color;
      p->showSwatch = 1;
      std::memcpy(p->name, name, n + 1);
    }
    if (!HandleListAppend(list, item)) {
      // The list did not take the item, so it is freed here.
      GlobalFree(item);
      NoMemoryMessage();
      return;
    }
  }
}

// Case is ignored, and without a match *color keeps its old value.
bool FindNamedColor(const char* name, COLORREF* color) {
  HGLOBAL list;
  BuildColorList(&list);
  bool found = false;
  for (HGLOBAL node = list; node && !found; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    if (!item) break;
    DataLock<const ColorListItem> p(item);
    if (strcasecmp(p->name, name) == 0) {
      *color = p->color;
      found = true;
    }
  }
  HandleListFreeAll(&list);
  return found;
}
