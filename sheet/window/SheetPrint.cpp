#include "sheet/window/SheetPrint.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "docio/PrintJob.h"
#include "docio/PrinterSetup.h"
#include "gfx/ViewMapping.h"
#include "res/oledlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"

namespace {

constexpr int kTwipsPerInch = 1440;

struct SheetJob {
  const Worksheet* ws;
  ChartDoc* doc;
  int table;
  int ppiX, ppiY;
  POINT origin;  // of the cells on the page, inside the margins and headings
  bool headings, gridlines;
  std::vector<SheetPage> pages;
};

// The room the headings take: a default column's width and a row of ten points.
SIZE HeadingSize(int ppi_x, int ppi_y) {
  const DisplayResolution& screen = AppDisplayResolution();
  const int screen_row = MulDiv(10, screen.y, 72) + 4;
  return SIZE{MulDiv(AppDefaultCellSize().width, ppi_x, screen.x), MulDiv(screen_row, ppi_y, screen.y)};
}

CellPaintRequest PageRequest(const SheetJob& job, const SheetPage& page, HDC dc) {
  CellPaintRequest r{};
  r.table = static_cast<uint8_t>(job.table);
  r.firstRow = page.firstRow;
  r.firstColumn = static_cast<int16_t>(page.firstColumn);
  r.numberFormats = job.doc ? job.doc->numberFormats : HGLOBAL();
  r.document = job.doc;
  RECT cells;
  CellOffsetRect(job.ws, job.ppiX, job.ppiY, job.table, page.firstRow, page.firstColumn, page.firstRow + page.rows - 1,
                 page.firstColumn + page.columns - 1, &cells);
  r.width = static_cast<int16_t>(cells.right);
  r.height = static_cast<int16_t>(cells.bottom);
  r.measuringDc = dc;
  r.flags = static_cast<uint16_t>((job.gridlines ? kPaintGridlines : 0) | kPaintMono);
  r.ppiX = static_cast<int16_t>(job.ppiX);
  r.ppiY = static_cast<int16_t>(job.ppiY);
  return r;
}

void DrawSheetPage(HDC dc, int page, void* context) {
  auto* job = static_cast<SheetJob*>(context);
  const CellPaintRequest request = PageRequest(*job, job->pages[static_cast<size_t>(page)], dc);
  const int saved = SaveDC(dc);
  SetViewportOrg(dc, job->origin.x, job->origin.y);
  if (job->headings) PrintSheetHeadings(dc, job->ws, request);
  IntersectClipRect(dc, 0, 0, request.width, request.height);
  PaintCells(dc, job->ws, request);
  RestoreDC(dc, saved);
}

}  // namespace

std::vector<SheetPage> LayoutSheetPages(const Worksheet* ws, int table, int ppi_x, int ppi_y, int width, int height,
                                        int32_t first_row, int32_t last_row, int first_column, int last_column) {
  std::vector<SheetPage> pages;
  for (int c = first_column; c <= last_column;) {
    int columns = 1;
    for (int32_t r = first_row; r <= last_row;) {
      int32_t rows = 0;
      int fit_columns = 0;
      SIZE size{};
      FitCellsInArea(ws, ppi_x, ppi_y, table, r, c, width, height, &rows, &fit_columns, &size);
      rows = std::clamp<int32_t>(rows, 1, last_row - r + 1);
      columns = std::clamp(fit_columns, 1, last_column - c + 1);
      pages.push_back(SheetPage{r, c, rows, columns});
      r += rows;
    }
    c += columns;
  }
  return pages;
}

int SheetPrintCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return 0;
  ChartDoc* doc = object->document;
  if (doc && (doc->options & DOC_NO_PRINTER)) {
    WarningId(IDS_NO_PRINTER);
    return 0;
  }
  HDC dc = InitDocPrinterSetup(doc, 1);
  if (!dc) {
    WarningId(IDS_PRINT_START_FAILED);
    return 0;
  }
  const Worksheet* ws = object->worksheet;
  SheetJob job{ws,
               doc,
               object->currentTable,
               GetDeviceCaps(dc, LOGPIXELSX),
               GetDeviceCaps(dc, LOGPIXELSY),
               {},
               (ws->print_flags & kPrintHeadings) != 0,
               (ws->print_flags & kPrintGridlines) != 0,
               {}};
  // Margins are kept bottom, left, right, top in twips.
  const int left = MulDiv(ws->margins[1], job.ppiX, kTwipsPerInch),
            top = MulDiv(ws->margins[3], job.ppiY, kTwipsPerInch);
  const int right = MulDiv(ws->margins[2], job.ppiX, kTwipsPerInch);
  const int bottom = MulDiv(ws->margins[0], job.ppiY, kTwipsPerInch);
  const SIZE heading = job.headings ? HeadingSize(job.ppiX, job.ppiY) : SIZE{0, 0};
  job.origin = POINT{left + heading.cx, top + heading.cy};
  const int width = GetDeviceCaps(dc, HORZRES) - job.origin.x - right;
  const int height = GetDeviceCaps(dc, VERTRES) - job.origin.y - bottom;
  if (width <= 0 || height <= 0) {
    DeleteDC(dc);
    WarningId(IDS_PRINT_START_FAILED);
    return 0;
  }
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, job.table, &rows, &columns);
  job.pages = LayoutSheetPages(ws, job.table, job.ppiX, job.ppiY, width, height, 0, std::max(rows, 1) - 1, 0,
                               std::max<int>(columns, 1) - 1);
  char title[128] = "";
  WorksheetGetName(ws, title, sizeof title);
  const PrintJob print{AppFrame(), dc, title, 1, static_cast<int>(job.pages.size()), DrawSheetPage, &job};
  const int printed = RunPrintJob(print);
  DeleteDC(dc);
  return printed;
}
