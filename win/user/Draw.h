// Small drawing helpers for the frame, menus, scroll bars and boxes.
#pragma once

#include <string>

#include "win/base.h"

namespace win::user {

void FillColor(HDC hdc, const RECT& r, COLORREF color);
void FrameColor(HDC hdc, const RECT& r, COLORREF color);
// A raised (or pressed) 3.1 button face over r.
void DrawBevel(HDC hdc, const RECT& r, bool pressed);
enum class Arrow { Up, Down, Left, Right };
// A filled triangle of the given size centred in r.
void DrawArrow(HDC hdc, const RECT& r, Arrow dir, int size, COLORREF color);
// Text with '&' mnemonics underlined, in the system font, transparent.
void DrawMenuText(HDC hdc, const std::string& text, const RECT& r, UINT format, COLORREF color);
// Width and height of text in the system font ('&' not counted).
SIZE MeasureText(const std::string& text);

}  // namespace win::user
