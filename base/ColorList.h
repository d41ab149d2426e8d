// The sixteen named colours and the fourteen fill patterns that colour and
// pattern lists offer.
#pragma once

#include <cstdint>

#include "win/base.h"

struct NamedColor {
  COLORREF color;
  uint16_t nameId;
};

struct FillPatternEntry {
  int16_t pattern;  // 0-13
  uint16_t nameId;
};

constexpr int kNamedColors = 16;
constexpr int kFillPatterns = 14;

#pragma pack(push, 1)
// One item of a colour list: the colour, whether a swatch is drawn, the name.
struct ColorListItem {
  COLORREF color;
  uint16_t showSwatch;
  char name[1];  // NUL-terminated, as long as the block
};
#pragma pack(pop)

// Entry `index`; an index outside 0-15 gives entry 0.
void GetColorEntry(int index, NamedColor* out);
void GetFillPatternEntry(int index, FillPatternEntry* out);
// Appends an item per named colour whose name loads, in table order.
void BuildColorList(HGLOBAL* list);
// True with the colour when `name` equals a colour name, ignoring case.
bool FindNamedColor(const char* name, COLORREF* color);
