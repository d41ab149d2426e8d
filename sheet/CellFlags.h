// The 16-bit flag word of a cell.
#pragma once

#include <cstdint>

using CellFlags = uint16_t;

constexpr CellFlags kCellTypeMask = 0x0003;     // value type
constexpr CellFlags kCellEmpty = 0x0000;
constexpr CellFlags kCellNumber = 0x0001;       // the value slot holds a double
constexpr CellFlags kCellText = 0x0002;         // the value slot's first word is a sub-heap string
constexpr CellFlags kCellOverlayMask = 0x000C;  // overlay laid over the value
constexpr CellFlags kCellOverlayNumber = 0x0004;
constexpr CellFlags kCellOverlayText = 0x0008;
constexpr CellFlags kCellInRangeFormula = 0x0010;  // inside a range formula
constexpr CellFlags kCellLinked = 0x0040;          // inside a link's range
constexpr CellFlags kCellAdvised = 0x0080;         // inside an advised range
constexpr CellFlags kCellEvaluated = 0x0100;       // evaluated in this recalculation pass
constexpr CellFlags kCellEvaluating = 0x0200;      // being evaluated
constexpr CellFlags kCellError = 0x0400;           // evaluation error ("ERR")
