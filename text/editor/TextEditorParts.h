// What the in-place editor's window and its input handling share; not for
// other subsystems.
#pragma once

#include <cstdint>

#include "text/StoryCaret.h"
#include "text/TextStory.h"
#include "win/user.h"

CTextStory* EditorStory(HWND editor);
// Repaints the editor from its buffer, without erasing.
void RepaintEditor(HWND editor);
// WM_COMMAND to the parent with the editor's id and the code.
void NotifyEditorParent(HWND editor, UINT code);
// The formats at the anchor become current; the ruler and the tool bar
// follow when asked.
void RefreshEditorFormats(HWND editor, bool ruler, bool toolbar);
// The caret at the story's caret position, sized to its line.
void PlaceEditorCaret(CTextStory* story);
// Scrolls so that the caret's line is in view; 1 with a scroll bar.
int ScrollCaretIntoView(HWND editor, CTextStory* story);
// Sets the scroll offset (clamped to 0 .. the maximum) and lays out again;
// true when it changed.
bool SetEditorScroll(CTextStory* story, int64_t offset);
LRESULT EditorVScroll(HWND editor, CTextStory* story, UINT code, int position);

// Keys, typed characters and commands.
void EditorKeyDown(HWND editor, CTextStory* story, UINT key);
void EditorChar(HWND editor, CTextStory* story, unsigned char code, int repeat);
LRESULT EditorCommand(HWND editor, CTextStory* story, UINT id, LPARAM lp);
// The clipboard format the editor would paste: "Rich Text Format", else
// CF_TEXT, else 0.
UINT EditorPasteFormat();
// EditControl (WM_USER + 102).
LRESULT EditorControl(HWND editor, CTextStory* story, WPARAM code, LPARAM lp);
// The indent, tab and symbol commands; false for another id.
bool EditorRulerCommand(HWND editor, CTextStory* story, UINT id, LPARAM lp, LRESULT* result);
// IDM_EDITOR_SELECTED_TEXT and IDM_EDITOR_TAKE_FORMATS, which change nothing.
LRESULT EditorQueryCommand(CTextStory* story, UINT id);

// The caret's paragraph and offset; past the last paragraph, the end of it.
void CaretParagraph(CTextStory* story, int* index, int32_t* offset);
// A paragraph's offset kept before its closing CR.
int32_t BeforeClosingCR(CTextStory* story, int index, int32_t offset);
