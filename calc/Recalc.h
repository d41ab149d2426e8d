// Recalculation of a worksheet's range formulas after a change.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/FormulaEval.h"
#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;
class FormulaIndex;

// Recalculates what a change of `changed` affects (every formula without
// it); 1 when any cell was recalculated.
int RecalcRanges(Worksheet* ws, const CellRange* changed);
// Appends to the handle list every range formula record that depends on the
// range, directly or through others; 0 after "Insufficient memory".
int CollectDependentFormulas(Worksheet* ws, const CellRange& range, HGLOBAL* list);
// Clears the evaluated, being-evaluated and failed marks of the formula cells.
void ClearRangeEvaluated(Worksheet* ws, const CellRange& range);
int RecalcRange(Worksheet* ws, const CellRange& range);
// Evaluates one formula cell unless it is evaluated already; 1 when it did.
int RecalcCell(Worksheet* ws, int table, int32_t row, int column);

// ---- Inside the formula code --------------------------------------------------------
// Evaluates the formula cells (and what they read first) without recursion.
int RecalcCells(Worksheet* ws, const FormulaIndex& index, const std::vector<CellAddress>& cells);
// "Circular calculation", once per pass.
void ReportCircularCalculation();
// The records of the index (by position) that depend on the range.
std::vector<size_t> CollectDependents(const FormulaIndex& index, const CellRange& range);
