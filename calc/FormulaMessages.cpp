#include "calc/FormulaMessages.h"

#include "shell/Messages.h"
#include "calc/FormulaPass.h"
#include "win/kernel.h"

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

HWND FormulaFrameWindow() { return AppMessageWindows().frame; }

bool FormulaAskUninitialized(const std::string& name) {
  constexpr UINT kOkCancel = 0x0001, kExclamation = 0x0030;
  constexpr int kOk = 1;
  return MessageBoxId(HWND(), kOkCancel | kExclamation, kMsgParamNotInitialized, name.c_str()) == kOk;
}
