// The windows the message functions report to, and the interface font.
#include "base/MessageWindows.h"

MessageWindows& StartupMessageWindows() {
  static MessageWindows windows;
  return windows;
}

const MessageWindows& AppMessageWindows() { return StartupMessageWindows(); }
