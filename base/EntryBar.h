// The frame's entry bar: the cell reference, the check and cancel buttons and
// the edit where cell entries and data-point values are typed. The frame
// makes the bar; the handles and flags here are the one record of it the
// program reads, and the texts are read and set through them.
#pragma once

#include <string>

#include "win/user.h"

struct EntryBarState {
  HWND edit;                 // 0 while the entry bar does not exist
  HWND label;                // the cell reference of a spreadsheet entry
  bool changed = false;      // the edit's text changed since the point editor last read it
  bool settingText = false;  // the program itself is putting a text into the edit
};
EntryBarState& AppEntryBar();

// The bar's height, and the width of the label and button area; the edit
// starts 3 pixels right of it.
constexpr int kEntryBarHeight = 21;
constexpr int kEntryBarLabelArea = 169;

// False when the entry bar's reference field does not exist.
bool SetCellReferenceText(const char* text);
// Puts a text into the edit as the program's own change, not the user's typing.
void SetEntryTextByProgram(const char* text);
// The edit's whole text ("" without an entry bar).
std::string EntryBarText();
void EnableEntryBar(bool enable);
