// The drawn message box: icon, text and buttons in a modal window.
#pragma once

#include "win/base.h"

namespace win::user {

// Makes MessageBox draw its box (when no test recorder answers it).
void InstallMessageBox();
// The message box shown now, if any, and the centre of its button `id`.
HWND ShownMessageBox();
bool MessageBoxButtonCentre(HWND box, int id, POINT* screen_pt);

}  // namespace win::user
