/*
 * Holds the flags shared by an evaluation in progress: a failing function reports once, marks the
 * error and asks the evaluation to stop.
 */
#include "calc/FormulaPass.h"

#include "calc/FormulaMessages.h"

bool AngleInDegrees = false;

namespace {
bool g_errorReported = false;
bool g_stop = false;
bool g_uninitializedAccepted = false;
}  // namespace

namespace formula_pass {
bool ErrorReported() { return g_errorReported; }
void SetErrorReported() { g_errorReported = true; }
void ClearErrorReported() {
  g_errorReported = false;
  g_uninitializedAccepted = false;
}
bool UninitializedAccepted() { return g_uninitializedAccepted; }
void AcceptUninitialized() { g_uninitializedAccepted = true; }
bool StopRequested() { return g_stop; }
void RequestStop() { g_stop = true; }
void ClearStop() { g_stop = false; }
}  // namespace formula_pass

void ReportFunctionFailure(unsigned message, bool unowned) {
  // Later failures stay silent until ClearErrorReported, but each still requests the stop, which
  // ClearStop may have withdrawn in between.
  if (!g_errorReported) FormulaWarning(unowned ? HWND() : FormulaFrameWindow(), message);
  g_errorReported = true;
  g_stop = true;
}
