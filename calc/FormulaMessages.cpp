#include "calc/FormulaMessages.h"

#include "shell/Messages.h"
#include "calc/FormulaPass.h"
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

// The message bar and the abort poll live with the message loop; a program
// part built without it (a tool, a benchmark) shows no status and never aborts.
__attribute__((weak)) int ShowStatusId(UINT id);
__attribute__((weak)) int CheckUserAbort();

void FormulaStatus(unsigned id) {
  if (ShowStatusId) ShowStatusId(id);
}

int FormulaCheckAbort() { return CheckUserAbort ? CheckUserAbort() : g_abortFlag; }

HWND FormulaFrameWindow() { return AppMessageWindows().frame; }

bool FormulaAskUninitialized(const std::string& name) {
  return MessageBoxId(HWND(), MB_OKCANCEL | MB_ICONEXCLAMATION, kMsgParamNotInitialized, name.c_str()) == IDOK;
}
