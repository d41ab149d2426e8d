// BUTTON: push buttons, check boxes, radio buttons, group boxes, owner-drawn
// buttons, in the 3.1 look.
#include <string>

#include "win/user/DialogInternal.h"
#include "win/user/Draw.h"
#include "win/user/Metrics.h"
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

// Runs a button window from its messages: ButtonProc finds the window's state in g_buttons,
// changes it, and has the matching routine paint it from that state. Mouse, space key and
// ClickButton presses go through SetPushed and end in Clicked, which updates the check mark of the
// automatic kinds and then tells the parent. The low bits of the window style choose the kind at
// each use, so BM_SETSTYLE can turn one kind into another on a live window. State exists from
// WM_NCCREATE to WM_NCDESTROY; messages outside that span get default handling.
struct Button {
  // 0 is clear, 1 checked, 2 indeterminate; BM_SETCHECK lets 2 in just for the two 3-state kinds.
  UINT check = 0;
  bool pushed = false;
  bool focus = false;
  // Set while a mouse press is held with capture. A press made with the space key has pushed set
  // and this clear, which is how the two are told apart.
  bool tracking = false;
  HFONT font;
};

StateTable<Button> g_buttons;

// The kind is a number in the low four bits, not a set of flags, so compare it with == and do not
// test single bits.
DWORD Kind(HWND h) { return StyleOf(h) & 0x0F; }

bool IsCheckKind(DWORD k) {
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsRadioKind(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

constexpr int kBox = 12;

// The parent does the drawing. The structure lives on this stack frame, which works because
// SendMessage returns after the parent has handled it.
void DrawItem(HWND h, Button* b, HDC hdc, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(IdOf(h));
  dis.itemAction = action;
  dis.itemState = (b->pushed ? ODS_SELECTED : 0) | (b->focus ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
  dis.hwndItem = h;
  dis.hDC = hdc;
  GetClientRect(h, &dis.rcItem);
  if (HWND p = GetParent(h)) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(IdOf(h)), PtrToLParam(&dis));
}

// Draws the text centred vertically in r, greyed when disabled, with a focus rectangle around the
// text itself. Text beyond 255 characters is cut by the buffer.
void DrawLabel(HWND h, Button* b, HDC hdc, RECT r, UINT format) {
  char text[256];
  GetWindowText(h, text, sizeof text);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(b->font));
  SetBkMode(hdc, TRANSPARENT);
  if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT t = r;
  DrawText(hdc, text, -1, &t, format | DT_SINGLELINE | DT_VCENTER);
  if (b->focus && text[0]) {
    RECT m = r;
    // Measures without drawing, to get the text's true size for the focus rectangle.
    DrawText(hdc, text, -1, &m, (format & ~DT_VCENTER) | DT_SINGLELINE | DT_CALCRECT);
    int hgt = m.bottom - m.top, wid = m.right - m.left;
    RECT f{0, 0, wid, hgt};
    // The same alignment as the text got: in a field from 0 to 100, centred text 40 wide starts at
    // 30, and the inflated rectangle runs from 29 to 71.
    int left = (format & DT_CENTER) ? (r.left + r.right - wid) / 2 : (format & DT_RIGHT) ? r.right - wid : r.left;
    OffsetRect(&f, left, (r.top + r.bottom - hgt) / 2);
    InflateRect(&f, 1, 1);
    DrawFocusRect(hdc, &f);
  }
  SelectObject(hdc, old);
}

void PaintPush(HWND h, Button* b, HDC hdc) {
  RECT r;
  GetClientRect(h, &r);
  ControlColor(h, hdc, CTLCOLOR_BTN);
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  // The outline with cut corners; the default button's is two pixels thick.
  FillColor(hdc, {r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
  // Each strip stops one pixel short of the corners. On a 50 by 20 button the top strip covers x 1
  // to 48, leaving pixels 0 and 49 alone.
  FillColor(hdc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
  FillColor(hdc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
  FillColor(hdc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
  InflateRect(&r, -1, -1);
  if (Kind(h) == BS_DEFPUSHBUTTON) {
    FrameColor(hdc, r, frame);
    InflateRect(&r, -1, -1);
  }
  DrawBevel(hdc, r, b->pushed);
  RECT t = r;
  // The label, and the focus rectangle that DrawLabel derives from it, move down and right with
  // the press.
  if (b->pushed) OffsetRect(&t, 1, 1);
  // Must come before DrawLabel, which replaces this colour with grey on a disabled button.
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  DrawLabel(h, b, hdc, t, DT_CENTER);
}

void PaintCheck(HWND h, Button* b, HDC hdc, bool radio) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH br = ControlColor(h, hdc, CTLCOLOR_BTN);
  FillRect(hdc, &r, br);
  bool left_text = (StyleOf(h) & BS_LEFTTEXT) != 0;
  // In a client area 20 high the box runs from 4 to 16.
  int top = (r.top + r.bottom - kBox) / 2;
  RECT box{left_text ? r.right - kBox : r.left, top, 0, top + kBox};
  box.right = box.left + kBox;
  COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
  if (radio) {
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ op = SelectObject(hdc, pen);
    HGDIOBJ ob = SelectObject(hdc, GetStockObject(b->pushed ? GRAY_BRUSH : WHITE_BRUSH));
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (b->check) {
      // The dot is inset by 3 on each side, so it is 6 across in the box of 12.
      SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      Ellipse(hdc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    }
    // The first brush and pen go back before DeleteObject, since a pen must not be deleted while
    // selected.
    SelectObject(hdc, ob);
    SelectObject(hdc, op);
    DeleteObject(pen);
  } else {
    FillColor(hdc, box, b->pushed ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    FrameColor(hdc, box, ink);
    if (b->check == BST_INDETERMINATE) {
      RECT in = box;
      InflateRect(&in, -2, -2);
      FillColor(hdc, in, GetSysColor(COLOR_BTNSHADOW));
    } else if (b->check) {
      // The 3.1 check mark is a cross.
      HPEN pen = CreatePen(PS_SOLID, 1, ink);
      HGDIOBJ op = SelectObject(hdc, pen);
      MoveTo(hdc, box.left + 1, box.top + 1);
      // LineTo leaves out its end point, so this stroke covers offsets 1 to 10 of the box and
      // stays inside the frame; the other stroke ends at offset 1 for the same reason.
      LineTo(hdc, box.right - 1, box.bottom - 1);
      MoveTo(hdc, box.right - 2, box.top + 1);
      LineTo(hdc, box.left, box.bottom - 1);
      SelectObject(hdc, op);
      DeleteObject(pen);
    }
  }
  RECT t = r;
  if (left_text) t.right = box.left - 4;
  else t.left = box.right + 4;
  DrawLabel(h, b, hdc, t, left_text ? DT_RIGHT : DT_LEFT);
}

void PaintGroup(HWND h, Button* b, HDC hdc) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH br = ControlColor(h, hdc, CTLCOLOR_BTN);
  char text[256];
  GetWindowText(h, text, sizeof text);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(b->font));
  RECT m{0, 0, 0, 0};
  DrawText(hdc, text, -1, &m, DT_SINGLELINE | DT_CALCRECT);
  int th = m.bottom - m.top;
  RECT frame = r;
  // The top line runs through the middle of the title. The title's patch is filled afterwards and
  // so cuts a gap in that line.
  frame.top += th / 2;
  FrameColor(hdc, frame, GetSysColor(COLOR_WINDOWFRAME));
  if (text[0]) {
    // Two spare pixels on either side of the text: a title 40 wide gets a gap from 8 to 52 and is
    // drawn from 10 to 50.
    RECT t{r.left + 8, r.top, r.left + 8 + (m.right - m.left) + 4, r.top + th};
    FillRect(hdc, &t, br);
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    InflateRect(&t, -2, 0);
    DrawText(hdc, text, -1, &t, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
  SelectObject(hdc, old);
}

void Paint(HWND h, Button* b, HDC hdc) {
  switch (DWORD k = Kind(h)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
      PaintPush(h, b, hdc);
      break;
    case BS_GROUPBOX:
      PaintGroup(h, b, hdc);
      break;
    case BS_OWNERDRAW:
      DrawItem(h, b, hdc, ODA_DRAWENTIRE);
      break;
    default:
      PaintCheck(h, b, hdc, IsRadioKind(k));
      break;
  }
}

// An owner-drawn button is drawn at once, because the parent must learn which action took place
// and a later WM_PAINT would report ODA_DRAWENTIRE. The other kinds wait for WM_PAINT.
void Redraw(HWND h, Button* b, UINT action) {
  if (Kind(h) == BS_OWNERDRAW) {
    if (!IsWindowVisible(h)) return;
    HDC hdc = GetDC(h);
    DrawItem(h, b, hdc, action);
    ReleaseDC(h, hdc);
    return;
  }
  InvalidateRect(h, nullptr, FALSE);
}

void SetPushed(HWND h, Button* b, bool pushed) {
  // Mouse moves and key repeat call this again and again; without the test each call would redraw.
  if (b->pushed == pushed) return;
  b->pushed = pushed;
  Redraw(h, b, ODA_SELECT);
}

void SetCheck(HWND h, Button* b, UINT check) {
  if (b->check == check) return;
  b->check = check;
  Redraw(h, b, ODA_SELECT);
}

// The auto radio buttons of the same group, in order, without gaps.
void UncheckGroupOthers(HWND h) {
  // Goes back to the sibling that starts the group, then forward to the next WS_GROUP. With A
  // (group), B, C, D (group) and a click on C, A and B are cleared and D ends the walk.
  HWND dlg = GetParent(h);
  if (!dlg) return;
  HWND first = h;
  while (!(StyleOf(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (StyleOf(c) & WS_GROUP)) break;
    if (c != h && HasClass(c, "Button") && Kind(c) == BS_AUTORADIOBUTTON) SendMessage(c, BM_SETCHECK, 0, 0);
  }
}

// The new check state is set before the parent hears of the click, so its handler can read it.
// Kinds without an automatic state leave the mark to the parent.
void Clicked(HWND h, Button* b) {
  switch (Kind(h)) {
    case BS_AUTOCHECKBOX: SetCheck(h, b, b->check ? 0 : 1); break;
    // Cycles 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: SetCheck(h, b, (b->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(h, b, 1);
      UncheckGroupOthers(h);
      break;
    default: break;
  }
  Notify(h, BN_CLICKED);
}

LRESULT Dialogcode(HWND h) {
  switch (Kind(h)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Button* b = g_buttons.Get(h);
  if (msg == WM_NCCREATE) b = g_buttons.Make(h);
  if (!b) return DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY: {
      // Default handling runs while the state still exists; b is invalid after Drop.
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      g_buttons.Drop(h);
      return r;
    }
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that the group box surrounds.
      if (Kind(h) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(h, msg, wp, lp);
    case WM_GETDLGCODE:
      return Dialogcode(h);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      Paint(h, b, hdc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      b->font = HFONT(static_cast<uint16_t>(wp));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return b->font.value;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      b->focus = true;
      Redraw(h, b, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      b->focus = false;
      // Losing the focus drops a space press, so the later key release finds nothing pushed and
      // does not click. A mouse press goes on.
      if (b->pushed && !b->tracking) SetPushed(h, b, false);
      Redraw(h, b, ODA_FOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (DWORD k = Kind(h); k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON || k == BS_OWNERDRAW ||
                             k == BS_USERBUTTON) {
        Notify(h, BN_DOUBLECLICKED);
        return 0;
      }
      // For the remaining kinds a quick second click counts as a new press.
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (Kind(h) == BS_GROUPBOX) return 0;
      // With the capture, moves and the release arrive even when the pointer has left the button.
      SetCapture(h);
      b->tracking = true;
      if (GetFocus() != h) SetFocus(h);
      SetPushed(h, b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        RECT r;
        GetClientRect(h, &r);
        // Coordinates can be negative under capture, hence the signed macros. Leaving the button
        // lifts it, and coming back presses it again.
        SetPushed(h, b, PtInRect(&r, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        b->tracking = false;
        ReleaseCapture();
        // Read before SetPushed clears it: a release outside the button finds false and does not
        // click.
        bool was = b->pushed;
        SetPushed(h, b, false);
        if (was) Clicked(h, b);
      }
      return 0;
    case WM_CANCELMODE:
      if (b->tracking) {
        b->tracking = false;
        ReleaseCapture();
        SetPushed(h, b, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !b->tracking) SetPushed(h, b, true);
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && b->pushed && !b->tracking) {
        SetPushed(h, b, false);
        Clicked(h, b);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK: {
      DWORD k = Kind(h);
      if (IsCheckKind(k) || IsRadioKind(k)) {
        UINT c = static_cast<UINT>(wp);
        // A value of 2 becomes 1 on a two-state button; on a 3-state one, 5 becomes 2.
        if (k != BS_3STATE && k != BS_AUTO3STATE && c > 1) c = 1;
        SetCheck(h, b, c > 2 ? 2 : c);
      }
      return 0;
    }
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, b, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces the kind and keeps every other style bit.
      DWORD style = (StyleOf(h) & ~0x0Fu) | (static_cast<DWORD>(wp) & 0x0F);
      SetWindowLong(h, GWL_STYLE, style);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
void RegisterButton() { RegisterControlClass("Button", ButtonProc, CS_DBLCLKS); }

}  // namespace win::user::controls

namespace win::user {
void ClickButton(HWND button) {
  auto* b = controls::g_buttons.Get(button);
  // A disabled button, or a window without button state, is left alone.
  if (!b || !IsWindowEnabled(button)) return;
  controls::SetPushed(button, b, true);
  controls::SetPushed(button, b, false);
  controls::Clicked(button, b);
}
}  // namespace win::user
