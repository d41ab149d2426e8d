// The windows the message functions and settings report to.
#pragma once

#include "win/base.h"

// The frame and its bars set them when they are created and clear them when
// they are destroyed.
struct MessageWindows {
  HWND frame;        // owner of the file-name warnings and the memory-file messages
  HWND mdi_client;
  HWND tool_bar;     // polled for the Stop button
  HWND status_pane;  // the message bar's text pane
  HFONT normal_font; // the normal interface font; the stock variable font while none
};
MessageWindows& AppMessageWindows();
