// A tool bar that keeps what it is told: each set-state message's id and
// value in order, and the face of the font record it is shown.
#pragma once

#include <string>
#include <vector>

#include "res/misc.h"
#include "shell/ToolbarState.h"
#include "base/MessageWindows.h"
#include "win/windows.h"

namespace toolbar_recorder {

struct Sent {
  UINT id;
  LPARAM value;
};

inline std::vector<Sent> g_sent;
inline std::string g_face;
inline WNDPROC g_toolbarProc = nullptr;

inline LRESULT CALLBACK RecordingToolbar(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TOOLBAR_SETSTATE) {
    g_sent.push_back({static_cast<UINT>(wp), lp});
    if (wp == IDC_TOOLBAR_FONT_NAME) g_face = reinterpret_cast<const LOGFONT*>(lp)->lfFaceName;
  }
  return CallWindowProc(g_toolbarProc, hwnd, msg, wp, lp);
}

// Subclasses the frame's tool bar (once) and forgets what it was told.
inline bool RecordToolbar() {
  HWND bar = GetDlgItem(AppFrame(), IDC_TOOL_BAR);
  if (!bar) return false;
  if (LongToProc(GetWindowLong(bar, GWL_WNDPROC)) != RecordingToolbar)
    g_toolbarProc = LongToProc(SetWindowLong(bar, GWL_WNDPROC, ProcToLong(RecordingToolbar)));
  g_sent.clear();
  return true;
}

// The last value sent for the id; `none` when it was not sent.
inline LPARAM LastSent(UINT id, LPARAM none = -2) {
  for (auto it = g_sent.rbegin(); it != g_sent.rend(); ++it)
    if (it->id == id) return it->value;
  return none;
}

}  // namespace toolbar_recorder
