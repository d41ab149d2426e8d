// The text bar a chart window opens along its bottom for rich-text editing.
#pragma once

#include "win/user.h"

constexpr int kDefaultTextBarHeight = 100;
// The bar's height in pixels; the rich-text side changes it.
int& TextBarHeight();
// 1 when the bar was made (child IDC_TEXT_BAR with `param` as its creation
// data) and the window laid out again; 0 for a window too small or when it
// cannot be made.
int CreateTextBar(HWND chart, LPVOID param);
