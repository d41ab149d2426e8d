// Process-wide switches read while formulas evaluate.
#pragma once

#include <cstdint>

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
  kMsgSyntaxError = 600,
  kMsgOverflow = 604,
  kMsgUnderflow = 605,
  kMsgLossOfSignificance = 606,
  kMsgSingularity = 607,
  kMsgUndefinedSymbol = 608,
  kMsgUnsupported = 609,
  kMsgDivideByZero = 610,
  kMsgDomainError = 611,
  kMsgUnmatchedParens = 614,
  kMsgMissingOperand = 615,
  kMsgIncompatible = 616,
  kMsgStackOverflow = 617,
  kMsgNoMemory = 625,
  kMsgOverlapping = 637,
  kMsgCircular = 638,
  kMsgNameTooLong = 660,
  kMsgParamNotInitialized = 2318,
};

// The failure routine of the built-in functions: shows the message once per
// pass (owned by the frame unless `unowned`), then sets the error-reported and
// stop flags.
void ReportFunctionFailure(unsigned message, bool unowned = false);
