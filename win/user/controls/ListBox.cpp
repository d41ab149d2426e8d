// LISTBOX: single, multiple and extended selection, sorted lists, owner-drawn
// items of fixed or variable height, several columns, tab stops.
#include "win/user/controls/ListBox.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "win/kernel.h"
#include "win/user/Dialog.h"
#include "win/user/Draw.h"
#include "win/user/Metrics.h"
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

// Runs the list box window: ListProc finds the List kept for a window in g_lists and passes the
// message to Answer, which picks one handler for it. Key presses and clicks end up in MoveTo,
// which applies the modifier rules and then calls SetItemSel, SelectOnly and SetCaret; these
// redraw just the items they change. Inserting, deleting or scrolling instead ends in UpdateScroll
// and a full Redraw. Positions, hit tests and scrolling share the geometry of ItemRect,
// RowsPerColumn and VisibleCount. A list owned by a combo box reports to that combo, while its
// owner-draw messages go to the combo's parent.
struct Item {
  std::string text;
  DWORD data = 0;
  bool selected = false;
  int height = 0;   // owner-drawn variable items
};

// State of one list window. Here cur, caret, anchor and top are indexes into items, so code that
// adds or removes items has to correct them. In an empty list caret and top are 0 and cur is -1.
struct List {
  std::vector<Item> items;
  int cur = -1;      // single selection: the selected item
  int caret = 0;     // the item with the focus rectangle
  int anchor = 0;    // extended selection: where a shift range starts
  int top = 0;       // the first item shown
  // Shared by the rows unless heights are variable; there it is the default offered to the owner
  // in Measure.
  int item_height = 0;
  // Stays 0 until LB_SETCOLUMNWIDTH; until then ColumnWidth uses half the client width.
  int column_width = 0;
  std::vector<int> tabs;   // in pixels
  bool focus = false;
  // True from a button press that took the mouse capture until the release. ButtonDown sets it for
  // single-selection lists outside a combo box, and MouseMove then lets the selection follow the
  // pointer.
  bool tracking = false;
  HFONT font;
  HWND combo;        // the combo box this list belongs to, if any
  // Made with scroll bars: they come and go with the items, so the style
  // bits alone cannot tell whether a bar is wanted.
  bool vscroll = false;
  bool hscroll = false;
};

StateTable<List> g_lists;
// Carries the combo box from MakeNextListFor to the next WM_NCCREATE, which takes it and clears
// it, so one call marks one list.
HWND g_next_combo;

DWORD Style(HWND h) { return StyleOf(h); }
bool OwnerDraw(HWND h) { return (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(HWND h) { return (Style(h) & LBS_OWNERDRAWVARIABLE) != 0; }
// Without strings, the long parameter of the add, insert and find messages is the item's data
// value itself, not a pointer to text.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (Style(h) & LBS_HASSTRINGS); }
bool MultiSel(HWND h) { return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool MultiColumn(HWND h) { return (Style(h) & LBS_MULTICOLUMN) != 0; }
int Count(const List* l) { return static_cast<int>(l->items.size()); }

// Where owner messages go, and with which type and id.
HWND ItemOwner(HWND h, List* l) { return l->combo ? GetParent(l->combo) : GetParent(h); }
UINT ItemType(List* l) { return l->combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT ItemId(HWND h, List* l) { return static_cast<UINT>(IdOf(l->combo ? l->combo : h)); }
HWND ItemWindow(HWND h, List* l) { return l->combo ? l->combo : h; }

// A combo box receives the codes without regard to LBS_NOTIFY. For a list of its own, that style
// gates the selection and double-click codes, while the focus codes pass without it.
void NotifyParent(HWND h, List* l, UINT code) {
  if (l->combo) {
    SendMessage(l->combo, WM_COMMAND, static_cast<WPARAM>(IdOf(h)), MAKELPARAM(h.value, code));
    return;
  }
  if (code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL)
    if (!(Style(h) & LBS_NOTIFY)) return;
  Notify(h, code);
}

// The result is at least 1, so loops that add up heights make progress even if an owner answers 0.
// An index outside the list, such as caret 0 in an empty one, gets the common height.
int ItemHeight(HWND h, const List* l, int i) {
  if (Variable(h) && i >= 0 && i < Count(l)) return std::max(1, l->items[static_cast<size_t>(i)].height);
  return std::max(1, l->item_height);
}

RECT Client(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return r;
}

// Whole rows only: a client 100 high with items of 16 gives 6. It is kept at 1 or more because
// callers divide by it.
int RowsPerColumn(HWND h, const List* l) { return std::max(1, (Client(h).bottom) / std::max(1, l->item_height)); }
int ColumnWidth(HWND h, const List* l) { return l->column_width > 0 ? l->column_width : std::max(1, Client(h).right / 2); }

// The rectangle of item i in client coordinates; empty when it is not shown.
RECT ItemRect(HWND h, const List* l, int i) {
  RECT c = Client(h);
  // Item 0 is accepted even in an empty list, so that the focus rectangle has a row to sit on.
  if (i < 0 || i >= std::max(1, Count(l))) return {};
  if (MultiColumn(h)) {
    int rows = RowsPerColumn(h, l);
    // Columns count from the one that holds top. With 6 rows, top 6 and i 15 this gives column 2 -
    // 1 = 1 and row 3; at width 80 and height 16 the rectangle is 80, 48, 160, 64.
    int col = i / rows - l->top / rows;
    int row = i % rows;
    int cw = ColumnWidth(h, l);
    return {col * cw, row * l->item_height, (col + 1) * cw, (row + 1) * l->item_height};
  }
  int y = 0;
  if (i >= l->top) {
    for (int k = l->top; k < i; ++k) y += ItemHeight(h, l, k);
  } else {
    // Items above top get negative positions: with heights of 20 and 30 just above top, the upper
    // of the two starts at -50.
    for (int k = i; k < l->top; ++k) y -= ItemHeight(h, l, k);
  }
  return {0, y, c.right, y + ItemHeight(h, l, i)};
}

int ItemAt(HWND h, const List* l, POINT p) {
  for (int i = MultiColumn(h) ? l->top : l->top; i < Count(l); ++i) {
    RECT r = ItemRect(h, l, i);
    // In one column the rows only go down, so the scan can stop here. With several columns the top
    // edge returns to 0 at each new column, and stopping would miss items further right.
    if (r.top > Client(h).bottom && !MultiColumn(h)) break;
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

// Counts from top the items that fit completely. The first one counts even when it is taller than
// the client area, so callers can rely on at least 1.
int VisibleCount(HWND h, const List* l) {
  if (MultiColumn(h)) return RowsPerColumn(h, l) * std::max(1, Client(h).right / ColumnWidth(h, l));
  int y = 0, n = 0;
  int bottom = Client(h).bottom;
  for (int i = l->top; i < Count(l); ++i) {
    y += ItemHeight(h, l, i);
    if (y > bottom && n > 0) break;
    ++n;
  }
  return std::max(1, n);
}

void UpdateScroll(HWND h, List* l) {
  if (MultiColumn(h)) {
    if (!l->hscroll) return;
    int rows = RowsPerColumn(h, l);
    // Rounds up so that a partly filled column counts: 13 items in rows of 6 make 3 columns, and
    // with 2 shown the range runs from 0 to 1. The horizontal bar works in columns, the vertical
    // one in items.
    int cols = (Count(l) + rows - 1) / rows;
    int shown = std::max(1, Client(h).right / ColumnWidth(h, l));
    SetScrollRange(h, SB_HORZ, 0, std::max(0, cols - shown), FALSE);
    SetScrollPos(h, SB_HORZ, l->top / rows, TRUE);
    return;
  }
  if (!l->vscroll) return;
  int max_top = std::max(0, Count(l) - VisibleCount(h, l));
  // When everything fits, an empty range takes the bar away. With LBS_DISABLENOSCROLL the code
  // goes on instead, and the range is kept at least 1 wide so that the bar stays.
  if (max_top == 0 && !(Style(h) & LBS_DISABLENOSCROLL)) {
    SetScrollRange(h, SB_VERT, 0, 0, TRUE);
    return;
  }
  // Not redrawn here, since SetScrollPos below redraws the bar once with both values in place.
  SetScrollRange(h, SB_VERT, 0, std::max(max_top, 1), FALSE);
  SetScrollPos(h, SB_VERT, l->top, TRUE);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

void SendDraw(HWND h, List* l, HDC hdc, int i, UINT action, bool focus) {
  DRAWITEMSTRUCT d;
  d.CtlType = ItemType(l);
  d.CtlID = ItemId(h, l);
  d.itemID = static_cast<UINT>(i);
  d.itemAction = action;
  bool sel = i >= 0 && i < Count(l) && l->items[static_cast<size_t>(i)].selected;
  d.itemState = (sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                (IsWindowEnabled(ItemWindow(h, l)) ? 0 : ODS_DISABLED);
  // This is the list itself even inside a combo box, because rcItem is in the list's client
  // coordinates; CtlType and CtlID name the combo box there.
  d.hwndItem = h;
  d.hDC = hdc;
  d.rcItem = ItemRect(h, l, i);
  d.itemData = i >= 0 && i < Count(l) ? l->items[static_cast<size_t>(i)].data : 0;
  if (HWND o = ItemOwner(h, l)) SendMessage(o, WM_DRAWITEM, d.CtlID, PtrToLParam(&d));
}

void DrawTextItem(HWND h, List* l, HDC hdc, int i, const RECT& r) {
  const Item& it = l->items[static_cast<size_t>(i)];
  // Kept and put back at the end, so that a highlighted item does not pass its colour on to the
  // next one painted with the same device context.
  COLORREF text = GetTextColor(hdc);
  if (it.selected) {
    FillColor(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Comes after the highlight so that the grey of a disabled control wins over the selected text
  // colour.
  if (!IsWindowEnabled(ItemWindow(h, l))) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(hdc, TRANSPARENT);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  int x = r.left + 2;
  int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  const std::string& s = it.text;
  if (Style(h) & LBS_USETABSTOPS) {
    size_t start = 0;
    int stop = 0;
    for (;;) {
      size_t tab = s.find('\t', start);
      size_t end = tab == std::string::npos ? s.size() : tab;
      TextOut(hdc, x, y, s.data() + start, static_cast<int>(end - start));
      if (tab == std::string::npos) break;
      SIZE sz;
      GetTextExtentPoint(hdc, s.data() + start, static_cast<int>(end - start), &sz);
      // Measured from the text origin, two pixels inside the row, as the tab stops are.
      int at = x + sz.cx - (r.left + 2);
      // The next stop past the text; stops repeat at the last interval.
      int next = 0;
      for (;;) {
        int pos;
        if (stop < static_cast<int>(l->tabs.size())) {
          pos = l->tabs[static_cast<size_t>(stop)];
        } else {
          int last = l->tabs.empty() ? 0 : l->tabs.back();
          // Past the last stop the gap between the last two repeats. With stops 40 and 100 and
          // text ending at 120, both are passed, the step is 60 and the next stop is 160. A single
          // stop serves as its own step.
          int step = l->tabs.size() >= 1 ? (l->tabs.size() >= 2 ? l->tabs.back() - l->tabs[l->tabs.size() - 2] : l->tabs.back()) : 0;
          // A step of 0 or less would never get past the text and the loop would not end, so eight
          // average characters stand in for it.
          if (step <= 0) step = 8 * std::max<int>(1, tm.tmAveCharWidth);
          pos = last + step * (stop - static_cast<int>(l->tabs.size()) + 1);
        }
        // The counter carries over from one tab to the next within the line; stops already passed
        // cannot be needed again because the text only moves right.
        ++stop;
        if (pos > at) {
          next = pos;
          break;
        }
      }
      x = r.left + 2 + next;
      start = tab + 1;
    }
  } else {
    TextOut(hdc, x, y, s.data(), static_cast<int>(s.size()));
  }
  SetTextColor(hdc, text);
}

void Paint(HWND h, List* l, HDC hdc) {
  RECT c = Client(h);
  HWND colour_for = ItemWindow(h, l);
  HWND parent = l->combo ? GetParent(l->combo) : GetParent(h);
  // The parent picks the background brush and may set text colours on hdc, which DrawTextItem then
  // uses. For a combo box's list the question goes to the combo's parent and names the combo.
  HBRUSH br = parent ? HBRUSH(static_cast<uint16_t>(SendMessage(parent, WM_CTLCOLOR, hdc.value,
                                                                 MAKELPARAM(colour_for.value, CTLCOLOR_LISTBOX))))
                     : HBRUSH();
  if (!br) br = SysColorBrush(COLOR_WINDOW);
  // The background has to be filled here, since WM_ERASEBKGND is answered with 1 and nothing is
  // erased there.
  FillRect(hdc, &c, br);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(l->font));
  int n = Count(l);
  for (int i = l->top; i < n; ++i) {
    RECT r = ItemRect(h, l, i);
    if (r.top >= c.bottom && !MultiColumn(h)) break;
    if (r.left >= c.right) break;
    if (OwnerDraw(h)) {
      SendDraw(h, l, hdc, i, ODA_DRAWENTIRE, false);
    } else {
      DrawTextItem(h, l, hdc, i, r);
    }
  }
  // Drawn after the items so that they do not cover it. An empty text list still shows focus on
  // its first row; an owner-drawn one sends no message for an item that does not exist.
  if (l->focus && l->caret >= 0 && l->caret < std::max(1, n)) {
    if (OwnerDraw(h)) {
      if (n > 0) SendDraw(h, l, hdc, l->caret, ODA_FOCUS, true);
    } else {
      RECT r = ItemRect(h, l, l->caret);
      if (r.bottom > r.top) DrawFocusRect(hdc, &r);
    }
  }
  SelectObject(hdc, old);
}

// Redraws one item after a change of its selection or focus; `focus` is
// whether it is drawn with the focus.
void DrawOne(HWND h, List* l, int i, UINT action, bool focus) {
  if (i < 0 || i >= Count(l)) return;
  // Text items are merely invalidated, and Paint later reads selection and caret from the list, so
  // action and focus matter just for owner-drawn items. Those are drawn at once, because the owner
  // has to be told which action took place.
  if (!OwnerDraw(h)) {
    RECT r = ItemRect(h, l, i);
    InvalidateRect(h, &r, TRUE);
    return;
  }
  if (!IsWindowVisible(h)) return;
  HDC hdc = GetDC(h);
  SendDraw(h, l, hdc, i, action, focus);
  ReleaseDC(h, hdc);
}

// Scrolls no further than needed. Downwards top moves one item at a time, because with variable
// heights the number that fits changes with top; the walk ends at the latest when i is the top
// item. With 5 equal rows shown and top 0, asking for item 7 gives top 3.
void EnsureVisible(HWND h, List* l, int i) {
  if (i < 0 || i >= Count(l)) return;
  int old = l->top;
  if (MultiColumn(h)) {
    int rows = RowsPerColumn(h, l);
    int cols = std::max(1, Client(h).right / ColumnWidth(h, l));
    // With 6 rows, 2 columns shown and top 0, item 13 lies in column 2, so the first column
    // becomes 2 - 2 + 1 = 1 and top becomes 6.
    int col = i / rows, top_col = l->top / rows;
    if (col < top_col) top_col = col;
    else if (col >= top_col + cols) top_col = col - cols + 1;
    l->top = top_col * rows;
  } else if (i < l->top) {
    l->top = i;
  } else {
    while (i >= l->top + VisibleCount(h, l) && l->top < i) ++l->top;
  }
  if (l->top != old) {
    UpdateScroll(h, l);
    Redraw(h);
  }
}

// The old item loses its focus mark before caret changes and the new one gains it afterwards, so
// an owner sees the two ODA_FOCUS messages in that order. Without the focus just the index moves.
void SetCaret(HWND h, List* l, int i) {
  if (i == l->caret) return;
  if (l->focus) DrawOne(h, l, l->caret, ODA_FOCUS, false);
  l->caret = i;
  if (l->focus) DrawOne(h, l, l->caret, ODA_FOCUS, true);
}

// Single selection: i selected alone (-1 for none), in the platform's drawing order.
void SelectOnly(HWND h, List* l, int i) {
  // Nothing to select or clear, but the caret may have been elsewhere; for -1 it goes to item 0.
  if (i == l->cur) {
    SetCaret(h, l, std::max(i, 0));
    return;
  }
  int old = l->cur;
  int focus_was = l->caret;
  // Going from item 2 to item 5 with the focus on 2, an owner sees focus off 2, selection off 2,
  // selection on 5, focus on 5. For -1 the caret stays where it was, so the old item may be
  // redrawn still holding the focus.
  bool moves = i >= 0 && i != focus_was;
  if (l->focus && moves) DrawOne(h, l, focus_was, ODA_FOCUS, false);
  if (old >= 0 && old < Count(l)) {
    l->items[static_cast<size_t>(old)].selected = false;
    DrawOne(h, l, old, ODA_SELECT, l->focus && old == focus_was && !moves);
  }
  l->cur = i;
  if (i >= 0) {
    l->caret = i;
    l->items[static_cast<size_t>(i)].selected = true;
    DrawOne(h, l, i, ODA_SELECT, false);
    if (l->focus) DrawOne(h, l, i, ODA_FOCUS, true);
  }
}

// The index must be valid. An unchanged state returns early, which lets MoveTo run over the whole
// list and redraw only the items that differ.
void SetItemSel(HWND h, List* l, int i, bool sel) {
  Item& it = l->items[static_cast<size_t>(i)];
  if (it.selected == sel) return;
  it.selected = sel;
  DrawOne(h, l, i, ODA_SELECT, l->focus && i == l->caret);
}

// A negative or zero result places a before or level with b. Insert passes -1 as the index of the
// item not yet in the list. Without an owner to ask, items count as equal and a new one lands at
// the end.
int Compare(HWND h, List* l, const Item& a, int ia, const Item& b, int ib) {
  if (HasStrings(h)) return lstrcmpi(a.text.c_str(), b.text.c_str());
  COMPAREITEMSTRUCT c;
  c.CtlType = ItemType(l);
  c.CtlID = ItemId(h, l);
  c.hwndItem = ItemWindow(h, l);
  c.itemID1 = static_cast<UINT>(ia);
  c.itemData1 = a.data;
  c.itemID2 = static_cast<UINT>(ib);
  c.itemData2 = b.data;
  HWND o = ItemOwner(h, l);
  return o ? static_cast<int>(SendMessage(o, WM_COMPAREITEM, c.CtlID, PtrToLParam(&c))) : 0;
}

void Measure(HWND h, List* l, int i, Item* it) {
  MEASUREITEMSTRUCT m;
  m.CtlType = ItemType(l);
  m.CtlID = ItemId(h, l);
  m.itemID = static_cast<UINT>(i);
  // Filled in before the message goes out, so an owner that leaves the field alone gets the list's
  // current height.
  m.itemHeight = static_cast<UINT>(l->item_height);
  m.itemData = it->data;
  if (HWND o = ItemOwner(h, l)) SendMessage(o, WM_MEASUREITEM, m.CtlID, PtrToLParam(&m));
  it->height = static_cast<int>(m.itemHeight);
}

LRESULT Insert(HWND h, List* l, int at, LPARAM lp, bool sorted) {
  Item it;
  if (HasStrings(h)) {
    const char* s = LParamToPtr<const char>(lp);
    it.text = s ? s : "";
  } else {
    it.data = static_cast<DWORD>(lp);
  }
  int n = Count(l);
  if (sorted) {
    // After the equal ones, as the platform keeps them.
    int lo = 0, hi = n;
    // Items before lo sort before or level with the new one, and items from hi on sort after it.
    // Adding b to a, b, b, c tries index 2, then 3, and stops at 3. This relies on the list being
    // in order already; LB_INSERTSTRING does not sort.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (Compare(h, l, l->items[static_cast<size_t>(mid)], mid, it, -1) <= 0) lo = mid + 1;
      else hi = mid;
    }
    at = lo;
  } else if (at < 0 || at > n) {
    // Negative positions mean the end, and n itself is the end too; a position beyond n fails
    // before the owner is asked anything.
    if (at != -1 && at > n) return LB_ERR;
    at = n;
  }
  // The owner is asked before the item is stored, with the index it is about to get.
  if (Variable(h)) Measure(h, l, at, &it);
  l->items.insert(l->items.begin() + at, std::move(it));
  // Keeps the selection on the same item: with cur 2, an insertion at 1 makes it 3. The count test
  // for the caret keeps it on 0 when the first item arrives.
  if (l->cur >= at) ++l->cur;
  if (l->caret >= at && Count(l) > 1) ++l->caret;
  UpdateScroll(h, l);
  Redraw(h);
  return at;
}

// Tells the owner of an owner-drawn list that an item goes away, so that it can release what the
// data refers to. Call it while the item is still in the list, because its data is read here.
void SendDelete(HWND h, List* l, int i) {
  if (!OwnerDraw(h)) return;
  DELETEITEMSTRUCT d;
  d.CtlType = ItemType(l);
  d.CtlID = ItemId(h, l);
  d.itemID = static_cast<UINT>(i);
  d.hwndItem = ItemWindow(h, l);
  d.itemData = l->items[static_cast<size_t>(i)].data;
  if (HWND o = ItemOwner(h, l)) SendMessage(o, WM_DELETEITEM, d.CtlID, PtrToLParam(&d));
}

void Reset(HWND h, List* l) {
  // The messages go from the last item to the first while the items are still stored; they are
  // cleared together afterwards.
  for (int i = Count(l) - 1; i >= 0; --i) SendDelete(h, l, i);
  l->items.clear();
  l->cur = -1;
  l->caret = 0;
  l->anchor = 0;
  l->top = 0;
  UpdateScroll(h, l);
  Redraw(h);
}

int Find(HWND h, List* l, int start, LPARAM lp, bool exact) {
  int n = Count(l);
  if (!n) return LB_ERR;
  std::string key;
  if (HasStrings(h)) key = LParamToPtr<const char>(lp) ? LParamToPtr<const char>(lp) : "";
  if (start < -1 || start >= n) start = -1;
  // The search begins after start and wraps round, testing start itself last: with 5 items and
  // start 3 the order is 4, 0, 1, 2, 3. A start of -1 begins at item 0.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const Item& it = l->items[static_cast<size_t>(i)];
    if (!HasStrings(h)) {
      if (it.data == static_cast<DWORD>(lp)) return i;
      continue;
    }
    if (exact ? lstrcmpi(it.text.c_str(), key.c_str()) == 0
              : it.text.size() >= key.size() && strncasecmp(it.text.c_str(), key.c_str(), key.size()) == 0)
      return i;
  }
  return LB_ERR;
}

// A move to item i from the keyboard or the mouse, with the modifiers' meaning.
void MoveTo(HWND h, List* l, int i, bool shift, bool ctrl, bool from_mouse) {
  int n = Count(l);
  if (!n) return;
  i = std::clamp(i, 0, n - 1);
  DWORD s = Style(h);
  if (s & LBS_EXTENDEDSEL) {
    if (shift) {
      // With the anchor at 2, a shift move to 5 selects 2 to 5 and clears the rest; with control
      // held too, the rest is left as it is. The anchor stays put so that a further shift move
      // resizes the same range.
      int lo = std::min(l->anchor, i), hi = std::max(l->anchor, i);
      for (int k = 0; k < n; ++k)
        if (!ctrl || (k >= lo && k <= hi)) SetItemSel(h, l, k, k >= lo && k <= hi);
    } else if (ctrl && from_mouse) {
      SetItemSel(h, l, i, !l->items[static_cast<size_t>(i)].selected);
      l->anchor = i;
    } else if (!ctrl) {
      for (int k = 0; k < n; ++k) SetItemSel(h, l, k, k == i);
      l->anchor = i;
    }
    SetCaret(h, l, i);
  } else if (s & LBS_MULTIPLESEL) {
    // Keys move the caret without selecting; the space bar does the toggling in KeyDown.
    if (from_mouse) SetItemSel(h, l, i, !l->items[static_cast<size_t>(i)].selected);
    SetCaret(h, l, i);
  } else {
    SelectOnly(h, l, i);
  }
  EnsureVisible(h, l, i);
}

void KeyDown(HWND h, List* l, WPARAM vk) {
  int n = Count(l);
  if (!n) return;
  // One less than a full page, so that an item from the old view stays in sight.
  int page = std::max(1, VisibleCount(h, l) - 1);
  int rows = MultiColumn(h) ? RowsPerColumn(h, l) : 1;
  int from = MultiSel(h) ? l->caret : std::max(l->cur, 0);
  int to;
  switch (vk) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    // Left and right jump a whole column when there are several, and act as up and down otherwise.
    case VK_LEFT: to = MultiColumn(h) ? from - rows : from - 1; break;
    case VK_RIGHT: to = MultiColumn(h) ? from + rows : from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
      if (Style(h) & LBS_MULTIPLESEL) {
        SetItemSel(h, l, l->caret, !l->items[static_cast<size_t>(l->caret)].selected);
        NotifyParent(h, l, LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
  // With nothing selected yet, the first movement key picks the first item, or the last one for
  // End, rather than stepping on from an assumed item 0.
  if (!MultiSel(h) && l->cur < 0) to = vk == VK_END ? n - 1 : 0;
  to = std::clamp(to, 0, n - 1);
  int before = l->cur;
  MoveTo(h, l, to, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, false);
  // With single selection the parent hears of real changes only, so pressing up on the first
  // selected item stays silent; multiple selection notifies on each movement key.
  if (MultiSel(h) || l->cur != before) NotifyParent(h, l, LBN_SELCHANGE);
}

// ---- Messages -------------------------------------------------------------------

// The item index a message names in its word parameter.
int IndexOf(WPARAM wp) { return static_cast<int16_t>(wp); }
bool ValidIndex(const List* l, int idx) { return idx >= 0 && idx < Count(l); }

LRESULT Create(HWND h, List* l) {
  l->item_height = FontHeight(l->font);
  // The owner learns the item height while the list is being made.
  if (Style(h) & LBS_OWNERDRAWFIXED) {
    Item probe;
    // The probe merely receives the answer for the shared height. Variable lists are measured item
    // by item in Insert instead.
    Measure(h, l, 0, &probe);
    l->item_height = std::max(1, probe.height);
  }
  UpdateScroll(h, l);
  return 0;
}

LRESULT Destroy(HWND h, List* l, WPARAM wp, LPARAM lp) {
  // The owner hears about the items first, while the list state still exists; l must not be used
  // once the state has been dropped.
  for (int i = Count(l) - 1; i >= 0; --i) SendDelete(h, l, i);
  return DropState(g_lists, h, wp, lp);
}

LRESULT Rescrolled(HWND h, List* l) {
  UpdateScroll(h, l);
  return 0;
}

LRESULT SetFont(HWND h, List* l, WPARAM wp, LPARAM lp) {
  l->font = HFONT(static_cast<uint16_t>(wp));
  // Owner-drawn lists keep the height the owner gave, whatever the font.
  if (!OwnerDraw(h)) l->item_height = FontHeight(l->font);
  UpdateScroll(h, l);
  if (LOWORD(lp)) Redraw(h);
  return 0;
}

LRESULT Repaint(HWND h) {
  Redraw(h);
  return 0;
}

LRESULT Focus(HWND h, List* l, bool on) {
  l->focus = on;
  DrawOne(h, l, l->caret, ODA_FOCUS, on);
  if (!l->combo) NotifyParent(h, l, on ? LBN_SETFOCUS : LBN_KILLFOCUS);
  return 0;
}

LRESULT ButtonDown(HWND h, List* l, UINT msg, WPARAM wp, LPARAM lp) {
  if (!l->combo && GetFocus() != h) SetFocus(h);
  // Inside a combo box the focus belongs to the combo, and a popup list leaves it untouched.
  if (l->combo && !(Style(h) & WS_POPUP)) SetFocus(l->combo);
  int i = ItemAt(h, l, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  if (i < 0) return 0;
  int before = l->cur;
  bool was_sel = l->items[static_cast<size_t>(i)].selected;
  MoveTo(h, l, i, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, true);
  // An extended selection notifies on each click that hits an item, since other items may have
  // changed even if the clicked one did not. Otherwise a real change is required.
  if (MultiSel(h) ? was_sel != l->items[static_cast<size_t>(i)].selected || (Style(h) & LBS_EXTENDEDSEL)
                  : l->cur != before)
    NotifyParent(h, l, LBN_SELCHANGE);
  if (msg == WM_LBUTTONDBLCLK) NotifyParent(h, l, LBN_DBLCLK);
  if (!MultiSel(h) && !l->combo) {
    SetCapture(h);
    l->tracking = true;
  }
  return 0;
}

LRESULT MouseMove(HWND h, List* l, LPARAM lp) {
  // A dropped list follows the mouse; the combo box holds it meanwhile.
  if (l->tracking || (l->combo && (Style(h) & WS_POPUP))) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    int i = ItemAt(h, l, p);
    if (i >= 0 && i != l->cur) {
      SelectOnly(h, l, i);
      if (!l->combo) NotifyParent(h, l, LBN_SELCHANGE);
    }
  }
  return 0;
}

LRESULT ButtonUp(List* l) {
  // Releases the capture just when ButtonDown took it, so that one held by a combo box survives.
  if (l->tracking) {
    l->tracking = false;
    ReleaseCapture();
  }
  return 0;
}

// What the owner answers WM_VKEYTOITEM with when it has handled the key.
constexpr LRESULT kKeyHandled = -2;

LRESULT Key(HWND h, List* l, WPARAM wp) {
  if ((Style(h) & LBS_WANTKEYBOARDINPUT) && !l->combo) {
    LRESULT r = SendMessage(GetParent(h), WM_VKEYTOITEM, static_cast<WPARAM>(wp),
                            MAKELPARAM(h.value, static_cast<unsigned>(l->caret)));
    if (r == kKeyHandled) return 0;
    // An answer of 0 or more names the item to move to, in place of the key's own meaning; other
    // negative answers fall through to the default handling.
    if (r >= 0) {
      MoveTo(h, l, static_cast<int>(r), false, false, false);
      return 0;
    }
  }
  KeyDown(h, l, wp);
  return 0;
}

LRESULT Char(HWND h, List* l, WPARAM wp) {
  if ((Style(h) & LBS_WANTKEYBOARDINPUT) && !l->combo && !HasStrings(h)) {
    LRESULT r = SendMessage(GetParent(h), WM_CHARTOITEM, static_cast<WPARAM>(wp),
                            MAKELPARAM(h.value, static_cast<unsigned>(l->caret)));
    if (r >= 0) {
      MoveTo(h, l, static_cast<int>(r), false, false, false);
      NotifyParent(h, l, LBN_SELCHANGE);
    }
    return 0;
  }
  if (!HasStrings(h) || !Count(l)) return 0;
  char key[2] = {static_cast<char>(wp), 0};
  // Starting after the current item makes repeated presses cycle: with Ann, Bob, Al and Ann
  // selected, the letter a goes to Al, then back to Ann.
  int i = Find(h, l, MultiSel(h) ? l->caret : l->cur, PtrToLParam(key), false);
  if (i >= 0) {
    MoveTo(h, l, i, false, false, false);
    NotifyParent(h, l, LBN_SELCHANGE);
  }
  return 0;
}

LRESULT Scroll(HWND h, List* l, WPARAM wp, LPARAM lp) {
  int n = Count(l);
  int rows = MultiColumn(h) ? RowsPerColumn(h, l) : 1;
  int page =
      MultiColumn(h) ? rows * std::max(1, Client(h).right / ColumnWidth(h, l)) : std::max(1, VisibleCount(h, l) - 1);
  int top = l->top;
  switch (wp) {
    case SB_LINEUP:
      top -= rows;
      break;
    case SB_LINEDOWN:
      top += rows;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb reports columns when there are several, so position 2 with 6 rows means item 12;
      // in one column rows is 1 and the position is the item.
      top = static_cast<int16_t>(LOWORD(lp)) * rows;
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = n;
      break;
    default:
      return 0;
  }
  // Several columns may scroll until the last column comes first: 13 items in rows of 6 allow top
  // 12. One column stops once the remaining items fill the view.
  int max_top = MultiColumn(h) ? ((n - 1) / rows) * rows : std::max(0, n - VisibleCount(h, l));
  top = std::clamp(top, 0, std::max(0, max_top));
  if (MultiColumn(h)) top -= top % rows;
  if (top != l->top) {
    l->top = top;
    UpdateScroll(h, l);
    Redraw(h);
  }
  return 0;
}

LRESULT DeleteString(HWND h, List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  SendDelete(h, l, idx);
  l->items.erase(l->items.begin() + idx);
  // Deleting the selected item leaves nothing selected; deleting an earlier one shifts the index,
  // so cur 4 becomes 3 when item 1 goes.
  if (l->cur == idx)
    l->cur = -1;
  else if (l->cur > idx)
    --l->cur;
  if (l->caret >= Count(l)) l->caret = std::max(0, Count(l) - 1);
  if (l->top >= Count(l)) l->top = std::max(0, Count(l) - 1);
  UpdateScroll(h, l);
  Redraw(h);
  return Count(l);
}

LRESULT ResetContent(HWND h, List* l) {
  Reset(h, l);
  return 0;
}

LRESULT SetCurSel(HWND h, List* l, int idx) {
  if (MultiSel(h)) return LB_ERR;
  // An invalid index, -1 included, clears the selection and still answers LB_ERR. The parent is
  // not notified of a selection set by message.
  if (!ValidIndex(l, idx)) {
    SelectOnly(h, l, -1);
    return LB_ERR;
  }
  SelectOnly(h, l, idx);
  EnsureVisible(h, l, idx);
  return idx;
}

LRESULT GetCurSel(HWND h, const List* l) {
  // With multiple selection this is the caret item, whether or not it is selected.
  if (MultiSel(h)) return Count(l) ? l->caret : LB_ERR;
  return l->cur >= 0 ? l->cur : LB_ERR;
}

LRESULT SetSel(HWND h, List* l, WPARAM wp, LPARAM lp) {
  if (!MultiSel(h)) return LB_ERR;
  int n = Count(l);
  // The parameters are swapped against most index messages: the word holds the new state and the
  // low half of the long the index, with -1 for the whole list.
  int i = static_cast<int16_t>(LOWORD(lp));
  if (i == -1) {
    for (int k = 0; k < n; ++k) SetItemSel(h, l, k, wp != 0);
    return 0;
  }
  if (i < 0 || i >= n) return LB_ERR;
  SetItemSel(h, l, i, wp != 0);
  return 0;
}

LRESULT GetSel(const List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  return l->items[static_cast<size_t>(idx)].selected ? 1 : 0;
}

LRESULT GetSelCount(HWND h, const List* l) {
  if (!MultiSel(h)) return LB_ERR;
  return std::count_if(l->items.begin(), l->items.end(), [](const Item& it) { return it.selected; });
}

LRESULT GetSelItems(HWND h, const List* l, WPARAM wp, LPARAM lp) {
  if (!MultiSel(h)) return LB_ERR;
  int* out = LParamToPtr<int>(lp);
  int n = Count(l), max = static_cast<int>(wp), k = 0;
  // Writes at most as many indexes as the caller gave room for, in ascending order; the result is
  // the number written, 0 without a buffer.
  for (int i = 0; i < n && k < max && out; ++i)
    if (l->items[static_cast<size_t>(i)].selected) out[k++] = i;
  return k;
}

LRESULT SelItemRange(HWND h, List* l, WPARAM wp, LPARAM lp) {
  if (!MultiSel(h)) return LB_ERR;
  int n = Count(l);
  int a = std::clamp<int>(LOWORD(lp), 0, std::max(0, n - 1)), b = std::clamp<int>(HIWORD(lp), 0, std::max(0, n - 1));
  // The ends may come in either order, so 7 and 2 select 2 to 7. The test on n matters for an
  // empty list, where the clamped range 0 to 0 would still run once.
  for (int i = std::min(a, b); i <= std::max(a, b) && n; ++i) SetItemSel(h, l, i, wp != 0);
  return 0;
}

LRESULT GetText(HWND h, const List* l, int idx, LPARAM lp) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  const Item& it = l->items[static_cast<size_t>(idx)];
  if (!HasStrings(h)) {
    if (void* out = LParamToPtr<void>(lp)) std::memcpy(out, &it.data, sizeof it.data);
    return sizeof it.data;
  }
  // Copies the terminating null as well, so the buffer needs one byte more than LB_GETTEXTLEN
  // reports. Without a buffer the length is still returned.
  if (char* out = LParamToPtr<char>(lp)) std::memcpy(out, it.text.c_str(), it.text.size() + 1);
  return static_cast<LRESULT>(it.text.size());
}

LRESULT GetTextLen(HWND h, const List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  return HasStrings(h) ? static_cast<LRESULT>(l->items[static_cast<size_t>(idx)].text.size()) : sizeof(Item::data);
}

LRESULT SelectString(HWND h, List* l, int idx, LPARAM lp) {
  int i = Find(h, l, idx, lp, false);
  if (i < 0) return LB_ERR;
  // With multiple selection the match is added to what is already selected and the caret stays;
  // otherwise it replaces the selection.
  if (MultiSel(h))
    SetItemSel(h, l, i, true);
  else
    SelectOnly(h, l, i);
  EnsureVisible(h, l, i);
  return i;
}

LRESULT GetItemData(const List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  return l->items[static_cast<size_t>(idx)].data;
}

LRESULT SetItemData(List* l, int idx, LPARAM lp) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  l->items[static_cast<size_t>(idx)].data = static_cast<DWORD>(lp);
  return 0;
}

LRESULT SetTopIndex(HWND h, List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  // Rounded down to the start of a column: with 6 rows, index 15 gives top 12.
  l->top = MultiColumn(h) ? idx - idx % RowsPerColumn(h, l) : idx;
  UpdateScroll(h, l);
  Redraw(h);
  return 0;
}

LRESULT GetItemRect(HWND h, List* l, int idx, LPARAM lp) {
  RECT* r = LParamToPtr<RECT>(lp);
  if (!r || idx < 0 || idx >= std::max(1, Count(l))) return LB_ERR;
  *r = ItemRect(h, l, idx);
  return 0;
}

// The largest item height the list takes.
constexpr int kMaxItemHeight = 255;

LRESULT SetItemHeight(HWND h, List* l, int idx, LPARAM lp) {
  int height = static_cast<int16_t>(LOWORD(lp));
  if (height <= 0 || height > kMaxItemHeight) return LB_ERR;
  // With variable heights the index picks the one item to change; otherwise it is ignored and the
  // height applies to the whole list.
  if (Variable(h)) {
    if (!ValidIndex(l, idx)) return LB_ERR;
    l->items[static_cast<size_t>(idx)].height = height;
  } else {
    l->item_height = height;
  }
  UpdateScroll(h, l);
  Redraw(h);
  return 0;
}

LRESULT GetItemHeight(HWND h, List* l, int idx) {
  if (!Variable(h)) return l->item_height;
  return ValidIndex(l, idx) ? ItemHeight(h, l, idx) : LB_ERR;
}

LRESULT SetColumnWidth(HWND h, List* l, WPARAM wp) {
  l->column_width = static_cast<int>(wp);
  UpdateScroll(h, l);
  Redraw(h);
  return 0;
}

// Tab stops are in quarters of the dialog base width; without any, one every
// eight characters; one stop repeats up to this many times.
constexpr int kDefaultTabStop = 32;
constexpr int kRepeatedStops = 64;

LRESULT SetTabStops(HWND h, List* l, WPARAM wp, LPARAM lp) {
  l->tabs.clear();
  int base = LOWORD(GetDialogBaseUnits());
  const int* stops = LParamToPtr<const int>(lp);
  if (wp == 0) {
    // With a base width of 8 this is 32 * 8 / 4 = 64 pixels. DrawTextItem repeats this single stop
    // by itself.
    l->tabs.push_back(MulDiv(kDefaultTabStop, base, 4));
  } else if (wp == 1 && stops) {
    l->tabs.push_back(MulDiv(stops[0], base, 4));
  } else if (stops) {
    for (WPARAM i = 0; i < wp; ++i) l->tabs.push_back(MulDiv(stops[i], base, 4));
  }
  // A lone stop is multiplied out: 40 pixels gives 40, 80, 120 and so on. Beyond the stored stops
  // DrawTextItem carries on with the same gap.
  if (wp == 1 && !l->tabs.empty()) {
    int step = l->tabs[0];
    for (int k = 2; k <= kRepeatedStops; ++k) l->tabs.push_back(step * k);
  }
  Redraw(h);
  return TRUE;
}

LRESULT SetCaretIndex(HWND h, List* l, int idx) {
  if (!ValidIndex(l, idx)) return LB_ERR;
  SetCaret(h, l, idx);
  EnsureVisible(h, l, idx);
  return 0;
}

LRESULT Answer(HWND h, List* l, UINT msg, WPARAM wp, LPARAM lp) {
  int idx = IndexOf(wp);
  switch (msg) {
    case WM_CREATE:
      return Create(h, l);
    case WM_NCDESTROY:
      return Destroy(h, l, wp, lp);
    case WM_SIZE:
      return Rescrolled(h, l);
    case WM_GETDLGCODE:
      // Asks a dialog to leave arrow keys and characters to the list instead of using them for
      // navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      return PaintWith(h, l, Paint);
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      return SetFont(h, l, wp, lp);
    case WM_GETFONT:
      return l->font.value;
    case WM_ENABLE:
      return Repaint(h);
    case WM_SETFOCUS:
      return Focus(h, l, true);
    case WM_KILLFOCUS:
      return Focus(h, l, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return ButtonDown(h, l, msg, wp, lp);
    case WM_MOUSEMOVE:
      return MouseMove(h, l, lp);
    case WM_LBUTTONUP:
      return ButtonUp(l);
    case WM_KEYDOWN:
      return Key(h, l, wp);
    case WM_CHAR:
      return Char(h, l, wp);
    case WM_VSCROLL:
    case WM_HSCROLL:
      return Scroll(h, l, wp, lp);
    case LB_ADDSTRING:
      // The -1 asks for the end and is overridden by the sorted position when LBS_SORT is set.
      return Insert(h, l, -1, lp, (Style(h) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(h, l, idx, lp, false);
    case LB_DELETESTRING:
      return DeleteString(h, l, idx);
    case LB_RESETCONTENT:
      return ResetContent(h, l);
    case LB_GETCOUNT:
      return Count(l);
    case LB_SETCURSEL:
      return SetCurSel(h, l, idx);
    case LB_GETCURSEL:
      return GetCurSel(h, l);
    case LB_SETSEL:
      return SetSel(h, l, wp, lp);
    case LB_GETSEL:
      return GetSel(l, idx);
    case LB_GETSELCOUNT:
      return GetSelCount(h, l);
    case LB_GETSELITEMS:
      return GetSelItems(h, l, wp, lp);
    case LB_SELITEMRANGE:
      return SelItemRange(h, l, wp, lp);
    case LB_GETTEXT:
      return GetText(h, l, idx, lp);
    case LB_GETTEXTLEN:
      return GetTextLen(h, l, idx);
    case LB_FINDSTRING:
      return Find(h, l, idx, lp, false);
    case LB_FINDSTRINGEXACT:
      return Find(h, l, idx, lp, true);
    case LB_SELECTSTRING:
      return SelectString(h, l, idx, lp);
    case LB_GETITEMDATA:
      return GetItemData(l, idx);
    case LB_SETITEMDATA:
      return SetItemData(l, idx, lp);
    case LB_GETTOPINDEX:
      return l->top;
    case LB_SETTOPINDEX:
      return SetTopIndex(h, l, idx);
    case LB_GETITEMRECT:
      return GetItemRect(h, l, idx, lp);
    case LB_SETITEMHEIGHT:
      return SetItemHeight(h, l, idx, lp);
    case LB_GETITEMHEIGHT:
      return GetItemHeight(h, l, idx);
    case LB_SETCOLUMNWIDTH:
      return SetColumnWidth(h, l, wp);
    case LB_SETTABSTOPS:
      return SetTabStops(h, l, wp, lp);
    case LB_SETCARETINDEX:
      return SetCaretIndex(h, l, idx);
    case LB_GETCARETINDEX:
      return l->caret;
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

LRESULT ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  List* l = g_lists.Get(h);
  if (msg == WM_NCCREATE) {
    l = g_lists.Make(h);
    l->combo = g_next_combo;
    // Cleared at once, so that a later list not meant for a combo box does not pick up this one.
    g_next_combo = HWND();
    const DWORD style = StyleOf(h);
    l->vscroll = (style & WS_VSCROLL) != 0;
    l->hscroll = (style & WS_HSCROLL) != 0;
  }
  // Without an entry in g_lists the handlers have nothing to work on, so the message gets the
  // default treatment.
  if (!l) return DefWindowProc(h, msg, wp, lp);
  return Answer(h, l, msg, wp, lp);
}

}  // namespace

// Call this directly before creating the combo's list: whichever list window is created next takes
// the handle.
void MakeNextListFor(HWND combo) { g_next_combo = combo; }

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, from which ButtonDown reports LBN_DBLCLK.
void RegisterListBox() { RegisterControlClass("ListBox", ListProc, CS_DBLCLKS); }

}  // namespace win::user::controls
