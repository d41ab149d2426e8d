// Runs formula code for one cell, or for a caller that takes the result.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/RangeFormulas.h"
#include "win/kernel.h"

class Worksheet;
class FormulaVariableTable;
class FormulaIndex;

// Result kinds.
constexpr uint16_t kFormulaNumber = 23;
constexpr uint16_t kFormulaText = 19;

// 1 when the formula produced a result. With a number out or text out the
// result goes there; otherwise, with a worksheet, into the cell.
int EvalFormula(Worksheet* ws, const FormulaVariableTable* variables, int table, int32_t row, int column,
                const uint8_t* code, uint32_t codeLength, const FormulaPosition* position, double* numberOut,
                HGLOBAL* textOut, uint16_t* kindOut);

// ---- For recalculation ---------------------------------------------------------------
struct CellAddress {
  int table;
  int32_t row;
  int column;
};

struct FormulaResult {
  uint16_t kind = 0;
  double number = 0;
  std::string text;
};

// Aborted: the user stopped it; the cell keeps what it held.
enum class EvalStatus { Ok, Failed, Suspended, Aborted };

// Results of range functions within one recalculation pass: the cells a range
// function reads do not change once its formula cells are evaluated, so a
// range formula whose cells all sum the same range collects it once.
using RangeResultCache = std::unordered_map<std::string, double>;

struct EvalContext {
  Worksheet* ws = nullptr;
  const FormulaVariableTable* variables = nullptr;
  const FormulaIndex* index = nullptr;  // with a worksheet
  // Formula cells not yet evaluated that the code reads: the evaluation is
  // suspended and lists them here, to be computed before it runs again.
  std::vector<CellAddress>* needs = nullptr;
  RangeResultCache* rangeResults = nullptr;  // during a pass
};

// One run of the code. Suspended only with `needs`; nothing has been shown or
// stored then.
EvalStatus EvaluateFormulaCode(const EvalContext& ctx, const uint8_t* code, uint32_t codeLength,
                               const FormulaPosition* position, FormulaResult* result);

// Stores a result into its cell (a number or a text entry).
bool StoreFormulaResult(Worksheet* ws, int table, int32_t row, int column, const FormulaResult& result);
