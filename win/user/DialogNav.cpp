// Keyboard navigation in dialogs: tab stops, groups, mnemonics, Enter and Esc.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "win/user.h"
#include "win/user/Dialog.h"
#include "win/user/DialogInternal.h"

namespace win::user {
namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

// By the control's own style: the controls of a hidden dialog still count.
bool Usable(HWND h) { return (StyleOf(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The dialog's children in tab order, and a position among them.
std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> v;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) v.push_back(c);
  return v;
}

// Answers -1 for a null window or one that is not in the list; callers use that as "no current
// control".
int IndexOf(const std::vector<HWND>& v, HWND h) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == h) return static_cast<int>(i);
  return -1;
}

// The child of the dialog that holds `h` (h itself, or the combo box of its edit).
HWND DirectChild(HWND dlg, HWND h) {
  while (h && GetParent(h) != dlg) h = GetParent(h);
  return h;
}

bool IsPushButton(HWND h) { return (DialogCode(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The control a mnemonic names, beginning after the focus; null for none.
bool DoMnemonic(HWND dlg, int ch) {
  // TextMnemonic answers in lower case, so the typed character must be lowered too.
  ch = std::tolower(ch);
  if (!ch) return false;
  auto v = Controls(dlg);
  int n = static_cast<int>(v.size());
  if (!n) return false;
  // With five controls and the focus on index 3, the search visits 4, 0, 1, 2 and then 3. With the
  // focus outside the dialog, start is -1 and the search begins at index 0.
  int start = IndexOf(v, DirectChild(dlg, GetFocus()));
  for (int k = 1; k <= n; ++k) {
    HWND c = v[static_cast<size_t>((start + k + n) % n)];
    if (!(StyleOf(c) & WS_VISIBLE)) continue;
    LRESULT code = DialogCode(c);
    // With SS_NOPREFIX an '&' is plain text, not the mark of a mnemonic.
    if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX)) continue;
    char buf[256];
    GetWindowText(c, buf, sizeof buf);
    if (TextMnemonic(buf) != ch) continue;
    // The low four bits of a button's style hold its kind, so they are compared as a number and
    // not tested as flags.
    bool label = (code & DLGC_STATIC) || (HasClass(c, "Button") && (StyleOf(c) & 0x0F) == BS_GROUPBOX);
    if (label) {
      // A label gives the focus to the next control that can take it.
      int i = IndexOf(v, c);
      for (int j = 1; j < n; ++j) {
        HWND t = v[static_cast<size_t>((i + j) % n)];
        LRESULT tc = DialogCode(t);
        if (Usable(t) && !(tc & DLGC_STATIC) && !(HasClass(t, "Button") && (StyleOf(t) & 0x0F) == BS_GROUPBOX)) {
          SetDialogFocus(dlg, t);
          return true;
        }
      }
      // The key counts as used even when no control can take the focus.
      return true;
    }
    // A disabled control is passed over, so a later one with the same mnemonic still gets its
    // turn. This comes after the label case, so a disabled label still leads to its control.
    if (!IsWindowEnabled(c)) continue;
    if (code & DLGC_BUTTON) {
      // Check boxes and radio buttons take the focus before the click; a push button is clicked
      // without moving it.
      if (!IsPushButton(c)) SetDialogFocus(dlg, c);
      ClickButton(c);
    } else {
      SetDialogFocus(dlg, c);
    }
    return true;
  }
  return false;
}

// Enter presses the push button that has the focus, if it is enabled; otherwise the dialog's
// default id, or IDOK when the dialog names none.
void PressDefault(HWND dlg) {
  HWND f = DirectChild(dlg, GetFocus());
  int id;
  if (f && IsPushButton(f) && IsWindowEnabled(f)) {
    id = GetDlgCtrlID(f);
  } else {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  }
  HWND ctl = GetDlgItem(dlg, id);
  if (ctl && !IsWindowEnabled(ctl)) {
    MessageBeep(0);
    return;
  }
  // Also sent when no control has the id, with a null handle in lParam, so a dialog without an OK
  // button still hears of Enter. Just a disabled button stops it, with a beep.
  SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(ctl.value, BN_CLICKED));
}

void PressCancel(HWND dlg) {
  HWND ctl = GetDlgItem(dlg, IDCANCEL);
  if (ctl && !IsWindowEnabled(ctl)) {
    MessageBeep(0);
    return;
  }
  // IDCANCEL goes out even if the dialog has no such button, so Esc still reaches its procedure.
  SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(ctl.value, BN_CLICKED));
}

}  // namespace

LRESULT DialogCode(HWND ctl) { return ctl ? SendMessage(ctl, WM_GETDLGCODE, 0, 0) : 0; }

bool HasClass(HWND hwnd, const char* name) {
  char buf[64];
  return GetClassName(hwnd, buf, sizeof buf) > 0 && strcasecmp(buf, name) == 0;
}

// "&&" stands for a literal ampersand and is skipped as a pair: "Save && E&xit" gives 'x'. A lone
// '&' at the end names nothing.
int TextMnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

void SetDialogFocus(HWND dlg, HWND ctl) {
  if (!ctl) return;
  DialogState* st = DialogOf(dlg);
  bool to_button = IsPushButton(ctl);
  int def_id = 0;
  if (st) {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    def_id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
  }
  // A push button with the focus shows the default frame; elsewhere the default does.
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsPushButton(c)) continue;
    // With default id 1, moving to push button 5 gives 5 the default look and takes it from 1;
    // moving on to an edit gives it back to 1.
    bool want = to_button ? c == ctl : GetDlgCtrlID(c) == def_id;
    bool shows = (DialogCode(c) & DLGC_DEFPUSHBUTTON) != 0;
    // Sent just to buttons whose look changes, since the TRUE asks for a redraw.
    if (want != shows) SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  SetFocus(ctl);
  if (DialogCode(ctl) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // The focus is read back because handlers run by SetFocus may have moved it elsewhere; it is
  // remembered only if it arrived.
  if (st && GetFocus() == ctl) st->saved_focus = ctl;
}

}  // namespace win::user

using namespace win::user;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  auto v = Controls(dlg);
  int n = static_cast<int>(v.size());
  if (!n) return HWND();
  int start = IndexOf(v, DirectChild(dlg, ctl));
  // Chosen so that the first step lands on an end of the list: index 0 going forward, n - 1 going
  // back.
  if (start < 0) start = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // start - k can go down to -n, so 2 * n is added to keep the left side of % from being
    // negative. The last step, k == n, tests the starting control itself.
    int i = previous ? (start - k + 2 * n) % n : (start + k) % n;
    HWND c = v[static_cast<size_t>(i)];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  auto v = Controls(dlg);
  int n = static_cast<int>(v.size());
  int at = IndexOf(v, DirectChild(dlg, ctl));
  // Unlike the tab search, a control outside the dialog gets null here, as it belongs to no group.
  if (at < 0) return HWND();
  // The group runs from the control with WS_GROUP at or before `at` to the next one.
  int first = at;
  while (first > 0 && !(StyleOf(v[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(StyleOf(v[static_cast<size_t>(last)]) & WS_GROUP)) ++last;
  int size = last - first;
  for (int k = 1; k < size; ++k) {
    // Offsets count from the group's start and wrap inside it. For a group at 2 to 4 with `at` 4,
    // next gives (2 + 1) % 3 = 0, control 2; previous gives (2 - 1 + 6) % 3 = 1, control 3.
    int off = previous ? (at - first - k + 2 * size) % size : (at - first + k) % size;
    HWND c = v[static_cast<size_t>(first + off)];
    if (Usable(c)) return c;
  }
  return v[static_cast<size_t>(at)];
}

// TRUE means the message is used up, whether it was a navigation key or was dispatched at the end,
// so the caller must not dispatch it again. FALSE comes back just for messages that don't belong
// to this dialog.
BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !dlg || !IsWindow(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  // The message goes along in lParam so that the control can answer for this particular key.
  LRESULT code = msg->hwnd ? SendMessage(msg->hwnd, WM_GETDLGCODE, 0, PtrToLParam(msg)) : 0;
  switch (msg->message) {
    case WM_KEYDOWN: {
      if (code & DLGC_WANTALLKEYS) break;
      HWND focus = GetFocus();
      switch (msg->wParam) {
        case VK_TAB:
          // Leaves the inner switch, then the outer one, and so reaches the dispatch below: the
          // control gets the key itself.
          if (code & DLGC_WANTTAB) break;
          SendMessage(dlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND next = GetNextDlgGroupItem(dlg, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          if (next && next != DirectChild(dlg, focus)) {
            SetDialogFocus(dlg, next);
            // The click makes the selection follow the focus as the arrows move through radio
            // buttons.
            if (DialogCode(next) & DLGC_RADIOBUTTON) ClickButton(next);
          }
          return TRUE;
        }
        case VK_RETURN:
          PressDefault(dlg);
          return TRUE;
        case VK_ESCAPE:
          PressCancel(dlg);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR:
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      // WM_KEYDOWN is where these keys act, so their characters are swallowed rather than
      // dispatched or tried as mnemonics.
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
      if (DoMnemonic(dlg, static_cast<int>(msg->wParam))) return TRUE;
      break;
    case WM_SYSCHAR:
      // The dialog code is not asked here, so Alt with a letter works even from an edit that wants
      // plain characters.
      if (DoMnemonic(dlg, static_cast<int>(msg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
