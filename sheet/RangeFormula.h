// The part of a range formula record that the cell store reads: its range,
// then the code length and the handle of its formula code block. The
// formula side owns the rest of its meaning.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/base.h"

#pragma pack(push, 1)
struct RangeFormula {
  CellRange range;
  uint16_t code_length;
  HGLOBAL code;
};
#pragma pack(pop)
static_assert(sizeof(RangeFormula) == 20);

class Worksheet;
// Sets CellFlags 0x10 on every existing cell of every range formula of the
// worksheet (after its extents changed).
void MarkRangeFormulaCells(Worksheet* ws);
