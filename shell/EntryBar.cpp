// The entry bar window: its label, its two picture buttons and its edit, and
// the handover of the edit's notifications to the active MDI child.
#include "base/EntryBar.h"

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/Messages.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

constexpr int kButtonSize = 22;
constexpr int kEditLeft = kEntryBarLabelArea + 3;

HWND MakeChild(HWND bar, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindow(cls, text, WS_CHILD | style, x, y, w, h, bar, HMENU(static_cast<uint16_t>(id)), AppInstance(),
                      nullptr);
}

// Window long 0 is cleared first because OnDestroy frees whatever handle it holds. The edit starts
// disabled and with no width; OnSize gives it its width.
void OnCreate(HWND bar) {
  SetWindowLong(bar, 0, 0);
  EntryBarState& s = AppEntryBar();
  HFONT font = AppMessageWindows().normal_font;
  s.label = MakeChild(bar, "ZCSStatic", "", WS_VISIBLE, 3, 2, 120, 21, IDC_ENTRY_LABEL);
  // Press-and-release buttons, shown while the edit has the focus.
  int16_t look = g_pictureButtonLook;
  // The look is a global, set only around the two creations and then put back, so that picture
  // buttons made elsewhere are not affected.
  g_pictureButtonLook = 1;
  // The buttons start hidden. At y -1 their top border falls outside the bar, and they share one
  // border column: the first covers x 126 to 147, the second 147 to 168.
  MakeChild(bar, "ZCPButton", "cancl", WS_BORDER, 126, -1, kButtonSize, kButtonSize, IDCANCEL);
  MakeChild(bar, "ZCPButton", "check", WS_BORDER, 147, -1, kButtonSize, kButtonSize, IDOK);
  g_pictureButtonLook = look;
  s.edit = MakeChild(bar, "edit", "", WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, kEditLeft, 2,
                     0, 21, IDC_ENTRY_EDIT);
  if (s.label) SendMessage(s.label, WM_SETFONT, font.value, 0);
  if (s.edit) SendMessage(s.edit, WM_SETFONT, font.value, 0);
}

void OnSize(HWND bar, int width) {
  HWND edit = GetDlgItem(bar, IDC_ENTRY_EDIT);
  if (!edit) return;
  // The edit takes all the room right of the label area. In a bar narrower than that the width
  // becomes 0 and the edit is hidden.
  int w = width - kEditLeft;
  MoveWindow(edit, kEditLeft, 2, w > 0 ? w : 0, 21, TRUE);
  ShowWindow(edit, w > 0 ? SW_SHOW : SW_HIDE);
}

void OnPaint(HWND bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT r;
  GetClientRect(bar, &r);
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HPEN old = HPEN(SelectObject(dc, GetStockObject(BLACK_PEN)));
  // These lines fall on the outer borders of the two buttons, so the button area stays marked off
  // while the buttons are hidden.
  for (int x : {126, 168}) {
    MoveTo(dc, x, 0);
    LineTo(dc, x, r.bottom);
  }
  SelectObject(dc, old);
  EndPaint(bar, &ps);
}

void ShowButtons(HWND bar, bool show) {
  for (int id : {IDOK, IDCANCEL})
    if (HWND b = GetDlgItem(bar, id)) ShowWindow(b, show ? SW_SHOW : SW_HIDE);
}

// The edit's notifications switch the accelerators and go on to the active
// child; the buttons act like Enter and Esc through the frame.
void OnCommand(HWND bar, WPARAM wp, LPARAM lp) {
  // The control's id is all of wParam and the notification code is the high word of lParam.
  // Anything but the edit goes to the frame unchanged.
  if (static_cast<UINT>(wp) != IDC_ENTRY_EDIT) {
    SendMessage(AppFrame(), WM_COMMAND, wp, lp);
    return;
  }
  switch (HIWORD(lp)) {
    case EN_SETFOCUS:
      SelectAccelTable(ACCEL_FIELD);
      ShowButtons(bar, true);
      break;
    case EN_KILLFOCUS:
      SelectAccelTable(ACCEL_FULL);
      ShowButtons(bar, false);
      break;
    case EN_CHANGE:
      // Only the user's typing counts as a change; the program's own texts do not.
      if (!AppEntryBar().settingText) AppEntryBar().changed = true;
      break;
    default: break;
  }
  HWND child = ActiveMdiChild();
  // Every notification of the edit gets here, including those the switch ignores, and the
  // accelerators and the changed flag are already updated by then.
  if (child && IsWindow(child)) SendMessage(child, WM_COMMAND, wp, lp);
}

void OnDestroy(HWND bar) {
  if (HGLOBAL block = HGLOBAL(static_cast<uint16_t>(GetWindowLong(bar, 0)))) GlobalFree(block);
  SetWindowLong(bar, 0, 0);
  // Resets the shared state, so that no one keeps using the label and edit handles, which go away
  // with the bar.
  AppEntryBar() = EntryBarState{};
}

}  // namespace

LRESULT CALLBACK EntryBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_SIZE: OnSize(hwnd, LOWORD(lp)); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_COMMAND: OnCommand(hwnd, wp, lp); return 0;
    case WM_USER: return 0;
    case WM_DESTROY: OnDestroy(hwnd); break;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

void ShowEntryBar(bool show) {
  HWND bar = GetDlgItem(AppFrame(), IDC_ENTRY_BAR);
  // Does nothing when the bar is already in the state asked for, which avoids a needless layout of
  // the frame.
  if (!bar || (IsWindowVisible(bar) != FALSE) == show) return;
  if (show) {
    // Room is made before the bar appears, and in the other branch the bar is hidden before its
    // room is given back, so it does not cover its neighbours in between.
    LayoutFrame(AppFrame(), LAYOUT_REAL_TOOLBAR | LAYOUT_REAL_MSGBAR | LAYOUT_ENTRYBAR);
    ShowWindow(bar, SW_SHOW);
  } else {
    ShowWindow(bar, SW_HIDE);
    LayoutFrame(AppFrame(), LAYOUT_REAL_TOOLBAR | LAYOUT_REAL_MSGBAR);
  }
}
