// A range formula record: its range and the length of its formula code,
// the code following in the same block, so that a formula takes one global
// block (the list that holds them takes none). The cell store reads the
// range; the formula side owns the rest of its meaning.
#pragma once

#include <cstdint>
#include <vector>

#include "sheet/CellRange.h"
#include "win/base.h"

#pragma pack(push, 1)
struct RangeFormula {
  CellRange range;
  uint16_t code_length;
};
#pragma pack(pop)
static_assert(sizeof(RangeFormula) == 18);

// The code after the record; `code_length` bytes.
inline const uint8_t* RangeFormulaCode(const RangeFormula* rf) { return reinterpret_cast<const uint8_t*>(rf + 1); }
// A new record block over the range holding a copy of the code; 0 when
// memory (or a global handle) runs out.
HGLOBAL NewRangeFormulaRecord(const CellRange& range, const uint8_t* code, uint16_t length);
// The same block holding new code; false (the record as it was) when memory
// runs out.
bool SetRangeFormulaCode(HGLOBAL record, const uint8_t* code, uint16_t length);

class Worksheet;

// The worksheet's range-formula list changes through these, so that the store
// knows where the formulas lie (a growing table then marks only the cells it
// gains). The record's range is read when it is appended. Each drops what the
// recalculation keeps of the formulas; new code for a record goes in together
// with SetRangeFormulaRange for the same reason.
bool AppendRangeFormula(Worksheet* ws, HGLOBAL record);
void UnlinkRangeFormula(Worksheet* ws, HGLOBAL record);
void SetRangeFormulaRange(Worksheet* ws, HGLOBAL record, const CellRange& range);
// The records whose range overlaps `range`, each once, in no set order.
std::vector<HGLOBAL> FindOverlappingRangeFormulas(const Worksheet* ws, const CellRange& range);

// Sets CellFlags 0x10 on every existing cell of every range formula of the
// worksheet; open counts reach each table's extent. Also what a list built
// by other means (read whole from a file) is taken up with.
void MarkRangeFormulaCells(Worksheet* ws);
// Sets CellFlags 0x10 on the cells of a table that lie in a range formula
// and came into existence since its extent was old_rows x old_columns.
void MarkNewRangeFormulaCells(Worksheet* ws, int table, int32_t old_rows, int old_columns);
