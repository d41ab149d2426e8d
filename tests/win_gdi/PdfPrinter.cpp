// The PDF file printer: pages at 300 dpi in a PDF that other programs read,
// the paper and orientation of its device mode, and jobs abandoned or
// failed without touching an older file of that name.
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/win_gdi/Fixture.h"
#include "win/gdi/Printers.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/test/ExternalTools.h"

namespace {

using win::test::HaveTool;
using win::test::PdfInfoField;
using win::test::ToolOutput;

namespace fs = std::filesystem;

class PdfPrinterTest : public GdiTest {
 protected:
  void SetUp() override {
    GdiTest::SetUp();
    char tmpl[] = "/tmp/qdv_pdf_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    ::setenv("CUPS_SERVER", (dir_ / "no-cups.sock").c_str(), 1);
    win::gdi::RegisterPrinterDrivers();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    GdiTest::TearDown();
  }
  HDC Printer(int16_t paper = 0, int16_t orientation = 0) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    if (paper) dm.dmFields |= DM_PAPERSIZE, dm.dmPaperSize = paper;
    if (orientation) dm.dmFields |= DM_ORIENTATION, dm.dmOrientation = orientation;
    return CreateDC("PDF", "PDF file", "FILE:", &dm);
  }
  // A job of `pages` pages, each with a black square at 1 inch whose side grows with the page.
  int Print(HDC dc, const std::string& file, int pages, int abort_before = -1) {
    std::string dos = win::HostPath::ToDos(file);
    DOCINFO info{sizeof(DOCINFO), "Test job", dos.c_str()};
    if (StartDoc(dc, &info) <= 0) return -100;
    for (int p = 0; p < pages; ++p) {
      if (p == abort_before) return AbortDoc(dc);
      StartPage(dc);
      RECT square{300, 300, 300 + 100 * (p + 1), 300 + 100 * (p + 1)};
      FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
      int r = EndPage(dc);
      if (r <= 0) return r;
    }
    return EndDoc(dc);
  }
  fs::path dir_;
};

TEST_F(PdfPrinterTest, PagesLandInAPdfOfTheirPaperAndOrientation) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftocairo")) GTEST_SKIP() << "poppler-utils is missing";
  struct Case {
    int16_t paper, orientation;
    int width, height;  // pixels at 300 dpi
    const char* points;
  } cases[] = {
      {0, 0, 2550, 3300, "612 x 792 pts"},
      {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 3300, 2550, "792 x 612 pts"},
      {DMPAPER_A4, DMORIENT_LANDSCAPE, 3508, 2480, "841.92 x 595.2 pts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    HDC dc = Printer(c.paper, c.orientation);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    const std::string file = (dir_ / "out.pdf").string();
    EXPECT_EQ(Print(dc, file, 3), 1);
    DeleteDC(dc);
    const std::string info = ToolOutput("pdfinfo '" + file + "'");
    EXPECT_EQ(PdfInfoField(info, "Pages"), "3");
    EXPECT_EQ(PdfInfoField(info, "Page size").substr(0, std::string(c.points).size()), c.points);
  }
  // Page 2 at 300 dpi: the square of 200 pixels at (300, 300), each pixel where it was drawn.
  const std::string file = (dir_ / "out.pdf").string();
  ToolOutput("pdftocairo -r 300 -png -f 2 -l 2 -singlefile '" + file + "' '" + (dir_ / "page2").string() + "'");
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "page2.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 3508);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto at = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };
  EXPECT_EQ(at(299, 300), 0xFFFFFFu);
  EXPECT_EQ(at(300, 300), 0u);
  EXPECT_EQ(at(499, 499), 0u);
  EXPECT_EQ(at(500, 499), 0xFFFFFFu);
  EXPECT_EQ(at(499, 500), 0xFFFFFFu);
  cairo_surface_destroy(png);
}

TEST_F(PdfPrinterTest, AnAbandonedOrFailedJobLeavesTheOlderFile) {
  const std::string file = (dir_ / "old.pdf").string();
  std::ofstream(file) << "older file";
  HDC dc = Printer();
  EXPECT_EQ(Print(dc, file, 3, 1), 1);  // AbortDoc during the job
  // A folder that is not there: the job does not start.
  EXPECT_EQ(Print(dc, (dir_ / "gone" / "x.pdf").string(), 1), -100);
  DeleteDC(dc);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "older file");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "a temporary file was left";
}

TEST_F(PdfPrinterTest, TheDriverModuleAnswersItsDeviceModes) {
  HINSTANCE module = win::LoadBuiltInModule("pdf.drv");
  ASSERT_GE(module.Word(), HINSTANCE_ERROR);
  auto ext = win::ProcAddress<EXTDEVICEMODEPROC>(module, "ExtDeviceMode");
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext(HWND(), module, nullptr, "PDF file", "FILE:", nullptr, nullptr, 0), int(sizeof(DEVMODE)));
  DEVMODE in{}, out{};
  in.dmSize = sizeof in;
  in.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  in.dmPaperSize = DMPAPER_A4;
  EXPECT_EQ(ext(HWND(), module, &out, "PDF file", "FILE:", &in, nullptr, DM_COPY | DM_MODIFY), 1);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  EXPECT_STREQ(out.dmDeviceName, "PDF file");
  in.dmPaperSize = 999;  // a paper the driver does not have: its default
  in.dmOrientation = 7;
  EXPECT_EQ(ext(HWND(), module, &out, "PDF file", "FILE:", &in, nullptr, DM_COPY | DM_MODIFY), 1);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);
  FreeLibrary(module);
  // Only bare names of built-in modules load.
  EXPECT_LT(win::LoadBuiltInModule("LASER5.DRV").Word(), HINSTANCE_ERROR);
  EXPECT_LT(win::LoadBuiltInModule("lib/PDF.DRV").Word(), HINSTANCE_ERROR);
  // Without a CUPS server and a [windows] device entry, the PDF file.
  EXPECT_EQ(win::gdi::DefaultPrinterEntry(), "PDF file,PDF,FILE:");
}

}  // namespace

namespace {

// Device modes of any bytes (a damaged document's, another program's): the
// driver answers a sound one, and a printer DC made with them draws a page.
TEST_F(PdfPrinterTest, RandomDeviceModesComeOutSound) {
  HINSTANCE module = win::LoadBuiltInModule("pdf.drv");
  auto ext = win::ProcAddress<EXTDEVICEMODEPROC>(module, "ExtDeviceMode");
  ASSERT_TRUE(ext);
  std::mt19937 random(11);
  for (int i = 0; i < 2000; ++i) {
    DEVMODE in, out;
    auto* bytes = reinterpret_cast<uint8_t*>(&in);
    for (size_t k = 0; k < sizeof in; ++k) bytes[k] = static_cast<uint8_t>(random());
    if (i % 2) in.dmSize = sizeof in;  // half of them claim to be whole
    std::memset(&out, 0xEE, sizeof out);
    ASSERT_EQ(ext(HWND(), module, &out, "PDF file", "FILE:", &in, nullptr, DM_COPY | DM_MODIFY), 1) << i;
    EXPECT_STREQ(out.dmDeviceName, "PDF file") << i;
    EXPECT_EQ(out.dmSize, sizeof out) << i;
    EXPECT_TRUE(out.dmOrientation == DMORIENT_PORTRAIT || out.dmOrientation == DMORIENT_LANDSCAPE) << i;
    if (i % 100) continue;
    HDC dc = CreateDC("PDF", "PDF file", "FILE:", &in);
    ASSERT_TRUE(dc) << i;
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0) << i;
    EXPECT_GT(GetDeviceCaps(dc, VERTRES), 0) << i;
    DeleteDC(dc);
  }
  FreeLibrary(module);
}

}  // namespace
