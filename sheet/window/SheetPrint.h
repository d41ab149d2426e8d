// File > Print of a spreadsheet window: the print range's tables laid out
// on printer pages (each table down its rows first, then across), the pages
// chosen in the Print Spreadsheet dialog, each with its headings and
// gridlines as the worksheet's print settings ask, sent to the document's
// printer through the print job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/user.h"

class ChartDoc;
class Worksheet;

struct SheetPage {
  int32_t firstRow;
  int firstColumn;
  int32_t rows;
  int columns;
};

// Where the strips of one table's pages start: rows down, columns across.
struct SheetStrips {
  std::vector<int32_t> rows;  // first row of each row strip
  std::vector<int> columns;   // first column of each column strip
  int32_t lastRow;
  int lastColumn;
};
// The page count of one table of the print range on a cell area of width x
// height device pixels, counted in 64 bits; the strips into `strips`. A
// range whose rows or columns are open takes the table's cells in use; a
// table with none gives one page.
int64_t SheetPageCount(const Worksheet* ws, int table, int width, int height, int ppi_x, int ppi_y,
                       SheetStrips* strips);

// Page `number` (0 .. rows x columns strips - 1) of a table's strips, in
// print order: down each column strip, the strips from left to right.
SheetPage SheetPageOf(const SheetStrips& strips, int64_t number);

// "device on port" of the document's spreadsheet printer, else of the
// default printer, as the print dialogs show it.
void SheetPrinterText(ChartDoc* doc, char* text, size_t size);

// What the Print Spreadsheet dialog asks and answers.
enum SheetPageChoice : int16_t { kPrintAllPages = 0, kPrintCurrentTable = 1, kPrintFromTo = 2 };
struct SheetPrintRequest {
  char printer[128];
  int16_t copies;
  int16_t choice;
  int32_t from, to;  // 0-based
  int32_t total;
};
// IDOK with the request filled, else IDCANCEL.
int RunSheetPrintDialog(HWND owner, SheetPrintRequest* request);

// Prints the pages chosen; 1 when every page went to the printer.
int SheetPrintCommand(HWND window);
// File > Print Setup of a spreadsheet window: the document's spreadsheet
// printer, its orientation and paper; IDOK when the choice changed.
int SheetPrintSetupCommand(HWND window);
// File > Page Setup of a spreadsheet window: the worksheet's print range,
// margins, and the orientation, gridlines and headings; IDOK when taken.
int SheetPageSetupCommand(HWND window);
