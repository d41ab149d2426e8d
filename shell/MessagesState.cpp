// The shared state of the message functions.
#include "shell/Messages.h"

int16_t g_abortFlag = 0;

ShellWindows& AppShellWindows() {
  static ShellWindows windows;
  return windows;
}
