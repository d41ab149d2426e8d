// Visible regions: where on the screen a window may draw.
#pragma once

#include "win/gdi/Region.h"
#include "win/user/WindowStore.h"

namespace win::user {

enum class VisKind {
  Client,              // the client area, for GetDC and BeginPaint
  Window,              // the whole window, for GetWindowDC and the frame
  WindowWithChildren,  // the whole window, children included (exposure)
};

// In screen coordinates; empty for hidden windows.
win::gdi::Region VisibleRegion(const Wnd* w, VisKind kind);

}  // namespace win::user
