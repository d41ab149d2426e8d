// The text ruler (class ZCRuler, child 919 of the drawing window) over an
// open in-place editor: the caret paragraph's indents and tab stops at the
// editor's zoom, dragged or added with the mouse; and the symbol picker
// (class ZCGreek, child 920), whose buttons type Greek letters or math
// symbols in the Symbol font at the caret.
#pragma once

#include "win/user.h"

LRESULT RulerWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SymbolPickerWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The page window's ruler on (1) or off (0); only while its editor is open.
void ShowTextRuler(HWND page_window, int show);

// Replaces the drawing window's picker by a new one (show 0: it goes) of
// Greek letters or, when the View menu's Greek switch is off, math symbols;
// its buttons type into `editor`.
void ShowSymbolPicker(HWND draw, HWND editor, int show);

// Fills their slots.
void RegisterTextRuler();
