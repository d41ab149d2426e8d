// The Help menu's commands: the program's own pages, opened through the
// help engine from the help file beside the program.
#pragma once

#include "win/user.h"

// The help file: the program's folder and the help file's name. FALSE when
// the path does not fit the buffer (a shortened path would name another file).
BOOL GetHelpFilePath(char* buffer, int size);
// The page or search the command asks for; the engine's answer. A success
// marks help as used, so that the engine is told to quit when the frame goes.
BOOL ShowHelp(HWND owner, UINT command);
// Tells the engine to quit, when help was used.
void QuitHelp();
