// The table of built-in functions (resource RCDATA IDR_FUNCTION_TABLE): rows of five words,
// ended by a row whose code is 0. Names come from the string table and end
// with their opening parenthesis ("sin(").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "win/kernel.h"

#pragma pack(push, 1)
struct FunctionEntry {
  uint16_t code;
  uint16_t nameId;
  uint16_t helpId;  // always nameId + 200
  uint16_t argCount;
  uint16_t listed;  // offered in the Spreadsheet Functions dialog
};
#pragma pack(pop)
static_assert(sizeof(FunctionEntry) == 10);

// Codes of the functions the evaluator treats apart from the others.
constexpr uint16_t kFnIf = 72;      // if(cond, a, b): the chosen value passes on whole
constexpr uint16_t kFnCount = 162;  // count(range): cells set, numbers and texts alike

inline bool IsFunctionTableEnd(const FunctionEntry& e) { return e.code == 0; }

// Holds the table locked for as long as it lives; the rows are read in place.
class FunctionTable {
 public:
  FunctionTable();
  ~FunctionTable();
  FunctionTable(const FunctionTable&) = delete;
  FunctionTable& operator=(const FunctionTable&) = delete;

  bool ok() const { return rows_ != nullptr; }
  size_t size() const { return count_; }
  const FunctionEntry& row(size_t i) const { return rows_[i]; }

  // The name of a row, "(" included; empty when the string is missing.
  const char* Name(const FunctionEntry& e) const;

  // The first row whose name is a prefix of `text`, compared without ASCII
  // case; null when none. `matched` gets the name's length.
  const FunctionEntry* Lookup(const char* text, size_t* matched) const;
  // The first row with that code, or null.
  const FunctionEntry* FindCode(uint16_t code) const;

 private:
  HGLOBAL resource_;  // the loaded function table
  const FunctionEntry* rows_ = nullptr;
  const std::string* const* names_ = nullptr;  // by row
  size_t count_ = 0;
};
