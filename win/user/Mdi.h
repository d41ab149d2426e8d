// The multiple-document interface: the MDI client window, its children, and
// the frame's and the children's default procedures.
#pragma once

#include "win/base.h"
#include "win/user/Messages.h"

// The client's creation parameters (CREATESTRUCT.lpCreateParams).
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;   // where the window list goes; 0 for none
  UINT idFirstChild = 0;
};

// WM_MDICREATE's lParam; the child's CREATESTRUCT.lpCreateParams points to it.
struct MDICREATESTRUCT {
  LPCSTR szClass = nullptr;
  LPCSTR szTitle = nullptr;
  HINSTANCE hOwner;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  LPARAM lParam = 0;
};

constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp);
// Ctrl+F4, Ctrl+F6 and Ctrl+Shift+F6 for the active child; TRUE when taken.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);
// Lines up the parent's minimised children along its bottom; answers the
// height of a row of icons.
UINT ArrangeIconicWindows(HWND parent);
