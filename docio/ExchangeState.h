// Shared values of the document exchange services that the frame and
// start-up read and set.
#pragma once

#include <cstdint>

#include "win/base.h"

// Non-zero while a DDE link operation runs; the frame refuses to close then.
extern int16_t g_ddeBusyFlag;
// The update mode of new DDE links.
extern int16_t g_ddeDefaultUpdateMode;
// The full path of the file named on the command line.
extern char g_serverPathBuffer[1024];
// How many times the next paste is offset from the last one; -1 after a
// page change, so that the first paste on the new page lands in place.
extern int16_t g_pasteOffsetCount;
// The window whose selection the last Copy or Cut put on the clipboard.
extern HWND g_clipboardSourceWindow;
