// File > Print of a spreadsheet window: the current table's cells in use
// laid out on printer pages (down the rows first, then across), each page
// with its headings and gridlines as the worksheet's print settings ask,
// sent to the worksheets' printer through the print job.
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

class Worksheet;

struct SheetPage {
  int32_t firstRow;
  int firstColumn;
  int32_t rows;
  int columns;
};

// The pages of rows first_row..last_row and columns first_column..last_column
// of the table on an area of width x height device pixels: every page holds
// at least one row and one column, however large they are.
std::vector<SheetPage> LayoutSheetPages(const Worksheet* ws, int table, int ppi_x, int ppi_y, int width, int height,
                                        int32_t first_row, int32_t last_row, int first_column, int last_column);

// Prints the window's current table; 1 when every page went to the printer.
int SheetPrintCommand(HWND window);
