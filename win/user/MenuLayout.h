// Menu layout and drawing shared by the bar and the pop-ups.
#pragma once

#include "win/user/MenuStore.h"
#include "win/user/WindowStore.h"

namespace win::user {

// Lays out the window's menu bar items (window coordinates).
void LayoutMenuBarOf(Wnd* w);
void DrawBarItem(HDC hdc, const MenuItem& item, bool selected);
// An MF_BITMAP item's picture, centred down r, inverted when selected.
void DrawItemBitmap(HDC hdc, HBITMAP bitmap, const RECT& r, bool selected);
// Lays out a pop-up's items (client coordinates) and its size.
void LayoutPopup(Menu* m);
void DrawPopupItem(HDC hdc, const Menu* m, const MenuItem& item, bool selected);

}  // namespace win::user
