// The frame's children and their places: tool bar, entry bar, message bar
// and the MDI client between them.
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/Settings.h"
#include "win/user.h"
#include "win/user/Mdi.h"

namespace {
HWND Child(HWND frame, int id) { return GetDlgItem(frame, id); }
}  // namespace

BOOL CreateFrameChildren(HWND frame) {
  HINSTANCE inst = AppInstance();
  MessageWindows& windows = StartupMessageWindows();
  windows.frame = frame;
  SetBarFlags(LoadBarSettings());
  HWND tool = CreateWindow("ZCToolBar", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, frame,
                           HMENU(uint16_t{IDC_TOOL_BAR}), inst, nullptr);
  // The bars' own paint leaves their children alone: a move or a show of a
  // bar erases it while children that stay where they were are not painted
  // again.
  HWND entry = CreateWindow("ZCEntryBar", "", WS_CHILD | WS_BORDER | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame, HMENU(uint16_t{IDC_ENTRY_BAR}), inst, nullptr);
  HWND msg = CreateWindow("ZCMsgBar", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, frame, HMENU(uint16_t{IDC_MSG_BAR}), inst, nullptr);
  // Without a tool bar (no memory for it) the frame goes on without one.
  if (!entry || !msg) return FALSE;
  windows.tool_bar = tool;

  CLIENTCREATESTRUCT ccs{AppMenu(MENU_FRAME), IDM_FIRST_CHILD};
  windows.mdi_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                                    HMENU(uint16_t{IDC_MDI_CLIENT}), inst, &ccs);
  if (!windows.mdi_client) return FALSE;

  UINT layout = (AppBarFlags() & BAR_TOOLBAR ? LAYOUT_TOOLBAR : 0) | (AppBarFlags() & BAR_MSGBAR ? LAYOUT_MSGBAR : 0);
  LayoutFrame(frame, layout);
  if (!(AppBarFlags() & BAR_TOOLBAR)) ShowWindow(tool, SW_HIDE);
  if (!(AppBarFlags() & BAR_MSGBAR)) ShowWindow(msg, SW_HIDE);
  ShowWindow(windows.mdi_client, SW_SHOW);
  return TRUE;
}

void LayoutFrame(HWND frame, UINT flags) {
  RECT rc;
  GetClientRect(frame, &rc);
  const int w = rc.right, h = rc.bottom;
  HWND tool = Child(frame, IDC_TOOL_BAR);
  HWND entry = Child(frame, IDC_ENTRY_BAR);
  HWND msg = Child(frame, IDC_MSG_BAR);
  auto counts = [&](HWND bar, UINT real_bit, UINT shown_bit) {
    if (!bar) return false;
    // The bar's own state: the frame itself may not be shown yet.
    if (flags & real_bit) return bar && (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0;
    return (flags & shown_bit) != 0;
  };
  int top = 0, bottom = h, entry_top = 0, msg_top = h;
  if (counts(tool, LAYOUT_REAL_TOOLBAR, LAYOUT_TOOLBAR)) {
    top += kToolBarHeight;
    entry_top = kToolBarHeight;
  }
  if (counts(entry, LAYOUT_REAL_ENTRYBAR, LAYOUT_ENTRYBAR)) top += kEntryBarHeight;
  if (counts(msg, LAYOUT_REAL_MSGBAR, LAYOUT_MSGBAR)) {
    bottom = h - kMsgBarGap;
    msg_top = h - kMsgBarHeight;
  }
  if (AppMdiClient()) MoveWindow(AppMdiClient(), 0, top, w, bottom - top, TRUE);
  if (tool) MoveWindow(tool, 0, 0, w, kToolBarHeight, TRUE);
  if (entry) MoveWindow(entry, 0, entry_top, w, kEntryBarHeight, TRUE);
  if (msg) MoveWindow(msg, 0, msg_top, w, kMsgBarHeight, TRUE);
}
