// The abort flag of long operations.
#include "shell/Messages.h"

int16_t g_abortFlag = 0;
