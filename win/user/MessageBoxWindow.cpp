/*
 * Draws a message box as a real window and runs its own message loop until a button is chosen.
 * DrawnMessageBox builds a Box on its stack, lays it out, disables the owner and enters the box in
 * g_boxes, where BoxProc finds it by window handle. Mouse and key input ends in Finish, which
 * stores the answer and sets the flag that the loop polls. The lookup functions at the end read
 * the same map, so they see a box only while its loop runs.
 */
#include "win/user/MessageBoxWindow.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "win/base/ScriptPump.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/user/Draw.h"
#include "win/user/Internal.h"
#include "win/user/MenuStore.h"
#include "win/user/MessageBox.h"

namespace win::user {
namespace {

constexpr const char* kClass = "#MessageBox";
constexpr int kMargin = 16;
constexpr int kButtonW = 72, kButtonH = 26, kButtonGap = 12;
constexpr int kMaxTextW = 480;

struct BoxButton {
  int id;
  const char* label;
  RECT rect;
};

struct Box {
  std::string text;
  UINT style = 0;
  std::vector<BoxButton> buttons;
  // An index into buttons, not a button id.
  int focus = 0;
  int pressed = -1;   // the button held down with the mouse
  // Whether the mouse is still over the pressed button; it is drawn pushed in only while this
  // holds.
  bool inside = false;
  RECT text_rect{};
  bool done = false;
  int answer = 0;
};

// Points into the stack frame of DrawnMessageBox, so each entry must be erased before that call
// returns.
std::map<uint16_t, Box*> g_boxes;

// The order here is the left-to-right order on screen and the one that focus counts in. The
// rectangles stay empty until Layout fills them.
std::vector<BoxButton> ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort", {}}, {IDRETRY, "&Retry", {}}, {IDIGNORE, "&Ignore", {}}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNO: return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry", {}}, {IDCANCEL, "Cancel", {}}};
    default: return {{IDOK, "OK", {}}};
  }
}

LPCSTR IconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// The answer of Esc and of closing the box: Cancel, or OK when that is the only button.
int EscapeAnswer(const Box& b) {
  for (const BoxButton& btn : b.buttons)
    if (btn.id == IDCANCEL) return IDCANCEL;
  // Yes/No and Abort/Retry/Ignore give 0, which Finish ignores, so Esc and closing leave those
  // boxes open.
  return b.buttons.size() == 1 ? b.buttons[0].id : 0;
}

void Finish(Box* b, int answer) {
  if (answer == 0) return;
  b->answer = answer;
  b->done = true;
}

// Works inwards from the outline: a 72 by 26 button leaves a 70 by 24 bevel, or 68 by 22 when the
// focus outline takes another pixel on each side.
void DrawButton(HDC hdc, const BoxButton& btn, bool is_focus, bool pressed) {
  RECT r = btn.rect;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  // A 3.1 push button: a black outline with cut corners, thicker for the default.
  FillColor(hdc, {r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
  FillColor(hdc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
  FillColor(hdc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
  FillColor(hdc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
  InflateRect(&r, -1, -1);
  if (is_focus) {
    FrameColor(hdc, r, frame);
    InflateRect(&r, -1, -1);
  }
  DrawBevel(hdc, r, pressed);
  RECT t = r;
  if (pressed) OffsetRect(&t, 1, 1);
  DrawMenuText(hdc, btn.label, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT));
  if (is_focus) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(hdc, &f);
  }
}

void Paint(HWND hwnd, Box* b) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (LPCSTR icon = IconOf(b->style)) DrawIcon(hdc, kMargin, kMargin, LoadIcon(HINSTANCE(), icon));
  HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  RECT t = b->text_rect;
  // Uses the same font and wrapping flags as Layout; if they differed, the lines could break
  // elsewhere and no longer fit text_rect.
  DrawText(hdc, b->text.c_str(), static_cast<int>(b->text.size()), &t, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  SelectObject(hdc, old_font);
  for (size_t i = 0; i < b->buttons.size(); ++i)
    DrawButton(hdc, b->buttons[i], static_cast<int>(i) == b->focus,
               b->pressed == static_cast<int>(i) && b->inside);
  EndPaint(hwnd, &ps);
}

int ButtonAt(Box* b, POINT p) {
  for (size_t i = 0; i < b->buttons.size(); ++i)
    if (PtInRect(&b->buttons[i].rect, p)) return static_cast<int>(i);
  return -1;
}

// Messages that arrive before the box is in g_boxes, or after it is erased, get default handling.
LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = g_boxes.find(hwnd.value);
  Box* b = it == g_boxes.end() ? nullptr : it->second;
  if (!b) return DefWindowProc(hwnd, msg, wp, lp);
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, b);
      return 0;
    case WM_LBUTTONDOWN:
      // A press between buttons stores -1, which makes the following move and release do nothing.
      b->pressed = ButtonAt(b, p);
      if (b->pressed >= 0) {
        b->focus = b->pressed;
        b->inside = true;
        // Without the capture, a release outside the window would not arrive here and the button
        // would stay pressed.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (b->pressed >= 0) {
        bool in = ButtonAt(b, p) == b->pressed;
        // Repaints only when the mouse crosses the button's edge, not on every move.
        if (in != b->inside) {
          b->inside = in;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->pressed >= 0) {
        int pressed = b->pressed;
        b->pressed = -1;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // Releasing anywhere but on the pressed button cancels the click, though the focus stays
        // where the press put it.
        if (ButtonAt(b, p) == pressed) Finish(b, b->buttons[static_cast<size_t>(pressed)].id);
      }
      return 0;
    case WM_KEYDOWN: {
      int n = static_cast<int>(b->buttons.size());
      switch (wp) {
        case VK_TAB:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP: {
          bool back = wp == VK_LEFT || wp == VK_UP || (wp == VK_TAB && GetKeyState(VK_SHIFT) < 0);
          // Stepping back adds n - 1 so the sum cannot go negative: with three buttons, back from
          // 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
          b->focus = (b->focus + (back ? n - 1 : 1)) % n;
          InvalidateRect(hwnd, nullptr, FALSE);
          return 0;
        }
        case VK_RETURN:
        case VK_SPACE:
          Finish(b, b->buttons[static_cast<size_t>(b->focus)].id);
          return 0;
        case VK_ESCAPE:
          Finish(b, EscapeAnswer(*b));
          return 0;
        default:
          return 0;
      }
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      // Both messages are handled, so a button's letter works with or without Alt, and in either
      // case.
      for (const BoxButton& btn : b->buttons)
        if (Mnemonic(btn.label) == std::tolower(static_cast<int>(wp))) Finish(b, btn.id);
      return 0;
    case WM_CLOSE:
      // Returns without DefWindowProc, which would destroy the window; DrawnMessageBox does that
      // after its loop.
      Finish(b, EscapeAnswer(*b));
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

void Layout(Box* b, SIZE* client) {
  // An information context allows the text to be measured before the window exists, since the
  // window's size depends on it.
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SelectObject(ic, GetStockObject(SYSTEM_FONT));
  RECT t{0, 0, kMaxTextW, 0};
  DrawText(ic, b->text.c_str(), static_cast<int>(b->text.size()), &t, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  DeleteDC(ic);
  // Includes the gap between icon and text, so it is 0 as a whole when there is no icon.
  int icon_w = IconOf(b->style) ? GetSystemMetrics(SM_CXICON) + kMargin : 0;
  int body_h = std::max<int>(t.bottom - t.top, icon_w ? GetSystemMetrics(SM_CYICON) : 0);
  int n = static_cast<int>(b->buttons.size());
  int buttons_w = n * kButtonW + (n - 1) * kButtonGap;
  int width = std::max(icon_w + (t.right - t.left), buttons_w) + 2 * kMargin;
  // Keeps short boxes at least 2 * 16 + 3 * 72 = 248 wide. A lone OK button then starts at (248 -
  // 72) / 2 = 88.
  width = std::max(width, 2 * kMargin + 3 * kButtonW);
  // Centres the text beside a taller icon: a body of 32 with 16 of text starts at 16 + 8 = 24.
  int text_top = kMargin + (body_h - (t.bottom - t.top)) / 2;
  b->text_rect = {kMargin + icon_w, text_top, kMargin + icon_w + (t.right - t.left), text_top + (t.bottom - t.top)};
  int by = kMargin + body_h + kMargin;
  int bx = (width - buttons_w) / 2;
  for (BoxButton& btn : b->buttons) {
    btn.rect = {bx, by, bx + kButtonW, by + kButtonH};
    bx += kButtonW + kButtonGap;
  }
  *client = {width, by + kButtonH + kMargin};
}

void RegisterBoxClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = BoxProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = kClass;
  RegisterClass(&wc);
}

int DrawnMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  WNDCLASS probe;
  if (!GetClassInfo(HINSTANCE(), kClass, &probe)) RegisterBoxClass();
  Box box;
  box.text = text ? text : "";
  box.style = style;
  box.buttons = ButtonsOf(style);
  int def = static_cast<int>((style & MB_DEFMASK) >> 8);
  // Clamps a default button the box lacks: MB_DEFBUTTON3 gives 2, which becomes 0 in an OK-only
  // box.
  box.focus = std::min(def, static_cast<int>(box.buttons.size()) - 1);
  SIZE client;
  Layout(&box, &client);
  DWORD ws = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
  RECT r{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&r, ws, FALSE, WS_EX_DLGMODALFRAME);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  std::string title = caption ? caption : "Error";

  // The owner (or, for a system-modal box, every window) is disabled meanwhile.
  std::vector<HWND> disabled;
  HWND top_owner = owner ? TopLevelOf(owner) : HWND();
  // Collects only windows that are enabled now, so that restoring them later does not enable one
  // that was disabled before. This runs before the box is created, which keeps the box itself out
  // of the list.
  for (HWND t = GetTopWindow(HWND()); t; t = GetWindow(t, GW_HWNDNEXT))
    if ((t == top_owner || (style & MB_SYSTEMMODAL)) && IsWindowEnabled(t)) disabled.push_back(t);
  for (HWND t : disabled) EnableWindow(t, FALSE);

  HWND hwnd = CreateWindowEx(WS_EX_DLGMODALFRAME, kClass, title.c_str(), ws, x, y, w, h, top_owner, HMENU(),
                             HINSTANCE(), nullptr);
  if (!hwnd) {
    for (HWND t : disabled) EnableWindow(t, TRUE);
    return 0;
  }
  g_boxes[hwnd.value] = &box;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  script::SetWaitingFor("the message box \"" + title + "\": \"" + box.text + "\"");
  MSG m;
  bool quit = false;
  // If the window is destroyed from elsewhere, the loop ends without an answer and the function
  // returns 0.
  while (!box.done && IsWindow(hwnd)) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      quit = true;
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  script::SetWaitingFor({});
  // Erased before DestroyWindow, so the messages of destruction no longer reach the Box.
  g_boxes.erase(hwnd.value);
  // The owner must be enabled before the box goes away, or activation could pass to some other
  // window.
  for (HWND t : disabled) EnableWindow(t, TRUE);
  DestroyWindow(hwnd);
  if (top_owner && IsWindow(top_owner)) SetActiveWindow(top_owner);
  if (quit) {
    // This loop has swallowed WM_QUIT, so it is posted again with its exit code for the caller's
    // loop. The box still needs an answer: the Esc one, or else the last button, such as No for
    // Yes/No.
    PostQuitMessage(static_cast<int>(m.wParam));
    int esc = EscapeAnswer(box);
    return esc ? esc : box.buttons.back().id;
  }
  return box.answer;
}

}  // namespace

void InstallMessageBox() { win::SetMessageBoxHandler(DrawnMessageBox); }

HWND ShownMessageBox() {
  // Walks from the top of the window order, so of several nested boxes the uppermost visible one
  // is found.
  for (HWND t = GetTopWindow(HWND()); t; t = GetWindow(t, GW_HWNDNEXT))
    if (g_boxes.count(t.value) && IsWindowVisible(t)) return t;
  return HWND();
}

bool MessageBoxButtonCentre(HWND box, int id, POINT* pt) {
  auto it = g_boxes.find(box.value);
  if (it == g_boxes.end()) return false;
  for (const BoxButton& b : it->second->buttons)
    if (b.id == id) {
      *pt = {(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
      // The button rectangles are in client coordinates. On failure *pt is left untouched.
      ClientToScreen(box, pt);
      return true;
    }
  return false;
}

bool MessageBoxButtonCentre(HWND box, const std::string& label, POINT* pt) {
  auto it = g_boxes.find(box.value);
  if (it == g_boxes.end()) return false;
  for (const BoxButton& b : it->second->buttons)
    if (ItemLabel(b.label) == label) return MessageBoxButtonCentre(box, b.id, pt);
  return false;
}

std::string MessageBoxText(HWND box) {
  auto it = g_boxes.find(box.value);
  // An unknown window and a box without text both give an empty string.
  return it == g_boxes.end() ? std::string() : it->second->text;
}

}  // namespace win::user
