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
// EditControl's sub-codes; other codes answer 0.
constexpr WPARAM kControlSelection = 0;          // lParam: StorySelection
constexpr WPARAM kControlReplace = 3;            // lParam: StoredTextSource; the whole text, undoable
constexpr WPARAM kControlExport = 4;             // lParam: TextExportRequest
constexpr WPARAM kControlMeasure = 5;            // lParam: two int32, text and record bytes of the story
constexpr WPARAM kControlDefaultFont = 6;        // lParam: the font new text takes
constexpr WPARAM kControlDefaultChar = 7;        // lParam: its CharFormat
constexpr WPARAM kControlDefaultLayout = 8;      // lParam: its ParagraphLayout
constexpr WPARAM kControlDefaultFormat = 9;      // lParam: its ParagraphFormat
constexpr WPARAM kControlScrollBar = 10;         // lParam: EditorScrollBarRequest
constexpr WPARAM kControlSnapshot = 11;          // an undo snapshot of the whole text
constexpr WPARAM kControlCaretIntoView = 12;     // 1 with a scroll bar
constexpr WPARAM kControlFormats = 13;           // lParam: TextFormatQuery
constexpr WPARAM kControlEmpty = 15;             // 1 when nothing is selected
constexpr WPARAM kControlMeasureSelection = 16;  // lParam: two int32; one character when empty

// A scroll bar the editor is to move with its text; bit 0 of flags: the
// editor destroys it with itself.
struct EditorScrollBarRequest {
  HWND bar;
  uint16_t second;
  uint16_t flags;
};
// Notifications to the parent, in the high word of WM_COMMAND.
constexpr UINT kEditorTextChanged = 0x0300;
constexpr UINT kEditorFormatsChanged = 0x0700;

// What IDM_EDITOR_APPLY_* carry: a ParagraphLayout, ParagraphFormat, font
// record or CharFormat and its mask (0xFF bytes: the fields to change).
struct EditorFormatRequest {
  const void* format;
  const void* mask;
};

// The switches of the View menu that belong to the open editor: its ruler
// and its symbol pickers (Greek or Math, never both). Closing the editor
// clears them.
struct EditorViewFlags {
  uint16_t textRuler = 0;
  uint16_t greekSymbols = 0;
  uint16_t mathSymbols = 0;
};
EditorViewFlags& AppEditorViewFlags();

// Repaints the marker row of the ruler over the editor, when there is one.
void InvalidateRulerMarkers(HWND editor);
// The current view takes the editor's zoom and origin, so that the view's
// conversions between twips and pixels are the editor's; also given out
// (zoom: low word over high word). Without an editor nothing changes.
void UseEditorMapping(HWND editor, uint32_t* zoom, int32_t* originX, int32_t* originY);

// The characters of the paragraph, its CR included; 0 when there is none.
int32_t StoryParagraphLength(int index, CTextStory* story);
