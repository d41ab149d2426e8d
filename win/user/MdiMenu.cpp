// What MDI shows in the frame: the window list in the window menu, the
// maximised child's system menu and restore box in the menu bar, and the
// child's title in the frame's caption.
#include <algorithm>
#include <cstdio>
#include <string>

#include "win/gdi.h"
#include "win/user.h"
#include "win/user/Draw.h"
#include "win/user/Mdi.h"
#include "win/user/MdiInternal.h"

namespace win::user::mdi {
namespace {

// Keeps the frame's menus and caption in step with the Client record. The window list is taken out
// and built anew on each refresh, with listed_in and separator_added remembering what has to be
// removed next time. Merging puts the maximised child's system menu first and a restore box last
// in the frame's bar, and merged_menu records that bar until unmerging. Callers set maximized
// before merging and clear it only after unmerging, then refresh the title.
constexpr UINT kMaxListed = 9;

// A bitmap item carries its handle in the text pointer; MakeItem turns it back into a handle and
// never reads it as a string.
LPCSTR AsText(HBITMAP b) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(b.value)); }

// The pictures of the menu bar's system-menu box and restore box, made once.
HBITMAP MakeBoxBitmap(bool restore) {
  int w = GetSystemMetrics(SM_CXSIZE), h = GetSystemMetrics(SM_CYSIZE);
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  if (!bmp) {
    DeleteDC(dc);
    return HBITMAP();
  }
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT r{0, 0, w, h};
  if (restore) {
    DrawBevel(dc, r, false);
    // The halves overlap by two rows: with h = 18 the up arrow gets rows 0 to 9 and the down arrow
    // rows 8 to 17.
    RECT up{0, 0, w, h / 2 + 1}, down{0, h / 2 - 1, w, h};
    DrawArrow(dc, up, Arrow::Up, 3, GetSysColor(COLOR_BTNTEXT));
    DrawArrow(dc, down, Arrow::Down, 3, GetSysColor(COLOR_BTNTEXT));
  } else {
    // A document's system-menu box: a short bar with its shadow.
    FillColor(dc, r, GetSysColor(COLOR_MENU));
    int bw = w / 2, bx = (w - bw) / 2, by = h / 2 - 1;
    FillColor(dc, {bx + 1, by + 1, bx + bw + 1, by + 3}, GetSysColor(COLOR_BTNSHADOW));
    FillColor(dc, {bx, by, bx + bw, by + 2}, RGB(255, 255, 255));
    FrameColor(dc, {bx - 1, by - 1, bx + bw + 1, by + 3}, GetSysColor(COLOR_WINDOWFRAME));
  }
  // The bitmap has to leave the memory DC before that is deleted, so that it can be selected
  // elsewhere later.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

HBITMAP SysBoxBitmap() {
  static HBITMAP b = MakeBoxBitmap(false);
  return b;
}

HBITMAP RestoreBitmap() {
  static HBITMAP b = MakeBoxBitmap(true);
  return b;
}

std::string TitleOf(HWND h) {
  char buf[256];
  GetWindowText(h, buf, sizeof buf);
  return buf;
}

void RemoveList(Client* c) {
  HMENU m = c->listed_in;
  c->listed_in = HMENU();
  // The program may have destroyed the menu since the list was added; listed_in is already
  // cleared, so it is simply forgotten.
  if (!m || !IsMenu(m)) return;
  for (UINT k = 0; k <= kMaxListed; ++k) RemoveMenu(m, c->first_id + k, MF_BYCOMMAND);
  if (c->separator_added) {
    // With the list gone, our separator is the last item. It is removed only if a separator still
    // stands there.
    int n = GetMenuItemCount(m);
    if (n > 0 && (GetMenuState(m, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
      RemoveMenu(m, static_cast<UINT>(n - 1), MF_BYPOSITION);
  }
  c->separator_added = false;
}

}  // namespace

void RefreshWindowMenu(Client* c) {
  HWND frame = FrameOf(c);
  HMENU bar = GetMenu(frame);
  // This has to be read before RemoveList, which clears listed_in.
  bool in_bar = c->listed_in && c->listed_in == bar;
  RemoveList(c);
  HMENU m = c->window_menu;
  if (m && IsMenu(m)) {
    std::vector<HWND> shown;
    for (HWND h : c->children)
      if (IsWindowVisible(h) && shown.size() < kMaxListed) shown.push_back(h);
    if (!shown.empty()) {
      // A menu with no items of its own gets no separator above the list.
      if (GetMenuItemCount(m) > 0) {
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        c->separator_added = true;
      }
      for (size_t i = 0; i < shown.size(); ++i) {
        // The first nine visible children get digits as mnemonics, as in "&1 Report".
        std::string text = "&" + std::to_string(i + 1) + " " + TitleOf(shown[i]);
        UINT flags = MF_STRING | (shown[i] == c->active ? MF_CHECKED : MF_UNCHECKED);
        // The item's id is the child's control id, which DefFrameProc maps back to the child.
        AppendMenu(m, flags, static_cast<UINT>(GetDlgCtrlID(shown[i])), text.c_str());
      }
      c->listed_in = m;
    }
  }
  // A redraw is needed only when the list sits directly in the bar, before or after this refresh.
  if (in_bar || (c->listed_in && c->listed_in == bar)) DrawMenuBar(frame);
}

void MergeMaximized(Client* c) {
  // A merged_menu already set means the items are in place; a second merge would double them.
  if (!c->maximized || c->merged_menu) return;
  HWND frame = FrameOf(c);
  HMENU bar = GetMenu(frame);
  HMENU sys = GetSystemMenu(c->maximized, FALSE);
  if (!bar || !sys) return;
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, sys.value, AsText(SysBoxBitmap()));
  // A click on the box reaches the frame as command SC_RESTORE, which DefFrameProc passes to the
  // maximised child as a system command.
  AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE, AsText(RestoreBitmap()));
  c->merged_menu = bar;
  DrawMenuBar(frame);
}

void UnmergeMaximized(Client* c) {
  HMENU bar = c->merged_menu;
  c->merged_menu = HMENU();
  if (!bar || !IsMenu(bar)) return;
  HMENU sys = c->maximized && IsWindow(c->maximized) ? GetSystemMenu(c->maximized, FALSE) : HMENU();
  int n = GetMenuItemCount(bar);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(bar, i);
    // The bitmap test also finds the box when the child is gone and its system menu can no longer
    // be compared.
    if (sub && (sub == sys || (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_BITMAP))) {
      RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
      break;
    }
  }
  // The lookup scans the bar's own items before any pop-up, so it meets the box before a Restore
  // entry in a submenu.
  RemoveMenu(bar, SC_RESTORE, MF_BYCOMMAND);
  HWND frame = FrameOf(c);
  if (IsWindow(frame) && GetMenu(frame) == bar) DrawMenuBar(frame);
}

void RefreshFrameTitle(Client* c) {
  HWND frame = FrameOf(c);
  if (!IsWindow(frame)) return;
  if (c->maximized) {
    // The frame's title is read only once; later the caption already holds the child's title too.
    if (!c->title_saved) {
      c->frame_title = TitleOf(frame);
      c->title_saved = true;
    }
    std::string t = c->frame_title + " - [" + TitleOf(c->maximized) + "]";
    // This goes straight to DefWindowProc: sent to the frame, the text would come back through
    // DefFrameProc, be stored as the frame's own title and start another refresh.
    DefWindowProc(frame, WM_SETTEXT, 0, PtrToLParam(t.c_str()));
  } else if (c->title_saved) {
    c->title_saved = false;
    DefWindowProc(frame, WM_SETTEXT, 0, PtrToLParam(c->frame_title.c_str()));
  }
}

}  // namespace win::user::mdi
