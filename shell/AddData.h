// Add Data: a curve of another kind for the selected graph.
#pragma once

#include "win/user.h"

// 1 when a curve was added.
int AddDataCommand(HWND window);
