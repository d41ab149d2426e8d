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
