/*
 * Prints a chart document's pages and keeps its printer, page size and margins. A print job
 * gathers a page list and a printer DC and hands both to RunPrintJob with DrawChartPage, which
 * gets the list back as its context and draws one entry per call. The two setup dialogs write into
 * the document: one sets printer, orientation and paper, the other the margins and the no-printer
 * flag. While that flag is set printing is refused; confirming a printer clears it.
 * RegisterPrinting puts the entry points into the chart command slots, so it has to run before
 * those commands can reach them.
 */
#include "docio/ChartPrinting.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/PageChanged.h"
#include "chart/PageDraw.h"
#include "docio/PrintJob.h"
#include "docio/PrinterSetup.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "shell/ChartCommandTargets.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "win/gdi/Printers.h"
#include "win/kernel.h"
#include "win/windows.h"

namespace {

struct PrintChoice {
  char printer[96];
  int copies = 1;
};

BOOL CALLBACK PrintDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  // The PrintChoice lives in PrintChartPages' frame. Its address is kept in DWL_USER from
  // WM_INITDIALOG on, so choice must not be used for a message that comes earlier.
  auto* choice = reinterpret_cast<PrintChoice*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(dlg, DWL_USER, lp);
      choice = LParamToPtr<PrintChoice>(lp);
      SubclassDialogButtons(dlg);
      SetDlgItemText(dlg, IDC_PRINT_PRINTER, choice->printer);
      SetDlgItemInt(dlg, IDC_PRINT_COPIES, static_cast<UINT>(choice->copies), TRUE);
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK) {
        BOOL ok = FALSE;
        int copies = static_cast<int>(GetDlgItemInt(dlg, IDC_PRINT_COPIES, &ok, TRUE));
        // An entry that is no number becomes 0 copies. The dialog still closes with IDOK, and
        // PrintChartPages then returns without printing, as it does for a negative count.
        choice->copies = ok ? copies : 0;
      }
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

// "%s on %s" of the chart printer, else of the default printer.
void PrinterLine(ChartDoc* doc, char* out, size_t size) {
  char driver[32], device[32], port[24], format[32] = "";
  if (!GetDocPrinter(doc, driver, device, port, kChartPrinter)) GetDefaultPrinter(driver, device, port);
  LoadString(HINSTANCE(), IDS_PRINTER_ON_PORT, format, sizeof format);
  win::FormatN(out, size, format, device, port);
}

struct ChartPages {
  ChartDoc* doc;
  std::vector<int> pages;  // page indexes in the order of their numbers
};

std::vector<int> PagesInNumberOrder(ChartDoc* doc) {
  int count = 0;
  DocPageCount(doc, &count);
  std::vector<std::pair<int, int>> numbered;
  // Sorting pairs orders by page number first and by index among equal numbers. Pages numbered 3,
  // 1, 2 at indexes 0, 1, 2 come out as the index list 1, 2, 0.
  for (int i = 0; i < count; ++i) numbered.push_back({DocPageNumberOf(doc, i), i});
  std::sort(numbered.begin(), numbered.end());
  std::vector<int> pages;
  for (const auto& [number, index] : numbered) pages.push_back(index);
  return pages;
}

void DrawChartPage(HDC dc, int page, void* context) {
  auto* job = static_cast<ChartPages*>(context);
  ChartDoc* doc = job->doc;
  const PrintSetup& setup = doc->pageSetup;
  SetCurrentViewValues(1024, 1024, setup.top, -setup.left);
  AppCurrentDrawDC() = dc;
  SetViewMapping(dc, true);
  // The former setting is kept and put back after the page, so the suppression lasts for this
  // page's drawing only.
  int16_t palette = SetPaletteSuppressed(1);
  PaletteResetRamps();
  // The job's page is a position in the print order, not a page index: with the list 1, 2, 0,
  // position 2 draws the document's page 0.
  DrawPageObjects(dc, doc, job->pages[static_cast<size_t>(page)], nullptr);
  SetPaletteSuppressed(palette);
  AppCurrentDrawDC() = HDC();
  LineStylePoolFreePens(doc->lineStyles.get());
}

int PrintChartPagesCommand(HWND window, int ask) { return PrintChartPages(window, ask); }

}  // namespace

int PrintChartPages(HWND window, int ask) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  if (doc->options & DOC_NO_PRINTER) {
    WarningId(IDS_NO_PRINTER);
    return 0;
  }
  PrintChoice choice;
  PrinterLine(doc, choice.printer, sizeof choice.printer);
  // Without the question, the single copy preset in PrintChoice is printed.
  if (ask) {
    int r = DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_PRINT), AppFrame(), PrintDlgProc, PtrToLParam(&choice));
    if (r != IDOK || choice.copies <= 0) return 0;
  }
  // From here on every exit has to put the old cursor back.
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  HDC dc = CreatePrinterDC(doc, 1);
  if (!dc) {
    SetCursor(cursor);
    WarningId(IDS_PRINT_START_FAILED);
    return 0;
  }
  char title[256] = "";
  GetWindowText(window, title, sizeof title);
  // The job gets only a pointer to this list, so it must stay alive and unchanged until
  // RunPrintJob returns.
  ChartPages pages{doc, PagesInNumberOrder(doc)};
  DrawContext& ctx = AppDrawContext();
  AppCurrentPrinterDC() = dc;
  ctx.printerDC = dc;
  ctx.pathEscapes = PrinterTakesPathEscapes(dc);
  const PrintJob job{AppFrame(), dc, title, choice.copies, static_cast<int>(pages.pages.size()), DrawChartPage, &pages};
  int printed = RunPrintJob(job);
  // The shared drawing state lets go of the DC before it is deleted; otherwise later drawing could
  // pick up a dead handle.
  ctx.printerDC = HDC();
  ctx.pathEscapes = false;
  AppCurrentPrinterDC() = HDC();
  DeleteDC(dc);
  if (HWND draw = GetDlgItem(window, IDC_PAGE_DRAW)) InvalidateRect(draw, nullptr, TRUE);
  SetCursor(cursor);
  return printed;
}

namespace {

void StorePageSize(ChartDoc* doc, HDC dc) {
  int32_t width, height;
  GetPageSizeTwips(dc, &width, &height);
  doc->pageSetup.width = width;
  doc->pageSetup.height = height;
}

}  // namespace

int ChartPageSetupCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  int landscape = !(doc->options & DOC_PAGES_PORTRAIT);
  char driver[32], device[32], port[24];
  GetDocPrinter(doc, driver, device, port, kChartPrinter);
  int16_t paper = static_cast<int16_t>(doc->paperSize);
  // The dialog works on local copies, so a cancel returns here with the document unchanged.
  if (!PrinterSetupDialog(AppFrame(), driver, device, port, &landscape, &paper)) return 0;
  SetDocPrinter(doc, driver, device, port, kChartPrinter);
  doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
  doc->paperSize = static_cast<uint16_t>(paper);
  // When no DC can be made for the new choice, the page keeps its former size, while printer,
  // paper and orientation are stored all the same.
  if (HDC dc = CreatePrinterDCFromNames(driver, device, port, landscape, paper)) {
    StorePageSize(doc, dc);
    DeleteDC(dc);
  }
  if (landscape)
    doc->options &= static_cast<uint8_t>(~DOC_PAGES_PORTRAIT);
  else
    doc->options |= DOC_PAGES_PORTRAIT;
  SetPageModified(window);
  // Ramps cached under the previous page setup are dropped, here and wherever else this file
  // changes the setup.
  HandleListFreeAll(&doc->session.gradientRamps);
  return IDOK;
}

void ApplyNoPrinter(ChartDoc* doc, int usePrinter) {
  if (usePrinter)
    doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
  else
    doc->options |= DOC_NO_PRINTER;
  if (!usePrinter) {
    // At 1440 twips to the inch this is a page 11 inches wide and 8.5 high.
    doc->pageSetup.width = 15840;
    doc->pageSetup.height = 12240;
  } else {
    // The stored printer is given up: the default printer's page.
    doc->pagePrinter.driver[0] = 0;
    HDC dc = CreatePrinterDC(doc, 0);
    StorePageSize(doc, dc);
    if (dc) DeleteDC(dc);
  }
  // The orientation flag follows the size just stored: 15840 by 12240 is wider than high and
  // clears the portrait flag. A square page counts as landscape.
  if (doc->pageSetup.width < doc->pageSetup.height)
    doc->options |= DOC_PAGES_PORTRAIT;
  else
    doc->options &= static_cast<uint8_t>(~DOC_PAGES_PORTRAIT);
  if (doc->window) SetPageModified(doc->window);
  HandleListFreeAll(&doc->session.gradientRamps);
}

namespace {

BOOL CALLBACK PageSetupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  auto* doc = reinterpret_cast<ChartDoc*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLong(dlg, DWL_USER, lp);
      doc = LParamToPtr<ChartDoc>(lp);
      SubclassDialogButtons(dlg);
      const PrintSetup& s = doc->pageSetup;
      SetDlgItemMeasure(dlg, IDC_MARGIN_LEFT, s.left);
      SetDlgItemMeasure(dlg, IDC_MARGIN_RIGHT, s.right);
      SetDlgItemMeasure(dlg, IDC_MARGIN_TOP, s.top);
      SetDlgItemMeasure(dlg, IDC_MARGIN_BOTTOM, s.bottom);
      CheckDlgButton(dlg, IDC_NO_PRINTER, (doc->options & DOC_NO_PRINTER) ? 1 : 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK) {
        // The dialog edits the document itself, but only on OK; a cancel leaves margins and
        // printer choice alone.
        PrintSetup& s = doc->pageSetup;
        s.left = GetDlgItemMeasure(dlg, IDC_MARGIN_LEFT);
        s.right = GetDlgItemMeasure(dlg, IDC_MARGIN_RIGHT);
        s.top = GetDlgItemMeasure(dlg, IDC_MARGIN_TOP);
        s.bottom = GetDlgItemMeasure(dlg, IDC_MARGIN_BOTTOM);
        bool was = (doc->options & DOC_NO_PRINTER) != 0, now = IsDlgButtonChecked(dlg, IDC_NO_PRINTER) != 0;
        // Called only on a change: with the box left clear, a needless call would give up the
        // chosen printer and take the default printer's page. The argument is inverted, since a
        // checked box means no printer.
        if (was != now) ApplyNoPrinter(doc, !now);
        g_pageSetupNoPrinter = now;
        HandleListFreeAll(&doc->session.gradientRamps);
      }
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

// The active chart's printer, whose fonts the font dialog lists too.
HDC ActiveChartPrinterDC() {
  HWND client = AppMdiClient();
  const LRESULT active = client ? SendMessage(client, WM_MDIGETACTIVE, 0, 0) : 0;
  // The active window's handle is the low word of the answer; the rest of it is no part of the
  // handle.
  ChartDoc* doc = DocOfChartWindow(HWND(static_cast<uint16_t>(LOWORD(active))));
  // The DC is made anew for each call and not deleted here, so releasing it falls to whoever asked
  // for it.
  return doc ? CreatePrinterDC(doc, 0) : HDC();
}

}  // namespace

int RunPageSetupDialog(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return IDCANCEL;
  return DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_PAGE_SETUP), AppFrame(), PageSetupProc, PtrToLParam(doc));
}

void RegisterPrinting() {
  win::gdi::RegisterPrinterDrivers();
  ChartCommandTargets& t = AppChartCommandTargets();
  t.printChartPages = PrintChartPagesCommand;
  t.runPageSetupDialog = RunPageSetupDialog;
  t.chartPageSetup = ChartPageSetupCommand;
  t.activePrinterDC = ActiveChartPrinterDC;
}
