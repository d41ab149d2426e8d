// Compiles formula text "[reference] = expression" into formula code.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;
class FormulaVariableTable;
class CFormulaError;

// Deepest nesting of parentheses, calls and operands the parser follows.
constexpr int kMaxFormulaNesting = 1000;

// The handle of a new block holding the code (the caller frees it), or 0
// when the text does not compile (reported as CFormulaError says). With a
// worksheet, names may be references and sheet variables; with a variable
// table, unknown names become variables. A leading reference is copied to
// `target` with the current table filled in when it names none.
HGLOBAL ParseFormula(const Worksheet* ws, FormulaVariableTable* variables, const char* text, uint8_t currentTable,
                     CellRange* target, uint16_t* codeLength, CFormulaError* error);
