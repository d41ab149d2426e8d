// The Format menu's text commands (Paragraph, Character, Position,
// Alignment): each opens its dialog on the current text formats and applies
// what the user changed to the open editor's selection as one undo step.
#pragma once

#include "win/user.h"

int ParagraphFormatCommand(HWND owner);
int CharacterFormatCommand(HWND page_window);
int CharacterPositionCommand();
int AlignmentCommand(HWND page_window);

// Fills their slots.
void RegisterTextFormatCommands();
