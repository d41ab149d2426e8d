// Function plots: named definitions that sample one or two variables over
// ranges, evaluate the user's formulas for each sample and write the results
// into a worksheet. Each definition keeps its own table of named variables,
// which the formula parser fills and the evaluator reads. This file holds the
// model and its stored form; the document keeps its definitions in a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/FormulaVariables.h"
#include "win/classlib/Object.h"
#include "win/kernel.h"

class ChartDoc;
class CFormulaError;

// Longest variable name; longer ones are refused with "Name too long.".
constexpr int kMaxPlotVariableName = 116;
constexpr int kFunctionRecordSize = 534;
constexpr int kVariableHeaderSize = 16;
constexpr int kVariableRecordSize = 136;
constexpr int kFormulaHeaderSize = 16;

class CFormulaVariable : public CObject {
 public:
  static constexpr uint16_t kHasValue = 0x01;
  static constexpr uint16_t kUsed = 0x02;
  uint16_t flags = 0;
  std::string name;
  double value = 0.0;
};

// A variable's index in the table is its identity in formula code.
class CVariableTable : public FormulaVariableTable {
 public:
  static constexpr uint16_t kCaseSensitive = 0x01;
  static constexpr uint16_t kChanged = 0x02;

  int FindOrAddVariable(const std::string& name, CFormulaError* error) override;
  bool GetVariable(int index, double* value, bool* wasSet) const override;
  bool GetVariableName(int index, std::string* name) const override;

  std::vector<CFormulaVariable> variables;
  uint16_t flags = 0;
};

// One "variable = expression" line of a definition.
class CFunctionFormula : public CObject {
 public:
  static constexpr uint16_t kFailed = 0x01;
  CFunctionFormula() = default;
  ~CFunctionFormula() override;
  CFunctionFormula(const CFunctionFormula&) = delete;
  CFunctionFormula& operator=(const CFunctionFormula&) = delete;

  HGLOBAL code = HGLOBAL();  // compiled formula code, owned; 0 when not compiled
  uint16_t codeLength = 0;
  std::string text;  // "=" followed by the expression
  ChartDoc* document = nullptr;
  int resultType = 0;  // 0 none, 19 text, 23 number
  double resultValue = 0.0;
  std::string resultText;
  int16_t target = -1;  // variable index
  uint16_t flags = 0;
};

class CFunctionPlot : public CObject {
 public:
  // Flag bits.
  static constexpr uint8_t kLogFirst = 0x01;
  static constexpr uint8_t kLogSecond = 0x02;
  static constexpr uint8_t kDegrees = 0x04;
  static constexpr uint8_t kDefault = 0x08;  // set by default, carried in the file
  static constexpr uint8_t kHasZ = 0x10;
  static constexpr uint8_t kColor = 0x20;
  static constexpr uint8_t kStoredFlags = 0x3F;

  CFunctionPlot();
  ~CFunctionPlot() override = default;
  CFunctionPlot(const CFunctionPlot&) = delete;
  CFunctionPlot& operator=(const CFunctionPlot&) = delete;

  ChartDoc* document = nullptr;
  std::string worksheetName;  // at most 127 characters
  std::string name;           // at most 255 characters, unique in the document
  uint16_t kind = 0;          // 0 curve y(x), 1 surface, 2 parametric curve, 3 parametric surface
  CVariableTable variables;
  std::vector<std::unique_ptr<CFunctionFormula>> formulas;
  double firstMin = 1.0, firstMax = 100.0;
  double secondMin = 1.0, secondMax = 100.0;
  int32_t firstCount = 25, secondCount = 25;
  uint8_t flags = kDefault;
  uint16_t id = 0;
  int16_t worksheetIndex = -1;
};

// Variables. All give 0 (or -1) for an index outside the table.
int FindVariable(const CVariableTable* table, const char* name);
// A new variable has no value; a name longer than 116 characters reports
// "Name too long." through the error record and gives -1.
int FindOrAddVariable(const char* name, int length, CFormulaError* error, CVariableTable* table);
int SetVariableValue(int index, double value, CVariableTable* table);
int SetVariableUsed(int index, bool used, CVariableTable* table);
int GetPlotVariableValue(int index, double* value, bool* hasValue, const CVariableTable* table);
int GetVariableName(int index, std::string* name, const CVariableTable* table);
void ClearVariableTable(CVariableTable* table);

// Formulas.
int CompileFunctionFormula(const char* text, ChartDoc* doc, CVariableTable* table, CFormulaError* error,
                           CFunctionFormula* formula);
// 1 when the formula was added, compiled or not (`compiled` tells which).
int AddFunctionFormula(const char* variable, const char* text, bool* compiled, CFormulaError* error,
                       CFunctionPlot* plot);
CFunctionFormula* FindFormulaForVariable(int index, const CFunctionPlot* plot);
void SetFormulaListDocument(ChartDoc* doc, CFunctionPlot* plot);

// Definitions.
void ResetFunctionPlot(CFunctionPlot* plot);

// The stored form. Writers call `write` as the document writers do; with the
// counting mode (4) nothing is written and only the size comes back.
using PlotStreamWrite = int (*)(void* stream, const void* buffer, long length, int flags);
constexpr int kPlotStreamCount = 4;
int WriteFunctionDefinition(PlotStreamWrite write, void* stream, int32_t* size, int flags, const CFunctionPlot* plot);

// A read cursor over stored bytes.
struct PlotBytes {
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;
};
// 0 on a short or damaged definition (the caller deletes it and reports).
int ReadFunctionDefinition(PlotBytes* in, int32_t* size, CFunctionPlot* plot);

// A copy through the stored form, owned by `doc` (the source's document when
// null); null when the source cannot be read back.
CFunctionPlot* CloneFunctionPlot(ChartDoc* doc, const CFunctionPlot* plot);
