// How everything that names cells by position follows when rows, columns or
// tables move: the variables, the link records, the range formulas' ranges
// and the references inside their code. A structural edit moves the block of
// cells from the region's start on by a shift; a paste moves a formula by the
// offsets between where it was copied and where it lands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/CellRange.h"

class Worksheet;

// The offsets of an edit or a paste. Wide enough for any difference of two
// indexes, so that no offset wraps.
struct RangeShift {
  int32_t tables = 0;
  int32_t rows = 0;
  int32_t columns = 0;
};

// What became of a range.
enum class RangeFate {
  Unchanged,  // it shares no cell with the region, or the shift is nil
  Moved,      // it was moved or resized
  Lost,       // it lay wholly in deleted cells, or would leave the sheet
};

// Moves or resizes a range by an edit of `region`: in each dimension of the
// shift, a range starting at or after the region's start moves its first
// index, one starting before it changes its count (a deletion shrinks it by
// no more than its part in the deleted span). A range starting in the
// deleted span starts after it; one wholly inside it is lost. Open counts
// stay open, and a count that would run past the sheet's edge stops there.
RangeFate AdjustRangeRef(const CellRange& region, const RangeShift& shift, CellRange* range);

// The same over every reference of formula code. With `move_absolute` off
// (a paste), an index marked absolute keeps its place and the region is the
// whole sheet. A reference that is lost is made void: its cell shows ERR
// and reads no other cell. The walk ends at a short reference or a record
// running past the end. True when any reference changed.
bool ShiftFormulaReferences(uint8_t* code, size_t length, const CellRange& region, const RangeShift& shift,
                            bool move_absolute);

// The region of every row, column and table, for a paste's shift.
CellRange WholeSheetRegion();

// The worksheet's lists follow an edit of `region`: variables lost are
// removed; link and range-formula marks are moved with their ranges, before
// the cells move.
void AdjustVariableRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift);
void AdjustLinkRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift);
void AdjustRangeFormulaRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift);
void AdjustRangeFormulaCode(Worksheet* ws, const CellRange& region, const RangeShift& shift);
// All four, in that order.
void AdjustWorksheetReferences(Worksheet* ws, const CellRange& region, const RangeShift& shift);
