// The symbol picker: 52 buttons in three rows of up to 18, each showing its
// character in the Symbol font (black when up, white when down); a click
// types that character at the editor's caret.
#include <algorithm>
#include <new>

#include "base/FontRecord.h"
#include "base/MessageBox.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextRuler.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"

namespace {

constexpr int kWidth = 386, kHeight = 71;
constexpr int kButton = 21, kFirst = 3, kPerRow = 18;
constexpr int kButtonState = 0, kUpBitmap = 4, kDownBitmap = 0;  // the picture button's window longs

constexpr uint16_t kGreek[] = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
                               0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
                               0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D,
                               0x6E, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A};
constexpr uint16_t kMath[] = {0x22, 0x24, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2D, 0x2F, 0x40, 0x5B, 0x5C, 0x5D,
                              0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0xE2, 0xE4, 0xE0, 0xE5, 0xC4, 0xC5, 0xC9,
                              0xC6, 0xF2, 0xD6, 0xDC, 0xA3, 0xA5, 0x70, 0x66, 0xE1, 0xF1, 0xD1, 0xAA, 0xBA,
                              0xBF, 0xAC, 0xBC, 0xA1, 0xAB, 0xA6, 0xDF, 0xB6, 0xB5, 0xB1, 0xB0, 0xB7, 0xA8};
// CreatePicker walks 52 entries of whichever table it is given, so both must have exactly that
// many.
static_assert(std::size(kGreek) == 52 && std::size(kMath) == 52);

// Allocated by ShowSymbolPicker and kept in the picker's window long 0. Once the window exists,
// its WM_DESTROY frees the record.
struct Picker {
  HWND editor;
  bool greek;
};

HBITMAP ButtonBitmap(HWND button, int offset) { return HBITMAP(static_cast<uint16_t>(GetWindowLong(button, offset))); }

// The character centred 3 pixels from the top of one of the button's bitmaps.
void DrawCharacter(HDC mem, HBITMAP bitmap, char code, COLORREF colour) {
  // A button without this bitmap simply stays without the character in that state.
  if (!bitmap) return;
  HGDIOBJ old = SelectObject(mem, bitmap);
  SetTextColor(mem, colour);
  RECT r{0, 3, kButton, kButton};
  DrawText(mem, &code, 1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // The bitmap is taken out of the context again because it can be selected into only one at a
  // time, and the next call or the button needs it free.
  SelectObject(mem, old);
}

void CreateSymbolButton(HWND window, HDC mem, int index, uint16_t code) {
  // Buttons fill the rows from left to right. Index 20 is column 2 of row 1, at x = 3 + 42 = 45
  // and y = 3 + 21 = 24.
  const int x = kFirst + kButton * (index % kPerRow), y = kFirst + kButton * (index / kPerRow);
  // The child id carries the character code as an offset from IDM_EDITOR_SYMBOL, which WM_COMMAND
  // subtracts again. The characters are drawn once into the button's own bitmaps, so the picker
  // has no character drawing in its WM_PAINT.
  HWND button = CreateWindow("ZCPButton", "blank", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, kButton, kButton, window,
                             HMENU(static_cast<uint16_t>(IDM_EDITOR_SYMBOL + code)), HINSTANCE(), nullptr);
  if (!button) return;
  const char c = static_cast<char>(code);
  DrawCharacter(mem, ButtonBitmap(button, kUpBitmap), c, RGB(0, 0, 0));
  DrawCharacter(mem, ButtonBitmap(button, kDownBitmap), c, RGB(255, 255, 255));
}

LRESULT CreatePicker(HWND window, const CREATESTRUCT* cs) {
  auto* p = static_cast<Picker*>(cs ? cs->lpCreateParams : nullptr);
  if (!p) return -1;
  // Stored before the buttons are made, so their commands can find the editor.
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(p));
  LOGFONT lf;
  InitSymbolFont(&lf);
  lf.lfHeight = 15;
  lf.lfWeight = FW_NORMAL;
  HFONT font = CreateFontIndirect(&lf);
  if (!font) {
    NoMemoryMessage();
    SetWindowLong(window, 0, 0);  // the record stays its creator's to free
    return -1;
  }
  HCURSOR old_cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  HDC dc = GetDC(window);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old_font = SelectObject(mem, font);
  // Keeps the button face in the bitmap visible around the character.
  SetBkMode(mem, TRANSPARENT);
  const uint16_t* codes = p->greek ? kGreek : kMath;
  for (int i = 0; i < 52; ++i) CreateSymbolButton(window, mem, i, codes[i]);
  // The font must leave the context before it is deleted below; by then the bitmaps hold the drawn
  // characters and no longer need it.
  SelectObject(mem, old_font);
  DeleteDC(mem);
  ReleaseDC(window, dc);
  DeleteObject(font);
  SetCursor(old_cursor);
  return 0;
}

}  // namespace

LRESULT SymbolPickerWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  auto* p = reinterpret_cast<Picker*>(GetWindowLong(window, 0));
  switch (msg) {
    case WM_CREATE: return CreatePicker(window, LParamToPtr<const CREATESTRUCT>(lp));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT c;
      GetClientRect(window, &c);
      DrawRaisedBox(dc, &c, TRUE);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(wp));
      // Only ids within 256 of the base are symbols. The button for code 0x41 sends the editor
      // IDM_EDITOR_SYMBOL with 65 in lp.
      if (p && id >= IDM_EDITOR_SYMBOL && id <= IDM_EDITOR_SYMBOL + 255)
        SendMessage(p->editor, WM_COMMAND, IDM_EDITOR_SYMBOL, static_cast<LPARAM>(id - IDM_EDITOR_SYMBOL));
      return 0;
    }
    case WM_DESTROY:
      // The pointer is null if CreatePicker failed to make its font, and deleting null does
      // nothing. ShowSymbolPicker then frees the record itself.
      delete p;
      // Messages that still arrive after this find no record.
      SetWindowLong(window, 0, 0);
      return 0;
    default: break;
  }
  return DefWindowProc(window, msg, wp, lp);
}

void ShowSymbolPicker(HWND draw, HWND editor, int show) {
  if (!draw || !editor) return;
  // An open picker is closed first in every case, so showing again rebuilds it with the current
  // character set and hiding needs nothing more.
  if (HWND old = GetDlgItem(draw, IDC_SYMBOL_PICKER)) DestroyWindow(old);
  if (!show) return;
  // The choice between Greek and mathematical symbols is fixed when the picker opens.
  Picker* p = new (std::nothrow) Picker{editor, AppEditorViewFlags().greekSymbols != 0};
  if (!p) {
    NoMemoryMessage();
    return;
  }
  RECT c;
  GetClientRect(draw, &c);
  // Centred along the bottom edge: in a client area of 600 by 400 the picker stands at x = 107, y
  // = 329. The window takes over the record only if creation succeeds.
  if (!CreateWindow("ZCGreek", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (c.right - kWidth) / 2, c.bottom - kHeight,
                    kWidth, kHeight, draw, HMENU(uint16_t{IDC_SYMBOL_PICKER}), HINSTANCE(), p))
    delete p;
}

// Enters the ruler and the picker in the shared command targets, through which they can be called
// by pointer.
void RegisterTextRuler() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t.showTextRuler = ShowTextRuler;
  t.showSymbolPicker = ShowSymbolPicker;
}
