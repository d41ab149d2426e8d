// The MDICLIENT window: it makes, activates, maximises, arranges and
// destroys the document windows inside the frame.
#include <algorithm>
#include <map>
#include <memory>

#include "win/user.h"
#include "win/user/Mdi.h"
#include "win/user/MdiInternal.h"
#include "win/user/WindowStore.h"
#include "win/user/controls/Register.h"

namespace win::user::mdi {
namespace {

// Keyed by the client window's handle value. WM_CREATE adds the record and WM_NCDESTROY erases it,
// so a Client pointer must not be kept beyond that message.
std::map<uint16_t, std::unique_ptr<Client>> g_clients;

// Children destroyed without WM_MDIDESTROY leave the record quietly.
void Prune(Client* c) {
  auto gone = [&](HWND h) { return !IsWindow(h) || GetParent(h) != c->self; };
  if (std::none_of(c->children.begin(), c->children.end(), gone)) return;
  // The list is cut before the refresh calls below, so a ClientOf lookup nested in them leaves at
  // the test above instead of pruning again.
  std::erase_if(c->children, gone);
  if (c->maximized && gone(c->maximized)) {
    UnmergeMaximized(c);
    c->maximized = HWND();
    RefreshFrameTitle(c);
  }
  if (c->active && gone(c->active)) c->active = HWND();
  RefreshWindowMenu(c);
}

// Destroy uses this to close the gap in the ids: with first_id 100, removing the second of three
// children leaves 100 and 101.
void Renumber(Client* c) {
  for (size_t i = 0; i < c->children.size(); ++i)
    SetWindowWord(c->children[i], GWW_ID, static_cast<WORD>(c->first_id + i));
}

// The next child in z-order after `from` (or before it), skipping none but
// hidden windows; null when there is no other.
HWND NextChild(Client* c, HWND from, bool previous) {
  std::vector<HWND> z;
  for (HWND h = GetWindow(c->self, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(c->children.begin(), c->children.end(), h) != c->children.end() && IsWindowVisible(h)) z.push_back(h);
  if (z.size() < 2) return HWND();
  auto it = std::find(z.begin(), z.end(), from);
  if (it == z.end()) return z.front();
  // Activate puts the active child on top and WM_MDINEXT sends the one it leaves to the bottom, so
  // the previous child is the bottom one. From A, B, C, going on gives B, C, A; going back takes A
  // from the end.
  if (previous) return z.back();
  return *(it + 1 == z.end() ? z.begin() : it + 1);
}

// Makes the child hidden and in normal size, then shows, activates and maximises it as separate
// steps, after it has joined c->children. Answers null when creation fails or the child dies while
// being shown.
HWND Create(Client* c, const MDICREATESTRUCT* mcs) {
  if (!mcs || !mcs->szClass) return HWND();
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // MDIS_ALLCHILDSTYLES on the client lets all the caller's style bits through; without it only
  // four count. Either way they are added to the fixed set.
  DWORD extra = (GetWindowLong(c->self, GWL_STYLE) & MDIS_ALLCHILDSTYLES)
                    ? mcs->style
                    : mcs->style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL);
  style |= extra;
  // A new child takes over the maximised state if another child has it; a request to start
  // minimised wins over both.
  bool maximize = (style & WS_MAXIMIZE) || c->maximized;
  bool minimize = (style & WS_MINIMIZE) != 0;
  style &= ~(WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  RECT area;
  GetClientRect(c->self, &area);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
    // Either default coordinate replaces both. In an 800 by 600 area with a step of 24 there are
    // 600 / 24 / 3 = 8 slots, so the ninth child starts at 0 again.
    int slots = std::max(1, std::min(area.right, area.bottom) / std::max(1, step) / 3);
    int s = c->cascade_slot++ % slots;
    x = y = s * step;
  }
  if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
    cx = std::max(area.right * 3 / 4, GetSystemMetrics(SM_CXMINTRACK));
    cy = std::max(area.bottom * 3 / 4, GetSystemMetrics(SM_CYMINTRACK));
  }
  UINT id = c->first_id + static_cast<UINT>(c->children.size());
  HWND child = CreateWindowEx(0, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, c->self,
                              HMENU(static_cast<uint16_t>(id)), mcs->hOwner, const_cast<MDICREATESTRUCT*>(mcs));
  if (!child) return HWND();
  c->children.push_back(child);
  // The child's system menu closes with Ctrl+F4 and has Next for Ctrl+F6.
  if (HMENU sys = GetSystemMenu(child, FALSE)) {
    ModifyMenu(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  }
  if (minimize) {
    ShowWindow(child, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(child, SW_SHOWNA);
  }
  if (!IsWindow(child)) return HWND();
  Activate(c, child);
  if (maximize && !minimize) Maximize(c, child);
  RefreshWindowMenu(c);
  return child;
}

// Passes activation, and the maximised state, to the next child before the window goes. A handle
// that is not in the list is ignored.
void Destroy(Client* c, HWND child) {
  auto it = std::find(c->children.begin(), c->children.end(), child);
  if (it == c->children.end()) return;
  bool was_max = c->maximized == child;
  if (c->active == child) {
    HWND next = NextChild(c, child, false);
    if (next) {
      Activate(c, next);
      if (was_max) Maximize(c, next);
    } else {
      SendMessage(child, WM_NCACTIVATE, FALSE, 0);
      SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(0, child.value));
      c->active = HWND();
    }
  }
  if (c->maximized == child) {
    UnmergeMaximized(c);
    c->maximized = HWND();
    RefreshFrameTitle(c);
  }
  // The child may already be gone from the list if its destruction nested.
  it = std::find(c->children.begin(), c->children.end(), child);
  // Off the list before DestroyWindow, so messages sent during the destruction no longer find it
  // among the documents.
  if (it != c->children.end()) c->children.erase(it);
  if (IsWindow(child)) DestroyWindow(child);
  Renumber(c);
  RefreshWindowMenu(c);
  if (!c->active && GetActiveWindow() == FrameOf(c)) SetFocus(c->self);
}

// Looking up the record also prunes it, so a message is handled with a list of living children.
// WM_CREATE and WM_NCDESTROY are handled apart because they make and erase that record.
LRESULT ClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Client* c = ClientOf(h);
  switch (msg) {
    case WM_CREATE: {
      auto* cs = LParamToPtr<CREATESTRUCT>(lp);
      auto st = std::make_unique<Client>();
      st->self = h;
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        st->window_menu = ccs->hWindowMenu;
        st->first_id = ccs->idFirstChild;
      }
      g_clients[h.value] = std::move(st);
      return 0;
    }
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      g_clients.erase(h.value);
      return r;
    }
    default:
      break;
  }
  if (!c) return DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case WM_DESTROY:
      // The children go first (they are destroyed with the client); forget them.
      UnmergeMaximized(c);
      c->children.clear();
      c->active = c->maximized = HWND();
      return 0;
    case WM_MDICREATE:
      return Create(c, LParamToPtr<const MDICREATESTRUCT>(lp)).value;
    case WM_MDIDESTROY:
      Destroy(c, HWND(static_cast<uint16_t>(wp)));
      return 0;
    case WM_MDIACTIVATE: {
      HWND child = HWND(static_cast<uint16_t>(wp));
      if (!child || GetParent(child) != h) return 0;
      // A window made inside the client by other means joins the documents.
      if (std::find(c->children.begin(), c->children.end(), child) == c->children.end()) c->children.push_back(child);
      // While a child is maximised, activating another moves the maximised state to it; an icon is
      // activated as it is.
      if (IsIconic(child) || !c->maximized) {
        Activate(c, child);
      } else {
        Maximize(c, child);
      }
      return 0;
    }
    case WM_MDIGETACTIVE:
      // Low word: the active child; high word: 1 when that child is the maximised one.
      return MAKELRESULT(c->active.value, c->maximized && c->maximized == c->active ? 1 : 0);
    case WM_MDINEXT: {
      HWND from = wp ? HWND(static_cast<uint16_t>(wp)) : c->active;
      HWND next = NextChild(c, from, lp != 0);
      if (!next) return 0;
      bool was_max = c->maximized != HWND();
      if (was_max) Maximize(c, next);
      else Activate(c, next);
      // The window left goes to the bottom, as Ctrl+F6 cycles through all.
      if (!lp && from && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MDIMAXIMIZE:
      Maximize(c, HWND(static_cast<uint16_t>(wp)));
      return 0;
    case WM_MDIRESTORE:
      Restore(c, HWND(static_cast<uint16_t>(wp)));
      return 0;
    case WM_MDITILE:
      Tile(c, wp);
      return TRUE;
    case WM_MDICASCADE:
      Cascade(c, wp);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIconicWindows(h);
      return 0;
    case WM_MDISETMENU: {
      HWND frame = FrameOf(c);
      HMENU old = GetMenu(frame);
      if (wp) {   // a refresh only
        RefreshWindowMenu(c);
        return old.value;
      }
      // The merge is undone on the old menu before SetMenu replaces it, then redone on the new
      // one. A zero low word in lp keeps the frame's menu and changes only the window menu.
      bool merged = c->merged_menu.value != 0;
      if (merged) UnmergeMaximized(c);
      if (HMENU frame_menu = HMENU(LOWORD(lp))) SetMenu(frame, frame_menu);
      c->window_menu = HMENU(HIWORD(lp));
      if (c->maximized) MergeMaximized(c);
      RefreshWindowMenu(c);
      DrawMenuBar(frame);
      return old.value;
    }
    case WM_PARENTNOTIFY:
      // A click in an inactive child goes through WM_MDIACTIVATE, not Activate, so the choice
      // between activating and maximising is made there.
      if (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN || wp == WM_MBUTTONDOWN) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        HWND hit = ChildWindowFromPoint(h, p);
        if (hit && hit != h && hit != c->active &&
            std::find(c->children.begin(), c->children.end(), hit) != c->children.end())
          SendMessage(h, WM_MDIACTIVATE, hit.value, 0);
      }
      return 0;
    case WM_SETFOCUS:
      if (c->active && !IsIconic(c->active)) SetFocus(c->active);
      return 0;
    case WM_SIZE:
      if (c->maximized) {
        MINMAXINFO mmi{};
        SendMessage(c->maximized, WM_GETMINMAXINFO, 0, PtrToLParam(&mmi));
        SetWindowPos(c->maximized, HWND(), mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                     mmi.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return DefWindowProc(h, msg, wp, lp);
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

Client* ClientOf(HWND client) {
  auto it = g_clients.find(client.value);
  if (it == g_clients.end() || !IsWindow(client)) return nullptr;
  Prune(it->second.get());
  return it->second.get();
}

Client* ClientOfChild(HWND child) { return ClientOf(GetParent(child)); }

HWND FrameOf(Client* c) { return GetParent(c->self); }

// Makes `child` the active document, or none when it is null. The focus moves only while the frame
// is the active window, and a child that is active already does not take it from a control inside
// itself.
void Activate(Client* c, HWND child) {
  HWND old = c->active;
  if (child == old) {
    if (child) SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (child && GetActiveWindow() == FrameOf(c) && !IsIconic(child) &&
        !(GetFocus() && IsChild(child, GetFocus())))
      SetFocus(child);
    return;
  }
  // Set before the messages go out, so handlers that ask for the active child get the new one.
  c->active = child;
  if (child) SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The child losing activation hears of it before the one gaining it.
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child.value, old.value));
  }
  // The old child's handlers may have destroyed the new one or activated another; then it must not
  // be told it is active.
  if (child && IsWindow(child) && c->active == child) {
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child.value, old.value));
    if (GetActiveWindow() == FrameOf(c) && IsWindow(child)) SetFocus(child);
  }
  RefreshWindowMenu(c);
}

// At most one child is recorded as maximised: the old one is unmerged and restored first, then the
// new one is shown, activated and merged.
void Maximize(Client* c, HWND child) {
  if (!child || !IsWindow(child)) return;
  HWND old = c->maximized;
  if (old == child && IsZoomed(child)) {
    Activate(c, child);
    return;
  }
  if (old && old != child && IsWindow(old)) {
    UnmergeMaximized(c);
    c->maximized = HWND();
    ShowWindow(old, SW_SHOWNOACTIVATE);
  }
  c->maximized = child;
  ShowWindow(child, SW_SHOWMAXIMIZED);
  Activate(c, child);
  MergeMaximized(c);
  RefreshFrameTitle(c);
}

// Brings back a minimised child as well as the maximised one; only the latter has a merged menu
// and frame title to undo.
void Restore(Client* c, HWND child) {
  if (!child || !IsWindow(child)) return;
  if (c->maximized == child) {
    UnmergeMaximized(c);
    c->maximized = HWND();
    RefreshFrameTitle(c);
  }
  ShowWindow(child, SW_SHOWNOACTIVATE);
  Activate(c, child);
}

}  // namespace win::user::mdi

namespace win::user {
void RegisterMdiClient() {
  WNDCLASS wc{};
  wc.lpfnWndProc = mdi::ClientProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  // A class background may be a colour index plus one, which keeps index 0 apart from no brush.
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "MDICLIENT";
  wc.style = CS_GLOBALCLASS;
  RegisterClass(&wc);
}
}  // namespace win::user
