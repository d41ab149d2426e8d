// Process-wide switches read while formulas evaluate.
#pragma once

#include <cstdint>

#include "res/misc.h"
#include "res/ssdlg.h"

// Trigonometric functions take and give degrees while set. Every pass that
// sets it saves the previous value and restores it (FormulaAngleScope).
extern bool AngleInDegrees;

namespace formula_pass {
// Set by a domain error or a circular reference; while set, repeated domain
// and operand messages stay quiet. Cleared when a recalculation or a
// generation starts.
bool ErrorReported();
void SetErrorReported();
void ClearErrorReported();

// Set by a failing built-in function: the running evaluation ends after the
// current record.
// Whether an uninitialised variable was accepted once already; forgotten
// when the error-reported flag is cleared, so that one generation asks once.
bool UninitializedAccepted();
void AcceptUninitialized();

bool StopRequested();
void RequestStop();
void ClearStop();
}  // namespace formula_pass

class FormulaAngleScope {
 public:
  explicit FormulaAngleScope(bool degrees) : saved_(AngleInDegrees) { AngleInDegrees = degrees; }
  ~FormulaAngleScope() { AngleInDegrees = saved_; }
  FormulaAngleScope(const FormulaAngleScope&) = delete;
  FormulaAngleScope& operator=(const FormulaAngleScope&) = delete;

 private:
  bool saved_;
};

// String ids of the formula messages.
enum FormulaMessage : unsigned {
  kMsgSyntaxError = IDS_ERR_SYNTAX,
  kMsgOverflow = IDS_ERR_OVERFLOW,
  kMsgUnderflow = IDS_ERR_UNDERFLOW,
  kMsgLossOfSignificance = IDS_ERR_SIGNIFICANCE,
  kMsgSingularity = IDS_ERR_SINGULARITY,
  kMsgUndefinedSymbol = IDS_ERR_UNDEFINED_SYMBOL,
  kMsgUnsupported = IDS_ERR_UNSUPPORTED,
  kMsgDivideByZero = IDS_ERR_DIVIDE_BY_ZERO,
  kMsgDomainError = IDS_ERR_DOMAIN,
  kMsgUnmatchedParens = IDS_ERR_UNMATCHED_PARENS,
  kMsgMissingOperand = IDS_ERR_MISSING_OPERAND,
  kMsgIncompatible = IDS_ERR_INCOMPATIBLE_OPERANDS,
  kMsgStackOverflow = IDS_ERR_STACK_OVERFLOW,
  kMsgNoMemory = IDS_NO_MEMORY,
  kMsgOverlapping = IDS_ERR_OVERLAPPING_RANGES,
  kMsgCircular = IDS_ERR_CIRCULAR,
  kMsgNameTooLong = IDS_ERR_NAME_TOO_LONG,
  kMsgParamNotInitialized = IDS_WARN_PARAM_NOT_INITIALIZED,
};

// The failure routine of the built-in functions: shows the message once per
// pass (owned by the frame unless `unowned`), then sets the error-reported and
// stop flags.
void ReportFunctionFailure(unsigned message, bool unowned = false);
