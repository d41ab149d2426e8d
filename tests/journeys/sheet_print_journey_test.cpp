// A worksheet on paper: typed cells printed by File > Print, all pages
// chosen in Print Spreadsheet, to the PDF file the Print To File dialog
// names: one page with the cells, their headings and every gridline.
#include <cairo.h>

#include <algorithm>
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

// The lines of ink that cross the whole inked area of a page picture,
// across (rows) or down (columns): each run of neighbouring pixel lines
// counts once.
int LinesAcross(const std::string& path, bool rows) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  int lines = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto ink = [&](int x, int y) {
      const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 200;
    };
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (ink(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    bool before = false;
    const int outer = rows ? h : w;
    for (int i = 0; i < outer; ++i) {
      bool full = rows ? i >= y0 && i <= y1 : i >= x0 && i <= x1;
      for (int j = rows ? x0 : y0; full && j <= (rows ? x1 : y1); ++j) full = rows ? ink(j, i) : ink(i, j);
      if (full && !before) ++lines;
      before = full;
    }
  }
  cairo_surface_destroy(s);
  return lines;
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
    HWND choice = WaitForWindow("Print Spreadsheet", "the Print Spreadsheet dialog");
    ASSERT_TRUE(choice);
    Shot("print spreadsheet");
    Key(VK_RETURN);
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
    // At the printer's own 300 dots per inch, every gridline crosses the
    // table: its frame, under the headings and under each of the five rows
    // across; the frame, right of the row numbers and right of A and B down.
    const std::string fine = NextShotPath("printed at 300 dpi");
    ToolOutput("pdftoppm -r 300 -singlefile -png '" + pdf + "' '" + fine.substr(0, fine.size() - 4) + "'");
    EXPECT_EQ(LinesAcross(fine, true), 7);
    EXPECT_EQ(LinesAcross(fine, false), 4);
    ExitProgram();
  });
}

}  // namespace
