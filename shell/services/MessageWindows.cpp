// The windows the message functions report to.
#include "shell/services/MessageWindows.h"

MessageWindows& AppMessageWindows() {
  static MessageWindows windows;
  return windows;
}
