/*
 * Draws dialogs as raised grey panels on systems before 4.0. SubclassDialogButtons puts look
 * procedures in front of check boxes, radio buttons and group boxes; these paint the control and
 * pass other messages on to its saved procedure. PaintDialogFrame paints over the finished frame
 * and adds insets around the fields, while DialogCtlColor supplies the grey brush whatever the
 * version. Pens come from the shared interface objects, or are made for a single drawing when
 * those are null.
 */
#include "ui/DialogLook.h"

#include <cstring>

#include "base/AppState.h"
#include "base/Version.h"
#include "res/misc.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"

namespace {

WNDPROC g_checkProc;
WNDPROC g_radioProc;
WNDPROC g_groupProc;

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(127, 127, 127);

bool ClassIs(HWND hwnd, const char* name) {
  char cls[80];
  GetClassName(hwnd, cls, sizeof cls);
  return lstrcmpi(cls, name) == 0;
}

// Lends the shared pen or, when it is null, makes one and notes it in *made. Only a pen noted
// there is the caller's to delete, once it is no longer selected.
HPEN AppPen(HPEN shared, COLORREF c, HPEN* made) {
  if (shared) return shared;
  *made = CreatePen(PS_SOLID, 1, c);
  return *made;
}

// LineTo leaves out the end point, so callers pass an end one past the last pixel: from 0 to 5
// paints 0 to 4.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

void DrawCheckOrRadio(HWND hwnd, HDC dc, int bitmap_id) {
  const UINT state = static_cast<UINT>(SendMessage(hwnd, BM_GETSTATE, 0, 0));
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBITMAP bm = LoadBitmap(AppInstance(), MAKEINTRESOURCE(bitmap_id));
  if (bm) {
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
      HGDIOBJ old = SelectObject(mem, bm);
      // The bitmap is a strip of 15-pixel cells, a normal and a pushed one for each check state.
      // Checked (1) and pushed gives 1 * 30 + 15 = 45, the fourth cell.
      const int sx = static_cast<int>(state & 3) * 30 + ((state & BST_PUSHED) ? 15 : 0);
      BitBlt(dc, 0, (rc.bottom - 14) / 2, 15, 15, mem, sx, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    DeleteObject(bm);
  }
  char text[256];
  if (GetWindowText(hwnd, text, sizeof text) > 0) {
    HFONT font(static_cast<uint16_t>(SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0)));
    HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? RGB(0, 0, 0) : kDarkGrey);
    RECT t{18, 1, rc.right, rc.bottom};
    DrawText(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER);
    if (old) SelectObject(dc, old);
  }
}

LRESULT PictureLook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WNDPROC own, int bitmap_id) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawCheckOrRadio(hwnd, dc, bitmap_id);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE: {
      // On these messages the button's own procedure would paint its standard picture directly, so
      // its redrawing is off while the state changes; the invalidation then brings a WM_PAINT that
      // draws ours.
      const UINT before = static_cast<UINT>(CallWindowProc(own, hwnd, BM_GETSTATE, 0, 0));
      CallWindowProc(own, hwnd, WM_SETREDRAW, FALSE, 0);
      LRESULT r = CallWindowProc(own, hwnd, msg, wp, lp);
      CallWindowProc(own, hwnd, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      const UINT after = static_cast<UINT>(CallWindowProc(own, hwnd, BM_GETSTATE, 0, 0));
      // A press has to show while the button is held down, so a changed pushed bit is painted at
      // once instead of waiting for a queued WM_PAINT.
      if (msg == BM_SETSTATE && ((before ^ after) & BST_PUSHED)) UpdateWindow(hwnd);
      return r;
    }
    default:
      return CallWindowProc(own, hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK CheckBoxLookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return PictureLook(hwnd, msg, wp, lp, g_checkProc, IDB_CHECK);
}

LRESULT CALLBACK RadioButtonLookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return PictureLook(hwnd, msg, wp, lp, g_radioProc, IDB_RADIO);
}

// Etches the frame as a white rectangle with a grey one over it, one pixel up and left. The top
// edge runs through the middle of the title: with cy 16, grey is at row 7 and white at row 8.
void PaintGroupBox(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  HFONT font(static_cast<uint16_t>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : HGDIOBJ();
  SIZE a{};
  GetTextExtentPoint(dc, "A", 1, &a);
  const int cx = a.cx, cy = a.cy;
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  // A rectangle drawn with the null pen ends one pixel short at the right and bottom, hence the +
  // 1 on both.
  Rectangle(dc, cx, rc.top, rc.right + 1, rc.top + cy + 1);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, rc.left + 1, rc.top + cy / 2, rc.right, rc.bottom);
  HPEN made;
  SelectObject(dc, AppPen(AppInterfaceObjects().greyPen, kDarkGrey, &made));
  Rectangle(dc, rc.left, rc.top + cy / 2 - 1, rc.right - 1, rc.bottom - 1);
  char text[256];
  if (GetWindowText(hwnd, text, sizeof text) > 0) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kLightGrey);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? RGB(0, 0, 0) : kDarkGrey);
    TextOut(dc, cx, rc.top, text, static_cast<int>(std::strlen(text)));
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  if (old_font) SelectObject(dc, old_font);
  if (made) DeleteObject(made);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK GroupBoxLookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PaintGroupBox(hwnd);
    return 0;
  }
  return CallWindowProc(g_groupProc, hwnd, msg, wp, lp);
}

void Subclass(HWND hwnd, WNDPROC look, WNDPROC* own) {
  WNDPROC current = LongToProc(GetWindowLong(hwnd, GWL_WNDPROC));
  if (current == look) return;
  // Only the first control's procedure is kept and later ones are called through it, so controls
  // given the same look must share one original procedure.
  if (!*own) *own = current;
  SetWindowLong(hwnd, GWL_WNDPROC, ProcToLong(look));
  InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

bool DrawsOwnDialogLook() { return (GetWindowsVersion() & 0xFFFF) < 0x0400; }

void SubclassDialogButtons(HWND dialog) {
  if (!DrawsOwnDialogLook()) return;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!ClassIs(c, "Button")) continue;
    switch (GetWindowLong(c, GWL_STYLE) & 0x0F) {
      case 2: case 3: case 5: case 6:
        Subclass(c, CheckBoxLookProc, &g_checkProc);
        break;
      case 4: case 9:
        Subclass(c, RadioButtonLookProc, &g_radioProc);
        break;
      case 7:
        Subclass(c, GroupBoxLookProc, &g_groupProc);
        break;
      default:
        break;
    }
  }
}

HBRUSH DialogCtlColor(HWND, UINT, HDC dc, LPARAM lp) {
  HWND control(static_cast<uint16_t>(LOWORD(lp)));
  const UINT type = HIWORD(lp);
  bool grey = type == CTLCOLOR_BTN || type == CTLCOLOR_DLG || type == CTLCOLOR_STATIC;
  // The handle may be the combo box or a list inside it, so both are tried. The two style bits
  // must equal CBS_DROPDOWN exactly: CBS_DROPDOWNLIST, which is 3, gets no grey brush.
  if (type == CTLCOLOR_LISTBOX && control) {
    HWND combo = ClassIs(control, "Combobox") ? control : GetParent(control);
    grey = combo && ClassIs(combo, "Combobox") && (GetWindowLong(combo, GWL_STYLE) & 3) == CBS_DROPDOWN;
  }
  if (!grey) return HBRUSH();
  SetBkMode(dc, TRANSPARENT);
  return HBRUSH(GetStockObject(LTGRAY_BRUSH));
}

void DrawDialogFrame(HWND dialog) {
  HDC dc = GetWindowDC(dialog);
  if (!dc) return;
  RECT wr, cr;
  GetWindowRect(dialog, &wr);
  GetClientRect(dialog, &cr);
  // The window DC starts at the outer corner. H is the height plus one, so H - 2 is the last row,
  // while W - 1 is the last column.
  const int W = wr.right - wr.left, H = wr.bottom - wr.top + 1;
  const int caption = (GetWindowLong(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  // Border thickness is half of what the client area leaves over: a width of 408 around a client
  // of 400 gives (409 - 400) / 2 = 4.
  const int bx = (W + 1 - cr.right) / 2;
  const int by = (H - caption - cr.bottom) / 2;
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  Rectangle(dc, 0, 0, bx + 1, H + 1);
  Rectangle(dc, W - bx, 0, W + 2, H + 1);
  Rectangle(dc, 0, 0, W + 2, by + 1);
  Rectangle(dc, 0, H - by - 1, W + 2, H + 1);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 1, H - 1);
  LineTo(dc, 1, 1);
  LineTo(dc, W - 1, 1);
  HPEN made;
  SelectObject(dc, AppPen(AppInterfaceObjects().greyPen, kDarkGrey, &made));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, W, H - 1);
  Line(dc, W - 1, 0, W - 1, H - 1);
  Line(dc, 0, H - 2, W, H - 2);
  Line(dc, W - 2, 1, W - 2, H - 2);
  Line(dc, 1, H - 3, W - 1, H - 3);
  if (caption) {
    MoveTo(dc, bx, caption + by - 2);
    LineTo(dc, bx, by - 1);
    LineTo(dc, W - 1 - bx, by - 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, bx, caption + by - 1);
    LineTo(dc, W - 1 - bx, caption + by - 1);
    LineTo(dc, W - 1 - bx, by - 2);
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  if (made) DeleteObject(made);
  ReleaseDC(dialog, dc);
}

// Draws two one-pixel rings outside r, dark at the top left and light at the bottom right. For r
// (10, 10, 50, 30) they cover columns 8 to 51 and rows 8 to 31. The order matters, as later lines
// overwrite shared corner pixels.
void DrawControlInset(HDC dc, const RECT& r) {
  HPEN made_grey, made_light;
  HGDIOBJ old = SelectObject(dc, AppPen(AppInterfaceObjects().greyPen, kDarkGrey, &made_grey));
  Line(dc, r.left - 2, r.bottom + 1, r.left - 2, r.top - 2);
  Line(dc, r.left - 2, r.top - 2, r.right + 2, r.top - 2);
  Line(dc, r.left - 1, r.bottom + 1, r.left - 1, r.top - 1);
  Line(dc, r.left - 1, r.top - 1, r.right + 1, r.top - 1);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, r.left - 1, r.bottom + 1, r.right + 2, r.bottom + 1);
  Line(dc, r.right + 1, r.top - 1, r.right + 1, r.bottom + 2);
  SelectObject(dc, AppPen(AppInterfaceObjects().lightGreyPen, kLightGrey, &made_light));
  Line(dc, r.left - 1, r.bottom, r.right + 1, r.bottom);
  Line(dc, r.right, r.top - 1, r.right, r.bottom + 1);
  SelectObject(dc, old);
  if (made_grey) DeleteObject(made_grey);
  if (made_light) DeleteObject(made_light);
}

namespace {
// A child's client rectangle in the coordinates of `window`.
RECT ClientIn(HWND child, HWND window) {
  RECT rc;
  GetClientRect(child, &rc);
  POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  MapWindowPoints(child, window, pts, 2);
  return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}
void Shrink(RECT* r) {
  ++r->left;
  ++r->top;
  --r->right;
  --r->bottom;
}
}  // namespace

void DrawControlInsets(HDC dc, HWND window) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    RECT r;
    if (ClassIs(c, "Edit")) {
      // Shrinking by one puts the inset's inner ring on the outermost client pixels and its outer
      // ring just beyond. Scroll bars lie outside the client area, so their size is added back.
      r = ClientIn(c, window);
      Shrink(&r);
      if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
      if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    } else if (ClassIs(c, "Listbox")) {
      r = ClientIn(c, window);
      if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
    } else if (ClassIs(c, "Combobox")) {
      // With an edit field the inset goes round that field only, without a child round the whole
      // box; a box whose first child is something else gets none.
      HWND inner = GetWindow(c, GW_CHILD);
      if (inner && ClassIs(inner, "Edit")) {
        r = ClientIn(inner, window);
        Shrink(&r);
      } else if (!inner) {
        r = ClientIn(c, window);
        Shrink(&r);
        if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
      } else {
        continue;
      }
    } else {
      continue;
    }
    DrawControlInset(dc, r);
  }
}

BOOL PaintDialogFrame(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (!DrawsOwnDialogLook()) return FALSE;
  switch (msg) {
    case WM_NCPAINT:
      // The default drawing must come first, since the frame goes over it; TRUE then keeps the
      // dialog manager from drawing it again.
      DefWindowProc(dialog, msg, wp, lp);
      DrawDialogFrame(dialog);
      return TRUE;
    case WM_ACTIVATE:
      DrawDialogFrame(dialog);
      return TRUE;
    case WM_PAINT: {
      DrawDialogFrame(dialog);
      HDC dc = GetDC(dialog);
      SetMapMode(dc, MM_TEXT);
      SetWindowOrg(dc, 0, 0);
      SetViewportOrg(dc, 0, 0);
      DrawControlInsets(dc, dialog);
      ReleaseDC(dialog, dc);
      // FALSE lets the dialog go on with its own painting; GetDC, unlike BeginPaint, has left the
      // update region in place for that.
      return FALSE;
    }
    default:
      return FALSE;
  }
}

BOOL IsSpinControl(HWND hwnd) { return ClassIs(hwnd, "ZGMicroScroll"); }

int32_t GetEditSelection(HWND edit, int32_t* start, int32_t* end) {
  // Both positions come packed in one answer, start low and end high: 0x00050002 means 2 to 5.
  const LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  if (start) *start = LOWORD(sel);
  if (end) *end = HIWORD(sel);
  return HIWORD(sel);
}

bool DialogLookMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, BOOL* result) {
  if (PaintDialogFrame(dialog, msg, wp, lp)) {
    *result = TRUE;
    return true;
  }
  // Answered in every version, unlike the frame. A null brush still counts as handled, with
  // *result 0.
  if (msg == WM_CTLCOLOR) {
    *result = static_cast<BOOL>(DialogCtlColor(dialog, msg, HDC(static_cast<uint16_t>(wp)), lp).value);
    return true;
  }
  return false;
}
