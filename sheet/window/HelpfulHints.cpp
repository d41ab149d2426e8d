// Helpful Hints: a modeless window in the screen's bottom-right corner that
// shows how to lay out the raw data of an auto-processing graph, found by
// the graph's type and the curve's processing kind in the hints table: a
// banner with the title, the layout text, the graph's picture and a sample.
#include <cstdint>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "chart/KindRecords.h"
#include "chart/LockedResource.h"
#include "chart/PageObject.h"
#include "dialogs/DefaultRecords.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetWindow.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

#pragma pack(push, 1)
// One global memory block per hints window: its own handle, the text's font (0 until OnInit makes
// one) and four resource ids. ShowHelpfulHints allocates it, the window keeps its handle in
// DWL_USER, and OnDestroy frees it.
struct HelpfulHintsBlock {
  uint16_t self;
  uint16_t font;
  int16_t title, text, picture, sample;
};
#pragma pack(pop)
// Six 16-bit fields, 6 * 2 bytes, with no padding.
static_assert(sizeof(HelpfulHintsBlock) == 12);

constexpr int kSampleFrameWidth = 114, kSampleFrameHeight = 90, kSampleOffset = 9;
constexpr int kPictureGap = 20;  // between the label bitmap and the picture

// Gives a null handle before OnInit has stored the block and after OnDestroy has cleared it.
HGLOBAL BlockOf(HWND window) { return HGLOBAL::FromWord(static_cast<uint16_t>(GetWindowLong(window, DWL_USER))); }

RECT ControlRect(HWND window, int id) {
  RECT r{};
  HWND c = GetDlgItem(window, id);
  // A control that isn't there gives an empty rectangle at the origin.
  if (!c) return r;
  GetWindowRect(c, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(window, &a);
  ScreenToClient(window, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// Draws bitmap `id` with its top-left corner at (x, y); its size, or 0 x 0
// when it cannot be loaded.
SIZE DrawBitmap(HDC dc, int id, int x, int y, bool draw = true) {
  SIZE size{0, 0};
  HBITMAP bitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(id));
  if (!bitmap) return size;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  size = SIZE{info.bmWidth, info.bmHeight};
  // With `draw` false the bitmap is loaded only to be measured, which lets PaintBanner size its
  // band before drawing the logo.
  if (draw) {
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
    }
  }
  DeleteObject(bitmap);
  return size;
}

void PaintBanner(HDC dc, HWND window, int title_id) {
  RECT client;
  GetClientRect(window, &client);
  SIZE logo = DrawBitmap(dc, IDB_HINT_LOGO, 0, 0, false);
  // Eight pixels more than the logo, which is drawn at y = 4, leave four above and four below. A
  // logo 32 high makes a band of 40.
  RECT band{0, 0, client.right, logo.cy + 8};
  FillRect(dc, &band, HBRUSH(GetStockObject(GRAY_BRUSH)));
  DrawBitmap(dc, IDB_HINT_LOGO, (client.right - logo.cx) / 2, 4);
  RECT banner = ControlRect(window, IDC_HINT_BANNER);
  DrawRaisedBox(dc, &banner, FALSE);
  char title[128] = {};
  LoadString(AppInstance(), static_cast<UINT>(title_id), title, sizeof title);
  // Without a bold font the DC keeps its own, and the null handle kept here means there is nothing
  // to restore.
  HGDIOBJ old_font = AppInterfaceObjects().boldFont ? SelectObject(dc, AppInterfaceObjects().boldFont) : HGDIOBJ();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawText(dc, title, -1, &banner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The title is drawn twice: first in white, then in black one pixel to the right and down, so
  // the white shows as a highlight along the upper left edges.
  OffsetRect(&banner, 1, 1);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawText(dc, title, -1, &banner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old_font) SelectObject(dc, old_font);
}

// The sample in a light-grey sunken frame, clipped to it.
void PaintSample(HDC dc, HWND window, int sample_id) {
  RECT at = ControlRect(window, IDC_HINT_SAMPLE);
  // Only the control's top left corner is used; the frame's size is fixed.
  RECT f{at.left, at.top, at.left + kSampleFrameWidth, at.top + kSampleFrameHeight};
  FillRect(dc, &f, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  // The first pen taken out is the one to put back at the end; those selected in between are
  // shared and are not deleted here.
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
  // White along the bottom and right, then grey and black along the top and left, make the frame
  // look sunken. LineTo leaves out its end pixel, so some ends lie one past the last pixel wanted.
  MoveTo(dc, f.left, f.bottom - 1);
  LineTo(dc, f.right - 1, f.bottom - 1);
  LineTo(dc, f.right - 1, f.top - 1);
  SelectObject(dc, AppInterfaceObjects().greyPen ? HGDIOBJ(AppInterfaceObjects().greyPen) : GetStockObject(BLACK_PEN));
  MoveTo(dc, f.left, f.bottom - 2);
  LineTo(dc, f.left, f.top);
  LineTo(dc, f.right - 1, f.top);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, f.left + 1, f.bottom - 3);
  LineTo(dc, f.left + 1, f.top + 1);
  LineTo(dc, f.right - 2, f.top + 1);
  SelectObject(dc, old_pen);
  // Saving the DC lets RestoreDC drop the clip region again. The clip lies inside the frame lines,
  // so a large sample bitmap can't paint over them.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, f.left + 2, f.top + 2, f.right - 1, f.bottom - 1);
  DrawBitmap(dc, sample_id, f.left + kSampleOffset, f.top + kSampleOffset);
  RestoreDC(dc, saved);
}

void PaintHints(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  DataLock<const HelpfulHintsBlock> b(BlockOf(window));
  if (b) {
    PaintBanner(dc, window, b->title);
    RECT picture = ControlRect(window, IDC_HINT_PICTURE);
    RECT sample = ControlRect(window, IDC_HINT_SAMPLE);
    SIZE label = DrawBitmap(dc, IDB_HINT_GRAPH_LABEL, picture.left, picture.top);
    // Takes its top from the picture's control and not the sample's, so that the two labels stand
    // level.
    DrawBitmap(dc, IDB_HINT_DATA_LABEL, sample.left, picture.top);
    // A label 16 pixels high puts the picture 16 + 20 = 36 below the control's top. If the label
    // can't be loaded its height is 0 and only the gap remains.
    DrawBitmap(dc, b->picture, picture.left, picture.top + label.cy + kPictureGap);
    PaintSample(dc, window, b->sample);
  }
  EndPaint(window, &ps);
}

BOOL OnInit(HWND window, LPARAM lp) {
  HGLOBAL block = HGLOBAL::FromWord(static_cast<uint16_t>(lp));
  // The block and the window are recorded before anything can fail, because DestroyWindow below
  // runs OnDestroy, which finds the block through DWL_USER, frees it and clears the recorded
  // window.
  SetWindowLong(window, DWL_USER, block.value);
  AppRangeWindows().hints = window;
  if (!ModelessDialogAdd(window)) {
    DestroyWindow(window);
    return TRUE;
  }
  SubclassDialogButtons(window);
  MoveToScreenCorner(window);
  DataLock<HelpfulHintsBlock> b(block);
  if (!b) return TRUE;
  // Room for 256 characters and the terminator; longer text is cut.
  char text[257] = {};
  LoadString(AppInstance(), static_cast<UINT>(b->text), text, sizeof text);
  SetDlgItemText(window, IDC_HINT_TEXT, text);
  // A copy of the default font record, so the new height and weight don't touch the shared one.
  LOGFONT lf = AppDefaultRecords().font;
  lf.lfHeight = 14;
  lf.lfWeight = 400;
  HFONT font = CreateFontIndirect(&lf);
  // Kept so that OnDestroy can delete the font, since a control doesn't take ownership of one
  // given by WM_SETFONT.
  b->font = font.value;
  if (font) SendDlgItemMessage(window, IDC_HINT_TEXT, WM_SETFONT, font.value, 0);
  return TRUE;
}

void OnDestroy(HWND window) {
  HGLOBAL block = BlockOf(window);
  {
    // The inner scope ends the lock before the block is freed. The font goes first, while its
    // handle can still be read.
    DataLock<const HelpfulHintsBlock> b(block);
    if (b && b->font) DeleteObject(HGDIOBJ::FromWord(b->font));
  }
  if (block) GlobalFree(block);
  SetWindowLong(window, DWL_USER, 0);
  ModelessDialogRemove(window);
  // Cleared only if it still names this window, so a newer hints window would keep its entry.
  if (AppRangeWindows().hints == window) AppRangeWindows().hints = HWND();
}

BOOL CALLBACK HelpfulHintsDlgProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  // WM_PAINT skips the shared dialog look, so PaintHints does the painting here.
  if (msg != WM_PAINT && DialogLookMessage(window, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: return OnInit(window, lp);
    case WM_PAINT: PaintHints(window); return TRUE;
    case WM_COMMAND:
      // A modeless dialog is closed with DestroyWindow, not EndDialog; the cleanup then follows
      // from WM_DESTROY.
      if (LOWORD(wp) == IDCANCEL) DestroyWindow(window);
      return TRUE;
    case WM_CLOSE: DestroyWindow(window); return TRUE;
    case WM_DESTROY: OnDestroy(window); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

bool FindHelpfulHintsRow(int graph_type, int process_kind, HelpfulHintsRow* out) {
  LockedResource table(IDR_HELPFUL_HINTS);
  const HelpfulHintsRow* rows = table.Rows<HelpfulHintsRow>();
  // The search ends at the table's size or at the first row whose title is not positive. The first
  // match wins, and `out` is left untouched when there is none.
  for (size_t i = 0; i < table.Count<HelpfulHintsRow>() && rows[i].title > 0; ++i) {
    if (rows[i].processKind != process_kind || rows[i].graphType != graph_type) continue;
    *out = rows[i];
    return true;
  }
  return false;
}

void DestroyHelpfulHints() {
  // Clearing the recorded window and freeing its block are left to OnDestroy, which runs inside
  // this call.
  if (HWND window = AppRangeWindows().hints) DestroyWindow(window);
}

// Returns 1 once the window is shown, otherwise 0. `position` picks the entry in the sheet's curve
// list whose graph and curve decide the hint.
int ShowHelpfulHints(CSheetWindow* object, int position) {
  HGLOBAL graph, curve;
  {
    DataLock<const SheetCurveEntry> entry(HandleListNth(object->curveList, position));
    if (entry) {
      graph = HGLOBAL::FromWord(entry->graph);
      curve = HGLOBAL::FromWord(entry->curve);
    }
  }
  // Stays -1 for a graph or curve that is missing, of another kind or without data, and the table
  // is then searched with that value.
  int graph_type = -1, process_kind = -1;
  if (graph && PageObjGetKind(graph) == OBJ_GRAPH) {
    DataLock<const GraphRecord> g(PageObjGetData(graph));
    if (g) graph_type = g->graphType;
  }
  if (curve && PageObjGetKind(curve) == OBJ_CURVE) {
    DataLock<const CurveRecord> c(PageObjGetData(curve));
    if (c) process_kind = c->processKind;
  }
  HelpfulHintsRow row;
  HGLOBAL block;
  if (FindHelpfulHintsRow(graph_type, process_kind, &row)) {
    block = GlobalAlloc(GHND, sizeof(HelpfulHintsBlock));
    bool filled = false;
    {
      DataLock<HelpfulHintsBlock> b(block);
      if (b) {
        *b = HelpfulHintsBlock{block.value, 0, row.title, row.text, row.picture, row.sample};
        filled = true;
      }
    }
    // The lock's scope has ended by now, so a block that couldn't be filled can be freed.
    if (!filled && block) {
      GlobalFree(block);
      block = HGLOBAL();
    }
  }
  // Runs after the lookup but before the test on the block, so the range windows are closed even
  // when there is no hint to show.
  DestroyRangeWindows();
  if (!block) return 0;
  HWND made = CreateDialogParam(AppInstance(), MAKEINTRESOURCE(IDD_HELPFUL_HINTS), AppFrame(), HelpfulHintsDlgProc,
                                block.value);
  if (!made) {
    GlobalFree(block);
    return 0;
  }
  // OnInit destroyed the window, and OnDestroy freed the block with it, so there is nothing to
  // free here.
  if (!AppRangeWindows().hints) return 0;  // refused and gone
  // Shown without being activated, so the user can go on working in the window in use.
  ShowWindow(made, SW_SHOWNOACTIVATE);
  return 1;
}
