// The drawn message box: icon, text and buttons in a modal window.
#pragma once

#include <string>

#include "win/base.h"

namespace win::user {

// Makes MessageBox draw its box (when no test recorder answers it).
void InstallMessageBox();
// The message box shown now, if any, and the centre of its button `id`.
HWND ShownMessageBox();
bool MessageBoxButtonCentre(HWND box, int id, POINT* screen_pt);
// The same for the button with this label (without '&'), and the box's text.
bool MessageBoxButtonCentre(HWND box, const std::string& label, POINT* screen_pt);
std::string MessageBoxText(HWND box);

}  // namespace win::user
