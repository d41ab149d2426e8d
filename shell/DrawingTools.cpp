// The floating drawing-tools palette: twelve tool cells cut from one bitmap
// that shows the palette with every tool up and with every tool down; a click
// picks a tool and sends it to the frame.
#include "shell/DrawingTools.h"

#include <new>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "shell/FrameProcs.h"
#include "shell/Settings.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

constexpr int kToolCount = 12;
// The index in this table is the cell number that GetDrawingToolRect takes, and the bitmap shows
// the cells in the same order. Moving an entry changes the command a cell sends but not its
// picture.
constexpr UINT kTools[kToolCount] = {IDM_SELECT_TOOL,  IDM_DRAW_CAPTION, IDM_DRAW_LINE,   IDM_DRAW_RECTANGLE,
                                     IDM_DRAW_ARROW,   IDM_DRAW_ARC,     IDM_DRAW_WEDGE,  IDM_DRAW_POLYLINE,
                                     IDM_DRAW_POLYGON, IDM_DRAW_CIRCLE,  IDM_DRAW_BEZIER, IDM_ADD_GRAPH};
constexpr int kPaletteWidth = 63, kPaletteClientHeight = 197;
constexpr int kCellOrigin = 3;

struct DrawingToolsState {
  HBITMAP bitmap;
  // A wide cell spans both columns, which share one pixel column: 28 + 28 - 1 = 55. The same 55 is
  // the distance in the bitmap from the raised picture to the pressed one.
  int16_t cellWidth = 28, cellHeight = 28, wideWidth = 55;
  UINT current = IDM_SELECT_TOOL;
  int16_t count = kToolCount;
};

DrawingToolsState* StateOf(HWND palette) {
  return reinterpret_cast<DrawingToolsState*>(GetWindowLong(palette, DWL_USER));
}

bool IsWide(int index) { return index == 0 || index == kToolCount - 1; }

void PaintDrawingTools(HDC dc, const DrawingToolsState& s) {
  HDC pieces = CreateCompatibleDC(dc);
  if (!pieces) return;
  HBITMAP old = HBITMAP(SelectObject(pieces, s.bitmap));
  for (int i = 0; i < s.count; ++i) {
    RECT r = GetDrawingToolRect(i);
    // Client positions less the 3 pixel origin are bitmap positions. The second cell, at client
    // (3, 30), comes from (0, 27) when up and from (55, 27) when it is the current tool.
    int down = kTools[i] == s.current ? s.wideWidth : 0;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, pieces, r.left - kCellOrigin + down,
           r.top - kCellOrigin, SRCCOPY);
  }
  SelectObject(pieces, old);
  DeleteDC(pieces);
}

void SetCurrentTool(HWND palette, DrawingToolsState* s, UINT tool) {
  int old_index = -1, new_index = -1;
  for (int i = 0; i < kToolCount; ++i) {
    if (kTools[i] == s->current) old_index = i;
    if (kTools[i] == tool) new_index = i;
  }
  // A command that has no cell here leaves the present tool pressed.
  if (new_index < 0 || tool == s->current) return;
  for (int i : {old_index, new_index}) {
    if (i < 0) continue;
    RECT r = GetDrawingToolRect(i);
    // Only the old and the new cell are repainted. No erase is asked for, because WM_PAINT fills
    // the background itself.
    InvalidateRect(palette, &r, FALSE);
  }
  s->current = tool;
}

// Over the top-left corner of the active window's client area the first time,
// where it was left after that.
void PlacePalette(HWND palette) {
  DrawingPalette& p = AppDrawingPalette();
  if (!p.placed) {
    HWND child =
        AppMdiClient() ? HWND(static_cast<uint16_t>(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0))) : HWND();
    POINT corner{0, 0};
    ClientToScreen(child ? child : AppMdiClient(), &corner);
    p.position = corner;
    p.placed = true;
  }
  // The width is that of the whole window, while the height constant covers the client area alone,
  // so the caption height is added to it.
  SetWindowPos(palette, HWND(), p.position.x, p.position.y, kPaletteWidth,
               GetSystemMetrics(SM_CYCAPTION) + kPaletteClientHeight, SWP_NOACTIVATE | SWP_NOZORDER);
}

BOOL OnInit(HWND palette) {
  DrawingToolsState* s = new (std::nothrow) DrawingToolsState;
  if (!s) {
    SetWindowLong(palette, DWL_USER, 0);
    NoMemoryMessage();
    DestroyWindow(palette);
    return TRUE;
  }
  // Stored before the bitmap is loaded, so that WM_DESTROY finds the state and frees it when the
  // load fails.
  SetWindowLong(palette, DWL_USER, reinterpret_cast<LONG_PTR>(s));
  s->bitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_DRAWING_TOOLS));
  if (!s->bitmap) {
    DestroyWindow(palette);
    return TRUE;
  }
  // Zero means that no tool is recorded, and the selection tool from the initializer stays
  // current.
  if (AppDrawingPalette().currentTool) s->current = AppDrawingPalette().currentTool;
  PlacePalette(palette);
  return TRUE;
}

void OnButtonDown(HWND palette, DrawingToolsState* s, POINT at) {
  for (int i = 0; i < s->count; ++i) {
    RECT r = GetDrawingToolRect(i);
    if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) continue;
    if (kTools[i] != s->current) {
      // The cell is shown pressed at once, since UpdateWindow paints before the command is posted.
      // A click on the current tool skips this but still posts its command.
      SendMessage(palette, WM_PRESS_TOOL, kTools[i], 0);
      UpdateWindow(palette);
    }
    PostMessage(AppFrame(), WM_COMMAND, kTools[i], MAKELPARAM(1, 0));
    return;
  }
}

BOOL CALLBACK DrawingToolsDlgProc(HWND palette, UINT msg, WPARAM wp, LPARAM lp) {
  DrawingToolsState* s = StateOf(palette);
  switch (msg) {
    case WM_INITDIALOG: return OnInit(palette);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(palette, &ps);
      RECT r;
      GetClientRect(palette, &r);
      FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
      if (s && s->bitmap) PaintDrawingTools(dc, *s);
      EndPaint(palette, &ps);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      if (s) OnButtonDown(palette, s, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return TRUE;
    case WM_PRESS_TOOL:
      if (s) SetCurrentTool(palette, s, static_cast<UINT>(wp));
      return TRUE;
    case WM_MOVE: {
      // Kept as the window's own corner, so that opening again puts it exactly there.
      RECT r;
      GetWindowRect(palette, &r);
      // This lives outside the window's state, so it outlasts the window and PlacePalette can use
      // it next time.
      AppDrawingPalette().position = POINT{r.left, r.top};
      return TRUE;
    }
    case WM_CLOSE:
      // Closing from the window itself must also clear the bar flag, or the settings would still
      // list the palette as open.
      SetBarFlags(AppBarFlags() & ~BAR_DRAWINGTOOLS);
      DestroyWindow(palette);
      return TRUE;
    case WM_DESTROY:
      if (s) {
        if (s->bitmap) DeleteObject(s->bitmap);
        delete s;
      }
      // Messages that arrive after this get a null state, which the handlers above test for.
      SetWindowLong(palette, DWL_USER, 0);
      AppDrawingPalette().window = HWND();
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

DrawingPalette& AppDrawingPalette() {
  static DrawingPalette palette;
  return palette;
}

// Cell 0 fills row 0, cells 1 to 10 go in pairs through rows 1 to 5, and cell 11 fills row 6. Cell
// 2 gives row 1, x 30, y 30 and so {30, 30, 58, 57}; cell 11 gives {3, 165, 58, 192}. Rows meet
// exactly, but the two columns overlap at x 30, where the click search finds the left cell first.
RECT GetDrawingToolRect(int index) {
  DrawingToolsState d;
  int row = index == 0 ? 0 : (index + 1) / 2;
  int x = index == 0 || index % 2 == 1 ? kCellOrigin : d.cellWidth + 2;
  int y = row * (d.cellHeight - 1) + kCellOrigin;
  int w = IsWide(index) ? d.wideWidth : d.cellWidth;
  return RECT{x, y, x + w, y + d.cellHeight - 1};
}

void ShowDrawingTools(bool show) {
  DrawingPalette& p = AppDrawingPalette();
  if (show && !p.window) {
    p.window = CreateDialog(AppInstance(), MAKEINTRESOURCE(IDD_DRAWING_TOOLS), AppFrame(), DrawingToolsDlgProc);
    // OnInit may destroy the window during creation. WM_DESTROY clears the handle before this
    // assignment is made, so a dead handle has to be dropped here.
    if (p.window && !IsWindow(p.window)) p.window = HWND();
  } else if (!show && p.window) {
    // WM_DESTROY resets the stored handle, which lets the next call open a new palette.
    DestroyWindow(p.window);
  }
}
