// Dialogs from templates: creation, the dialog procedure's defaults, the
// modal loop and its end.
#include "win/user/Dialog.h"

#include <algorithm>
#include <map>
#include <memory>

#include "win/base/ScriptPump.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/user/Classes.h"
#include "win/user/DialogInternal.h"
#include "win/user/DialogTemplate.h"
#include "win/user/Internal.h"
#include "win/user/controls/Register.h"

namespace win::user {
namespace {

// Owns the state of each open dialog, keyed by window handle. CreateFromTemplate adds the entry
// and WM_NCDESTROY erases it, so a DialogState pointer is good only while the window lives.
std::map<uint16_t, std::unique_ptr<DialogState>> g_dialogs;

DLGPROC ProcOf(HWND dlg) { return reinterpret_cast<DLGPROC>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_DLGPROC))); }

SIZE FontBaseUnits(HFONT font) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ old = SelectObject(ic, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  SIZE base{tm.tmAveCharWidth, tm.tmHeight};
  if (font) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE ext;
    GetTextExtentPoint(ic, kLetters, 52, &ext);
    // Half the average width of a capital and small letter pair, rounded up: 52 letters measuring
    // 390 give 15 a pair, and (15 + 1) / 2 is 8. The system font uses its stated average width
    // instead.
    base.cx = (ext.cx / 26 + 1) / 2;
  }
  // The font must leave the context before the caller can delete it.
  SelectObject(ic, old);
  DeleteDC(ic);
  base.cx = std::max<int>(base.cx, 1);
  base.cy = std::max<int>(base.cy, 1);
  return base;
}

HFONT TemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT)) return HFONT();
  LOGFONT lf{};
  // Points become pixels at 96 to the inch, and the minus sign asks for character height without
  // the leading: 8 points give -11.
  lf.lfHeight = static_cast<int16_t>(-MulDiv(t.point_size, 96, 72));
  lf.lfWeight = FW_BOLD;   // the 3.1 dialog manager makes template fonts bold
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.face.c_str());
  return CreateFontIndirect(&lf);
}

void ShowSaved(DialogState* st, HWND dlg) {
  HWND f = GetFocus();
  // Focus outside the dialog isn't recorded, so an earlier saved control stays the one to return
  // to.
  if (f && IsChild(dlg, f)) st->saved_focus = f;
}

// The dialog manager keeps a dialog's focus across its activation: saved as
// it loses it; given back (or to the first tab stop) as it gains it.
void FollowActivation(HWND dlg, DialogState* st, WPARAM wp) {
  if (LOWORD(wp) == WA_INACTIVE) {
    ShowSaved(st, dlg);
    return;
  }
  HWND f = st->saved_focus;
  // The saved control may have been destroyed or moved to another parent since it was noted.
  if (f && IsWindow(f) && IsChild(dlg, f)) {
    SetFocus(f);
    return;
  }
  HWND now = GetFocus();
  if (now && IsChild(dlg, now)) return;
  // Nobody chose a control: the first tab stop takes the focus as a dialog
  // opening with it does, its text selected.
  if (HWND first = GetNextDlgTabItem(dlg, HWND(), FALSE)) SetDialogFocus(dlg, first);
}

LRESULT DefaultDialogAnswer(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  DialogState* st = DialogOf(dlg);
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC hdc = HDC(static_cast<uint16_t>(wp));
      // Sent to the dialog itself, so its procedure can choose the background by answering with a
      // brush; 0 falls back to the window colour.
      HBRUSH br = HBRUSH(static_cast<uint16_t>(
          SendMessage(dlg, WM_CTLCOLOR, hdc.value, MAKELPARAM(dlg.value, CTLCOLOR_DLG))));
      RECT r;
      GetClientRect(dlg, &r);
      FillRect(hdc, &r, br ? br : SysColorBrush(COLOR_WINDOW));
      return TRUE;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      // A disabled Cancel button means the dialog can't be closed now.
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Closing is turned into a press of Cancel and posted, so the procedure decides what happens
      // and this call destroys nothing. Without a Cancel button the handle in lParam is 0.
      PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word says wParam is the control to go to; otherwise wParam only gives the
      // direction, nonzero for backward.
      if (LOWORD(lp)) {
        target = HWND(static_cast<uint16_t>(wp));
      } else {
        HWND f = GetFocus();
        if (!f || !IsChild(dlg, f)) f = HWND();
        target = GetNextDlgTabItem(dlg, f, wp != 0);
      }
      if (target) SetDialogFocus(dlg, target);
      return 0;
    }
    case DM_GETDEFID: {
      if (!st) return 0;
      int id = st->def_id;
      // No default was set by message, so the first child button styled as one counts. The find
      // isn't stored, and a later style change is seen by the next call.
      if (!id) {
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
          if (HasClass(c, "Button") && (GetWindowLong(c, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) {
            id = GetDlgCtrlID(c);
            break;
          }
      }
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      if (!st) return 0;
      int old = st->def_id;
      st->def_id = static_cast<int>(wp);
      // Only the new default shows the thick frame.
      for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // Skips everything but push buttons, as BM_SETSTYLE's number means something else to other
        // controls.
        if (!(DialogCode(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        int id = GetDlgCtrlID(c);
        bool is_def = id == static_cast<int>(wp);
        bool shows_def = (DialogCode(c) & DLGC_DEFPUSHBUTTON) != 0;
        if (is_def != shows_def) SendMessage(c, BM_SETSTYLE, is_def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      }
      (void)old;
      return TRUE;
    }
    case WM_GETFONT:
      return st ? st->font.value : 0;
    case WM_ACTIVATE:
      // Without a state the plain window default runs, which gives the focus to the dialog window
      // itself.
      if (!st) break;
      FollowActivation(dlg, st, wp);
      return 0;
    case WM_SETFOCUS:
      if (st) {
        HWND f = st->saved_focus;
        if (!f || !IsWindow(f) || !IsChild(dlg, f)) f = GetNextDlgTabItem(dlg, HWND(), FALSE);
        if (f) SetDialogFocus(dlg, f);
      }
      return 0;
    case WM_SHOWWINDOW:
      // Hiding can take the focus away, so it is noted first; the default handling still follows.
      if (st && !wp) ShowSaved(st, dlg);
      break;
    case WM_NCDESTROY: {
      // The default runs first and the state goes last. The child controls are already destroyed
      // by this message, so none still draws with the font deleted below.
      LRESULT r = DefWindowProc(dlg, msg, wp, lp);
      auto it = g_dialogs.find(dlg.value);
      if (it != g_dialogs.end()) {
        if (it->second->own_font && it->second->font) DeleteObject(it->second->font);
        g_dialogs.erase(it);
      }
      return r;
    }
    default:
      break;
  }
  return DefWindowProc(dlg, msg, wp, lp);
}

LRESULT DialogClassProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) { return DefDlgProc(dlg, msg, wp, lp); }

}  // namespace

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = DialogClassProc;
  // Makes room in the window for the DWL_ values, without which the dialog procedure and its
  // result would have nowhere to be stored.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = kDialogClassName;
  RegisterClass(&wc);
}

namespace {

std::string ItemText(const DialogItemTemplate& it) {
  if (it.text_is_id) return "#" + std::to_string(it.text_id);
  return it.text;
}

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal,
                        const std::vector<HWND>& disabled = {}) {
  auto st = std::make_unique<DialogState>();
  st->modal = modal;
  st->disabled = disabled;
  st->font = TemplateFont(t);
  st->own_font = st->font.value != 0;
  SIZE base = FontBaseUnits(st->font);
  st->base_x = base.cx;
  st->base_y = base.cy;

  // Kept hidden while the controls are made and WM_INITDIALOG runs, then shown at the end if the
  // template asked for it.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD ex = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  HMENU menu;
  if (t.menu_id) menu = LoadMenu(instance, MAKEINTRESOURCE(t.menu_id));
  else if (!t.menu_name.empty()) menu = LoadMenu(instance, t.menu_name.c_str());
  // Template units are a quarter of the base width and an eighth of the base height: with a base
  // of 8 x 16, 100 x 50 units give 200 x 100 pixels. That is the client area. The frame is added
  // next, which makes r.left and r.top negative, and adding them to the position puts the client
  // corner where the template says.
  RECT r{0, 0, MulDiv(t.cx, base.cx, 4), MulDiv(t.cy, base.cy, 8)};
  AdjustWindowRectEx(&r, style, menu.value != 0, ex);
  int x = MulDiv(t.x, base.cx, 4), y = MulDiv(t.y, base.cy, 8);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (!(style & WS_CHILD)) {
    // Placed from the owner's client area, or the screen; kept on the screen.
    POINT origin{};
    if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    x += origin.x + r.left;
    y += origin.y + r.top;
    // The lower limit is applied last, so a dialog wider than the screen starts at 0 and keeps its
    // left edge in view.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
  }
  const char* cls = t.class_name.empty() ? kDialogClassName : t.class_name.c_str();
  if (!FindClass(cls)) {
    if (st->own_font) DeleteObject(st->font);
    return HWND();
  }
  // The state exists before the window so that its first messages find it;
  // it is keyed by the handle once there is one.
  HWND dlg = CreateWindowEx(ex, cls, t.caption.c_str(), style, x, y, w, h, owner, menu, instance, nullptr);
  if (!dlg) {
    if (st->own_font) DeleteObject(st->font);
    if (menu) DestroyMenu(menu);
    return HWND();
  }
  DialogState* state = st.get();
  // DialogOf finds nothing until this line, and the procedure is set only on the next one.
  // Messages sent during CreateWindowEx therefore get the default answers without a state.
  g_dialogs[dlg.value] = std::move(st);
  SetWindowLong(dlg, DWL_DLGPROC, static_cast<LONG_PTR>(reinterpret_cast<intptr_t>(proc)));
  if (state->font) SendMessage(dlg, WM_SETFONT, state->font.value, FALSE);

  for (const DialogItemTemplate& it : t.items) {
    std::string text = ItemText(it);
    DWORD cs = (it.style | WS_CHILD) & ~WS_POPUP;
    HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, it.class_name.c_str(), text.c_str(), cs,
                              MulDiv(it.x, state->base_x, 4), MulDiv(it.y, state->base_y, 8),
                              MulDiv(it.cx, state->base_x, 4), MulDiv(it.cy, state->base_y, 8), dlg,
                              HMENU(static_cast<uint16_t>(it.id)), instance, nullptr);
    if (!ctl) {
      // Destroying the dialog brings WM_NCDESTROY, which frees the state and its font, so nothing
      // is released by hand here.
      DestroyWindow(dlg);
      return HWND();
    }
    // Tab order is template order: each control goes below the ones before it.
    SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (state->font) SendMessage(ctl, WM_SETFONT, state->font.value, FALSE);
  }
  if (!IsWindow(dlg)) return HWND();

  HWND first = GetNextDlgTabItem(dlg, HWND(), FALSE);
  // A nonzero answer asks for the focus to go to the first tab stop; 0 means the procedure has
  // placed it itself.
  BOOL set_focus = SendMessage(dlg, WM_INITDIALOG, first.value, param) != 0;
  // The procedure may have destroyed the dialog, and state with it, so this must come before state
  // is read again. If it called EndDialog instead, the dialog is neither focused nor shown.
  if (!IsWindow(dlg)) return HWND();
  if (set_focus && first && IsWindow(first) && !state->ended) SetDialogFocus(dlg, first);
  if ((t.style & WS_VISIBLE) && !state->ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
  auto bytes = win::ResourceBytes(instance, name, RT_DIALOG);
  if (bytes.empty()) return std::nullopt;
  return ParseDialogTemplate(bytes);
}

void EnableOwners(DialogState* st) {
  for (HWND w : st->disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  // Emptied so that a second call does nothing; EndDialog and RunModal both make it.
  st->disabled.clear();
}

// The owner gets the activation back, and the focus it had when the dialog
// opened (or keeps the one it has taken since).
void GiveBackToOwner(HWND top, HWND prior_focus) {
  if (!top || !IsWindow(top)) return;
  HWND active = GetActiveWindow();
  // The activation is taken only when nothing usable has it. Another visible, enabled window that
  // the user has moved to is left alone.
  if (active != top && (!active || !IsWindowVisible(active) || !IsWindowEnabled(active))) SetActiveWindow(top);
  if (GetActiveWindow() != top) return;
  HWND focus = GetFocus();
  bool focus_inside = focus && (focus == top || IsChild(top, focus));
  bool prior_inside = prior_focus && IsWindow(prior_focus) && (prior_focus == top || IsChild(top, prior_focus));
  if (prior_inside && (!focus_inside || focus == top) && IsWindowVisible(prior_focus)) SetFocus(prior_focus);
}

int RunModal(HINSTANCE instance, const std::optional<DialogTemplate>& t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!t) return -1;
  HWND top = owner ? TopLevelOf(owner) : HWND();
  HWND prior_focus = GetFocus();
  DialogState pending;
  // Only windows that are enabled now are listed, so one that was already disabled stays so after
  // the dialog. DS_SYSMODAL takes in every top-level window.
  for (HWND w = GetTopWindow(HWND()); w; w = GetWindow(w, GW_HWNDNEXT))
    if ((w == top || (t->style & DS_SYSMODAL)) && IsWindowEnabled(w)) pending.disabled.push_back(w);
  for (HWND w : pending.disabled) EnableWindow(w, FALSE);

  // The list is copied into the dialog's state for EndDialog. The one in pending stays for when
  // creation fails or the window is destroyed and its state is lost.
  HWND dlg = CreateFromTemplate(instance, *t, top, proc, param, true, pending.disabled);
  if (!dlg) {
    EnableOwners(&pending);
    GiveBackToOwner(top, prior_focus);
    return -1;
  }
  DialogState* st = DialogOf(dlg);
  if (!st->ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
    script::SetWaitingFor("the dialog \"" + t->caption + "\"");
  }
  MSG m;
  bool quit = false;
  while (IsWindow(dlg) && !DialogOf(dlg)->ended) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      quit = true;
      break;
    }
    if (!IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  script::SetWaitingFor({});
  // A dialog destroyed without EndDialog has no result left and gives -1.
  int result = IsWindow(dlg) && DialogOf(dlg) ? DialogOf(dlg)->result : -1;
  if (quit) {
    // WM_QUIT was taken by this inner loop, so it is posted again with its exit code for the loop
    // outside to end too.
    PostQuitMessage(static_cast<int>(m.wParam));
    if (!DialogOf(dlg) || !DialogOf(dlg)->ended) result = IDCANCEL;
  }
  // The owner is enabled before the dialog goes, so that it is activated again.
  if (DialogState* ending = DialogOf(dlg)) EnableOwners(ending);
  EnableOwners(&pending);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  GiveBackToOwner(top, prior_focus);
  return result;
}

}  // namespace

int DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  return RunModal(instance, std::optional<DialogTemplate>(t), owner, proc, param);
}

DialogState* DialogOf(HWND hwnd) {
  auto it = g_dialogs.find(hwnd.value);
  return it == g_dialogs.end() || !IsWindow(hwnd) ? nullptr : it->second.get();
}

}  // namespace win::user

using namespace win::user;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (DLGPROC proc = ProcOf(dlg)) {
    // Cleared so that a handled message that sets no result answers 0 and not the result of an
    // earlier one. Messages sent from inside the procedure clear it too, so it should be set last,
    // just before returning.
    SetWindowLong(dlg, DWL_MSGRESULT, 0);
    BOOL handled = proc(dlg, msg, wp, lp);
    if (!IsWindow(dlg)) return handled;
    // A procedure that answers WM_ACTIVATE itself (to repaint its frame)
    // still has its focus kept by the dialog manager.
    if (handled && msg == WM_ACTIVATE)
      if (DialogState* st = DialogOf(dlg)) FollowActivation(dlg, st, wp);
    if (handled) {
      switch (msg) {
        // For these the procedure's return value is itself the answer, such as a brush handle for
        // WM_CTLCOLOR.
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
          return handled;
        default:
          return GetWindowLong(dlg, DWL_MSGRESULT);
      }
    }
  }
  return DefaultDialogAnswer(dlg, msg, wp, lp);
}

int DialogBox(HINSTANCE instance, LPCSTR tmpl, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, tmpl, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  return RunModal(instance, LoadTemplate(instance, tmpl), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR tmpl, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, tmpl, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  auto t = LoadTemplate(instance, tmpl);
  return t ? CreateFromTemplate(instance, *t, owner, proc, param, false) : HWND();
}


void EndDialog(HWND dlg, int result) {
  DialogState* st = DialogOf(dlg);
  if (!st) return;
  // The window isn't destroyed here: RunModal sees the flag, leaves its loop and destroys it. For
  // a modeless dialog only the flag and result are set, and its maker has to destroy it.
  st->ended = true;
  st->result = result;
  // As the dialog hides, its owner is enabled again and takes the activation.
  if (st->modal) EnableOwners(st);
  if (st->modal && IsWindowVisible(dlg)) ShowWindow(dlg, SW_HIDE);
  // Wakes the modal loop when the dialog was ended from outside its messages.
  if (st->modal) PostMessage(dlg, WM_NULL, 0, 0);
}

void MapDialogRect(HWND dlg, RECT* r) {
  DialogState* st = DialogOf(dlg);
  if (!st || !r) return;
  // Dialog units to pixels in place, by the dialog's own font: with a base width of 8, a left of
  // 10 becomes 20. Without a state the rectangle is left unchanged.
  r->left = MulDiv(r->left, st->base_x, 4);
  r->right = MulDiv(r->right, st->base_x, 4);
  r->top = MulDiv(r->top, st->base_y, 8);
  r->bottom = MulDiv(r->bottom, st->base_y, 8);
}

LONG GetDialogBaseUnits() {
  // Measured from the system font at the first call and kept, so it doesn't fit a dialog whose
  // template sets a font; MapDialogRect does.
  static SIZE base = FontBaseUnits(HFONT());
  return static_cast<LONG>(MAKELONG(base.cx, base.cy));
}
