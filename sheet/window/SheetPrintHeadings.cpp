// The headings of a printed page of cells: the table's name in the corner,
// row numbers to the left and column letters above, at negative coordinates
// so that the cells themselves start at the origin.
#include <algorithm>
#include <cstdio>

#include "base/AppState.h"
#include "base/FontRecord.h"
#include "gfx/ViewMapping.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

constexpr int kHeadingFontTwips = 200;
constexpr int kHeadingLineTwips = 10;

struct HeadingArea {
  HDC dc;
  const CellPaintRequest& req;
  int column_width;  // of the heading column
  int row_height;    // of the heading row
  HPEN line;         // closes each heading, or null
};

void Heading(const HeadingArea& a, const char* text, RECT box, bool row) {
  DrawText(a.dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (!a.line) return;
  // A row heading is closed along its bottom, a column heading along its right.
  if (row) {
    MoveTo(a.dc, box.left, box.bottom);
    LineTo(a.dc, box.right, box.bottom);
  } else {
    MoveTo(a.dc, box.right, box.top);
    LineTo(a.dc, box.right, box.bottom);
  }
}

void RowHeadings(const HeadingArea& a, const Worksheet* ws) {
  int y = 0;
  for (int n = 0; n < kMaxGridCells; ++n) {
    const int64_t row = int64_t(a.req.firstRow) + n;
    if (row > kMaxRow) break;
    const int h = RowPixelsAt(ws, a.req.table, static_cast<int32_t>(row), a.req.ppiY);
    if (y + h > a.req.height) break;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(row + 1));
    if (h > 0) Heading(a, text, RECT{-a.column_width, y, 0, y + h}, true);
    y += h;
  }
}

void ColumnHeadings(const HeadingArea& a, const Worksheet* ws) {
  int x = 0;
  for (int n = 0; n < kMaxGridCells; ++n) {
    const int column = a.req.firstColumn + n;
    if (column > kMaxColumn) break;
    const int w = ColumnPixelsAt(ws, a.req.table, column, a.req.ppiX);
    if (x + w > a.req.width) break;
    char letters[kColumnLettersSize];
    if (w > 0) Heading(a, ColumnLetters(column, letters), RECT{x, -a.row_height, x + w, 0}, false);
    x += w;
  }
}

}  // namespace

void PrintSheetHeadings(HDC dc, const Worksheet* ws, const CellPaintRequest& request) {
  const DisplayResolution& screen = AppDisplayResolution();
  FontRecord record;
  InitDefaultFont(&record);
  record.lfHeight = static_cast<int16_t>(-MulDiv(kHeadingFontTwips, request.ppiY, 1440));
  HFONT font = CreateFontIndirect(&record);
  HPEN line = (request.flags & kPaintGridlines)
                  ? CreatePen(PS_SOLID, std::max(1, MulDiv(kHeadingLineTwips, request.ppiX, 1440)), RGB(0, 0, 0))
                  : HPEN();
  HGDIOBJ old_font = font ? SelectObject(dc, font) : HGDIOBJ();
  HGDIOBJ old_pen = line ? SelectObject(dc, line) : HGDIOBJ();
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  // Ten points on the screen and four pixels, scaled to the device.
  const int screen_row = MulDiv(10, screen.y, 72) + 4;
  HeadingArea a{dc, request, MulDiv(AppDefaultCellSize().width, request.ppiX, screen.x),
                MulDiv(screen_row, request.ppiY, screen.y), line};
  char corner[8];
  std::snprintf(corner, sizeof corner, "T%d", request.table + 1);
  RECT box{-a.column_width, -a.row_height, 0, 0};
  DrawText(dc, corner, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RowHeadings(a, ws);
  ColumnHeadings(a, ws);
  if (old_pen) SelectObject(dc, old_pen);
  if (old_font) SelectObject(dc, old_font);
  if (line) DeleteObject(line);
  if (font) DeleteObject(font);
}
