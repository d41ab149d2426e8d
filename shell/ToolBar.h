// The tool bar across the top of the frame: a tab per button group, the
// group's buttons (which send their commands to the frame like menu items)
// and, in the Text and Main groups, the font, size, colour and zoom fields,
// whose values are applied at once.
#pragma once

#include "base/Abort.h"          // WM_TOOLBAR_HITCOMMAND
#include "shell/ToolbarState.h"  // WM_TOOLBAR_SETSTATE
#include "win/user.h"

constexpr int kToolTabCount = 3;

// Gives the keyboard to the active document window (its open text editor in
// a chart window), or to the frame when no document is open.
void FocusActiveDocument();

// Appends, per installed font family, a new block with a copy of its 50-byte
// font record. The families are enumerated once per process. Answers the
// number appended; a block that cannot be had shows "Insufficient memory"
// and stops with the families appended so far.
int BuildFontFamilyList(HGLOBAL* list);
// A face combo box filled from such a list: the face names, each with its
// family's block as item data, none selected.
void FillFaceCombo(HWND combo, HGLOBAL families);
// The first item shorter than a face name whose text is `face` ignoring
// case; -1 when none is.
int FindFaceItem(HWND combo, const char* face);
// The item of the face the combo box's field shows (the selection, unless
// typed over, else the item of the typed name); -1 when none. `typed` (a
// face-name buffer) gets the field's text, at most 31 characters.
int ChosenFaceItem(HWND combo, char* typed);

// Shows group `index`: its controls appear, the previous group's go.
void SelectToolGroup(HWND bar, int index);
// Tab `tab`'s rectangle; FALSE for a tab that does not exist.
BOOL GetToolTabRect(HWND bar, int tab, RECT* r);
// The rectangle of the shown group's entry with that command or control id;
// FALSE when the shown group has none.
BOOL GetToolButtonRect(HWND bar, UINT command, RECT* r);
// The index of the group shown, -1 without a tool bar.
int ShownToolGroup(HWND bar);
