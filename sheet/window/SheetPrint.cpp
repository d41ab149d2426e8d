/*
 * Turns a worksheet's print range into numbered pages and draws them on the printer.
 * SheetPrintCommand opens the printer's device, works out the room for cells, cuts each table into
 * row and column strips, asks which pages are wanted and hands DrawSheetPage to the print job as
 * its callback. The layout sits in a SheetJob that the callback gets as its context, so it must be
 * complete before the job runs and stay alive until it ends. Page numbers count from 0 across the
 * tables in order; the dialog shows them from 1. Print setup is separate and changes only the
 * document's settings.
 */
#include "sheet/window/SheetPrint.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "docio/PrintJob.h"
#include "docio/PrinterSetup.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "ui/DialogLook.h"

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kFramePenTwips = 20;
constexpr int kJobTitleChars = 13;  // of the worksheet's name in the job's

// The count is the number of row strips times that of column strips, or 0 for a table that can't
// be laid out.
struct TablePages {
  int table;
  SheetStrips strips;
  int64_t count;
};

// The worksheet and document are borrowed. SheetPrintCommand keeps the job on its stack while the
// print job calls back into it.
struct SheetJob {
  const Worksheet* ws;
  ChartDoc* doc;
  int ppiX, ppiY;
  POINT origin;  // of the cells on the page, inside the margins, the frame and the headings
  SIZE heading;
  int pen;  // the frame's width in device pixels
  bool headings, gridlines;
  std::vector<TablePages> tables;
  int64_t first;  // the page number of the job's first page
};

// The room the headings take: a default column's width and a row of ten points.
SIZE HeadingSize(int ppi_x, int ppi_y) {
  const DisplayResolution& screen = AppDisplayResolution();
  // On a screen of 96 pixels per inch ten points are 13 pixels, and 4 more make 17; a printer of
  // 600 per inch then gets 106. PrintSheetHeadings works out the same size for itself, so a change
  // here must be made there too, or the headings won't fit the room kept for them.
  const int screen_row = MulDiv(10, screen.y, 72) + 4;
  return SIZE{MulDiv(AppDefaultCellSize().width, ppi_x, screen.x), MulDiv(screen_row, ppi_y, screen.y)};
}

// Where the strips of a range start, from its first row (or column) to its
// last, each strip at least one row (or column) long.
template <typename T, typename Fit>
std::vector<T> Strips(T first, T last, Fit fit) {
  std::vector<T> starts;
  // With first 0, last 99 and 40 fitting each time, the starts are 0, 40 and 80. The lower clamp
  // makes a row taller than the page still advance by one, without which the loop would not end;
  // the upper clamp stops the step just past the last.
  for (T at = first; at <= last && !CheckUserAbort();) {
    starts.push_back(at);
    at = static_cast<T>(at + std::clamp<int64_t>(fit(at), 1, int64_t(last) - at + 1));
  }
  // SheetPageOf divides by the number of row strips, so the list must not be empty, even when the
  // loop stopped before its first strip.
  if (starts.empty()) starts.push_back(first);
  return starts;
}

CellPaintRequest PageRequest(const SheetJob& job, int table, const SheetPage& page, HDC dc) {
  CellPaintRequest r{};
  r.table = static_cast<uint8_t>(table);
  r.firstRow = page.firstRow;
  r.firstColumn = static_cast<int16_t>(page.firstColumn);
  r.numberFormats = job.doc ? job.doc->numberFormats : HGLOBAL();
  r.document = job.doc;
  // The size is that of the page's own cells, not of the paper's room, so the clip and the frames
  // close right after the last row and column.
  RECT cells;
  CellOffsetRect(job.ws, job.ppiX, job.ppiY, table, page.firstRow, page.firstColumn, page.firstRow + page.rows - 1,
                 page.firstColumn + page.columns - 1, &cells);
  r.width = static_cast<int16_t>(cells.right);
  r.height = static_cast<int16_t>(cells.bottom);
  r.measuringDc = dc;
  const bool mono = GetDeviceCaps(dc, NUMCOLORS) < 3;
  r.flags = static_cast<uint16_t>((job.gridlines ? kPaintGridlines : 0) | (mono ? kPaintMono : 0));
  r.ppiX = static_cast<int16_t>(job.ppiX);
  r.ppiY = static_cast<int16_t>(job.ppiY);
  return r;
}

// The frames the gridlines ask for: around the cells and, with headings,
// around the corner, the column heading strip and the row heading strip.
void DrawFrames(HDC dc, const SheetJob& job, const CellPaintRequest& r) {
  // PS_INSIDEFRAME keeps the stroke within the rectangle. Drawn one pen width out, the cells'
  // frame therefore lies beside the cells and not over them.
  HPEN pen = CreatePen(PS_INSIDEFRAME, job.pen, RGB(0, 0, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int p = job.pen, hx = job.heading.cx, hy = job.heading.cy;
  Rectangle(dc, -p, -p, r.width + p, r.height + p);
  if (job.headings) {
    Rectangle(dc, -hx - p, -hy - p, p, p);
    Rectangle(dc, -p, -hy - p, r.width + p, p);
    Rectangle(dc, -hx - p, -p, p, r.height + p);
  }
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void DrawSheetPage(HDC dc, int page, void* context) {
  auto* job = static_cast<SheetJob*>(context);
  // The callback's page counts from the job's first page. The loop then takes off the pages of
  // earlier tables: with tables of 4 and 6 pages, number 7 is page 3 of the second. A number past
  // the last table draws nothing.
  int64_t number = job->first + page;
  const TablePages* table = nullptr;
  for (const TablePages& t : job->tables) {
    if (number < t.count) {
      table = &t;
      break;
    }
    number -= t.count;
  }
  if (!table) return;
  const CellPaintRequest request = PageRequest(*job, table->table, SheetPageOf(table->strips, number), dc);
  const int saved = SaveDC(dc);
  // With the origin moved, the cells start at 0, 0 and the headings lie at negative coordinates.
  SetViewportOrg(dc, job->origin.x, job->origin.y);
  if (job->headings) PrintSheetHeadings(dc, job->ws, request);
  // The clip covers the cells alone. The headings are drawn before it is set and the frames after
  // it is undone, since both lie outside it.
  const int inner = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, request.width, request.height);
  PaintCells(dc, job->ws, request);
  RestoreDC(dc, inner);
  if (job->gridlines) DrawFrames(dc, *job, request);
  RestoreDC(dc, saved);
}

// Every table of the print range that the worksheet has, clipped to it.
std::vector<int> RangeTables(const Worksheet* ws) {
  const CellRange& r = ws->print_range;
  // With first table 1, a count of 5 and 3 tables in the worksheet, the last is 2, so tables 1 and
  // 2 are printed. A first table past the end gives an empty list, which SheetPrintCommand reports
  // as an empty range.
  const int last = r.table_count == kOpenTables ? ws->table_count - 1
                                                : std::min(r.first_table + r.table_count, int(ws->table_count)) - 1;
  std::vector<int> tables;
  for (int t = r.first_table; t <= last; ++t) tables.push_back(t);
  return tables;
}

}  // namespace

void SheetPrinterText(ChartDoc* doc, char* text, size_t size) {
  char driver[64] = "", device[64] = "", port[64] = "";
  if (!GetDocPrinter(doc, driver, device, port, kSheetPrinter)) GetDefaultPrinter(driver, device, port);
  char format[32] = "";
  LoadString(AppInstance(), IDS_PRINTER_ON_PORT, format, sizeof format);
  // The resource string serves as the format, so it must take the device and then the port, both
  // as strings. If it fails to load, the text is empty.
  std::snprintf(text, size, format, device, port);
}

SheetPage SheetPageOf(const SheetStrips& s, int64_t number) {
  const int64_t down = static_cast<int64_t>(s.rows.size());
  // With 3 row strips and 2 column strips, number 4 is column strip 1 and row strip 1. The number
  // must be below the product of the two, as neither index is checked.
  const size_t ci = static_cast<size_t>(number / down), ri = static_cast<size_t>(number % down);
  const int32_t row = s.rows[ri];
  const int column = s.columns[ci];
  // A strip ends where the next one starts; the last one runs through lastRow, hence the 1 added.
  const int32_t next_row = ri + 1 < s.rows.size() ? s.rows[ri + 1] : s.lastRow + 1;
  const int next_column = ci + 1 < s.columns.size() ? s.columns[ci + 1] : s.lastColumn + 1;
  return SheetPage{row, column, std::max(next_row - row, 1), std::max(next_column - column, 1)};
}

int64_t SheetPageCount(const Worksheet* ws, int table, int width, int height, int ppi_x, int ppi_y,
                       SheetStrips* strips) {
  if (!ws || !strips || table < 0 || table >= ws->table_count) return 0;
  const CellRange& r = ws->print_range;
  const SheetTable& t = ws->tables[table];
  // An open range ends with the table's cells: 50 rows from first row 10 on are 40 rows, the last
  // being 49. When the range starts past them the count is zero or less, and is raised to 1 below.
  const int64_t rows = r.row_count == kOpenRows ? int64_t(t.rows) - r.first_row : r.row_count;
  const int64_t columns = r.column_count == kOpenColumns ? int64_t(t.columns) - r.first_column : r.column_count;
  strips->lastRow = static_cast<int32_t>(std::min<int64_t>(r.first_row + std::max<int64_t>(rows, 1) - 1, kMaxRow));
  strips->lastColumn =
      static_cast<int>(std::min<int64_t>(r.first_column + std::max<int64_t>(columns, 1) - 1, kMaxColumn));
  // Row strips are measured from the range's first column and column strips from its first row.
  // Neither list depends on the other, so the pages form a full grid and their count is a plain
  // product.
  auto fit = [&](int32_t row, int column, bool down) {
    int32_t fit_rows = 0;
    int fit_columns = 0;
    SIZE size{};
    FitCellsInArea(ws, ppi_x, ppi_y, table, row, column, width, height, &fit_rows, &fit_columns, &size);
    return down ? int64_t(fit_rows) : int64_t(fit_columns);
  };
  strips->rows =
      Strips<int32_t>(r.first_row, strips->lastRow, [&](int32_t row) { return fit(row, r.first_column, true); });
  strips->columns =
      Strips<int>(r.first_column, strips->lastColumn, [&](int column) { return fit(r.first_row, column, false); });
  return int64_t(strips->rows.size()) * int64_t(strips->columns.size());
}

namespace {

struct PrintDialogState {
  SheetPrintRequest* request;
};

int EditNumber(HWND dialog, int id, bool* ok) {
  BOOL translated = FALSE;
  // Read as signed, so that a negative entry comes back as such for TakeChoices to refuse or
  // clamp.
  const int value = static_cast<int>(GetDlgItemInt(dialog, id, &translated, TRUE));
  *ok = translated != FALSE;
  return value;
}

// OK: at least one copy and, for From, a first page not past the last.
bool TakeChoices(HWND dialog, SheetPrintRequest* r) {
  bool ok = false;
  const int copies = EditNumber(dialog, IDC_SHEET_PRINT_COPIES, &ok);
  // The request keeps the copies in 16 bits, hence the upper limit.
  if (!ok || copies < 1 || copies > SHRT_MAX) return false;
  int16_t choice = kPrintAllPages;
  if (IsDlgButtonChecked(dialog, IDC_SHEET_PRINT_TABLE)) choice = kPrintCurrentTable;
  if (IsDlgButtonChecked(dialog, IDC_SHEET_PRINT_PAGES)) choice = kPrintFromTo;
  int32_t from = 0, to = r->total - 1;
  if (choice == kPrintFromTo) {
    bool to_ok = false;
    // The entries count from 1. Of 10 pages, From 3 and To 99 become 2 and 9, and a From of 0
    // becomes the first page.
    from = std::max(EditNumber(dialog, IDC_SHEET_PRINT_FROM, &ok) - 1, 0);
    to = std::min(EditNumber(dialog, IDC_SHEET_PRINT_TO, &to_ok) - 1, r->total - 1);
    if (!ok || !to_ok || from > to) return false;
  }
  // The request is written only after every check has passed, so a refused OK leaves it as it was.
  r->copies = static_cast<int16_t>(copies);
  r->choice = choice;
  r->from = from;
  r->to = to;
  return true;
}

BOOL CALLBACK SheetPrintDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  // The pointer is null until WM_INITDIALOG stores it, and messages can come before that;
  // WM_COMMAND tests for it.
  auto* r = reinterpret_cast<SheetPrintRequest*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      r = LParamToPtr<SheetPrintRequest>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(r));
      SubclassDialogButtons(dialog);
      SetDlgItemText(dialog, IDC_SHEET_PRINT_PRINTER, r->printer);
      CheckRadioButton(dialog, IDC_SHEET_PRINT_ALL, IDC_SHEET_PRINT_PAGES, IDC_SHEET_PRINT_ALL);
      SetDlgItemInt(dialog, IDC_SHEET_PRINT_FROM, static_cast<UINT>(r->from + 1), FALSE);
      SetDlgItemInt(dialog, IDC_SHEET_PRINT_TO, static_cast<UINT>(r->to + 1), FALSE);
      SetDlgItemInt(dialog, IDC_SHEET_PRINT_COPIES, static_cast<UINT>(r->copies), FALSE);
      return TRUE;
    case WM_COMMAND: {
      if (!r) return FALSE;
      const int id = LOWORD(wp);
      // Typing a page number picks the Pages button. The focus test leaves out the EN_CHANGE that
      // filling the fields in WM_INITDIALOG raises, which would otherwise pick Pages as the dialog
      // opens.
      if ((id == IDC_SHEET_PRINT_FROM || id == IDC_SHEET_PRINT_TO) && HIWORD(lp) == EN_CHANGE &&
          GetFocus() == GetDlgItem(dialog, id)) {
        CheckRadioButton(dialog, IDC_SHEET_PRINT_ALL, IDC_SHEET_PRINT_PAGES, IDC_SHEET_PRINT_PAGES);
      } else if (id == IDC_SHEET_PRINT_PAGES && HIWORD(lp) == BN_CLICKED) {
        SetFocus(GetDlgItem(dialog, IDC_SHEET_PRINT_FROM));
      } else if (wp == IDOK) {
        if (TakeChoices(dialog, r))
          EndDialog(dialog, IDOK);
        else
          MessageBeep(0);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

// The cells' area of a page in device pixels and the cells' origin on it,
// inside the margins (kept bottom, left, right, top), the frame and the
// headings; false when the margins leave no room.
bool PageLayout(HDC dc, SheetJob* job, int* width, int* height) {
  const Worksheet* ws = job->ws;
  const int left = MulDiv(ws->margins[1], job->ppiX, kTwipsPerInch),
            top = MulDiv(ws->margins[3], job->ppiY, kTwipsPerInch);
  const int right = MulDiv(ws->margins[2], job->ppiX, kTwipsPerInch);
  const int bottom = MulDiv(ws->margins[0], job->ppiY, kTwipsPerInch);
  // At 600 pixels per inch the frame is 8 pixels wide; on a coarse device it is still at least
  // one.
  job->pen = std::max(1, MulDiv(kFramePenTwips, job->ppiX, kTwipsPerInch));
  job->heading = job->headings ? HeadingSize(job->ppiX, job->ppiY) : SIZE{0, 0};
  job->origin = POINT{left + job->pen + job->heading.cx, top + job->pen + job->heading.cy};
  *width = GetDeviceCaps(dc, HORZRES) - job->origin.x - right - job->pen;
  *height = GetDeviceCaps(dc, VERTRES) - job->origin.y - bottom - job->pen;
  return *width > 0 && *height > 0;
}

// Earlier results are cleared, so the job can be laid out again for another set of tables, as
// SheetPrintCommand does for the current table.
int64_t LayTables(SheetJob* job, const std::vector<int>& tables, int width, int height) {
  int64_t total = 0;
  job->tables.clear();
  for (int t : tables) {
    TablePages pages{t, {}, 0};
    pages.count = SheetPageCount(job->ws, t, width, height, job->ppiX, job->ppiY, &pages.strips);
    total += pages.count;
    job->tables.push_back(std::move(pages));
  }
  return total;
}

}  // namespace

int RunSheetPrintDialog(HWND owner, SheetPrintRequest* request) {
  if (!request) return IDCANCEL;
  // DialogBoxParam gives -1 when the dialog can't be made, so test the result against IDOK, not
  // IDCANCEL.
  return static_cast<int>(
      DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_PRINT), owner, SheetPrintDlgProc, PtrToLParam(request)));
}

int SheetPrintCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet || !object->document) return 0;
  ChartDoc* doc = object->document;
  if (doc->options & DOC_NO_PRINTER) {
    WarningId(IDS_NO_PRINTER);
    return 0;
  }
  // From here on the device belongs to this function, and every path below reaches the DeleteDC at
  // the end.
  HDC dc = InitDocPrinterSetup(doc, 1);
  if (!dc) {
    WarningId(IDS_PRINT_START_FAILED);
    return 0;
  }
  const Worksheet* ws = object->worksheet;
  SheetJob job{};
  job.ws = ws;
  job.doc = doc;
  job.ppiX = GetDeviceCaps(dc, LOGPIXELSX);
  job.ppiY = GetDeviceCaps(dc, LOGPIXELSY);
  job.headings = (ws->print_flags & kPrintHeadings) != 0;
  job.gridlines = (ws->print_flags & kPrintGridlines) != 0;
  int width = 0, height = 0;
  int printed = 0;
  if (!PageLayout(dc, &job, &width, &height)) {
    WarningId(IDS_PRINT_START_FAILED);
  } else if (const int64_t total = LayTables(&job, RangeTables(ws), width, height); total == 0) {
    WarningId(IDS_PRINT_RANGE_EMPTY);
  } else if (total > INT32_MAX) {
    WarningId(IDS_PRINT_START_FAILED);
  } else {
    // The dialog starts with one copy of all the pages. The casts hold because a total above
    // INT32_MAX was turned away just before.
    SheetPrintRequest request{};
    SheetPrinterText(doc, request.printer, sizeof request.printer);
    request.copies = 1;
    request.to = static_cast<int32_t>(total - 1);
    request.total = static_cast<int32_t>(total);
    if (RunSheetPrintDialog(AppFrame(), &request) == IDOK) {
      int64_t pages = request.to - request.from + 1;
      job.first = request.from;
      if (request.choice == kPrintCurrentTable) {
        // The current table is laid out alone, whether or not the print range includes it, and its
        // pages count from 0 again.
        pages = LayTables(&job, {object->currentTable}, width, height);
        job.first = 0;
      }
      char title[128] = "";
      WorksheetGetName(ws, title, sizeof title);
      PrintJob print{AppFrame(), dc, title, request.copies, static_cast<int>(pages), DrawSheetPage, &job};
      print.titleChars = kJobTitleChars;
      print.firstNumber = job.first;
      // For From and To the total stays that of the whole layout: pages 3 to 5 of 10 give 3 pages
      // to print, a first number of 2 and a total of 10.
      print.pageTotal = request.choice == kPrintCurrentTable ? pages : total;
      printed = RunPrintJob(print);
    }
  }
  DeleteDC(dc);
  return printed;
}

int SheetPrintSetupCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  ChartDoc* doc = object ? object->document : nullptr;
  if (!doc) return 0;
  // The stored bit means portrait, so a document without it prints its sheets landscape.
  int landscape = !(doc->options & DOC_SHEETS_PORTRAIT);
  char driver[32], device[32], port[24];
  GetDocPrinter(doc, driver, device, port, kSheetPrinter);
  int16_t paper = static_cast<int16_t>(doc->paperSize);
  // The dialog works on local copies, so cancelling leaves the document untouched.
  if (!PrinterSetupDialog(AppFrame(), driver, device, port, &landscape, &paper)) return 0;
  SetDocPrinter(doc, driver, device, port, kSheetPrinter);
  doc->options =
      static_cast<uint8_t>(landscape ? doc->options & ~DOC_SHEETS_PORTRAIT : doc->options | DOC_SHEETS_PORTRAIT);
  // With a printer chosen, SheetPrintCommand no longer turns the document away.
  doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
  doc->paperSize = static_cast<uint16_t>(paper);
  DocSetModified(doc, 1);
  return IDOK;
}
