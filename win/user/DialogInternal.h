// Calls between the parts of the dialog manager and the controls.
#pragma once

#include <string>
#include <vector>

#include "win/base.h"

namespace win::user {

struct DialogState {
  HFONT font;
  bool own_font = false;
  int base_x = 8, base_y = 16;   // dialog base units of the dialog's font
  bool modal = false;
  bool ended = false;
  int result = 0;
  int def_id = 0;
  HWND saved_focus;
  // The windows a modal dialog disabled, enabled again as it ends so that
  // hiding it gives the activation back to its owner.
  std::vector<HWND> disabled;
};

// The state of a window made by the dialog manager; null for other windows.
DialogState* DialogOf(HWND hwnd);
// Whether the window answers as a dialog (made from a template).
inline bool IsDialog(HWND hwnd) { return DialogOf(hwnd) != nullptr; }

// Moves the focus to a control as the dialog manager does: an edit's text is
// selected whole, and push buttons take or give up the default look.
void SetDialogFocus(HWND dlg, HWND ctl);
// The control's answer to WM_GETDLGCODE.
LRESULT DialogCode(HWND ctl);
// A button pressed from the keyboard: as if clicked.
void ClickButton(HWND button);

// Case-insensitive class-name test.
bool HasClass(HWND hwnd, const char* name);
// The mnemonic of a control text ('&x'), lower case; 0 for none.
int TextMnemonic(const std::string& text);

}  // namespace win::user
