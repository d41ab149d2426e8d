// What the formula code needs of a table of named variables (the function
// plots' variable tables): unknown names become variables when parsing, and
// evaluation reads their values.
#pragma once

#include <string>

class CFormulaError;

class FormulaVariableTable {
 public:
  virtual ~FormulaVariableTable() = default;
  // The index of the variable of that name, added when new; -1 when the
  // table refuses the name (it reports why into `error`).
  virtual int FindOrAddVariable(const std::string& name, CFormulaError* error) = 0;
  // False for an unknown index. `wasSet` tells whether a value was ever given.
  virtual bool GetVariable(int index, double* value, bool* wasSet) const = 0;
  // False for an unknown index.
  virtual bool GetVariableName(int index, std::string* name) const = 0;
};
