// Window procedures of the frame, its bars and the shell's small controls.
#pragma once

#include "base/EntryBar.h"
#include "base/MdiChildren.h"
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
constexpr int kMsgBarHeight = 24;
constexpr int kMsgBarGap = 26;

BOOL CreateFrameChildren(HWND frame);
void LayoutFrame(HWND frame, UINT flags);
// Shows or hides the bar, the frame laid out again for it: the bar belongs
// to the spreadsheet windows.
void ShowEntryBar(bool show);
BOOL HandleFrameCommand(HWND frame, UINT id, LPARAM lp);
// Asks every MDI child whether it may close; 1 when all agreed.
int QueryCloseAllChildren();
