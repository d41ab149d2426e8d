// The in-place text editor over a text object: finding the open one, opening
// it over an existing or a new text object, and the story it edits. The
// editor window (class ZCEditRect, control 918 of the drawing window) owns
// that story: window long 0, deleted with the window.
#pragma once

#include <cstdint>

#include "win/user.h"

class CTextStory;

// The active MDI child when it is a chart window, or 0.
HWND GetActiveChartWindow();
// The editor of the active chart window (on its text bar or its drawing
// window), or 0.
HWND GetActiveTextEditor();
// Opens the editor over the text object, or over a new one (the device
// rectangle then gives its place); the rectangle defaults to the object's
// frame. The editor, or 0 when none could be opened (a new object made for
// it is then deleted again).
HWND BeginTextEdit(HWND chart_window, const RECT* device_rect, HGLOBAL text_object);
// The story an editor of the given text area edits the object in; 0 for
// other kinds or when it cannot be made.
CTextStory* CreateEditStory(HGLOBAL text_object, int32_t width, int32_t height);
// Closing the editor (its WM_CLOSE, after its text went into the object): an
// object left without text is deleted rather than kept, the keys go back to
// the page, then the window goes.
void CloseTextEditor(HWND editor);
// The page picture under a new text object, which its editor paints over:
// taken from the drawing window when `take` is set, else freed.
void CaptureEditBackground(HWND draw, bool take);
void FreeEditBackground();
// Copies the captured picture under the editor into the DC; -1 without one.
int BlitEditBackground(HDC dc, HWND editor, int width, int height);
// The editor is going: it is no longer the active one, and the picture
// under it is freed.
void ForgetTextEditor(HWND editor);
