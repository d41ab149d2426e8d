// COMBOBOX: simple, drop-down and drop-down list combo boxes, owner-drawn or
// not. The list is a list box of the combo's own; a dropped list is a pop-up
// shown without activation, and the combo holds the mouse while it is down.
#include <algorithm>
#include <cstring>
#include <string>

#include "win/user/DialogInternal.h"
#include "win/user/Draw.h"
#include "win/user/Metrics.h"
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/ListBox.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

// Joins a list box, an optional edit and a hand-drawn field and arrow button into one control.
// ComboProc finds the window's state and Answer sends each message to its handler; most item
// messages go straight on to the list. The list holds the items and the selection, so the combo
// asks it each time and ShowSelection carries the result to the edit or the field. Drop and
// CloseUp open and close the list and pair the taking and release of the mouse capture. WM_CREATE
// must succeed before the other handlers have a list to talk to.
constexpr int kEditId = 1001;
// Given to the list of a simple combo, which is a child window; a pop-up list has no child id.
constexpr int kListId = 1000;
// The field is this much taller than the item it shows (border and margin).
constexpr int kFieldPadding = 6;

struct Combo {
  // The edit stays null in a drop-down list, and handlers test it to learn whether the combo draws
  // its own field.
  HWND edit, list;
  HFONT font;
  int field_height = 0;    // the selection field, borders included
  int drop_height = 0;     // the dropped list
  bool dropped = false;
  bool focus = false;
  // The arrow button is drawn pressed; whether the list is open is up to dropped.
  bool button_down = false;
  // The press that opened the list has not been released yet, so its release outside the list must
  // leave it open.
  bool opened_by_press = false;
  // The selection CloseUp returns to on cancel and compares with on acceptance; -1 means none.
  int sel_before_drop = -1;
};

StateTable<Combo> g_combos;

// The three kinds are numbers in the low two bits, not flags, so compare with ==.
DWORD Kind(HWND h) { return StyleOf(h) & 0x03; }
bool OwnerDraw(HWND h) { return (StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & CBS_HASSTRINGS); }

// Negative when nothing is selected; callers rely on that.
int Cur(Combo* c) { return static_cast<int>(SendMessage(c->list, LB_GETCURSEL, 0, 0)); }

// A strip as wide as a vertical scroll bar at the right edge: with a client width of 200 and a bar
// of 16 it spans 184 to 200.
RECT ButtonRect(HWND h, Combo* c) {
  RECT r;
  GetClientRect(h, &r);
  int w = GetSystemMetrics(SM_CXVSCROLL);
  return {r.right - w, 0, r.right, c->field_height};
}

RECT FieldRect(HWND h, Combo* c) {
  RECT r;
  GetClientRect(h, &r);
  r.bottom = c->field_height;
  if (Kind(h) != CBS_SIMPLE) r.right = ButtonRect(h, c).left;
  return r;
}

std::string ItemText(Combo* c, int i) {
  if (i < 0) return {};
  int n = static_cast<int>(SendMessage(c->list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
  if (n < 0) return {};
  // One byte more than the length, for the terminator LB_GETTEXT writes; the resize below takes it
  // off again.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessage(c->list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

// The field shows the selected item: in the edit, or drawn in the field.
void ShowSelection(HWND h, Combo* c) {
  if (c->edit) {
    int i = Cur(c);
    std::string s = ItemText(c, i);
    SetWindowText(c->edit, s.c_str());
    // Selects all the text: start 0 in the low word, the largest end in the high word.
    if (c->focus) SendMessage(c->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  } else {
    RECT f = FieldRect(h, c);
    InvalidateRect(h, &f, TRUE);
  }
}

void PaintField(HWND h, Combo* c, HDC hdc) {
  RECT f = FieldRect(h, c);
  RECT inner = f;
  InflateRect(&inner, -1, -1);
  int i = Cur(c);
  // While the list is down the highlight belongs to the list, so the field is drawn plain.
  bool hilite = c->focus && !c->dropped;
  if (OwnerDraw(h)) {
    HBRUSH br = ControlColor(h, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &inner, br);
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = static_cast<UINT>(IdOf(h));
    // With no selection this is -1 as an unsigned number, and the item data is 0.
    d.itemID = static_cast<UINT>(i);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = (hilite ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    d.hwndItem = h;
    d.hDC = hdc;
    d.rcItem = inner;
    d.itemData = i >= 0 ? static_cast<DWORD>(SendMessage(c->list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) : 0;
    if (HWND p = GetParent(h)) SendMessage(p, WM_DRAWITEM, d.CtlID, PtrToLParam(&d));
    return;
  }
  HBRUSH br = ControlColor(h, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &inner, br);
  std::string s = ItemText(c, i);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(c->font));
  SetBkMode(hdc, TRANSPARENT);
  RECT t = inner;
  InflateRect(&t, -1, -1);
  if (hilite) {
    FillColor(hdc, t, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Comes after the highlight colours so that grey wins on a disabled combo.
  if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT tt = t;
  tt.left += 1;
  // DT_NOPREFIX shows an ampersand in an item as it is, not as an underline.
  DrawText(hdc, s.c_str(), static_cast<int>(s.size()), &tt, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (hilite) DrawFocusRect(hdc, &t);
  SelectObject(hdc, old);
}

void Paint(HWND h, Combo* c, HDC hdc) {
  RECT f = FieldRect(h, c);
  // The other kinds have an edit, whose own border frames the field.
  if (Kind(h) == CBS_DROPDOWNLIST) FrameColor(hdc, f, GetSysColor(COLOR_WINDOWFRAME));
  if (!c->edit) PaintField(h, c, hdc);
  if (Kind(h) == CBS_SIMPLE) return;
  RECT b = ButtonRect(h, c);
  FrameColor(hdc, b, GetSysColor(COLOR_WINDOWFRAME));
  InflateRect(&b, -1, -1);
  DrawBevel(hdc, b, c->button_down);
  RECT a = b;
  if (c->button_down) OffsetRect(&a, 1, 1);
  DrawArrow(hdc, a, Arrow::Down, 4, IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
}

void Drop(HWND h, Combo* c) {
  if (c->dropped || Kind(h) == CBS_SIMPLE) return;
  // Sent before anything is measured or shown, so the parent can still fill the list. Its handler
  // may also destroy the combo, hence the check that follows.
  Notify(h, CBN_DROPDOWN);
  if (!IsWindow(h)) return;
  RECT r;
  GetWindowRect(h, &r);
  int height = std::max(c->drop_height, GetSystemMetrics(SM_CYBORDER) * 2 + 8);
  int y = r.bottom;
  // Opens upwards when there is no room below: on a screen 480 high, with the field from 400 to
  // 420 and a list of 100, y becomes 300. The top is held at 0.
  if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, r.top - height);
  // Read after CBN_DROPDOWN, so a selection the parent makes in its handler is the one a cancel
  // returns to.
  c->sel_before_drop = Cur(c);
  SetWindowPos(c->list, HWND(), r.left, y, r.right - r.left, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  int cur = Cur(c);
  // Puts the list's caret on the selected item, so arrow keys go on from there.
  if (cur >= 0) SendMessage(c->list, LB_SETCARETINDEX, static_cast<WPARAM>(cur), 0);
  c->dropped = true;
  // Presses anywhere now come to the combo, which is how one outside the list closes it.
  SetCapture(h);
  InvalidateRect(h, nullptr, FALSE);
}

// Closes the list; `ok` keeps the selection made in it, else it goes back.
void CloseUp(HWND h, Combo* c, bool ok) {
  if (!c->dropped) return;
  // Cleared first: releasing the capture or notifying the parent can lead back here through a
  // focus change, and that second call must return at once.
  c->dropped = false;
  c->button_down = false;
  ShowWindow(c->list, SW_HIDE);
  if (GetCapture() == h) ReleaseCapture();
  int now = Cur(c);
  if (!ok && now != c->sel_before_drop) {
    // A saved -1 clears the selection again.
    SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(c->sel_before_drop), 0);
    now = c->sel_before_drop;
  }
  Notify(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The parent may destroy the combo while handling a notice, and its state goes with it, so the
  // window is checked before the state is used again.
  if (!IsWindow(h)) return;
  Notify(h, CBN_CLOSEUP);
  if (!IsWindow(h)) return;
  if (ok && now != c->sel_before_drop) {
    ShowSelection(h, c);
    Notify(h, CBN_SELCHANGE);
  }
  InvalidateRect(h, nullptr, FALSE);
}

// A new selection from the keyboard while the list is closed, or in a simple combo.
void Select(HWND h, Combo* c, int i, bool notify) {
  int n = static_cast<int>(SendMessage(c->list, LB_GETCOUNT, 0, 0));
  // An empty list leaves no valid range for clamp, whose upper bound would be -1.
  if (!n) return;
  // Callers may pass any index: Page Up from item 3 asks for -5 and gets 0; Page Down from 18 in a
  // list of 20 asks for 26 and gets 19.
  i = std::clamp(i, 0, n - 1);
  if (i == Cur(c)) return;
  SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  ShowSelection(h, c);
  if (notify) Notify(h, CBN_SELCHANGE);
}

void KeyDown(HWND h, Combo* c, WPARAM vk) {
  bool alt = GetKeyState(VK_MENU) < 0;
  // F4, or Alt with an up or down arrow, opens or closes the list; closing this way keeps the
  // selection.
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c->dropped) CloseUp(h, c, true);
    else Drop(h, c);
    return;
  }
  if (c->dropped) {
    if (vk == VK_RETURN) return CloseUp(h, c, true);
    if (vk == VK_ESCAPE) return CloseUp(h, c, false);
    // The list decides what the key does, so a change shows by comparing the selection before and
    // after. ListNotice ignores changes while the list is down, so the parent is told here.
    int before = Cur(c);
    SendMessage(c->list, WM_KEYDOWN, vk, 0);
    if (Cur(c) != before) {
      if (c->edit) ShowSelection(h, c);
      else InvalidateRect(h, nullptr, FALSE);
      Notify(h, CBN_SELCHANGE);
    }
    return;
  }
  int cur = Cur(c);
  int n = static_cast<int>(SendMessage(c->list, LB_GETCOUNT, 0, 0));
  switch (vk) {
    // With nothing selected, up and left take the first item; down does too, as -1 + 1 is 0.
    case VK_UP: case VK_LEFT: Select(h, c, cur < 0 ? 0 : cur - 1, true); break;
    case VK_DOWN: case VK_RIGHT: Select(h, c, cur + 1, true); break;
    case VK_PRIOR: Select(h, c, cur - 8, true); break;
    case VK_NEXT: Select(h, c, cur + 8, true); break;
    case VK_HOME: Select(h, c, 0, true); break;
    case VK_END: Select(h, c, n - 1, true); break;
    default: break;
  }
}

void Char(HWND h, Combo* c, WPARAM ch) {
  if (c->edit || !HasStrings(h) || ch < 0x20) return;
  char key[2] = {static_cast<char>(ch), 0};
  // The search starts after the current item and wraps, so repeating a letter steps through its
  // matches: with Apple, Avocado and Banana, A on Apple gives Avocado, and A again gives Apple.
  int i = static_cast<int>(SendMessage(c->list, LB_FINDSTRING, static_cast<WPARAM>(Cur(c)), PtrToLParam(key)));
  if (i < 0) return;
  if (c->dropped) {
    SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    InvalidateRect(h, nullptr, FALSE);
    Notify(h, CBN_SELCHANGE);
  } else {
    Select(h, c, i, true);
  }
}

void Measure(HWND h, UINT item, UINT* height) {
  MEASUREITEMSTRUCT m;
  m.CtlType = ODT_COMBOBOX;
  m.CtlID = static_cast<UINT>(IdOf(h));
  m.itemID = item;
  // Carries the caller's height in, which stands if the parent leaves it alone or there is no
  // parent.
  m.itemHeight = *height;
  if (HWND p = GetParent(h)) SendMessage(p, WM_MEASUREITEM, m.CtlID, PtrToLParam(&m));
  *height = m.itemHeight;
}

void Layout(HWND h, Combo* c) {
  RECT r;
  GetClientRect(h, &r);
  int w = r.right;
  if (c->edit) {
    int ew = Kind(h) == CBS_SIMPLE ? w : ButtonRect(h, c).left;
    MoveWindow(c->edit, 0, 0, ew, c->field_height, TRUE);
  }
  // A drop-down's list is not placed here; Drop sizes it each time it opens.
  if (Kind(h) == CBS_SIMPLE) MoveWindow(c->list, 0, c->field_height, w, std::max(0, r.bottom - c->field_height), TRUE);
}

bool Create(HWND h, Combo* c, const CREATESTRUCT* cs) {
  DWORD s = StyleOf(h);
  int text_height = FontHeight(c->font);
  UINT field_item = static_cast<UINT>(text_height);
  // The owner tells the heights: the selection field's (item -1) while the
  // combo is being made, and the list's items when its list is made.
  if (OwnerDraw(h)) Measure(h, static_cast<UINT>(-1), &field_item);
  // Text 16 high gives a field of 22.
  c->field_height = static_cast<int>(field_item) + kFieldPadding;
  // Read from the creation data because ComboProc has already taken WS_VSCROLL out of the window's
  // own style.
  DWORD ls = WS_BORDER | LBS_NOTIFY | ((cs ? cs->style : 0) & WS_VSCROLL);
  if (s & CBS_SORT) ls |= LBS_SORT;
  if (s & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
  if (s & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
  if (s & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (s & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
  // The list keeps exactly the height it is given instead of shrinking to whole items.
  ls |= LBS_NOINTEGRALHEIGHT;
  HINSTANCE inst = cs ? cs->hInstance : HINSTANCE();
  MakeNextListFor(h);
  if (Kind(h) == CBS_SIMPLE) {
    c->list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | ls, 0, 0, 10, 10, h,
                           HMENU(static_cast<uint16_t>(kListId)), inst, nullptr);
  } else {
    // A pop-up, since a child would be clipped to the combo, which is just as tall as its field.
    c->list = CreateWindowEx(WS_EX_TOPMOST, "ListBox", "", WS_POPUP | ls, 0, 0, 10, 10, h, HMENU(), inst, nullptr);
  }
  if (!c->list) return false;
  if (Kind(h) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | WS_BORDER;
    if (s & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    c->edit = CreateWindow("Edit", "", es, 0, 0, 10, 10, h, HMENU(static_cast<uint16_t>(kEditId)), inst, nullptr);
    if (!c->edit) return false;
  }
  int cy = cs ? cs->cy : 0;
  // The height asked for at creation covers field and list together: 100 with a field of 22 leaves
  // 78 for the list.
  c->drop_height = std::max(0, cy - c->field_height);
  if (Kind(h) != CBS_SIMPLE && cs)
    SetWindowPos(h, HWND(), 0, 0, cs->cx, c->field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout(h, c);
  return true;
}

// ---- Messages -------------------------------------------------------------------

LRESULT Destroy(HWND h, Combo* c) {
  // The pop-up list is not a child, so it does not go down with the child windows; a simple
  // combo's list and the edit do.
  if (c->list && IsWindow(c->list) && Kind(h) != CBS_SIMPLE) DestroyWindow(c->list);
  return 0;
}

LRESULT Resized(HWND h, Combo* c) {
  Layout(h, c);
  return 0;
}

LRESULT Erase(HWND h, WPARAM wp) {
  RECT r;
  GetClientRect(h, &r);
  HDC hdc = HDC(static_cast<uint16_t>(wp));
  FillRect(hdc, &r, ControlColor(h, hdc, CTLCOLOR_DLG));
  return 1;
}

LRESULT CtlColor(HWND h, WPARAM wp, LPARAM lp) {
  // The edit's and the list's colours come from the combo's parent.
  if (HWND p = GetParent(h)) return SendMessage(p, WM_CTLCOLOR, wp, lp);
  return DefWindowProc(h, WM_CTLCOLOR, wp, lp);
}

// The combo's window is as tall as its field, unless the list is always shown.
void FitToField(HWND h, Combo* c) {
  if (Kind(h) == CBS_SIMPLE) return;
  RECT r;
  GetWindowRect(h, &r);
  SetWindowPos(h, HWND(), 0, 0, r.right - r.left, c->field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetFont(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  c->font = HFONT(static_cast<uint16_t>(wp));
  if (c->edit) SendMessage(c->edit, WM_SETFONT, wp, lp);
  SendMessage(c->list, WM_SETFONT, wp, lp);
  // An owner-drawn field keeps the height its owner gave, whatever the font.
  if (!OwnerDraw(h)) {
    // The height is set first, as both FitToField and Layout read it.
    c->field_height = FontHeight(c->font) + kFieldPadding;
    FitToField(h, c);
    Layout(h, c);
  }
  if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT Enable(HWND h, Combo* c, WPARAM wp) {
  if (c->edit) EnableWindow(c->edit, wp != 0);
  EnableWindow(c->list, wp != 0);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT GotFocus(HWND h, Combo* c) {
  if (c->edit) {
    // The edit takes the focus over; the focus flag and CBN_SETFOCUS then follow from its
    // EN_SETFOCUS.
    SetFocus(c->edit);
    return 0;
  }
  c->focus = true;
  InvalidateRect(h, nullptr, FALSE);
  Notify(h, CBN_SETFOCUS);
  return 0;
}

LRESULT LostFocus(HWND h, Combo* c, WPARAM wp) {
  HWND to = HWND(static_cast<uint16_t>(wp));
  // Handing the focus to its own edit is not a loss for the combo.
  if (c->edit && to == c->edit) return 0;
  CloseUp(h, c, false);
  if (!c->edit) {
    c->focus = false;
    InvalidateRect(h, nullptr, FALSE);
    Notify(h, CBN_KILLFOCUS);
  }
  return 0;
}

void EditNotice(HWND h, Combo* c, UINT code) {
  switch (code) {
    case EN_SETFOCUS:
      c->focus = true;
      Notify(h, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      // If the focus went to the combo itself, GotFocus passes it back to the edit, so the parent
      // hears nothing.
      if (GetFocus() != h) {
        CloseUp(h, c, false);
        c->focus = false;
        Notify(h, CBN_KILLFOCUS);
      }
      break;
    case EN_CHANGE:
      Notify(h, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      Notify(h, CBN_EDITUPDATE);
      break;
    default:
      break;
  }
}

void ListNotice(HWND h, Combo* c, UINT code) {
  // While the list is down its changes wait: CloseUp reports the final choice and KeyDown reports
  // its own moves.
  if (code == LBN_SELCHANGE && !c->dropped) {
    ShowSelection(h, c);
    Notify(h, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK && Kind(h) == CBS_SIMPLE) {
    Notify(h, CBN_DBLCLK);
  }
}

LRESULT Command(HWND h, Combo* c, LPARAM lp) {
  UINT code = HIWORD(lp);
  // The low word is the sender's window handle and the high word the notice code, so children are
  // told apart by handle, not by id.
  if (LOWORD(lp) == c->edit.value)
    EditNotice(h, c, code);
  else if (LOWORD(lp) == c->list.value)
    ListNotice(h, c, code);
  return 0;
}

// A press while the list is dropped: in the list, on its scroll bar, on the
// field, or outside, which closes it.
LRESULT PressWhileDropped(HWND h, Combo* c, POINT p) {
  POINT s = p;
  ClientToScreen(h, &s);
  RECT lr;
  GetWindowRect(c->list, &lr);
  RECT mine;
  GetWindowRect(h, &mine);
  // Compared in screen coordinates, because the pop-up list lies outside the combo's client area.
  if (PtInRect(&lr, s)) {
    RECT cr;
    GetClientRect(c->list, &cr);
    POINT lp2 = s;
    ScreenToClient(c->list, &lp2);
    if (!PtInRect(&cr, lp2)) {
      // The list's scroll bar: tracked by the list itself.
      ReleaseCapture();
      SendMessage(c->list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(s.x, s.y));
      // The list may have taken the capture while scrolling, so the combo takes it back, unless
      // the list was closed meanwhile.
      if (c->dropped) SetCapture(h);
    }
    // A press on an item does nothing yet; the release picks it.
    return 0;
  }
  // A press on the combo itself accepts the selection, one elsewhere cancels.
  CloseUp(h, c, PtInRect(&mine, s) != 0);
  return 0;
}

LRESULT ButtonDown(HWND h, Combo* c, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (c->dropped) return PressWhileDropped(h, c, p);
  if (Kind(h) == CBS_SIMPLE) return 0;
  if (GetFocus() != h && (!c->edit || GetFocus() != c->edit)) SetFocus(c->edit ? c->edit : h);
  RECT b = ButtonRect(h, c);
  // A drop-down list opens from a press anywhere on it; with an edit, just from the arrow button.
  if (Kind(h) == CBS_DROPDOWNLIST || PtInRect(&b, p)) {
    // Set before Drop, whose repaint then shows the button pressed.
    c->button_down = PtInRect(&b, p) != 0;
    Drop(h, c);
    c->opened_by_press = true;
  }
  return 0;
}

// A point of the combo's client area in the list's client area, and whether
// it is inside it.
bool InList(HWND h, Combo* c, LPARAM lp, POINT* q) {
  POINT s{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ClientToScreen(h, &s);
  *q = s;
  ScreenToClient(c->list, q);
  RECT cr;
  GetClientRect(c->list, &cr);
  return PtInRect(&cr, *q) != 0;
}

LRESULT MouseMove(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  POINT q;
  if (c->dropped && InList(h, c, lp, &q)) SendMessage(c->list, WM_MOUSEMOVE, wp, MAKELPARAM(q.x, q.y));
  return 0;
}

LRESULT ButtonUp(HWND h, Combo* c, LPARAM lp) {
  if (!c->dropped) return 0;
  // Tells a plain click from a drag. The release of the opening click, outside the list, leaves it
  // open; a later release outside cancels. A release over an item accepts, whether dragged there
  // or clicked separately.
  bool first = c->opened_by_press;
  c->opened_by_press = false;
  if (c->button_down) {
    c->button_down = false;
    InvalidateRect(h, nullptr, FALSE);
  }
  POINT q;
  if (InList(h, c, lp, &q)) {
    // The list sees the final position before CloseUp reads its selection.
    SendMessage(c->list, WM_MOUSEMOVE, 0, MAKELPARAM(q.x, q.y));
    CloseUp(h, c, true);
  } else if (!first) {
    CloseUp(h, c, false);
  }
  return 0;
}

LRESULT CancelMode(HWND h, Combo* c) {
  CloseUp(h, c, false);
  return 0;
}

LRESULT Key(HWND h, Combo* c, WPARAM wp) {
  KeyDown(h, c, wp);
  return 0;
}

LRESULT SysKey(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  // With Alt held the arrows come as WM_SYSKEYDOWN, and KeyDown then checks Alt again; other
  // system keys keep their default meaning.
  if (wp == VK_DOWN || wp == VK_UP) return Key(h, c, wp);
  return DefWindowProc(h, WM_SYSKEYDOWN, wp, lp);
}

LRESULT Typed(HWND h, Combo* c, WPARAM wp) {
  Char(h, c, wp);
  return 0;
}

LRESULT SetText(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  if (c->edit) return SendMessage(c->edit, WM_SETTEXT, wp, lp);
  // A drop-down list can show only one of its items.
  int i = static_cast<int>(SendMessage(c->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp));
  if (i < 0) return CB_ERR;
  SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  ShowSelection(h, c);
  return TRUE;
}

LRESULT GetText(HWND h, Combo* c, UINT msg, WPARAM wp, LPARAM lp) {
  if (c->edit) return SendMessage(c->edit, msg, wp, lp);
  std::string s = HasStrings(h) ? ItemText(c, Cur(c)) : std::string();
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(s.size());
  char* buf = LParamToPtr<char>(lp);
  int size = static_cast<int>(wp);
  // Without room for even the terminator nothing is written.
  if (!buf || size <= 0) return 0;
  // One byte is kept for the terminator: "Monday" into a buffer of 5 gives "Mond" and returns 4.
  int n = std::min<int>(static_cast<int>(s.size()), size - 1);
  std::memcpy(buf, s.data(), static_cast<size_t>(n));
  buf[n] = '\0';
  return n;
}

LRESULT DeleteString(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  LRESULT r = SendMessage(c->list, LB_DELETESTRING, wp, lp);
  // The deleted item may be the one shown in the field; an edit keeps its text.
  if (!c->edit) InvalidateRect(h, nullptr, FALSE);
  return r;
}

LRESULT ResetContent(HWND h, Combo* c) {
  SendMessage(c->list, LB_RESETCONTENT, 0, 0);
  if (c->edit)
    SetWindowText(c->edit, "");
  else
    InvalidateRect(h, nullptr, FALSE);
  return CB_OKAY;
}

LRESULT SetCurSel(HWND h, Combo* c, WPARAM wp) {
  LRESULT r = SendMessage(c->list, LB_SETCURSEL, wp, 0);
  // Runs for a failed or cleared selection too, which empties the edit or field. The parent gets
  // no CBN_SELCHANGE for a change made by message.
  ShowSelection(h, c);
  return r;
}

LRESULT SelectString(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  LRESULT r = SendMessage(c->list, LB_SELECTSTRING, wp, lp);
  // A miss leaves both the selection and the shown text as they were.
  if (r >= 0) ShowSelection(h, c);
  return r;
}

LRESULT ShowDropDown(HWND h, Combo* c, WPARAM wp) {
  if (wp)
    Drop(h, c);
  else
    CloseUp(h, c, true);
  return TRUE;
}

LRESULT DroppedRect(HWND h, Combo* c, LPARAM lp) {
  RECT* r = LParamToPtr<RECT>(lp);
  if (!r) return CB_ERR;
  GetWindowRect(h, r);
  if (Kind(h) == CBS_SIMPLE) return CB_OKAY;
  // With the top at 100, a field of 22 and a list of 78, the bottom is 200.
  r->bottom = r->top + c->field_height + c->drop_height;
  return CB_OKAY;
}

// The item index that stands for the field in the item height messages.
constexpr int kFieldItem = -1;
// The largest item height a combo box takes.
constexpr int kMaxItemHeight = 255;

LRESULT SetItemHeight(HWND h, Combo* c, WPARAM wp, LPARAM lp) {
  int height = static_cast<int16_t>(LOWORD(lp));
  // Accepts 1 to 255; zero and values that are negative as 16 bits are refused.
  if (height <= 0 || height > kMaxItemHeight) return CB_ERR;
  // The cast turns 0xFFFF into -1, so the field is recognised in a 16-bit parameter; other indexes
  // are the list's.
  if (static_cast<int16_t>(wp) != kFieldItem) return SendMessage(c->list, LB_SETITEMHEIGHT, wp, lp);
  c->field_height = height + kFieldPadding;
  FitToField(h, c);
  Layout(h, c);
  InvalidateRect(h, nullptr, TRUE);
  return CB_OKAY;
}

LRESULT GetItemHeight(Combo* c, WPARAM wp) {
  // The reverse of SetItemHeight: the padding comes off, so a field of 22 reports 16.
  if (static_cast<int16_t>(wp) == kFieldItem) return c->field_height - kFieldPadding;
  return SendMessage(c->list, LB_GETITEMHEIGHT, wp, 0);
}

LRESULT LimitText(Combo* c, WPARAM wp) {
  // A drop-down list has no edit to limit, so this and the two edit selection messages answer
  // CB_ERR.
  if (!c->edit) return CB_ERR;
  SendMessage(c->edit, EM_LIMITTEXT, wp, 0);
  return TRUE;
}

LRESULT GetEditSel(Combo* c) {
  if (!c->edit) return CB_ERR;
  return SendMessage(c->edit, EM_GETSEL, 0, 0);
}

LRESULT SetEditSel(Combo* c, LPARAM lp) {
  if (!c->edit) return CB_ERR;
  // Start and end stay packed in lp, start in the low word, as EM_SETSEL takes them here.
  SendMessage(c->edit, EM_SETSEL, 0, lp);
  return TRUE;
}

LRESULT Answer(HWND h, Combo* c, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // Returning -1 makes the window's creation fail, so no combo lives on without its list.
      return Create(h, c, LParamToPtr<CREATESTRUCT>(lp)) ? 0 : -1;
    case WM_DESTROY:
      return Destroy(h, c);
    case WM_NCDESTROY:
      return DropState(g_combos, h, wp, lp);
    case WM_SIZE:
      return Resized(h, c);
    case WM_GETDLGCODE:
      // While the list is down the combo also claims Enter and Escape, which a dialog would
      // otherwise use for its default and cancel buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_PAINT:
      return PaintWith(h, c, Paint);
    case WM_ERASEBKGND:
      return Erase(h, wp);
    case WM_CTLCOLOR:
      return CtlColor(h, wp, lp);
    case WM_SETFONT:
      return SetFont(h, c, wp, lp);
    case WM_GETFONT:
      return c->font.value;
    case WM_ENABLE:
      return Enable(h, c, wp);
    case WM_SETFOCUS:
      return GotFocus(h, c);
    case WM_KILLFOCUS:
      return LostFocus(h, c, wp);
    case WM_COMMAND:
      return Command(h, c, lp);
    case WM_LBUTTONDOWN:
    // A quick second click acts as another press.
    case WM_LBUTTONDBLCLK:
      return ButtonDown(h, c, lp);
    case WM_MOUSEMOVE:
      return MouseMove(h, c, wp, lp);
    case WM_LBUTTONUP:
      return ButtonUp(h, c, lp);
    case WM_CANCELMODE:
      return CancelMode(h, c);
    case WM_KEYDOWN:
      return Key(h, c, wp);
    case WM_SYSKEYDOWN:
      return SysKey(h, c, wp, lp);
    case WM_CHAR:
      return Typed(h, c, wp);
    case WM_SETTEXT:
      return SetText(h, c, wp, lp);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return GetText(h, c, msg, wp, lp);
    case CB_ADDSTRING: return SendMessage(c->list, LB_ADDSTRING, 0, lp);
    case CB_INSERTSTRING: return SendMessage(c->list, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING:
      return DeleteString(h, c, wp, lp);
    case CB_GETCOUNT: return SendMessage(c->list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(c->list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(c->list, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return SendMessage(c->list, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING: return SendMessage(c->list, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return SendMessage(c->list, LB_FINDSTRINGEXACT, wp, lp);
    case CB_GETITEMDATA: return SendMessage(c->list, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return SendMessage(c->list, LB_SETITEMDATA, wp, lp);
    case CB_RESETCONTENT:
      return ResetContent(h, c);
    case CB_SETCURSEL:
      return SetCurSel(h, c, wp);
    case CB_SELECTSTRING:
      return SelectString(h, c, wp, lp);
    case CB_SHOWDROPDOWN:
      return ShowDropDown(h, c, wp);
    case CB_GETDROPPEDSTATE:
      return c->dropped;
    case CB_GETDROPPEDCONTROLRECT:
      return DroppedRect(h, c, lp);
    case CB_SETITEMHEIGHT:
      return SetItemHeight(h, c, wp, lp);
    case CB_GETITEMHEIGHT:
      return GetItemHeight(c, wp);
    case CB_LIMITTEXT:
      return LimitText(c, wp);
    case CB_GETEDITSEL:
      return GetEditSel(c);
    case CB_SETEDITSEL:
      return SetEditSel(c, lp);
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

LRESULT ComboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Combo* c = g_combos.Get(h);
  if (msg == WM_NCCREATE) {
    // The state must exist before WM_CREATE, where Create fills it in.
    c = g_combos.Make(h);
    // The scroll bars and the border are the list's and the edit's, not the combo's.
    SetWindowLong(h, GWL_STYLE, StyleOf(h) & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER));
  }
  if (!c) return DefWindowProc(h, msg, wp, lp);
  return Answer(h, c, msg, wp, lp);
}

}  // namespace

void RegisterComboBox() { RegisterControlClass("ComboBox", ComboProc, CS_DBLCLKS); }

}  // namespace win::user::controls
