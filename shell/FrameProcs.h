// Window procedures of the frame, its bars and the shell's small controls.
#pragma once

#include "base/MenuItems.h"
#include "win/user.h"

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK EntryBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK MessageBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Bar flags of LayoutFrame: take a bar's real visibility...
constexpr UINT LAYOUT_REAL_TOOLBAR = 0x10;
constexpr UINT LAYOUT_REAL_ENTRYBAR = 0x80;
constexpr UINT LAYOUT_REAL_MSGBAR = 0x20;
constexpr UINT LAYOUT_REAL_ALL = 0xB0;
// ...or count it as shown.
constexpr UINT LAYOUT_TOOLBAR = 0x01;
constexpr UINT LAYOUT_MSGBAR = 0x02;
constexpr UINT LAYOUT_ENTRYBAR = 0x08;

constexpr int kToolBarHeight = 58;
constexpr int kEntryBarHeight = 21;
constexpr int kMsgBarHeight = 24;
constexpr int kMsgBarGap = 26;

BOOL CreateFrameChildren(HWND frame);
void LayoutFrame(HWND frame, UINT flags);
BOOL HandleFrameCommand(HWND frame, UINT id, LPARAM lp);
// Asks every MDI child whether it may close; 1 when all agreed.
int QueryCloseAllChildren();

// The active MDI child and its kind (900, 901, or 0 for none or another kind).
HWND ActiveMdiChild(BOOL* maximized = nullptr);
int32_t ChildKind(HWND child);

// The message bar's panes (IDC_PANE_ ids).
void SetStatusPanes(int main_id, int second_id, int third_id);
// A pane's text, repainted at once; 0 when the bar or the pane is missing.
int SetPaneText(int pane_id, const char* text);
void ShowEndModeIndicator(BOOL on);

// A menu item by its command, as a menu's state is set when it opens.
inline void EnableMenuCommand(HMENU menu, UINT id, bool on) {
  EnableCommandItem(menu, id, on ? MF_ENABLED : MF_GRAYED);
}
inline void CheckMenuCommand(HMENU menu, UINT id, bool on) {
  CheckCommandItem(menu, id, on ? MF_CHECKED : MF_UNCHECKED);
}

