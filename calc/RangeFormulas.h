// A worksheet's range formulas: one compiled code stored once over a range,
// every cell of which carries the formula mark and computes that code with
// its relative references shifted by the cell's offset in the range.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "sheet/RangeFormula.h"
#include "win/kernel.h"

class Worksheet;

#pragma pack(push, 1)
// A cell's offset from the first cell of its range formula.
struct FormulaPosition {
  uint8_t table;
  int32_t row;
  int16_t column;
};
#pragma pack(pop)

// Stores a copy of the code over the range; 1, or 0 (empty code, memory, an
// overlap with a formula of another first cell: "Overlapping range
// functions"). A formula with the same first cell is replaced.
int DefineRangeFormula(Worksheet* ws, const CellRange& range, const uint8_t* code, uint16_t codeLength);
// Compiles "[reference] = expression" (errors in boxes) and defines it over
// the text's reference, else over `defaultTarget`.
int CompileRangeFormula(Worksheet* ws, const CellRange* defaultTarget, const char* text);
// The first record overlapping the range and the offsets of the range's first
// cell from the record's; 0 when none.
HGLOBAL FindRangeFormula(const Worksheet* ws, const CellRange& range, int* tableOffset, int32_t* rowOffset,
                         int* columnOffset);
// A copy of the code of the formula over the cell (the caller frees it), with
// the cell's position; 0 when no formula covers it.
HGLOBAL GetCellFormula(const Worksheet* ws, int table, int32_t row, int column, FormulaPosition* position,
                       uint16_t* codeLength);
int GetCellFormulaRange(const Worksheet* ws, int table, int32_t row, int column, CellRange* range);
int RemoveRangeFormulaInRange(Worksheet* ws, const CellRange& range);
// Sets or clears a low-byte mark on the existing cells of the range (open
// counts reach to each table's end).
void SetFormulaFlagOverRange(Worksheet* ws, const CellRange& range, bool on);
void SetLinkFlagOverRange(Worksheet* ws, const CellRange& range, bool on);

