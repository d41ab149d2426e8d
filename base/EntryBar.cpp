// The entry bar's record and its texts.
#include "base/EntryBar.h"

#include <vector>

#include "win/user.h"

// A function-local static, so the record exists from the first call on, whichever part of the
// program asks first.
EntryBarState& AppEntryBar() {
  static EntryBarState state;
  return state;
}

bool SetCellReferenceText(const char* text) {
  HWND label = AppEntryBar().label;
  if (!label || !IsWindow(label)) return false;
  SetWindowText(label, text ? text : "");
  InvalidateRect(label, nullptr, TRUE);
  UpdateWindow(label);
  return true;
}

void SetEntryTextByProgram(const char* text) {
  EntryBarState& s = AppEntryBar();
  if (!s.edit || !IsWindow(s.edit)) return;
  // Putting back the earlier value rather than false keeps the flag up when this call runs inside
  // another programmed change.
  bool was = s.settingText;
  // An edit sends EN_CHANGE before SetWindowText returns, so the flag must be up before the call.
  s.settingText = true;
  SetWindowText(s.edit, text ? text : "");
  s.settingText = was;
}

std::string EntryBarText() {
  HWND edit = AppEntryBar().edit;
  if (!edit || !IsWindow(edit)) return std::string();
  int n = GetWindowTextLength(edit);
  // The extra byte is for the NUL, which GetWindowText counts in its size argument.
  std::vector<char> text(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(edit, text.data(), n + 1);
  return std::string(text.data());
}

void EnableEntryBar(bool enable) {
  if (HWND edit = AppEntryBar().edit) EnableWindow(edit, enable);
}
