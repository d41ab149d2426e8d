// The in-place text editor's window (class ZCEditRect), its private
// messages and its notifications to the parent. It edits the story it is
// made with (its creation parameter), or one of its own, and owns it.
#pragma once

#include <cstdint>

#include "win/user.h"

class CTextStory;

// The window procedure of class ZCEditRect.
LRESULT EditRectWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The editor's private messages; the sub-code is the wParam.
constexpr UINT kEditRefresh = WM_USER + 100;  // 2, 3 repaint; 4 formats (lParam: ruler low, tool bar high)
constexpr UINT kEditQuery = WM_USER + 101;    // 7 undo held, 8 clipboard pastable
constexpr UINT kEditControl = WM_USER + 102;
constexpr WPARAM kRefreshPaint = 2;
constexpr WPARAM kRefreshFormats = 4;
constexpr WPARAM kQueryCanUndo = 7;
constexpr WPARAM kQueryCanPaste = 8;
// Notifications to the parent, in the high word of WM_COMMAND.
constexpr UINT kEditorTextChanged = 0x0300;
constexpr UINT kEditorFormatsChanged = 0x0700;

// What IDM_EDITOR_APPLY_* carry: a ParagraphLayout, ParagraphFormat, font
// record or CharFormat and its mask (0xFF bytes: the fields to change).
struct EditorFormatRequest {
  const void* format;
  const void* mask;
};

// The characters of the paragraph, its CR included; 0 when there is none.
int32_t StoryParagraphLength(int index, CTextStory* story);
