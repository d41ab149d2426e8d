// The shared state of the message functions.
#include "shell/Messages.h"

int16_t g_abortFlag = 0;

MessageWindows& AppMessageWindows() {
  static MessageWindows windows;
  return windows;
}
