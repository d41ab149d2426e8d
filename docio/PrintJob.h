// One print job, for whatever prints pages: the chart pages, the
// worksheets. The job registers the abort procedure, sets the copy count,
// starts the document under the program's name, shows the progress dialog
// with its Cancel button while the main window is disabled, has the caller
// draw each page, and ends the document: a cancelled or failed job is
// abandoned (AbortDoc), so that nothing of it is printed or written.
//
//   PrintJob job{frame, dc, "Quarterly sales report", copies, pages, DrawMyPage, &state};
//   RunPrintJob(job);
#pragma once

#include <cstdint>

#include "win/base.h"

struct PrintJob {
  HWND owner;         // the main window, disabled while the job runs
  HDC dc;             // the printer DC; the caller makes and deletes it
  const char* title;  // the job is named after the program and the first titleChars characters of this
  int copies;
  int pages;
  // Draws page `page` (0 .. pages - 1) on the DC between StartPage and EndPage.
  void (*drawPage)(HDC dc, int page, void* context);
  void* context;
  int titleChars = 12;  // how much of the title names the job (a worksheet's name gives 13)
  // With a total, the progress counts "Printing Page n of total...", page 0
  // being number firstNumber + 1 (a job of some of a document's pages).
  int64_t firstNumber = 0;
  int64_t pageTotal = 0;
};

// 1 when every page went to the printer; 0 when cancelled (quietly) or
// failed, after the message of the failure: "Unable to start print job.",
// "Insufficient memory" or "Insufficient disk space for file.".
int RunPrintJob(const PrintJob& job);

// Whether the printer offers the three path escapes the renderers may use.
bool PrinterTakesPathEscapes(HDC dc);

// Whether the job in progress was cancelled from its progress dialog.
bool PrintJobCancelled();
