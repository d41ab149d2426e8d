// The frame, its client and bars, and the interface font: the one record of
// them that every part of the program reads.
#pragma once

#include "win/base.h"

// Start-up records each window as the frame makes it, and the interface font
// as it makes it; the frame clears its windows when it is destroyed, and the
// release of start-up's resources clears the font.
struct MessageWindows {
  HWND frame;  // owner of the file-name warnings and the memory-file messages
  HWND mdi_client;
  HWND tool_bar;      // polled for the Stop button
  HWND status_pane;   // the message bar's text pane
  HFONT normal_font;  // the normal interface font; the stock variable font while none
};
const MessageWindows& AppMessageWindows();
inline HWND AppFrame() { return AppMessageWindows().frame; }
inline HWND AppMdiClient() { return AppMessageWindows().mdi_client; }

// The only way to write the record: for start-up, the frame and its bars, and
// tests standing in for them.
MessageWindows& StartupMessageWindows();
