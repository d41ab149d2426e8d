// The axis title bar's window: its buttons, editor and scroll bar, their
// layout, its painting and the divider dragged to change its height.
#include "shell/AxisTitleBar.h"

#include <algorithm>
#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "chart/PageChanged.h"
#include "res/misc.h"
#include "res/textdlg.h"
#include "shell/AxisTitleBarParts.h"
#include "shell/Messages.h"
#include "shell/PageWindow.h"
#include "shell/TextBar.h"
#include "text/editor/TextEditor.h"
#include "win/gdi.h"

namespace {

constexpr int kMinHeight = 80;   // pixels
constexpr int kRoomAbove = 120;  // the page window keeps at least this much
constexpr int kDividerGrip = 4;  // the top rows that resize
constexpr int kCaptionLeft = 146;

struct BarButton {
  int id;
  const char* bitmap;
  int x;
};
// Buttons are 25 pixels wide and stand 24 apart within a set, so neighbours share a one-pixel edge
// (7, 31, 55). A step of 31 separates the sets, as from 55 to 86.
constexpr BarButton kButtons[] = {
    {IDC_BAR_AT_BEGIN, "atbgn", 7}, {IDC_BAR_AT_CENTRE, "atctr", 31},    {IDC_BAR_AT_END, "atend", 55},
    {IDC_BAR_FONT, "tbfont", 86},   {IDC_BAR_GREEK, "tbgreek", 110},     {IDC_BAR_SUPER, "tbsuper", 141},
    {IDC_BAR_SUB, "tbsub", 165},    {IDC_BAR_PARAGRAPH, "tbparag", 196},
};

// Window long 0 holds the request the bar owns, or null while the bar is empty; callers must allow
// for null.
AxisTitleRequest* RequestOf(HWND bar) { return reinterpret_cast<AxisTitleRequest*>(GetWindowLong(bar, 0)); }

HWND PageOf(HWND bar) { return GetParent(bar); }

void CreateChildren(HWND bar) {
  // The look is a global that applies to buttons as they are created, so it is set before each
  // CreateWindow and put back after the loop.
  const int16_t look = g_pictureButtonLook;
  for (const BarButton& b : kButtons) {
    // The position buttons stay down when chosen; the others spring back.
    g_pictureButtonLook = b.id <= IDC_BAR_AT_END ? 0 : 1;
    CreateWindow("ZCPButton", b.bitmap, WS_CHILD | WS_VISIBLE, b.x, 7, 25, 22, bar, HMENU(static_cast<uint16_t>(b.id)),
                 AppInstance(), nullptr);
  }
  g_pictureButtonLook = look;
  // The 10 by 10 sizes here and below are placeholders until WM_SIZE runs LayoutBar.
  HWND editor = CreateWindow("ZCEditRect", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, bar,
                             HMENU(uint16_t{IDC_TEXT_EDITOR}), AppInstance(), nullptr);
  HWND scroll = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 10, 10, bar,
                             HMENU(uint16_t{IDC_EDITOR_VSCROLL}), AppInstance(), nullptr);
  EditorScrollBarRequest attach{scroll, 0, 0};
  if (editor && scroll) SendMessage(editor, kEditControl, kControlScrollBar, PtrToLParam(&attach));
  struct Push {
    int id;
    const char* text;
  };
  for (const Push& p : {Push{IDC_BAR_STYLE, "Style..."}, Push{IDC_BAR_PREVIEW, "Preview"}, Push{IDOK, "Close"}})
    CreateWindow("button", p.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, bar,
                 HMENU(static_cast<uint16_t>(p.id)), AppInstance(), nullptr);
}

void LayoutBar(HWND bar) {
  RECT c;
  GetClientRect(bar, &c);
  const SIZE b = GetButtonSize();
  const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
  const int y = b.cy + 14;
  // With 64 by 22 buttons, a 16 pixel scroll bar and a 600 by 150 client area, y is 36 and the
  // editor gets 570 by 107. The minimum of 1 keeps a very small bar from producing negative sizes.
  const int width = std::max<int>(1, c.right - bar_width - 14), height = std::max<int>(1, c.bottom - y - 7);
  MoveWindow(GetDlgItem(bar, IDC_TEXT_EDITOR), 7, y, width, height, TRUE);
  // One pixel taller at both ends than the editor beside it.
  MoveWindow(GetDlgItem(bar, IDC_EDITOR_VSCROLL), 7 + width, y - 1, bar_width, height + 2, TRUE);
  // Sets the three push buttons against the right edge: with 64 pixel buttons in a width of 600
  // they start at 387, 458 and 529, leaving 7 pixels at the end.
  int x = c.right - 3 * b.cx - 21;
  for (int id : {IDC_BAR_STYLE, IDC_BAR_PREVIEW, IDOK}) {
    MoveWindow(GetDlgItem(bar, id), x, 7, b.cx, b.cy, TRUE);
    x += b.cx + 7;
  }
  InvalidateRect(bar, nullptr, TRUE);
}

void PaintBar(HWND bar, const AxisTitleRequest* request) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT c;
  GetClientRect(bar, &c);
  FillRect(dc, &c, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Black on row 0 and white on row 2, with grey left between them, mark the edge that can be
  // dragged.
  MoveTo(dc, 0, 0);
  LineTo(dc, c.right, 0);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 0, 2);
  LineTo(dc, c.right, 2);
  SelectObject(dc, old_pen);
  if (request) {
    const SIZE b = GetButtonSize();
    HFONT font = AppMessageWindows().normal_font;
    HGDIOBJ old_font = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT text{kCaptionLeft, 7, c.right - 2 * b.cx - 14, 7 + b.cy};
    // The caption is drawn in white and then in black one pixel lower and to the right, which
    // leaves a light edge on its upper left.
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, request->caption, -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(&text, 1, 1);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, request->caption, -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
  }
  if (HWND editor = GetDlgItem(bar, IDC_TEXT_EDITOR)) {
    RECT e;
    GetWindowRect(editor, &e);
    // The scroll bar adjoins the editor on the right, so widening the rectangle puts both inside
    // one frame.
    e.right += GetSystemMetrics(SM_CXVSCROLL);
    // The rectangle's corners are converted as two points, left with top and right with bottom.
    ScreenToClient(bar, reinterpret_cast<POINT*>(&e.left));
    ScreenToClient(bar, reinterpret_cast<POINT*>(&e.right));
    DrawSunkenFrame(dc, &e, FALSE);
  }
  EndPaint(bar, &ps);
}

// ---- The divider ---------------------------------------------------------------------------

int PageClientHeight(HWND bar) {
  RECT c;
  GetClientRect(PageOf(bar), &c);
  return c.bottom;
}

// The bar's height with its top at the point (bar coordinates).
int HeightAt(HWND bar, POINT p) {
  // Goes through screen coordinates to those of the page. The bar's bottom stays put while its top
  // moves, so a bottom at 400 and a pointer at 280 give a height of 120.
  ClientToScreen(bar, &p);
  ScreenToClient(PageOf(bar), &p);
  RECT b;
  GetWindowRect(bar, &b);
  POINT bottom{b.left, b.bottom};
  ScreenToClient(PageOf(bar), &bottom);
  return bottom.y - p.y;
}

// A page 400 pixels high allows bar heights from 80 to 280.
bool HeightAllowed(HWND bar, int height) {
  return height >= kMinHeight && height <= PageClientHeight(bar) - kRoomAbove;
}

// The result is in page coordinates, as InvertDividerLine expects: two rows high across the whole
// page.
RECT DividerLineRect(HWND bar, POINT p) {
  ClientToScreen(bar, &p);
  ScreenToClient(PageOf(bar), &p);
  RECT c;
  GetClientRect(PageOf(bar), &c);
  return RECT{0, p.y, c.right, p.y + 2};
}

void InvertDividerLine(HWND bar, const RECT& line) {
  HDC dc = GetDC(PageOf(bar));
  // R2_NOT inverts the pixels, so drawing the same line twice restores them. The drag code depends
  // on this: each line drawn must be inverted once more at the same place, which is why the
  // request remembers it.
  SetROP2(dc, R2_NOT);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  // With the null pen Rectangle stops one pixel short on the right and at the bottom; the added 1
  // makes up for it.
  Rectangle(dc, line.left, line.top, line.right + 1, line.bottom + 1);
  SelectObject(dc, old_pen);
  SelectObject(dc, old);
  ReleaseDC(PageOf(bar), dc);
}

// Every press captures the mouse and sets `dragging`, but only a press in the top four rows starts
// a resize. Both flags matter later: DividerUp has to release the capture even when nothing was
// resized.
void DividerDown(HWND bar, AxisTitleRequest* r, POINT p) {
  SetCapture(bar);
  r->dragging = true;
  r->start = p;
  r->resizing = p.y < kDividerGrip;
  if (!r->resizing) return;
  r->line = DividerLineRect(bar, p);
  InvertDividerLine(bar, r->line);
  ShowStatusId(IDS_DRAG_DIVIDER);
}

void DividerMove(HWND bar, AxisTitleRequest* r, POINT p) {
  // Outside the allowed heights the line stays at its last valid place instead of following the
  // pointer.
  if (!r->resizing || !HeightAllowed(bar, HeightAt(bar, p))) return;
  const RECT line = DividerLineRect(bar, p);
  // Pointer movement along the same row needs no redrawing, which avoids flicker.
  if (line.top == r->line.top) return;
  InvertDividerLine(bar, r->line);
  r->line = line;
  InvertDividerLine(bar, r->line);
}

void DividerUp(HWND bar, AxisTitleRequest* r, POINT p) {
  r->dragging = false;
  ReleaseCapture();
  if (!r->resizing) return;
  r->resizing = false;
  // Takes the line off the screen before the layout changes beneath it.
  InvertDividerLine(bar, r->line);
  ShowStatusId(0);
  // A click on the divider without vertical movement leaves the height alone.
  if (p.y == r->start.y) return;
  // The release point may lie outside the range that DividerMove enforced, so it is clamped again.
  // The inner maximum keeps the bounds in order on a low page: at 150 pixels the upper limit would
  // be 30, so both bounds become 80.
  TextBarHeight() = std::clamp(HeightAt(bar, p), kMinHeight, std::max(kMinHeight, PageClientHeight(bar) - kRoomAbove));
  HWND page = PageOf(bar);
  UpdatePageView(page);
  LayoutPageWindow(page);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CreateBar(HWND bar, const CREATESTRUCT* cs) {
  // Without a request the bar waits empty for one (EditControl 0).
  auto* r = static_cast<AxisTitleRequest*>(cs ? cs->lpCreateParams : nullptr);
  if (r) r->bar = bar;
  // Stored before the children are created, so a notification sent during their creation already
  // finds the request.
  SetWindowLong(bar, 0, reinterpret_cast<LONG_PTR>(r));
  CreateChildren(bar);
  if (r) {
    LoadAxisTitleIntoBar(bar, r);
    ShowTitlePosition(bar, r);
  }
  SetFocus(GetDlgItem(bar, IDC_TEXT_EDITOR));
  return 0;
}

LRESULT BarControl(HWND bar, AxisTitleRequest* r, WPARAM code, LPARAM lp) {
  switch (code) {
    case 0: {
      auto* next = LParamToPtr<AxisTitleRequest>(lp);
      if (!next) return 0;
      // The bar owns its request and frees the old one without storing its text. A sender who
      // wants to keep the edits has to send code 1 first.
      delete r;
      next->bar = bar;
      SetWindowLong(bar, 0, reinterpret_cast<LONG_PTR>(next));
      LoadAxisTitleIntoBar(bar, next);
      ShowTitlePosition(bar, next);
      InvalidateRect(bar, nullptr, TRUE);
      return 1;
    }
    case 1: return r ? StoreAxisTitleFromBar(bar, r) : 0;  // 0 too without an axis
    case 2: InvalidatePageChild(PageOf(bar), TRUE); return 1;
    case 3: SetPageModified(PageOf(bar)); return 1;
    case 4:
      if (r) ShowTitlePosition(bar, r);
      return 1;
    default: return 0;
  }
}

void CommitAndClose(HWND bar, AxisTitleRequest* r) {
  // A failed store leaves the bar open with the text still in it, unlike WM_CLOSE, which closes
  // whatever the store answers.
  if (r && StoreAxisTitleFromBar(bar, r)) DestroyWindow(bar);
}

}  // namespace

SIZE GetButtonSize() {
  const LONG units = GetDialogBaseUnits();
  // The base units are the average character width and height, so a font of 8 by 16 gives a button
  // of 64 by 22 pixels.
  return SIZE{8 * LOWORD(units), 11 * HIWORD(units) / 8};
}

LRESULT TextBarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp) {
  // During WM_CREATE nothing has been stored yet; CreateBar takes the request from the creation
  // parameters.
  AxisTitleRequest* r = msg == WM_CREATE ? nullptr : RequestOf(bar);
  // The casts keep the sign. While the mouse is captured it can be above the bar, and a y of -5
  // would otherwise read as 65531.
  const POINT p{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
  switch (msg) {
    case WM_CREATE: return CreateBar(bar, LParamToPtr<const CREATESTRUCT>(lp));
    case WM_SIZE: LayoutBar(bar); return 0;
    case WM_PAINT: PaintBar(bar, r); return 0;
    case WM_CTLCOLOR:
      SetBkMode(HDC(static_cast<uint16_t>(wp)), TRANSPARENT);
      // The same grey as PaintBar's background, so the controls blend in.
      return static_cast<LRESULT>(HBRUSH(GetStockObject(LTGRAY_BRUSH)).value);
    case kBarControl: return BarControl(bar, r, wp, lp);
    // The scroll bar is a child of the bar and reports here, so its messages are passed on to the
    // editor it belongs to.
    case WM_VSCROLL: return SendMessage(GetDlgItem(bar, IDC_TEXT_EDITOR), WM_VSCROLL, wp, lp);
    case WM_MOUSEMOVE:
      if (r && r->dragging)
        DividerMove(bar, r, p);
      else
        SetCursor(LoadCursor(HINSTANCE(), p.y < kDividerGrip ? IDC_SIZENS : IDC_ARROW));
      return 0;
    case WM_LBUTTONDOWN:
      if (r) DividerDown(bar, r, p);
      return 0;
    case WM_LBUTTONUP:
      if (r && r->dragging) DividerUp(bar, r, p);
      return 0;
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(wp));
      if (!r) {
        // An empty bar has nothing to store, so Close and Cancel both just destroy it.
        if (id == IDOK || id == IDCANCEL) DestroyWindow(bar);
        return 0;
      }
      if (id == IDC_TEXT_EDITOR) {
        // The control's id arrives in wParam and its notification code in the high word of lParam.
        const UINT code = HIWORD(lp);
        if (code == kEditorTextChanged) BarControl(bar, r, 3, 0);
        if (code == kEditorFormatsChanged) BarControl(bar, r, 4, 0);
      } else if (id == IDOK) {
        CommitAndClose(bar, r);
      } else if (id == IDCANCEL) {
        // Cancel closes without storing the text.
        DestroyWindow(bar);
      } else {
        TextBarButton(bar, r, id);
      }
      return 0;
    }
    case WM_CLOSE:
      if (r) StoreAxisTitleFromBar(bar, r);
      DestroyWindow(bar);
      return 0;
    case WM_DESTROY: {
      // Every way of closing ends here, so this is where the last request is freed. Clearing the
      // window long keeps later messages from reaching it.
      delete r;
      SetWindowLong(bar, 0, 0);
      // Posted rather than sent, so the page lays itself out once the bar is gone.
      PostMessage(PageOf(bar), WM_SIZE, 0, 0);
      return 0;
    }
    default: break;
  }
  return DefWindowProc(bar, msg, wp, lp);
}
