// The status text control and the picture button.
#include <cstring>
#include <string>

#include "res/misc.h"
#include "shell/Messages.h"
#include "base/MessageWindows.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

int16_t g_pictureButtonLook = 0;

namespace {

constexpr int kStatusChars = 98;
constexpr int kBitmapNameChars = 79;
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

// The stock font stands in while the normal font has not been made.
HFONT InterfaceFont() {
  HFONT f = AppMessageWindows().normal_font;
  return f ? f : HFONT(GetStockObject(ANSI_VAR_FONT));
}

// GetWindowText counts the terminator, hence the + 1; with a buffer of 128, `max_chars` may be at
// most 127.
std::string WindowTextOf(HWND hwnd, int max_chars) {
  char buf[128] = "";
  GetWindowText(hwnd, buf, max_chars + 1);
  return buf;
}

void PaintStatus(HWND hwnd) {
  // Must come before BeginPaint: it widens the update region to the whole control, so box and text
  // are redrawn complete even when only a corner was uncovered.
  InvalidateRect(hwnd, nullptr, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  // Leaves room for the frame, which is drawn outside the box: a control of 100 by 20 gets the box
  // 2, 2, 97, 17.
  RECT box{c.left + 2, c.top + 2, c.right - 3, c.bottom - 3};
  DrawSunkenFrame(dc, &box, TRUE);
  std::string text = WindowTextOf(hwnd, kStatusChars);
  HGDIOBJ old_font = SelectObject(dc, InterfaceFont());
  int old_mode = SetBkMode(dc, TRANSPARENT);
  RECT text_rect{box.left + 2, box.top, box.right, box.bottom};
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (GetDlgCtrlID(hwnd) == IDC_CENTRED_STATUS) format |= DT_CENTER;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &text_rect, format);
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

// Draws the text twice from the same origin, white on red up to the split and black on grey after
// it, each clipped to its part, so a letter on the split changes colour midway. Nothing is stored:
// the next WM_PAINT brings back the plain status text.
void PaintProgress(HWND hwnd, int percent, const char* given) {
  std::string text = given ? std::string(given) : WindowTextOf(hwnd, kStatusChars);
  RECT c;
  GetClientRect(hwnd, &c);
  RECT inner{c.left + 2, c.top + 2, c.right - 2, c.bottom - 2};
  // In a control 104 wide the inner part runs from 2 to 102, so 45 percent splits at 47.
  // Percentages below 0 or above 100 are held at the edges.
  int split = inner.left + MulDiv(percent, inner.right - inner.left, 100);
  if (split < inner.left) split = inner.left;
  if (split > inner.right) split = inner.right;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old_font = SelectObject(dc, InterfaceFont());
  const auto count = static_cast<UINT>(text.size());
  RECT done{inner.left, inner.top, split, inner.bottom};
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(255, 0, 0));
  ExtTextOut(dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &done, text.c_str(), count, nullptr);
  RECT rest{split, inner.top, inner.right, inner.bottom};
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, kLightGrey);
  ExtTextOut(dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &rest, text.c_str(), count, nullptr);
  SelectObject(dc, old_font);
  ReleaseDC(hwnd, dc);
}

// An unchanged state costs no repaint; a changed one is painted at once by UpdateWindow instead of
// waiting for the message queue.
void SetButtonState(HWND hwnd, WORD state) {
  if (GetWindowWord(hwnd, PB_STATE) == state) return;
  SetWindowWord(hwnd, PB_STATE, state);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The id travels in wParam and again in the high word of lParam; the low word, where a control's
// handle would be, is 0.
void NotifyParent(HWND hwnd) {
  const int id = GetDlgCtrlID(hwnd);
  SendMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, id));
}

// The window long is 32 bits wide but holds a 16-bit handle, so only the low word is taken.
HBITMAP ButtonBitmap(HWND hwnd, int offset) {
  return HBITMAP(static_cast<uint16_t>(GetWindowLong(hwnd, offset)));
}

}  // namespace

LRESULT StatusTextWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintStatus(hwnd);
      return 0;
    case WM_COMMAND:
      PaintProgress(hwnd, static_cast<int>(wParam), LParamToPtr<const char>(lParam));
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT PictureButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      // The name is read once, here; changing the window text later does not change the pictures.
      std::string name = WindowTextOf(hwnd, kBitmapNameChars);
      SetWindowLong(hwnd, PB_PRESSED_BITMAP, LoadBitmap(HINSTANCE(), name.c_str()).Word());
      SetWindowLong(hwnd, PB_NORMAL_BITMAP, LoadBitmap(HINSTANCE(), (name + "o").c_str()).Word());
      SetWindowWord(hwnd, PB_STATE, 0);
      // Each button keeps its own copy, so setting the global again affects only buttons created
      // afterwards.
      SetWindowWord(hwnd, PB_BEHAVIOUR, static_cast<WORD>(g_pictureButtonLook));
      SetWindowWord(hwnd, PB_CAPTURE, 0);
      break;
    }
    case WM_DESTROY:
      // The button owns both bitmaps. The longs are zeroed so that no deleted handle stays behind
      // in them.
      for (int offset : {PB_PRESSED_BITMAP, PB_NORMAL_BITMAP}) {
        if (HBITMAP b = ButtonBitmap(hwnd, offset)) DeleteObject(b);
        SetWindowLong(hwnd, offset, 0);
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      bool pressed = GetWindowWord(hwnd, PB_STATE) == 1;
      DrawBitmapAt(dc, 0, 0, ButtonBitmap(hwnd, pressed ? PB_PRESSED_BITMAP : PB_NORMAL_BITMAP));
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Lets the parent set the pressed look; no notification goes back.
    case WM_COMMAND:
      SetButtonState(hwnd, static_cast<WORD>(wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // With behaviour 1 the button goes down and waits for the release. Otherwise the parent is
      // told at once and the look is left to it, through WM_COMMAND.
      if (GetWindowWord(hwnd, PB_BEHAVIOUR) == 1) {
        SetButtonState(hwnd, 1);
        // With the capture, a release outside the button still arrives here and can lift it.
        SetCapture(hwnd);
        SetWindowWord(hwnd, PB_CAPTURE, 1);
      } else {
        NotifyParent(hwnd);
      }
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // A release whose press did not start on this button is ignored.
      if (GetWindowWord(hwnd, PB_CAPTURE)) {
        // Capture and pressed look are undone before the parent hears of the click, so a dialog
        // opened by the command finds the mouse free and the button up.
        ReleaseCapture();
        SetWindowWord(hwnd, PB_CAPTURE, 0);
        SetButtonState(hwnd, 0);
        RECT c;
        GetClientRect(hwnd, &c);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // Releasing outside cancels the click. The coordinates are signed, since a captured mouse
        // may be left of or above the button, at x = -3 for example; the right and bottom edges
        // themselves still count as inside.
        if (x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) NotifyParent(hwnd);
      }
      break;
    case WM_USER:
      // Only the three words are answered.
      if (wParam == PB_STATE || wParam == PB_BEHAVIOUR || wParam == PB_CAPTURE)
        return GetWindowWord(hwnd, static_cast<int>(wParam));
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
