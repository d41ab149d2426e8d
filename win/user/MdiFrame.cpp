// The default procedures of an MDI frame and of its document windows.
#include <algorithm>

#include "win/user.h"
#include "win/user/Mdi.h"
#include "win/user/MdiInternal.h"

using namespace win::user::mdi;

// Handles what an MDI frame and its document windows leave to the defaults, turning menu picks,
// system commands, clicks and Ctrl keys into WM_MDI messages for the client window. The frame side
// looks up the Client record by the client's handle, the child side by the child's, and both fall
// back to DefWindowProc when there is none. A key caught by TranslateMDISysAccel becomes a
// WM_SYSCOMMAND to the active child, which DefMDIChildProc turns into a message to the client. The
// record's maximized field is shared with the menu and title helpers, so its changes here are
// paired with merging or unmerging the menu bar.
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  Client* c = ClientOf(client);
  if (c) {
    switch (msg) {
      case WM_COMMAND: {
        UINT id = static_cast<UINT>(wp);
        // The window list: its items are the children's ids.
        if (id >= c->first_id && id < c->first_id + c->children.size()) {
          // With first_id 100 and three children, ids 100 to 102 belong to the list and 101 picks
          // children[1].
          HWND child = c->children[id - c->first_id];
          if (IsIconic(child)) SendMessage(client, WM_MDIRESTORE, child.value, 0);
          SendMessage(client, WM_MDIACTIVATE, child.value, 0);
          return 0;
        }
        // The maximised child's system menu in the menu bar.
        if (id >= 0xF000 && c->maximized) {
          SendMessage(c->maximized, WM_SYSCOMMAND, id, lp);
          return 0;
        }
        break;
      }
      case WM_NCACTIVATE:
        // The active child's caption follows the frame's; the frame's own then gets the default
        // handling.
        if (c->active && IsWindow(c->active)) SendMessage(c->active, WM_NCACTIVATE, wp, lp);
        break;
      case WM_SETFOCUS:
        SetFocus(client);
        return 0;
      case WM_SIZE:
        MoveWindow(client, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
      case WM_SETTEXT:
        if (c->maximized) {
          const char* t = LParamToPtr<const char>(lp);
          // The new text is kept as the frame's own title and the caption rebuilt from it, so the
          // child's part is not lost.
          c->frame_title = t ? t : "";
          c->title_saved = true;
          RefreshFrameTitle(c);
          return TRUE;
        }
        break;
      case WM_SYSCOMMAND:
        // Alt+- opens the active child's system menu: under the menu bar's first
        // item while the child is maximised, else under the child's own box.
        if ((wp & 0xFFF0) == SC_KEYMENU && LOWORD(lp) == '-' && c->active && IsWindow(c->active)) {
          HMENU sys = GetSystemMenu(c->active, FALSE);
          POINT at{};
          if (c->maximized == c->active) {
            // The point starts at 0,0, the corner of the client area, which lies just below the
            // menu bar.
            ClientToScreen(frame, &at);
          } else {
            RECT r;
            GetWindowRect(c->active, &r);
            at = {r.left + GetSystemMetrics(SM_CXFRAME), r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE)};
          }
          TrackPopupMenu(sys, TPM_LEFTALIGN, at.x, at.y, 0, frame, nullptr);
          return 0;
        }
        break;
      default:
        break;
    }
  }
  return DefWindowProc(frame, msg, wp, lp);
}

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
  Client* c = ClientOfChild(child);
  if (!c) return DefWindowProc(child, msg, wp, lp);
  HWND client = c->self;
  switch (msg) {
    case WM_SYSCOMMAND:
      switch (wp & 0xFFF0) {
        case SC_MAXIMIZE:
          SendMessage(client, WM_MDIMAXIMIZE, child.value, 0);
          return 0;
        case SC_RESTORE:
          // A child that is neither maximised nor an icon has nothing for the client to restore
          // and takes the default path.
          if (c->maximized == child || IsIconic(child)) {
            SendMessage(client, WM_MDIRESTORE, child.value, 0);
            return 0;
          }
          break;
        case SC_MINIMIZE:
          if (c->maximized == child) {
            // Unmerging comes before maximized is cleared, as it finds the system menu through
            // that field. The default procedure then does the minimising.
            UnmergeMaximized(c);
            c->maximized = HWND();
            RefreshFrameTitle(c);
          }
          break;
        case SC_NEXTWINDOW:
          SendMessage(client, WM_MDINEXT, child.value, 0);
          return 0;
        case SC_PREVWINDOW:
          SendMessage(client, WM_MDINEXT, child.value, 1);
          return 0;
        case SC_CLOSE:
          // Closing goes through the child's own procedure, which can refuse; only a WM_CLOSE that
          // gets back here destroys the child.
          SendMessage(child, WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    case WM_CLOSE:
      SendMessage(client, WM_MDIDESTROY, child.value, 0);
      return 0;
    case WM_GETMINMAXINFO: {
      // Maximised, the child's client area fills the MDI client: its frame
      // and caption lie outside.
      auto* mmi = LParamToPtr<MINMAXINFO>(lp);
      RECT area;
      GetClientRect(client, &area);
      DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & ~(WS_MAXIMIZE | WS_MINIMIZE);
      AdjustWindowRectEx(&area, style, FALSE, static_cast<DWORD>(GetWindowLong(child, GWL_EXSTYLE)));
      if (mmi) {
        // For a 400 by 300 client, a frame of 4 and a caption of 18, the area becomes -4, -22,
        // 404, 304: position -4, -22 and size 408 by 326.
        mmi->ptMaxPosition = {area.left, area.top};
        mmi->ptMaxSize = {area.right - area.left, area.bottom - area.top};
        mmi->ptMaxTrackSize = mmi->ptMaxSize;
      }
      return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
      if (c->active != child) SendMessage(client, WM_MDIACTIVATE, child.value, 0);
      break;
    case WM_SETFOCUS:
      if (c->active != child) SendMessage(client, WM_MDIACTIVATE, child.value, 0);
      return 0;
    case WM_SIZE: {
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      // Maximised or restored by the program itself: the frame follows.
      if (wp == SIZE_MAXIMIZED && c->maximized != child) {
        // Another child may still hold the menu bar; its items must go while maximized still names
        // it.
        if (c->maximized) UnmergeMaximized(c);
        c->maximized = child;
        MergeMaximized(c);
        RefreshFrameTitle(c);
      } else if (wp != SIZE_MAXIMIZED && c->maximized == child) {
        UnmergeMaximized(c);
        c->maximized = HWND();
        RefreshFrameTitle(c);
      }
      return r;
    }
    case WM_SETTEXT: {
      // The default procedure stores the text first, because the window list and the frame title
      // read it back from the window.
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      RefreshWindowMenu(c);
      if (c->maximized == child) RefreshFrameTitle(c);
      return r;
    }
    default:
      break;
  }
  return DefWindowProc(child, msg, wp, lp);
}

BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
  Client* c = ClientOf(client);
  if (!c || !msg || !c->active) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // A negative key state means the key is down: Ctrl must be held and Alt must not.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  WPARAM cmd;
  switch (msg->wParam) {
    case VK_F4: cmd = SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
  }
  // TRUE tells the message loop that the key is used up.
  SendMessage(c->active, WM_SYSCOMMAND, cmd, 0);
  return TRUE;
}
