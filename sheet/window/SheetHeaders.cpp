// The column and row headers of a pane and the table tabs of the strip: raised
// boxes as wide or high as the columns and rows shown, with their letters and
// numbers, and the tabs with the tables' names.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// Draws through a bitmap of the client area, so the window changes once.
template <typename Draw>
void PaintThroughBitmap(HDC dc, const RECT& area, Draw draw) {
  // The area must start at 0, 0, because its right and bottom are taken as the width and height
  // and the copy goes to the same origin.
  int w = area.right, h = area.bottom;
  HDC memory = w > 0 && h > 0 ? CreateCompatibleDC(dc) : HDC();
  // The bitmap is made to match dc and not memory, since a new memory DC holds a one-pixel
  // monochrome bitmap and a match to that would lose the colours.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, w, h) : HBITMAP();
  // Without a memory DC or bitmap, or with an empty area, the drawing goes straight to dc, so the
  // content still appears, only not in one step.
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    draw(dc);
    return;
  }
  HBITMAP old = HBITMAP(SelectObject(memory, bitmap));
  draw(memory);
  BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is selected in a DC, so the old one goes back in before
  // DeleteObject.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void HeaderLabel(HDC dc, const char* text, RECT box) {
  DrawRaisedBox(dc, &box, FALSE);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawText(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Boxes are laid from x = 0 at the pane's first column until the right edge is passed. With widths
// of 64 and a header 100 wide, the boxes start at 0 and 64, and the loop ends at x = 128.
void DrawColumnHeaders(HDC dc, const RECT& r, const SheetPane& pane) {
  const CSheetWindow& object = *pane.object;
  HFONT old = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  HPEN pen = HPEN(SelectObject(dc, GetStockObject(BLACK_PEN)));
  int x = 0;
  for (int n = 0, column = pane.firstColumn; n < kMaxGridCells && x < r.right; ++n, ++column) {
    // Past the last column the default width stands in, so the rest of the header fills with boxes
    // that have no letters.
    int w =
        column <= kMaxColumn ? ColumnPixels(object.worksheet, object.currentTable, column) : AppDefaultCellSize().width;
    // A column without width takes no room and gets no label, yet it still counts towards
    // kMaxGridCells, which bounds the loop even when many such columns follow each other.
    if (w <= 0) continue;
    char letters[kColumnLettersSize] = "";
    if (column <= kMaxColumn) ColumnLetters(column, letters);
    // The box stops at x + w - 1, the pixel the black line takes next. A column 64 wide at x = 0
    // has its line at 63, and its neighbour starts at 64.
    HeaderLabel(dc, letters, RECT{x, 0, x + w - 1, r.bottom - 1});
    MoveTo(dc, x + w - 1, 0);
    LineTo(dc, x + w - 1, r.bottom);
    x += w;
  }
  MoveTo(dc, 0, r.bottom - 1);
  LineTo(dc, r.right, r.bottom - 1);
  SelectObject(dc, pen);
  SelectObject(dc, old);
}

// This works as DrawColumnHeaders does, turned by a quarter: heights come from RowPixels, and rows
// past the last one get blank boxes of the default height.
void DrawRowHeaders(HDC dc, const RECT& r, const SheetPane& pane) {
  const CSheetWindow& object = *pane.object;
  HFONT old = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  HPEN pen = HPEN(SelectObject(dc, GetStockObject(BLACK_PEN)));
  int y = 0;
  for (int32_t n = 0, row = pane.firstRow; n < kMaxGridCells && y < r.bottom; ++n, ++row) {
    int h = row <= kMaxRow ? RowPixels(object.worksheet, object.currentTable, row) : AppDefaultCellSize().height;
    if (h <= 0) continue;
    char number[24] = "";
    // Rows are counted from 0 inside and from 1 on screen, so row 0 reads " 1 ". The cast makes
    // the argument fit %lu whatever type int32_t is.
    if (row <= kMaxRow) std::snprintf(number, sizeof number, " %lu ", static_cast<unsigned long>(row) + 1);
    HeaderLabel(dc, number, RECT{0, y, r.right - 1, y + h - 1});
    MoveTo(dc, 0, y + h - 1);
    LineTo(dc, r.right, y + h - 1);
    y += h;
  }
  MoveTo(dc, r.right - 1, 0);
  LineTo(dc, r.right - 1, r.bottom);
  SelectObject(dc, pen);
  SelectObject(dc, old);
}

}  // namespace

void PaintColumnHeaders(HDC dc, HWND header, const SheetPane& pane) {
  RECT r;
  GetClientRect(header, &r);
  if (IsRectEmpty(&r) || !pane.object) return;
  PaintThroughBitmap(dc, r, [&](HDC target) {
    // The fill comes first because a new bitmap has undefined contents, and the boxes may end
    // before the header does.
    FillRect(target, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    DrawColumnHeaders(target, r, pane);
  });
}

void PaintRowHeaders(HDC dc, HWND header, const SheetPane& pane) {
  RECT r;
  GetClientRect(header, &r);
  if (IsRectEmpty(&r) || !pane.object) return;
  PaintThroughBitmap(dc, r, [&](HDC target) {
    FillRect(target, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    DrawRowHeaders(target, r, pane);
  });
}

// ---- Table tabs -----------------------------------------------------------------------

namespace {

constexpr COLORREF kDarkGrey = RGB(127, 127, 127);
constexpr int kTabLineBelowTop = 21;

// The sizes given here stand when the bitmap can't be loaded or measured. The picture holds two
// tabs side by side, the current look on the left and the other on the right, so a quarter of the
// width is one end of one tab.
struct TabBitmap {
  HBITMAP bitmap;
  int width = 36, height = 19;
  int Edge() const { return width / 4; }
};

// The caller owns the bitmap and has to delete it; it may be null.
TabBitmap LoadTabBitmap() {
  TabBitmap t;
  t.bitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_SHEET_TAB));
  BITMAP info;
  if (t.bitmap && GetObject(t.bitmap, sizeof info, &info)) {
    t.width = info.bmWidth;
    t.height = info.bmHeight;
  }
  return t;
}

int TabAreaRight(const CSheetWindow& object, int client_right) {
  return std::max(0, client_right - object.tabButtonWidth);
}

}  // namespace

// Fills in the tab widths, height and count that GetTabRect and TabHitTest read, so it has to run
// before either gives useful answers. The text is measured in the font the tabs are painted with.
void MeasureTableTabs(CSheetWindow* object) {
  if (!object || !object->worksheet) return;
  TabBitmap t = LoadTabBitmap();
  // The fallbacks follow from TabBitmap's own sizes: 36 / 4 is 9, and 19 - 1 is 18.
  int edge = t.bitmap ? t.Edge() : 9;
  object->tabPixelHeight = static_cast<int16_t>(t.bitmap ? t.height - 1 : 18);
  if (t.bitmap) DeleteObject(t.bitmap);
  HDC dc = GetDC(HWND());
  HFONT old = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  // No more than 256 tabs are measured, and tabCount gets the same limited number, so later loops
  // never read a width that was not set here.
  int count = std::min(WorksheetTableCount(object->worksheet), 256);
  for (int table = 0; table < count; ++table) {
    char name[kTableNameMax + 1];
    GetTableName(object->worksheet, table, name, sizeof name);
    SIZE size{};
    GetTextExtentPoint(dc, name, static_cast<int>(std::strlen(name)), &size);
    // Both ends, the name and two spare pixels: a name 40 wide with ends of 9 makes a tab of 60.
    object->tabWidths[table] = static_cast<int16_t>(2 * edge + size.cx + 2);
  }
  object->tabCount = static_cast<int16_t>(count);
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
}

bool GetTabRect(int tab, RECT* out, const CSheetWindow& object) {
  if (tab < 0 || tab >= object.tabCount) return false;
  int bottom = object.tabTop + object.tabHeight;
  int x = 0;
  // Tabs from firstTab on run right from 0, and earlier ones lie at negative x. With widths 50,
  // 60, 70 and firstTab 1, tab 2 spans 60 to 130 and tab 0 spans -50 to 0. Only one of the two
  // loops does any work for a given tab.
  for (int i = object.firstTab; i < tab; ++i) x += object.tabWidths[i];
  for (int i = tab; i < object.firstTab; ++i) x -= object.tabWidths[i];
  *out = RECT{x, bottom - object.tabPixelHeight - 5, x + object.tabWidths[tab], bottom - 6};
  return true;
}

int TabHitTest(POINT at, RECT* out, const CSheetWindow& object) {
  int bottom = object.tabTop + object.tabHeight;
  if (object.tabCount <= 0 || at.y < bottom - object.tabPixelHeight - 4) return -1;
  // From five pixels above the strip's lower edge downwards, the point belongs to the current
  // table, whatever its x.
  if (at.y >= bottom - 5) {
    if (out) GetTabRect(object.currentTable, out, object);
    return object.currentTable;
  }
  for (int tab = 0; tab < object.tabCount; ++tab) {
    RECT r;
    if (GetTabRect(tab, &r, object) && at.x >= r.left && at.x < r.right) {
      if (out) *out = r;
      return tab;
    }
  }
  return -1;
}

namespace {

// One tab from the bitmap's ends and its middle column stretched under the name.
void DrawTab(HDC dc, HDC pieces, const TabBitmap& t, const RECT& r, bool current, const char* name) {
  // In a bitmap 36 wide, the current tab's ends are at 0 and 9 and the other look's at 18 and 27.
  // The right end thus starts at half + edge, and its first pixel column is also the one stretched
  // under the name.
  int half = current ? 0 : t.width / 2, edge = t.Edge(), h = t.height;
  if (pieces) {
    BitBlt(dc, r.left, r.top, edge, h, pieces, half, 0, SRCCOPY);
    StretchBlt(dc, r.left + edge, r.top, r.right - r.left - 2 * edge, h, pieces, half + edge, 0, 1, h, SRCCOPY);
    BitBlt(dc, r.right - edge, r.top, edge, h, pieces, half + edge, 0, SRCCOPY);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, current ? RGB(0, 0, 0) : RGB(255, 255, 255));
  RECT text{r.left + edge, r.top, r.right - edge, r.top + h};
  DrawText(dc, name, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The first tab moves so that the current one lies within the tab area.
void KeepCurrentTabShown(CSheetWindow* object, int area_right) {
  RECT r;
  // Each round moves firstTab by one and asks for the rectangle again. With tabs of 50, an area of
  // 120 and tab 3 current, firstTab goes from 0 to 2, where the tab spans 50 to 100. A tab wider
  // than the area ends up as the first one shown.
  for (int guard = 0; guard < 256 && GetTabRect(object->currentTable, &r, *object); ++guard) {
    if (r.right > area_right && object->firstTab < object->currentTable)
      ++object->firstTab;
    else if (r.left < 0 && object->firstTab > 0)
      --object->firstTab;
    else
      break;
  }
}

}  // namespace

void PaintTableTabs(HDC dc, CSheetWindow* object, HWND window) {
  RECT client;
  GetClientRect(window, &client);
  if (!object || object->tabHeight <= 0 || client.right <= 0) return;
  // Measuring on each paint picks up new names and tables. It comes before KeepCurrentTabShown,
  // which works from these widths and may change firstTab even while painting.
  MeasureTableTabs(object);
  RECT strip{0, 0, client.right, object->tabTop + object->tabHeight};
  int area_right = TabAreaRight(*object, client.right);
  KeepCurrentTabShown(object, area_right);
  PaintThroughBitmap(dc, strip, [&](HDC target) {
    FillRect(target, &strip, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    HPEN dark = CreatePen(PS_SOLID, 1, kDarkGrey);
    HPEN old = HPEN(SelectObject(target, dark));
    int line = object->tabTop + kTabLineBelowTop;
    MoveTo(target, 0, line);
    LineTo(target, client.right, line);
    MoveTo(target, area_right, object->tabTop);
    LineTo(target, area_right, strip.bottom);
    SelectObject(target, GetStockObject(WHITE_PEN));
    MoveTo(target, 0, line + 1);
    LineTo(target, area_right, line + 1);
    MoveTo(target, area_right + 1, object->tabTop);
    LineTo(target, area_right + 1, strip.bottom);
    SelectObject(target, old);
    DeleteObject(dark);
    TabBitmap t = LoadTabBitmap();
    HDC pieces = t.bitmap ? CreateCompatibleDC(target) : HDC();
    HBITMAP old_bitmap = pieces ? HBITMAP(SelectObject(pieces, t.bitmap)) : HBITMAP();
    // The saved state lets RestoreDC lift the clipping that keeps the tabs out of the button area
    // on the right.
    int saved = SaveDC(target);
    IntersectClipRect(target, 0, object->tabTop, area_right, strip.bottom);
    HFONT old_font = HFONT(SelectObject(target, AppMessageWindows().normal_font));
    for (int tab = 0; tab < object->tabCount; ++tab) {
      RECT r;
      if (!GetTabRect(tab, &r, *object) || r.right < 0 || r.left > area_right) continue;
      char name[kTableNameMax + 1];
      GetTableName(object->worksheet, tab, name, sizeof name);
      DrawTab(target, pieces, t, r, tab == object->currentTable, name);
    }
    SelectObject(target, old_font);
    RestoreDC(target, saved);
    if (pieces) {
      // The tab bitmap must leave the pieces DC before it can be deleted below.
      SelectObject(pieces, old_bitmap);
      DeleteDC(pieces);
    }
    if (t.bitmap) DeleteObject(t.bitmap);
  });
}
