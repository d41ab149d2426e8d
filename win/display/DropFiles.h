// Dropped files from the desktop, handed to the window system in DOS form.
#pragma once

#include "win/base.h"

namespace win::display {
void DeliverDroppedFile(const char* host_path, POINT screen_pt);
}  // namespace win::display
