// Steps on the dialog that is up, by control id: clicks, checks, texts and
// a field's whole text replaced by keys.
#pragma once

#include <string>

#include "win/test/Harness.h"
#include "win/windows.h"

inline HWND Dialog() { return GetActiveWindow(); }
inline HWND Item(int id) { return GetDlgItem(Dialog(), id); }
inline void ClickItem(int id) { win::test::Click(win::test::OnScreen(Item(id), {4, 4})); }
inline bool IsChecked(int id) { return IsDlgButtonChecked(Dialog(), id) == BST_CHECKED; }
inline std::string Text(int id) { return win::test::TextOf(Item(id)); }

inline void TypeInto(int id, const std::string& text) {
  ClickItem(id);
  win::test::Press(VK_HOME);
  win::test::Press(VK_END, win::test::kShift);
  win::test::Type(text);
}
