// A worksheet's named variables: names that stand for a range in formulas
// and range fields. Kept in the worksheet's variable list in creation order;
// names are unique, compared with case.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;

#pragma pack(push, 1)
struct SheetVariable {
  CellRange range;
  uint8_t reserved[2];
  char name[128];
};
#pragma pack(pop)
static_assert(sizeof(SheetVariable) == 146);

HGLOBAL FindSheetVariable(const Worksheet* ws, const char* name);
int GetSheetVariableRange(const Worksheet* ws, const char* name, CellRange* range);
// Replaces the range of the variable of that name or appends a new one; 0
// when memory fails.
int DefineSheetVariable(Worksheet* ws, const char* name, const CellRange& range);
// Gives the variable `block` a new name and range; 0 when another holds the name.
int RenameSheetVariable(Worksheet* ws, HGLOBAL block, const char* name, const CellRange& range);
void DeleteSheetVariable(Worksheet* ws, const char* name);
// Removes the first variable whose range overlaps; 1 when one was removed.
int DeleteSheetVariableInRange(Worksheet* ws, const CellRange& range);
// The first variable whose range equals this one byte for byte.
bool FindSheetVariableByRange(const Worksheet* ws, const CellRange& range, std::string* name);
