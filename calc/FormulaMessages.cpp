/*
 * Passes the formula code's texts, warnings, status lines and abort checks on to the application's
 * message helpers.
 */
#include "calc/FormulaMessages.h"

#include "calc/FormulaPass.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

std::string FormulaString(unsigned id) {
  char buf[256] = {};
  LoadString(HINSTANCE(), id, buf, sizeof buf);
  return buf;
}

void FormulaWarning(HWND owner, unsigned id) {
  if (owner) WarningIdOwner(owner, id);
  else WarningId(id);
}

void FormulaStatus(unsigned id) { ShowStatusId(id); }

int FormulaCheckAbort() { return CheckUserAbort(); }

int FormulaPollAbort() {
  static unsigned calls = 0;
  if (g_abortFlag) return 1;
  // The count runs on across all callers: calls 1 to 4095 return 0 here, and the 4096th resets it
  // and asks.
  if (++calls < kFormulaAbortStride) return 0;
  calls = 0;
  return CheckUserAbort();
}

HWND FormulaFrameWindow() { return AppMessageWindows().frame; }

bool FormulaAskUninitialized(const std::string& name) {
  return MessageBoxId(HWND(), MB_OKCANCEL | MB_ICONEXCLAMATION, kMsgParamNotInitialized, name.c_str()) == IDOK;
}
