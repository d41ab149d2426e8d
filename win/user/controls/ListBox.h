// The list box inside a combo box: its items' owner messages and
// notifications go to the combo box.
#pragma once

#include "win/base.h"

namespace win::user::controls {

// The next list box made belongs to `combo` (set just before making it, so
// that the list's first owner messages already go the combo's way).
void MakeNextListFor(HWND combo);

}  // namespace win::user::controls
