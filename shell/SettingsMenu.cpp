// The settings the frame writes when it closes, and the recent-file items of
// its File menu.
#include <cstdio>
#include <string>

#include "res/misc.h"
#include "shell/Settings.h"
#include "shell/SettingsSection.h"
#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/user.h"

void SaveBarSettings(HWND frame, UINT bar_flags) {
  if (!IsWindowVisible(frame)) return;
  SettingsSection s(IDS_SETTINGS_SECTION);
  s.WriteInt("toolbar", (bar_flags & BAR_TOOLBAR) ? 1 : 0);
  s.WriteInt("msgbar", (bar_flags & BAR_MSGBAR) ? 1 : 0);
  s.WriteInt("drawingtools", (bar_flags & BAR_DRAWINGTOOLS) ? 1 : 0);
}

void UpdateRecentFileMenu() {
  const MessageWindows& w = AppMessageWindows();
  HMENU bar = GetMenu(w.frame);
  if (!bar) return;
  // A maximised child puts its system menu first on the bar.
  int position = 0;
  if (w.mdi_client) {
    LRESULT active = SendMessage(w.mdi_client, WM_MDIGETACTIVE, 0, 0);
    if (LOWORD(active) && HIWORD(active)) position = 1;
  }
  HMENU file = GetSubMenu(bar, position);
  if (!file) return;
  char path[kSettingsValueSize];
  for (int n = 0; n < kRecentFiles; ++n) {
    if (ReadRecentFile(path, n) <= 0) break;
    AnsiUpper(path);
    char text[kSettingsValueSize + 8];
    std::snprintf(text, sizeof text, "&%d  %s", n + 1, path);
    const UINT id = IDM_RECENT_FILE_FIRST + n;
    // Looked for in the File menu alone: on the bar a pop-up whose handle
    // equals the id would be taken for the item and replaced.
    if (GetMenuState(file, id, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
      if (n == 0) AppendMenu(file, MF_SEPARATOR, 0, nullptr);
      AppendMenu(file, MF_STRING, id, text);
    } else {
      ModifyMenu(file, id, MF_BYCOMMAND | MF_STRING, id, text);
    }
  }
}
