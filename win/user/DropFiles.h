// Files dropped on a window from the desktop.
#pragma once

#include <string>
#include <vector>

#include "win/base.h"

using HDROP = HGLOBAL;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// Index 0xFFFF answers the number of files; with a null buffer, the length of
// one name. Names are in DOS form.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* pt);   // client coordinates; TRUE inside the client area
void DragFinish(HDROP drop);

namespace win::user {
// Posts WM_DROPFILES to the window under the screen point that accepts files
// (or its nearest accepting ancestor). Answers false when none accepts.
bool DropFiles(const std::vector<std::string>& dos_paths, POINT screen_pt);
}  // namespace win::user
