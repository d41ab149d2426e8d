/*
 * Runs a menu as a modal loop: an entry function prepares a Tracker, selects a title or opens a
 * first pop-up, and then Loop takes messages until done is set. Mouse, Key and Char turn input
 * into selections on the bar and on a stack of open pop-up windows, whose innermost level the keys
 * act on. The owner is told of selections by sent messages and can change its menus while handling
 * them, so menus are looked up again from their handles and indexes checked anew. Finish closes
 * what is open, removes the highlight and posts the chosen command.
 */
#include "win/user/MenuTrack.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "win/base/Clock.h"
#include "win/gdi.h"
#include "win/user/Focus.h"
#include "win/user/Frame.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/MenuLayout.h"
#include "win/user/MenuPopup.h"
#include "win/user/Metrics.h"
#include "win/user/Paint.h"
#include "win/user/Rect.h"

namespace win::user {
namespace {

// One open pop-up. A change of sel is also written to the window's selection word, from which the
// pop-up paints itself.
struct Level {
  HMENU menu;
  HWND wnd;
  int sel = -1;
};

// Serves one tracking session. Once a title is selected or a pop-up opened, Loop must follow,
// since it ends in Finish, which destroys the windows and clears the highlight.
class Tracker {
 public:
  // A null bar means there is no row of titles to move along, as for the system menu and
  // TrackPopupMenu; Key then ends tracking when Escape closes the last pop-up.
  Tracker(HWND owner, HMENU bar, bool system) : owner_(owner), bar_(bar), system_(system) {}

  void SelectBar(int i, bool open, bool select_first);
  void OpenPopup(HMENU menu, int index, POINT at, bool select_first);
  void OpenSub(bool select_first);
  void SelectItem(size_t level, int i);
  void CloseFrom(size_t level);
  void Choose(size_t level, int i);
  // A command item in the bar itself.
  bool ChooseBar(int i);
  void Finish();
  void Loop(bool button_down_at_start);
  void Mouse(const MSG& m);
  void Key(UINT vk);
  void Char(int ch);
  void MoveInPopup(int step);
  void MoveInBar(int step);
  int BarItemAt(POINT screen) const;
  bool InsidePopup(POINT screen, size_t* level, int* item) const;

  // Set by whatever ends the tracking, with or without a command; Loop tests it before fetching
  // each message.
  bool done = false;
  // Whether a button release outside the pop-ups has been used up. The release of the press that
  // opened the menu must not close it again.
  bool released_once = false;
  // The system-menu box and when its menu opened: a second press there
  // soon after is a double click, which closes the window.
  RECT sysbox{};
  uint32_t opened_at = 0;

 private:
  // Looked up at each use instead of keeping a pointer, because the owner may alter or destroy the
  // menu while it handles a message.
  Menu* BarMenu() const { return GetMenuObj(bar_); }
  void RedrawBarItem(int i);
  void Select(HMENU menu, const MenuItem& it, bool mouse);

  HWND owner_;
  HMENU bar_;
  bool system_;
  // The highlighted title, -1 for none. That item also carries MF_HILITE, which PaintMenuBar goes
  // by.
  int bar_sel_ = -1;
  // Outermost pop-up first; the last one is the innermost.
  std::vector<Level> levels_;
  // Tells a choice from a cancel: Finish posts cmd_ only when this is set.
  bool chosen_ = false;
  UINT cmd_ = 0;
  // Whether the latest input came from the mouse. It adds MF_MOUSESELECT to the notice, and it
  // keeps Choose from selecting the first item of a submenu it opens.
  bool by_mouse_ = false;
};

// Bar items are laid out relative to the window's corner, so adding that corner gives screen
// coordinates.
RECT ScreenBarItem(HWND owner, const MenuItem& it) {
  RECT r = it.rect;
  RECT wr;
  GetWindowRect(owner, &wr);
  OffsetRect(&r, wr.left, wr.top);
  return r;
}

// Draws the item as selected if it equals bar_sel_, so callers update bar_sel_ first. An index of
// -1 is accepted and draws nothing.
void Tracker::RedrawBarItem(int i) {
  Wnd* w = GetWnd(owner_);
  Menu* m = BarMenu();
  if (!w || !m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return;
  HDC hdc = FrameDC(w);
  DrawBarItem(hdc, m->items[static_cast<size_t>(i)], i == bar_sel_);
  DeleteDC(hdc);
}

void Tracker::Select(HMENU menu, const MenuItem& it, bool mouse) {
  UINT flags = (it.flags & 0xFF) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (system_ ? MF_SYSMENU : 0);
  flags |= it.flags & MF_POPUP;
  // For an item with a submenu the owner gets the submenu's handle in place of a command id.
  WPARAM what = (it.flags & MF_POPUP) ? it.popup.value : it.id;
  SendMessage(owner_, WM_MENUSELECT, what, MAKELPARAM(flags, menu.value));
}

void Tracker::SelectBar(int i, bool open, bool select_first) {
  Menu* m = BarMenu();
  if (!m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return;
  CloseFrom(0);
  int old = bar_sel_;
  // The old index is checked again, as the menu may have shrunk since. Clearing comes before
  // setting, so selecting the same title twice leaves it lit.
  if (old >= 0 && static_cast<size_t>(old) < m->items.size()) m->items[static_cast<size_t>(old)].flags &= ~MF_HILITE;
  bar_sel_ = i;
  m->items[static_cast<size_t>(i)].flags |= MF_HILITE;
  RedrawBarItem(old);
  RedrawBarItem(i);
  Select(bar_, m->items[static_cast<size_t>(i)], by_mouse_);
  // The owner may have changed the menu meanwhile.
  m = BarMenu();
  if (!m || static_cast<size_t>(i) >= m->items.size()) return;
  MenuItem& it = m->items[static_cast<size_t>(i)];
  if (open && (it.flags & MF_POPUP)) {
    RECT r = ScreenBarItem(owner_, it);
    // The pop-up hangs from the lower left corner of its title.
    OpenPopup(it.popup, i, {r.left, r.bottom}, select_first);
  }
}

void Tracker::OpenPopup(HMENU menu, int index, POINT at, bool select_first) {
  // Sent before the menu is looked up and measured, so that items the owner adds or rewords now
  // are counted in the layout.
  SendMessage(owner_, WM_INITMENUPOPUP, menu.value, MAKELPARAM(static_cast<unsigned>(index), system_));
  Menu* m = GetMenuObj(menu);
  if (!m || done) return;
  LayoutPopup(m);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Pushes the pop-up back onto the screen: 140 wide at x 600 on a screen of 640, it moves to 500.
  // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
  at.x = std::clamp(at.x, 0, std::max(0, sw - m->width));
  at.y = std::clamp(at.y, 0, std::max(0, sh - m->height));
  HWND wnd = CreateWindowEx(0, kPopupClass, "", WS_POPUP, at.x, at.y, m->width, m->height, owner_, HMENU(),
                            HINSTANCE(), nullptr);
  if (!wnd) return;
  // Both words are set before the window is shown, because its painting reads them.
  SetWindowWord(wnd, kPopupMenuSlot, menu.value);
  SetWindowWord(wnd, kPopupSelSlot, 0xFFFF);
  levels_.push_back({menu, wnd, -1});
  // Shown without being activated, so the owner keeps its active state.
  ShowWindow(wnd, SW_SHOWNA);
  UpdateWindow(wnd);
  // Nothing is selected yet, so a step of 1 lands on the first item that is not a separator.
  if (select_first) MoveInPopup(1);
}

void Tracker::OpenSub(bool select_first) {
  if (levels_.empty()) return;
  Level& top = levels_.back();
  Menu* m = GetMenuObj(top.menu);
  if (!m || top.sel < 0 || static_cast<size_t>(top.sel) >= m->items.size()) return;
  MenuItem& it = m->items[static_cast<size_t>(top.sel)];
  // A greyed or disabled item can be selected, but its submenu stays shut.
  if (!(it.flags & MF_POPUP) || (it.flags & (MF_GRAYED | MF_DISABLED))) return;
  RECT wr;
  GetWindowRect(top.wnd, &wr);
  // Overlaps the parent by two pixels and starts level with the item: a parent with right edge 300
  // and top 100 and an item at 21 give 298, 121.
  OpenPopup(it.popup, top.sel, {wr.right - 2, wr.top + it.rect.top}, select_first);
}

void Tracker::SelectItem(size_t level, int i) {
  if (level >= levels_.size()) return;
  Level& l = levels_[level];
  // Staying on the same item changes nothing, so mouse moves within it do not close its open
  // submenu.
  if (l.sel == i) return;
  // Submenus deeper than this level belong to the item being left.
  CloseFrom(level + 1);
  l.sel = i;
  SetWindowWord(l.wnd, kPopupSelSlot, static_cast<WORD>(i));
  InvalidateRect(l.wnd, nullptr, FALSE);
  // Paints at once, before the owner hears of the selection.
  UpdateWindow(l.wnd);
  Menu* m = GetMenuObj(l.menu);
  if (m && i >= 0 && static_cast<size_t>(i) < m->items.size()) Select(l.menu, m->items[static_cast<size_t>(i)], by_mouse_);
}

// Closes the innermost pop-ups first until `level` of them remain; 0 closes all. Each leaves the
// stack before its window is destroyed, so code run by the destruction no longer finds it there.
void Tracker::CloseFrom(size_t level) {
  while (levels_.size() > level) {
    HWND wnd = levels_.back().wnd;
    levels_.pop_back();
    DestroyWindow(wnd);
  }
}

// Separators and greyed commands are ignored and the menu stays open. An item with a submenu opens
// it, and an enabled command ends the tracking.
void Tracker::Choose(size_t level, int i) {
  if (level >= levels_.size()) return;
  Menu* m = GetMenuObj(levels_[level].menu);
  if (!m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return;
  MenuItem& it = m->items[static_cast<size_t>(i)];
  if (it.flags & MF_SEPARATOR) return;
  if (it.flags & MF_POPUP) {
    SelectItem(level, i);
    // By keyboard the submenu opens with its first item selected, by mouse with none.
    OpenSub(!by_mouse_);
    return;
  }
  if (it.flags & (MF_GRAYED | MF_DISABLED)) return;
  chosen_ = true;
  cmd_ = it.id;
  done = true;
}

// Answers whether the item was a command. A greyed one still answers true and ends the tracking,
// but leaves chosen_ unset; titles with pop-ups and separators answer false, and the caller goes
// on.
bool Tracker::ChooseBar(int i) {
  Menu* m = BarMenu();
  if (!m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return false;
  const MenuItem& it = m->items[static_cast<size_t>(i)];
  if (it.flags & (MF_POPUP | MF_SEPARATOR)) return false;
  if (!(it.flags & (MF_GRAYED | MF_DISABLED))) {
    chosen_ = true;
    cmd_ = it.id;
  }
  done = true;
  return true;
}

void Tracker::Finish() {
  CloseFrom(0);
  if (Menu* m = BarMenu(); m && bar_sel_ >= 0 && static_cast<size_t>(bar_sel_) < m->items.size()) {
    m->items[static_cast<size_t>(bar_sel_)].flags &= ~MF_HILITE;
    int old = bar_sel_;
    // Reset before the redraw, which would otherwise paint the title as selected again.
    bar_sel_ = -1;
    RedrawBarItem(old);
  }
  if (GetCapture() == owner_) ReleaseCapture();
  // The owner may have been destroyed while the menu was open; nothing is sent to it then.
  if (!GetWnd(owner_)) return;
  // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
  SendMessage(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  // Posted, not sent, so the command is handled from the message queue after the tracking is over.
  if (chosen_) PostMessage(owner_, system_ ? WM_SYSCOMMAND : WM_COMMAND, cmd_, 0);
}

// Relies on rects already laid out by LayoutMenuBarOf. A point between titles, such as the gap
// before right-aligned help items, gives -1.
int Tracker::BarItemAt(POINT screen) const {
  Menu* m = BarMenu();
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    RECT r = ScreenBarItem(owner_, m->items[i]);
    if (PtInRect(&r, screen)) return static_cast<int>(i);
  }
  return -1;
}

// Answers true for a point anywhere in a pop-up, with item -1 on its frame. On false, level and
// item are not written.
bool Tracker::InsidePopup(POINT screen, size_t* level, int* item) const {
  // Innermost first, because a submenu overlaps its parent and lies above it.
  for (size_t k = levels_.size(); k-- > 0;) {
    RECT wr;
    GetWindowRect(levels_[k].wnd, &wr);
    if (!PtInRect(&wr, screen)) continue;
    *level = k;
    *item = -1;
    Menu* m = GetMenuObj(levels_[k].menu);
    // The pop-up is created with WS_POPUP alone and has no non-client frame, so its window corner
    // is also its client origin.
    POINT c{screen.x - wr.left, screen.y - wr.top};
    for (size_t i = 0; m && i < m->items.size(); ++i)
      if (PtInRect(&m->items[i].rect, c)) *item = static_cast<int>(i);
    return true;
  }
  return false;
}

void Tracker::Mouse(const MSG& msg) {
  by_mouse_ = true;
  POINT pt = msg.pt;
  size_t level;
  int item;
  bool in_popup = InsidePopup(pt, &level, &item);
  // A pop-up may cover part of the bar, and then the point belongs to the pop-up.
  int bar_item = in_popup ? -1 : BarItemAt(pt);
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      if (in_popup) {
        if (item >= 0) {
          SelectItem(level, item);
          // SelectItem has sent a message to the owner, so the level and the item are checked
          // again. A submenu opens only from the innermost level; otherwise the one already open
          // would be opened again.
          Menu* m = level < levels_.size() ? GetMenuObj(levels_[level].menu) : nullptr;
          if (m && static_cast<size_t>(item) < m->items.size() &&
              (m->items[static_cast<size_t>(item)].flags & MF_POPUP) && level + 1 == levels_.size())
            OpenSub(false);
        }
      } else if (bar_item >= 0 && bar_item != bar_sel_ && !levels_.empty()) {
        // Moving along the bar switches menus only while one is open; with just a highlighted
        // title, passing over others does nothing.
        SelectBar(bar_item, true, false);
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      // A press inside a pop-up waits for its release, which makes the choice.
      if (in_popup) return;
      // With a double-click time of 500 and the menu opened at 1000, a press at 1400 counts and
      // one at 1600 does not. When the menu came from the keyboard sysbox is empty and contains no
      // point.
      if (system_ && PtInRect(&sysbox, pt) && clock::Now() - opened_at <= GetDoubleClickTime()) {
        // A double click on the box: the window gets it as such (and by
        // default closes), once the menu is gone.
        PostMessage(owner_, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(static_cast<unsigned>(pt.x), static_cast<unsigned>(pt.y)));
        done = true;
        return;
      }
      if (bar_item >= 0) {
        // Pressing the title of the open menu closes it; any other title is selected and opened.
        if (bar_item == bar_sel_ && !levels_.empty()) done = true;
        else SelectBar(bar_item, true, false);
        return;
      }
      // A press elsewhere cancels, and it goes no further, as Loop does not dispatch mouse
      // messages.
      done = true;
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
      if (in_popup) {
        if (item >= 0) Choose(level, item);
        return;
      }
      if (bar_item >= 0 && bar_item == bar_sel_ && ChooseBar(bar_item)) return;
      // A press on a title followed by a release there leaves the menu open, since ChooseBar
      // refuses titles with pop-ups. A first release outside everything is forgiven too; a later
      // one ends the tracking.
      if (bar_item >= 0 || !released_once) {
        released_once = true;
        return;
      }
      done = true;
      return;
    default:
      return;
  }
}

void Tracker::MoveInPopup(int step) {
  if (levels_.empty()) return;
  Level& l = levels_.back();
  Menu* m = GetMenuObj(l.menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = l.sel;
  // At most n steps, so a menu of nothing but separators cannot loop forever. Greyed items are not
  // skipped.
  for (int tries = 0; tries < n; ++tries) {
    // Wraps at both ends: of 5 items, 4 goes down to 0 and 0 goes up to 4. With no selection, down
    // starts at the first item and up at the last.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!(m->items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) break;
  }
  SelectItem(levels_.size() - 1, i);
}

void Tracker::MoveInBar(int step) {
  Menu* m = BarMenu();
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  // Read before SelectBar closes the pop-ups, so that a neighbouring menu opens only if one was
  // open.
  bool reopen = !levels_.empty();
  // Adding n keeps the sum from going negative: in a bar of 4, left from 0 gives 3.
  SelectBar((bar_sel_ + step + n) % n, reopen, true);
}

void Tracker::Key(UINT vk) {
  by_mouse_ = false;
  bool bar_mode = static_cast<bool>(bar_);
  switch (vk) {
    case VK_ESCAPE:
      // Escape goes back one step at a time. A submenu closes alone; the last pop-up under a bar
      // closes but leaves its title highlighted, and the next Escape ends the tracking. Without a
      // bar, closing the last pop-up ends it at once.
      if (levels_.size() > 1 || (!bar_mode && !levels_.empty())) {
        CloseFrom(levels_.size() - 1);
        if (levels_.empty()) done = true;
      } else if (bar_mode && levels_.size() == 1) {
        CloseFrom(0);
      } else {
        done = true;
      }
      return;
    case VK_MENU:
    case VK_F10:
      done = true;
      return;
    case VK_LEFT:
      if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
      else if (bar_mode) MoveInBar(-1);
      return;
    case VK_RIGHT:
      if (!levels_.empty()) {
        Level& l = levels_.back();
        Menu* m = GetMenuObj(l.menu);
        if (m && l.sel >= 0 && static_cast<size_t>(l.sel) < m->items.size() &&
            (m->items[static_cast<size_t>(l.sel)].flags & MF_POPUP)) {
          // The key is used up here even if OpenSub refuses a greyed item, so the bar does not
          // move on.
          OpenSub(true);
          return;
        }
      }
      if (bar_mode) MoveInBar(1);
      return;
    case VK_UP:
    case VK_DOWN:
      // With only a title highlighted, either arrow opens its pop-up with the first item selected.
      if (levels_.empty() && bar_mode) {
        SelectBar(bar_sel_ < 0 ? 0 : bar_sel_, true, true);
        return;
      }
      MoveInPopup(vk == VK_DOWN ? 1 : -1);
      return;
    case VK_RETURN:
      if (levels_.empty() && bar_mode && ChooseBar(bar_sel_)) return;
      if (levels_.empty() && bar_mode) {
        SelectBar(bar_sel_ < 0 ? 0 : bar_sel_, true, true);
        return;
      }
      // With nothing selected the index is -1, which Choose ignores.
      if (!levels_.empty()) Choose(levels_.size() - 1, levels_.back().sel);
      return;
    default:
      return;
  }
}

void Tracker::Char(int ch) {
  by_mouse_ = false;
  // Mnemonic answers in lower case, so the typed letter is lowered to match.
  int want = std::tolower(ch);
  if (levels_.empty()) {
    Menu* m = BarMenu();
    for (size_t i = 0; m && i < m->items.size(); ++i)
      if (Mnemonic(m->items[i].text) == want) {
        SelectBar(static_cast<int>(i), true, true);
        // For a title with a pop-up, SelectBar has opened it and this does nothing. For a command
        // in the bar, this makes the choice and ends the tracking.
        ChooseBar(static_cast<int>(i));
        return;
      }
    return;
  }
  Level& l = levels_.back();
  Menu* m = GetMenuObj(l.menu);
  for (size_t i = 0; m && i < m->items.size(); ++i)
    if (Mnemonic(m->items[i].text) == want) {
      // Selected before it is chosen, so the owner gets WM_MENUSELECT for the item ahead of its
      // command.
      SelectItem(levels_.size() - 1, static_cast<int>(i));
      Choose(levels_.size() - 1, static_cast<int>(i));
      return;
    }
}

void Tracker::Loop(bool button_down_at_start) {
  // A button held at the start has its release still to come, and that release must not close the
  // menu.
  released_once = !button_down_at_start;
  // Capture brings mouse messages from outside the owner here too; losing it ends the loop below.
  SetCapture(owner_);
  MSG m;
  while (!done) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      // GetMessage took WM_QUIT off the queue, so it is posted again with its exit code for the
      // outer message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
      Mouse(m);
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      // Produces the character message that a later turn hands to Char.
      TranslateMessage(&m);
      Key(m.wParam);
    } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      Char(static_cast<int>(m.wParam));
    } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
      continue;
    } else {
      // Other messages, such as painting and timers, still reach their windows while the menu is
      // open.
      DispatchMessage(&m);
    }
    if (!GetWnd(owner_) || GetCapture() != owner_) done = true;
  }
  // Runs however the loop ended, also when done was set before it began.
  Finish();
}

// The system menu's items follow the window's state.
HMENU PreparedSystemMenu(HWND hwnd) {
  // The caller must have checked that the window exists, as its record is read without a test.
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  Wnd* w = GetWnd(hwnd);
  bool min = w->style & WS_MINIMIZE, max = w->style & WS_MAXIMIZE;
  // A maximised window, for example, gets Restore enabled and Move, Size and Maximize greyed.
  auto set = [&](UINT id, bool on) { EnableMenuItem(sys, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, min || max);
  set(SC_MOVE, !max);
  set(SC_SIZE, (w->style & WS_THICKFRAME) && !min && !max);
  set(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !min);
  set(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !max);
  return sys;
}

}  // namespace

void TrackMenuWithMouse(HWND hwnd, POINT pt, bool system_menu) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (system_menu) {
    HMENU sys = PreparedSystemMenu(hwnd);
    SendMessage(hwnd, WM_INITMENU, sys.value, 0);
    Tracker t(hwnd, HMENU(), true);
    FrameLayout f = LayoutFrame(w);
    RECT wr = ScreenWindowRect(w);
    t.sysbox = f.sysbox;
    // Mouse compares sysbox with screen points, so it is moved from window to screen coordinates.
    OffsetRect(&t.sysbox, wr.left, wr.top);
    t.opened_at = clock::Now();
    t.OpenPopup(sys, 0, {wr.left + f.sysbox.left, wr.top + f.sysbox.bottom + 1}, false);
    t.Loop(true);
    return;
  }
  HMENU bar = w->menu;
  if (!GetMenuObj(bar)) return;
  SendMessage(hwnd, WM_INITMENU, bar.value, 0);
  // WM_INITMENU may have reworded items.
  if (!(w = GetWnd(hwnd)) || !GetMenuObj(bar)) return;
  // BarItemAt tests against the items' rects, so they are laid out again after the owner's
  // changes.
  LayoutMenuBarOf(w);
  Tracker t(hwnd, bar, false);
  int i = t.BarItemAt(pt);
  // Nothing has been selected or opened yet, so no Finish is needed.
  if (i < 0) return;
  t.SelectBar(i, true, false);
  t.Loop(true);
}

void TrackMenuWithKeys(HWND hwnd, int ch) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (ch == ' ' || !GetMenuObj(w->menu)) {
    // The system menu opens for a space, or for no letter when there is no bar. Another letter
    // without a bar does nothing.
    if (!(w->style & WS_SYSMENU) || (ch != ' ' && ch != 0)) return;
    HMENU sys = PreparedSystemMenu(hwnd);
    SendMessage(hwnd, WM_INITMENU, sys.value, 0);
    Tracker t(hwnd, HMENU(), true);
    FrameLayout f = LayoutFrame(w);
    RECT wr = ScreenWindowRect(w);
    t.OpenPopup(sys, 0, {wr.left + f.sysbox.left, wr.top + f.sysbox.bottom + 1}, true);
    t.Loop(false);
    return;
  }
  HMENU bar = w->menu;
  SendMessage(hwnd, WM_INITMENU, bar.value, 0);
  // WM_INITMENU may have reworded items.
  if (!(w = GetWnd(hwnd)) || !GetMenuObj(bar)) return;
  LayoutMenuBarOf(w);
  Tracker t(hwnd, bar, false);
  if (ch) {
    t.Char(ch);
    if (t.done) {
      // The letter chose a command in the bar. Since done is already set, Loop takes no message
      // and goes straight to Finish, which posts the command.
      t.Loop(false);
      return;
    }
    // No title has that letter: the menu is not entered.
    Menu* m = GetMenuObj(bar);
    bool any = false;
    // Char does not say whether it found a match, so the titles are searched again.
    for (size_t i = 0; m && i < m->items.size(); ++i) any |= Mnemonic(m->items[i].text) == std::tolower(ch);
    if (!any) return;
  } else {
    // Highlights the first title without opening its pop-up.
    t.SelectBar(0, false, false);
  }
  t.Loop(false);
}

}  // namespace win::user

using namespace win::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  Menu* m = GetMenuObj(menu);
  if (!m || !GetWnd(owner)) return FALSE;
  // The width is needed now for the alignment; OpenPopup lays the menu out once more after the
  // owner's WM_INITMENUPOPUP.
  LayoutPopup(m);
  // For x 300 and a width of 140, centring starts the menu at 230 and right alignment at 160.
  if (flags & TPM_CENTERALIGN) x -= m->width / 2;
  else if (flags & TPM_RIGHTALIGN) x -= m->width;
  Tracker t(owner, HMENU(), false);
  t.OpenPopup(menu, 0, {x, y}, false);
  // A negative value means the button is down now, so the menu was probably opened by a press
  // whose release Loop has to let pass.
  bool down = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  t.Loop(down);
  return TRUE;
}
