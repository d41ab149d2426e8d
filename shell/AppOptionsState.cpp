/*
 * Defines the shared options pointer, which FreeSettings resets with its block.
 */
#include "shell/AppOptions.h"

AppOptions* g_appOptions = nullptr;
