// Chart pages on a printer: the pages of a document on the raster test
// printer through the document's own printer choice, the job's name, copies,
// cancel and failures, the drivers a document names, the default printer's
// entry, Page Setup's "No printer", and the PDF file's pages against the
// test printer's, pixel for pixel.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/ChartPrinting.h"
#include "docio/PrintJob.h"
#include "docio/PrinterSetup.h"
#include "res/oledlg.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetPrint.h"
#include "sheet/window/SheetWindow.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "ui/DialogFields.h"
#include "win/commdlg.h"
#include "win/gdi/Printers.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"
#include "win/test/ExternalTools.h"
#include "win/test/RasterPrinter.h"

namespace {

namespace fs = std::filesystem;
using win::test::MessageBoxRecorder;
using win::test::RecordedBox;

constexpr const char* kTestDriver = "TESTPRN";

int TestDeviceMode(HWND, HINSTANCE, DEVMODE* out, LPCSTR device, LPCSTR, const DEVMODE* in, LPCSTR, WORD mode) {
  if (mode == 0) return sizeof(DEVMODE);
  *out = in ? *in : DEVMODE{};
  out->dmSize = sizeof(DEVMODE);
  std::snprintf(out->dmDeviceName, sizeof out->dmDeviceName, "%s", device);
  return 1;
}

// The raster test printer as a driver a document can name.
struct TestPrinter {
  explicit TestPrinter(win::test::PrinterOptions o = {}) : printer((o.driver_name = kTestDriver, o)) {
    static const win::ModuleExport exports[] = {
        {90, "ExtDeviceMode", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(TestDeviceMode))}};
    win::RegisterModule("TESTPRN.DRV", exports);
  }
  win::test::RasterPrinter printer;
};

// A rectangle of 2 x 1 inches, outlined, as the rectangle tool makes it.
HGLOBAL AddBox(ChartDoc* doc, int page, int left, int top) {
  HGLOBAL o = DocNewObject(doc, OBJ_FRAME, page, 0, 0);
  const int32_t box[4] = {left, top, left + 2880, top - 1440};
  {
    ObjectLock h(o);
    std::memcpy(h->frame, box, sizeof box);
    std::memcpy(h->extents, box, sizeof box);
  }
  DataLock<FrameRecord> f(PageObjGetData(o));
  f->attrs.flags = static_cast<uint16_t>((f->attrs.flags & ~SA_FRAME_STYLE_MASK) | (1 << SA_FRAME_STYLE_SHIFT));
  f->view.originX = left + 1440, f->view.originY = top - 720;
  f->view.scaleX = 2880, f->view.scaleY = 1440;
  return o;
}

// Three pages, each with a box further right than the last.
void ThreePages(ChartDoc* doc) {
  DocAddPage(doc, 1);
  DocAddPage(doc, 2);
  for (int p = 0; p < 3; ++p) AddBox(doc, p, 1440 + 4320 * p, -1440);
}

void UseTestPrinter(ChartDoc* doc) {
  SetDocPrinter(doc, kTestDriver, "Test printer", "LPT1:", kChartPrinter);
  doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
}

// Whether the printed page has ink at a page point in twips (y down from the top).
bool InkAt(const win::test::PrintedPage& page, int x_twips, int y_twips) {
  COLORREF c = page.At(x_twips * 300 / 1440, y_twips * 300 / 1440);
  return c != RGB(255, 255, 255) && c != CLR_INVALID;
}

class PrintingTest : public ChartEditTest {
 protected:
  void SetUp() override {
    ChartEditTest::SetUp();
    ::setenv("CUPS_SERVER", (fs::path(root_) / "no-cups.sock").c_str(), 1);
  }
};

TEST_F(PrintingTest, PagesGoToTheDocumentsPrinterNamedAfterTheWindow) {
  OnChart([](HWND chart, ChartDoc* doc) {
    TestPrinter test;
    ThreePages(doc);
    UseTestPrinter(doc);
    SetWindowText(chart, "Quarterly sales report");
    MessageBoxRecorder boxes;
    EXPECT_EQ(PrintChartPages(chart, 0), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    const auto& pages = test.printer.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(test.printer.document(), "Quorvel Dravimo - Quarterly sa");
    EXPECT_TRUE(test.printer.finished());
    for (int p = 0; p < 3; ++p) {
      SCOPED_TRACE(p);
      // Each box's outline where its page holds it, and not where another page's is.
      EXPECT_TRUE(InkAt(pages[p], 1440 + 4320 * p, 1440));
      EXPECT_FALSE(InkAt(pages[p], 1440 + 4320 * ((p + 1) % 3), 1440));
    }
    EXPECT_TRUE(IsWindowEnabled(AppFrame()));
  });
}

TEST_F(PrintingTest, NoPrinterAndNoCopiesPrintNothing) {
  OnChart([](HWND chart, ChartDoc* doc) {
    TestPrinter test;
    UseTestPrinter(doc);
    doc->options |= DOC_NO_PRINTER;
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(PrintChartPages(chart, 1), 0);  // no dialog is scripted: none may show
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No printer currently specified.");

    doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
    win::test::ScriptStep(
        [] {
          HWND dlg = GetActiveWindow();
          char line[64] = "";
          GetDlgItemText(dlg, IDC_PRINT_PRINTER, line, sizeof line);
          EXPECT_STREQ(line, "Test printer on LPT1:");
          SetDlgItemText(dlg, IDC_PRINT_COPIES, "0");
          SendMessage(dlg, WM_COMMAND, IDOK, 0);
        },
        "print no copies");
    EXPECT_EQ(PrintChartPages(chart, 1), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "0 copies ends silently";
    EXPECT_TRUE(test.printer.pages().empty());
    EXPECT_TRUE(test.printer.document().empty()) << "no job was started";
  });
}

TEST_F(PrintingTest, CancelAndPageFailuresAbandonTheJob) {
  OnChart([](HWND chart, ChartDoc* doc) {
    ThreePages(doc);
    UseTestPrinter(doc);
    {
      // Cancel pressed in the progress dialog while page 2 is drawn: page 3
      // is not started and the job is abandoned, with no message.
      TestPrinter test;
      static int drawn;
      drawn = 0;
      MessageBoxRecorder boxes;
      HDC dc = test.printer.CreateDc();
      PrintJob job{AppFrame(),
                   dc,
                   "Cancelled",
                   1,
                   3,
                   [](HDC, int page, void*) {
                     ++drawn;
                     if (page != 1) return;
                     HWND progress = GetActiveWindow();
                     char caption[64] = "";
                     GetWindowText(progress, caption, sizeof caption);
                     EXPECT_STREQ(caption, "Quorvel Dravimo");
                     EXPECT_FALSE(IsWindowEnabled(AppFrame())) << "the main window is disabled while printing";
                     SendMessage(progress, WM_COMMAND, IDCANCEL, 0);
                   },
                   nullptr};
      EXPECT_EQ(RunPrintJob(job), 0);
      DeleteDC(dc);
      EXPECT_EQ(drawn, 2);
      EXPECT_EQ(test.printer.pages().size(), 1u);
      EXPECT_TRUE(test.printer.aborted());
      EXPECT_FALSE(test.printer.finished());
      EXPECT_TRUE(boxes.Boxes().empty());
      EXPECT_TRUE(IsWindowEnabled(AppFrame()));
    }
    struct Case {
      int failure;
      const char* message;
    } cases[] = {{SP_OUTOFDISK, "Insufficient disk space for file."}, {SP_OUTOFMEMORY, "Insufficient memory"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message);
      win::test::PrinterOptions o;
      o.fail_end_page = c.failure;
      TestPrinter test(o);
      MessageBoxRecorder boxes;
      bool enabled = false;
      boxes.OnUnscripted([&](const RecordedBox&, const std::string&) {
        enabled = IsWindowEnabled(AppFrame());
        return IDOK;
      });
      EXPECT_EQ(PrintChartPages(chart, 0), 0);
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, c.message);
      EXPECT_TRUE(enabled) << "the main window is enabled before the box";
      EXPECT_TRUE(test.printer.aborted());
      EXPECT_FALSE(test.printer.finished());
    }
  });
}

TEST_F(PrintingTest, DriversADocumentNamesAndTheDefaultPrinter) {
  OnChart([](HWND, ChartDoc* doc) {
    ASSERT_TRUE(WriteProfileString("windows", "device", "Office Laser,PDF, FILE:,15,45"));
    char driver[32], device[32], port[24];
    ASSERT_EQ(GetDefaultPrinter(driver, device, port), 1);
    EXPECT_STREQ(device, "Office Laser");
    EXPECT_STREQ(driver, "PDF");
    EXPECT_STREQ(port, "FILE:");
    // "PDF" is the module PDF.DRV; "PDF.DRV" is not extended again.
    for (const char* name : {"PDF", "pdf.drv"}) {
      HGLOBAL mode = GetDriverDevMode(name, "PDF file", "FILE:", nullptr);
      EXPECT_TRUE(mode) << name;
      if (mode) GlobalFree(mode);
    }
    // A driver no module answers for: said once a run, and the default printer prints.
    ForgetMissingDrivers();
    SetDocPrinter(doc, "LASER5", "Laser", "LPT1:", kChartPrinter);
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    for (int i = 0; i < 2; ++i) {
      HDC dc = CreatePrinterDC(doc, 0);
      ASSERT_TRUE(dc);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300) << "the PDF file's DC";
      DeleteDC(dc);
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Device driver 'LASER5.DRV' not found.");
    // Landscape A4 on the PDF file.
    HDC a4 = CreatePrinterDCFromNames("PDF", "PDF file", "FILE:", 1, DMPAPER_A4);
    int32_t w, h;
    GetPageSizeTwips(a4, &w, &h);
    EXPECT_EQ(w, 16838);
    EXPECT_EQ(h, 11904);
    DeleteDC(a4);
  });
}

TEST_F(PrintingTest, PageSetupsNoPrinterSetsThePagesSize) {
  OnChart([](HWND chart, ChartDoc* doc) {
    doc->pageSetup.width = 12240, doc->pageSetup.height = 15840;
    doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
    auto setup = [&](bool no_printer, const char* left) {
      win::test::ScriptStep(
          [no_printer, left] {
            HWND dlg = GetActiveWindow();
            CheckDlgButton(dlg, IDC_NO_PRINTER, no_printer ? 1 : 0);
            SetDlgItemText(dlg, IDC_MARGIN_LEFT, left);
            SendMessage(dlg, WM_COMMAND, IDOK, 0);
          },
          "page setup");
      return RunPageSetupDialog(chart);
    };
    ASSERT_EQ(setup(true, "1\""), IDOK);
    EXPECT_TRUE(doc->options & DOC_NO_PRINTER);
    EXPECT_EQ(doc->pageSetup.width, 15840);
    EXPECT_EQ(doc->pageSetup.height, 12240);
    EXPECT_FALSE(doc->options & DOC_PAGES_PORTRAIT);
    EXPECT_EQ(doc->pageSetup.left, 1440);
    // Cleared: the default printer's page (the test printer's portrait letter page).
    TestPrinter test;
    ASSERT_TRUE(WriteProfileString("windows", "device", "Test printer,TESTPRN,LPT1:"));
    ASSERT_EQ(setup(false, "0.5\""), IDOK);
    EXPECT_FALSE(doc->options & DOC_NO_PRINTER);
    EXPECT_EQ(doc->pageSetup.width, 12240);
    EXPECT_EQ(doc->pageSetup.height, 15840);
    EXPECT_TRUE(doc->options & DOC_PAGES_PORTRAIT);
    EXPECT_EQ(doc->pageSetup.left, 720);
  });
}

// A worksheet of 100 x 12 cells with rows of half an inch and columns of
// two inches: 17 rows and 2 columns to a page, 36 pages. From 2 to 3 with
// three copies prints two pages in one job named after the worksheet;
// no copies or a first page past the last beep and keep the dialog.
TEST_F(PrintingTest, ASheetPrintsThePagesChosenInItsDialog) {
  OnChart([](HWND chart, ChartDoc* doc) {
    TestPrinter test;
    SetDocPrinter(doc, kTestDriver, "Test printer", "LPT1:", kSheetPrinter);
    doc->options &= static_cast<uint8_t>(~DOC_NO_PRINTER);
    int index = 0;
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(DocAddWorksheet(doc, &index, ws, "Quarterly Sales 1994"));
    ASSERT_TRUE(WorksheetSetNumber(ws, 0, 99, 11, 1.0));
    SetTableFormatField(ws, 0, 1, 720, kFieldRowHeight);
    SetTableFormatField(ws, 0, 1, 2880, kFieldColumnWidth);
    ASSERT_TRUE(ShowSheetWindow(chart, ws, HGLOBAL()));
    HWND window;
    for (window = GetWindow(AppMdiClient(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
      if (CSheetWindow* o = SheetWindowObject(window); o && o->worksheet == ws) break;
    ASSERT_TRUE(window);
    int total = 0;
    std::vector<bool> stayed;
    win::test::ScriptAnswerWindow("Print Spreadsheet", [&](HWND dialog) {
      total = static_cast<int>(GetDlgItemInt(dialog, IDC_SHEET_PRINT_TO, nullptr, FALSE));
      SetDlgItemText(dialog, IDC_SHEET_PRINT_COPIES, "0");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      stayed.push_back(IsWindowVisible(dialog) != 0);
      SetDlgItemText(dialog, IDC_SHEET_PRINT_COPIES, "3");
      CheckRadioButton(dialog, IDC_SHEET_PRINT_ALL, IDC_SHEET_PRINT_PAGES, IDC_SHEET_PRINT_PAGES);
      SetDlgItemText(dialog, IDC_SHEET_PRINT_FROM, "4");
      SetDlgItemText(dialog, IDC_SHEET_PRINT_TO, "3");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      stayed.push_back(IsWindowVisible(dialog) != 0);
      SetDlgItemText(dialog, IDC_SHEET_PRINT_FROM, "2");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    MessageBoxRecorder boxes;
    EXPECT_EQ(SheetPrintCommand(window), 1);
    EXPECT_EQ(total, 36);
    EXPECT_EQ(stayed, (std::vector<bool>{true, true}));
    EXPECT_EQ(boxes.Beeps().size(), 2u);
    EXPECT_EQ(test.printer.pages().size(), 2u);
    EXPECT_EQ(test.printer.copies(), 3);
    EXPECT_EQ(test.printer.document(), "Quorvel Dravimo - Quarterly Sal");
    DocSetModified(doc, 0);
  });
}

// Page Setup of a worksheet: a spin steps its margin by a tenth of an inch,
// a range that is no reference beeps and stays, and a range reaching the
// end of the data is kept open so that it grows with it.
TEST_F(PrintingTest, ASheetsPageSetupKeepsItsRangeOpenAndStepsItsMargins) {
  OnChart([](HWND chart, ChartDoc* doc) {
    int index = 0;
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(DocAddWorksheet(doc, &index, ws, "Data"));
    ASSERT_TRUE(WorksheetSetNumber(ws, 0, 8, 3, 1.0));  // data to D9
    ASSERT_TRUE(ShowSheetWindow(chart, ws, HGLOBAL()));
    HWND window;
    for (window = GetWindow(AppMdiClient(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
      if (CSheetWindow* o = SheetWindowObject(window); o && o->worksheet == ws) break;
    ASSERT_TRUE(window);
    int stepped = 0;
    bool stayed = false;
    win::test::ScriptAnswerWindow("Spreadsheet Page Setup", [&](HWND dialog) {
      HWND spin = GetDlgItem(dialog, IDC_SHEET_MARGIN_LEFT_SPIN);
      SendMessage(dialog, WM_VSCROLL, SB_LINEUP, MAKELPARAM(0, spin.value));
      stepped = GetDlgItemMeasure(dialog, IDC_SHEET_MARGIN_LEFT);
      SetDlgItemText(dialog, IDC_SHEET_SETUP_RANGE, "T1B2:T1D");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      stayed = IsWindowVisible(dialog) != 0;
      SetDlgItemText(dialog, IDC_SHEET_SETUP_RANGE, "T1B2:T1D9");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    MessageBoxRecorder boxes;
    EXPECT_EQ(SheetPageSetupCommand(window), IDOK);
    EXPECT_EQ(stepped, 1440 + 144);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes.Beeps().size(), 1u);
    EXPECT_EQ(ws->margins[1], 1584);
    const CellRange range = ws->print_range;
    EXPECT_EQ(+range.first_row, 1);
    EXPECT_EQ(+range.first_column, 1);
    EXPECT_EQ(+range.row_count, kOpenRows);
    EXPECT_EQ(+range.column_count, kOpenColumns);
    DocSetModified(doc, 0);
  });
}

}  // namespace

namespace {

// The same three pages on the raster test printer and in the PDF file: the
// file has three landscape letter pages, each the test printer's at 300 dpi
// pixel for pixel.
TEST_F(PrintingTest, ThePdfFilesPagesAreTheTestPrintersPixelForPixel) {
  if (!win::test::HaveTool("pdfinfo") || !win::test::HaveTool("pdftocairo")) GTEST_SKIP() << "poppler-utils is missing";
  OnChart([this](HWND chart, ChartDoc* doc) {
    ThreePages(doc);
    win::test::PrinterOptions landscape;
    landscape.width = 3300, landscape.height = 2550;
    TestPrinter test(landscape);
    UseTestPrinter(doc);
    ASSERT_EQ(PrintChartPages(chart, 0), 1);
    const auto& pages = test.printer.pages();
    ASSERT_EQ(pages.size(), 3u);
    SetDocPrinter(doc, "PDF", "PDF file", "FILE:", kChartPrinter);
    const std::string pdf = root_ + "/three.pdf";
    win::test::ScriptStep(
        [pdf] {
          HWND dlg = GetActiveWindow();
          SetDlgItemText(dlg, edt1, win::HostPath::ToDos(pdf).c_str());
          SendMessage(dlg, WM_COMMAND, IDOK, 0);
        },
        "the Print To File dialog");
    ASSERT_EQ(PrintChartPages(chart, 0), 1);
    const std::string info = win::test::ToolOutput("pdfinfo '" + pdf + "'");
    EXPECT_EQ(win::test::PdfInfoField(info, "Pages"), "3");
    EXPECT_EQ(win::test::PdfInfoField(info, "Page size").substr(0, 13), "792 x 612 pts");
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE(p);
      const std::string png = root_ + "/page" + std::to_string(p);
      win::test::ToolOutput("pdftocairo -r 300 -png -f " + std::to_string(p) + " -l " + std::to_string(p) +
                            " -singlefile '" + pdf + "' '" + png + "'");
      cairo_surface_t* s = cairo_image_surface_create_from_png((png + ".png").c_str());
      ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
      const win::test::PrintedPage& page = pages[static_cast<size_t>(p - 1)];
      ASSERT_EQ(cairo_image_surface_get_width(s), page.width);
      ASSERT_EQ(cairo_image_surface_get_height(s), page.height);
      const unsigned char* data = cairo_image_surface_get_data(s);
      const int stride = cairo_image_surface_get_stride(s);
      int differ = 0, ink = 0;
      for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
          const uint32_t got = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
          const uint32_t want = page.pixels[static_cast<size_t>(y) * page.width + x] & 0xFFFFFF;
          differ += got != want;
          ink += want != 0xFFFFFF;
        }
      cairo_surface_destroy(s);
      EXPECT_GT(ink, 1000) << "the page's box";
      EXPECT_EQ(differ, 0);
    }
  });
}

}  // namespace
