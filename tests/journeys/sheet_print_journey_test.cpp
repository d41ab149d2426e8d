// A worksheet on paper: typed cells printed by File > Print to the PDF file
// the Print To File dialog names, one page with the cells, their headings
// and gridlines.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/journeys/GraphJourney.h"
#include "win/kernel/HostPath.h"
#include "win/test/ExternalTools.h"

namespace {

using win::test::HaveTool;
using win::test::PdfInfoField;
using win::test::ToolOutput;

using namespace journey;

// How many pixels of a picture are dark: text and lines on the paper.
int DarkPixels(const std::string& path) {
  int dark = 0;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 128) ++dark;
      }
  }
  cairo_surface_destroy(s);
  return dark;
}

TEST_F(Journey, AWorksheetIsPrintedToAPdfFile) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is missing";
  ::setenv("CUPS_SERVER", (std::filesystem::current_path() / "no-cups.sock").c_str(), 1);
  Run([&] {
    const std::string pdf = (std::filesystem::current_path() / "cells.pdf").string();
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeTable({{"Quarter", "Sales"}, {"1", "120"}, {"2", "150"}, {"3", "90"}, {"4", "180"}});
    ASSERT_TRUE(Menu({"File", "Print..."}));
    HWND ask = WaitForWindow("Print To File", "the Print To File dialog");
    ASSERT_TRUE(ask);
    Type(win::HostPath::ToDos(pdf));
    Key(VK_RETURN);
    WaitFor(
        "the PDF file", [&] { return std::filesystem::exists(pdf); }, 20000);
    Settle();
    EXPECT_TRUE(IsWindowEnabled(Frame())) << "the main window is enabled again";
    const std::string info = ToolOutput("pdfinfo '" + pdf + "'");
    EXPECT_EQ(PdfInfoField(info, "Pages"), "1");
    const std::string png = NextShotPath("printed cells");
    ToolOutput("pdftoppm -r 96 -singlefile -png '" + pdf + "' '" + png.substr(0, png.size() - 4) + "'");
    EXPECT_GT(DarkPixels(png), 200) << "the printed page shows the cells";
    ExitProgram();
  });
}

}  // namespace
