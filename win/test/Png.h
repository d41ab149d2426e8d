// PNG pictures of bitmaps, device pages and the screen, for people to look at.
#pragma once

#include <string>

#include "win/gdi.h"

namespace win::test {

bool SaveBitmapPng(HBITMAP bitmap, const std::string& path);
// The pixels a DC draws on (a memory DC's bitmap, a device page, the screen).
bool SaveDcPng(HDC hdc, const std::string& path);
bool SaveScreenPng(const std::string& path);

}  // namespace win::test
