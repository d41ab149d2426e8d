// The tool bar's window procedure: creation and destruction, the tabs, the
// tracking of a pressed button, and the messages other parts send it.
#include <new>

#include "base/AppState.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/ToolBarParts.h"
#include "ui/ColorCombo.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "win/kernel.h"

namespace {

constexpr int kButtonTop = 32, kButtonWidth = 24, kButtonHeight = 21;
constexpr int kNarrowScreen = 1024;
constexpr int kColorItemHeight = 14;
constexpr UINT kToolBitmaps[kToolGroupBitmaps] = {IDB_TOOLS_FILE, IDB_TOOLS_VIEW, IDB_TOOLS_TEXT, IDB_TOOLS_ANALYSIS};

POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// Takes the stock font as the base on screens narrower than 1024 pixels or when there is no bold
// interface font. The result is a new font made from the base's description, so the bar owns it
// and FreeState can delete it.
HFONT MakeControlFont() {
  LOGFONT lf{};
  HGDIOBJ base = GetSystemMetrics(SM_CXSCREEN) < kNarrowScreen || !AppInterfaceObjects().boldFont
                     ? GetStockObject(ANSI_VAR_FONT)
                     : HGDIOBJ(AppInterfaceObjects().boldFont);
  GetObject(base, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirect(&lf);
}

// Goes on after a failure, so the handles are filled in as far as possible and the result tells
// whether the whole set was loaded.
bool LoadBitmaps(ToolBarState* s) {
  s->tabBitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_TABS));
  s->bitmapCount = kToolGroupBitmaps;
  bool all = static_cast<bool>(s->tabBitmap);
  for (int i = 0; i < kToolGroupBitmaps; ++i) {
    s->bitmaps[i] = LoadBitmap(AppInstance(), MAKEINTRESOURCE(kToolBitmaps[i]));
    all = all && static_cast<bool>(s->bitmaps[i]);
  }
  return all;
}

void FreeState(HWND bar) {
  ToolBarState* s = ToolBarStateOf(bar);
  // Cleared before anything is freed, so that a message arriving during the teardown finds no
  // state and goes to DefWindowProc.
  SetWindowLong(bar, 0, 0);
  if (!s) return;
  if (s->tabBitmap) DeleteObject(s->tabBitmap);
  for (HBITMAP b : s->bitmaps)
    if (b) DeleteObject(b);
  if (s->controlFont) DeleteObject(s->controlFont);
  HandleListFreeAll(&s->fontFamilies);
  HandleListFreeAll(&s->colors);
  // The state was built with placement new in a global block, so the destructor is called by hand.
  // The handle has to be looked up while the block still exists, and the memory goes last.
  HGLOBAL block = GlobalHandle(s);
  s->~ToolBarState();
  GlobalUnlock(block);
  GlobalFree(block);
}

// Returning -1 from WM_CREATE makes the creation of the window fail.
LRESULT OnCreate(HWND bar) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(ToolBarState));
  void* memory = block ? GlobalLock(block) : nullptr;
  if (!memory) {
    if (block) GlobalFree(block);
    SetWindowLong(bar, 0, 0);
    NoMemoryMessage();
    return -1;
  }
  ToolBarState* s = new (memory) ToolBarState{};
  s->window = bar;
  // Stored before the groups are built, because messages and calls that know only the window find
  // the state through it.
  SetWindowLong(bar, 0, reinterpret_cast<LONG_PTR>(s));
  if (!LoadBitmaps(s)) return -1;
  s->controlFont = MakeControlFont();
  s->buttonTop = kButtonTop;
  s->buttonWidth = kButtonWidth;
  s->buttonHeight = kButtonHeight;
  // -1 stands for no group shown; ButtonAt tests for it before it indexes the groups.
  s->shownGroup = -1;
  s->tabCount = kToolTabCount;
  BuildFontFamilyList(&s->fontFamilies);
  BuildColorList(&s->colors);
  if (!BuildToolGroups(s)) return -1;
  SelectToolGroup(bar, 0);
  return 0;
}

// The shown group's first button (not control) under the point; null when none.
ToolButton* ButtonAt(ToolBarState* s, POINT p) {
  if (!s || s->shownGroup < 0) return nullptr;
  ToolGroup& g = s->groups[s->shownGroup];
  for (int i = 0; i < g.count; ++i) {
    RECT r;
    if (!(g.buttons[i].flags & kToolControl) && ToolEntryRect(s, i, &r) && PtInRect(&r, p)) return &g.buttons[i];
  }
  return nullptr;
}

void SendToFrame(UINT command, LPARAM lp) { SendMessage(AppFrame(), WM_COMMAND, command, lp); }

// A press on another tab switches groups first, and the button is then looked up in the group now
// shown. A toggle sends its command on the press itself; other buttons are tracked, and theirs
// goes out on release.
void OnLButtonDown(HWND bar, ToolBarState* s, POINT p) {
  FocusActiveDocument();
  for (int tab = 0; tab < s->tabCount; ++tab) {
    RECT r;
    if (tab != s->shownGroup && GetToolTabRect(bar, tab, &r) && PtInRect(&r, p)) SelectToolGroup(bar, tab);
  }
  ToolButton* b = ButtonAt(s, p);
  if (!b) return;
  // Kept as a command, from which moving and releasing find the button's rectangle again.
  s->groups[s->shownGroup].pressedCommand = b->command;
  ShowStatusId(b->command);
  if (b->flags & kToolToggle) {
    SendToFrame(b->command, 0);
    return;
  }
  // kToolTracking lasts as long as the press, while kToolPressed follows whether the pointer is
  // over the button.
  s->flags |= kToolPressed | kToolTracking;
  // With the capture, moves and the release reach the bar even when the pointer has left it.
  SetCapture(bar);
  InvalidateToolEntry(s, b->command, true);
}

RECT TrackedRect(ToolBarState* s) {
  RECT r{};
  GetToolButtonRect(s->window, s->groups[s->shownGroup].pressedCommand, &r);
  return r;
}

void OnMouseMove(ToolBarState* s, POINT p) {
  if (!(s->flags & kToolTracking)) return;
  const RECT tracked = TrackedRect(s);
  const bool inside = PtInRect(&tracked, p);
  // Redraws only when the pointer crosses the button's edge, not on every move.
  if (inside == ((s->flags & kToolPressed) != 0)) return;
  s->flags ^= kToolPressed;
  InvalidateToolEntry(s, s->groups[s->shownGroup].pressedCommand, !inside);
}

// Ends a tracked press; the command goes to the frame only when asked.
void EndTracking(ToolBarState* s, bool send, POINT p) {
  const bool was_pressed = (s->flags & kToolPressed) != 0;
  // Cleared first, so that a WM_CANCELMODE arriving from here on finds no tracking and does not
  // end the press a second time.
  s->flags &= static_cast<uint8_t>(~(kToolPressed | kToolTracking));
  if (GetCapture() == s->window) ReleaseCapture();
  const UINT command = s->groups[s->shownGroup].pressedCommand;
  if (was_pressed) InvalidateToolEntry(s, command, true);
  ShowStatusId(0);
  const RECT tracked = TrackedRect(s);
  // The release point decides: letting go outside the button sends nothing. The send comes last,
  // so a command that opens a dialog finds the capture and the flags already released.
  if (send && PtInRect(&tracked, p)) SendToFrame(command, 1);
}

void OnLButtonUp(ToolBarState* s, POINT p) {
  if (s->flags & kToolTracking) {
    EndTracking(s, true, p);
  } else {
    ShowStatusId(0);
  }
}

// The capture was taken away (a message box, a menu): the press ends and nothing is sent.
void OnCaptureLost(ToolBarState* s) {
  if (s && (s->flags & kToolTracking)) EndTracking(s, false, POINT{-1, -1});
}

// Answers with the command under the point, or 0 when there is no button there or wp is not 0. The
// double-click case uses it too.
LRESULT OnHitCommand(ToolBarState* s, WPARAM wp, LPARAM lp) {
  if (wp != 0) return 0;
  ToolButton* b = ButtonAt(s, PointOf(lp));
  return b ? b->command : 0;
}

void SaveAcceleratorsForCombo(ToolBarState* s) {
  // Stays the full table when the current one matches none of those tried.
  s->savedAccel = ACCEL_FULL;
  for (int t = ACCEL_FULL; t <= ACCEL_POINTING; ++t)
    if (AppAccelTable(static_cast<AccelTable>(t)) == CurrentAccelTable()) s->savedAccel = t;
}

// The tool bar's fields type with the field keys: Delete or Ctrl+V there
// must not reach the page.
void OnFieldFocus(ToolBarState* s, bool gained) {
  if (gained) {
    // When the focus goes from one field to another the field table may still be current. Saving
    // then would lose the table to go back to.
    if (CurrentAccelTable() != AppAccelTable(ACCEL_FIELD)) SaveAcceleratorsForCombo(s);
    SelectAccelTable(ACCEL_FIELD);
  } else {
    SelectAccelTable(static_cast<AccelTable>(s->savedAccel));
  }
}

LRESULT OnCommand(HWND bar, ToolBarState* s, WPARAM wp, LPARAM lp) {
  // Notifications come in the 16-bit layout: the id in wp, the control's handle in the low word of
  // lp and the code in its high word. For IDOK the high word carries the field's id instead, as in
  // the message posted below.
  const UINT id = LOWORD(wp);
  if (id == IDOK || id == IDCANCEL) {
    // OK applies the field and Cancel does not, but both give the focus back to the document.
    if (id == IDOK) ApplyToolBarField(s, HIWORD(lp));
    FocusActiveDocument();
    return 0;
  }
  const UINT code = HIWORD(lp);
  // Posted and not sent, so the value is applied after the combo box has finished with its own
  // notification.
  if ((id == IDC_TOOLBAR_FONT_NAME || id == IDC_TOOLBAR_COLOR) && code == CBN_SELENDOK)
    PostMessage(bar, WM_COMMAND, IDOK, MAKELPARAM(LOWORD(lp), id));
  const bool field = id == IDC_TOOLBAR_FONT_NAME || id == IDC_TOOLBAR_FONT_SIZE || id == IDC_TOOLBAR_ZOOM;
  // The font name is a combo box and the other two fields send edit codes. The numbers differ, so
  // the code has to be compared with the set that belongs to the control.
  const bool combo = id == IDC_TOOLBAR_FONT_NAME;
  if (field && code == (combo ? CBN_SETFOCUS : EN_SETFOCUS)) OnFieldFocus(s, true);
  if (field && code == (combo ? CBN_KILLFOCUS : EN_KILLFOCUS)) OnFieldFocus(s, false);
  return 0;
}

LRESULT OnPaint(HWND bar, ToolBarState* s) {
  // The toggles and values first: what they invalidate joins this paint.
  ShowAttrsOnToolbar();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  PaintToolBar(bar, dc, s);
  EndPaint(bar, &ps);
  return 0;
}

LRESULT OnOwnerDraw(ToolBarState* s, UINT msg, WPARAM wp, LPARAM lp) {
  // Only the colour list is owner-drawn here; 0 tells the sender that the message was not handled.
  if (wp != IDC_TOOLBAR_COLOR) return 0;
  if (msg == WM_DRAWITEM) {
    DrawColorComboItem(LParamToPtr<const DRAWITEMSTRUCT>(lp), s->colors);
    return 1;
  }
  LParamToPtr<MEASUREITEMSTRUCT>(lp)->itemHeight = kColorItemHeight;
  return 1;
}

}  // namespace

// The pointer lives in the window's extra bytes at offset 0, so the window class must reserve room
// for it. Null before OnCreate stores it and after FreeState clears it.
ToolBarState* ToolBarStateOf(HWND bar) {
  return bar ? reinterpret_cast<ToolBarState*>(GetWindowLong(bar, 0)) : nullptr;
}

LRESULT CALLBACK ToolBarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) return OnCreate(bar);
  ToolBarState* s = ToolBarStateOf(bar);
  if (msg == WM_DESTROY) {
    FreeState(bar);
    return 0;
  }
  // Messages sent before WM_CREATE or after WM_DESTROY have no state to work on.
  if (!s) return DefWindowProc(bar, msg, wp, lp);
  switch (msg) {
    case WM_TOOLBAR_HITCOMMAND: return OnHitCommand(s, wp, lp);
    case WM_TOOLBAR_SETSTATE: SetToolBarValue(s, static_cast<UINT>(wp), lp); return 0;
    case WM_COMMAND: return OnCommand(bar, s, wp, lp);
    case WM_VSCROLL:
      if (IsSpinControl(HWND(HIWORD(lp)))) ToolBarSpin(s, HWND(HIWORD(lp)), LOWORD(wp), LOWORD(lp));
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return OnOwnerDraw(s, msg, wp, lp);
    case WM_CTLCOLOR: return DialogCtlColor(bar, msg, HDC(static_cast<uint16_t>(wp)), lp).value;
    case WM_PAINT: return OnPaint(bar, s);
    case WM_LBUTTONDOWN: OnLButtonDown(bar, s, PointOf(lp)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(s, PointOf(lp)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(s, PointOf(lp)); return 0;
    // Goes on to DefWindowProc, which does the standard cancelling as well.
    case WM_CANCELMODE: OnCaptureLost(s); break;
    case WM_LBUTTONDBLCLK:
      // A double click on a button does nothing more, while one elsewhere on the bar posts the
      // tool bar command to the frame, to be handled after this procedure has returned.
      if (!OnHitCommand(s, 0, lp)) PostMessage(AppFrame(), WM_COMMAND, IDM_TOOL_BAR, 0);
      return 0;
    case WM_RBUTTONDOWN: FocusActiveDocument(); break;
    case WM_CLOSE: DestroyWindow(bar); return 0;
    default: break;
  }
  return DefWindowProc(bar, msg, wp, lp);
}
