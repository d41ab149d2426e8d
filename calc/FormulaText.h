// Formula code back to formula text, with the parentheses the user wrote.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;
class FormulaVariableTable;

// The text, or false after a message ("Missing operand", "Stack overflow",
// "Insufficient memory").
bool FormulaCodeToString(const Worksheet* ws, const CellRange* target, const uint8_t* code, uint32_t codeLength,
                         const FormulaVariableTable* variables, std::string* text);

// The same into a new global block holding the NUL-terminated text (the
// caller frees it); 0 on failure.
HGLOBAL FormulaCodeToText(const Worksheet* ws, const CellRange* target, const uint8_t* code, uint32_t codeLength,
                          const FormulaVariableTable* variables);
