// Cursors and icons: the stock ones and those of the compiled resources.
#pragma once

#include <cstdint>
#include <vector>

#include "win/base.h"

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);   // instance 0: a stock cursor
HICON LoadIcon(HINSTANCE instance, LPCSTR name);       // instance 0: a stock icon
HCURSOR SetCursor(HCURSOR cursor);                     // the previous one
HCURSOR GetCursor();
int ShowCursor(BOOL show);                             // the new display count
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace win::user {

// A cursor or icon picture: 0xAARRGGBB pixels, alpha 0 or 255.
struct Picture {
  int width = 0, height = 0;
  int hot_x = 0, hot_y = 0;
  std::vector<uint32_t> argb;
};
// The picture of a cursor, for the display; null for a bad handle.
const Picture* CursorPicture(HCURSOR cursor);

}  // namespace win::user
