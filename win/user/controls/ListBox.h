// The list box inside a combo box: its items' owner messages and
// notifications go to the combo box.
#pragma once

#include "win/base.h"

namespace win::user::controls {

// Makes `list` the list of `combo`.
void AttachListToCombo(HWND list, HWND combo);
// Private notifications from a combo's list to its combo (WM_COMMAND codes).
constexpr unsigned kListPicked = 0x7F01;    // an item was chosen with the mouse or Enter
constexpr unsigned kListMoved = 0x7F02;     // the selection moved (keyboard or drag)

}  // namespace win::user::controls
