// Pages on paper: a chart made from typed cells is printed by File > Print
// to the PDF file the Print To File dialog names. The file has the page, a
// landscape letter page, and what it shows is what the page window shows.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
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

// The box of the pixels darker than light grey, in a picture.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Any() const { return right >= 0; }
};
bool Dark(uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 160; }
Ink InkOfPng(const std::string& path) {
  Ink ink;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Dark(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4))) {
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
  }
  cairo_surface_destroy(s);
  return ink;
}

// The ink the page window's drawing window shows where nothing covers it.
Ink InkOnScreen(HWND chart) {
  Ink ink;
  HWND draw = GetDlgItem(chart, 929);
  RECT client;
  GetClientRect(draw, &client);
  POINT origin{0, 0};
  ClientToScreen(draw, &origin);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const POINT at{origin.x + x, origin.y + y};
      if (WindowFromPoint(at) != draw) continue;  // the drawing tools float over it
      COLORREF c = ScreenPixel(at);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
    }
  return ink;
}

TEST_F(Journey, AChartIsPrintedToAPdfFile) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is missing";
  // No CUPS server: the default printer is the PDF file.
  ::setenv("CUPS_SERVER", (std::filesystem::current_path() / "no-cups.sock").c_str(), 1);
  Run([&] {
    // The folder the program starts in (made anew for the run).
    const std::string pdf = (std::filesystem::current_path() / "sales.pdf").string();
    HWND chart = QuarterlySalesChart();
    if (!chart) return;
    // A click on the empty page leaves nothing selected, as on paper.
    RECT r;
    GetWindowRect(chart, &r);
    Click({r.left + 60, r.bottom - 60});
    Menu({"View", "100%"});
    Settle();
    Shot("the chart at 100 percent");
    const Ink screen = InkOnScreen(chart);

    Key('P', kCtrl);
    HWND print = WaitForWindow("Print", "the Print dialog");
    if (!print) return;
    EXPECT_TRUE(ChildByText(print, "PDF file on FILE:")) << "the printer line";
    Shot("print dialog");
    Click(Centre(ChildByText(print, "OK")));
    HWND ask = WaitForWindow("Print To File", "the Print To File dialog");
    if (!ask) return;
    Type(win::HostPath::ToDos(pdf));
    Shot("print to file");
    Key(VK_RETURN);
    WaitFor(
        "the PDF file", [&] { return std::filesystem::exists(pdf); }, 20000);
    Settle();
    EXPECT_FALSE(Window("Quorvel Dravimo")) << "the progress dialog stays";
    EXPECT_TRUE(IsWindowEnabled(Frame())) << "the main window is enabled again";
    Shot("after printing");

    const std::string info = ToolOutput("pdfinfo '" + pdf + "'");
    EXPECT_EQ(PdfInfoField(info, "Pages"), "1");
    EXPECT_EQ(PdfInfoField(info, "Page size").substr(0, 13), "792 x 612 pts");
    // The printed page at the screen's 96 dpi against the page window at 100 %.
    const std::string png = NextShotPath("printed page");
    ToolOutput("pdftoppm -r 96 -singlefile -png '" + pdf + "' '" + png.substr(0, png.size() - 4) + "'");
    const Ink paper = InkOfPng(png);
    ASSERT_TRUE(paper.Any()) << "the printed page is blank";
    ASSERT_TRUE(screen.Any()) << "the page window shows nothing";
    // The page window scrolls the page; the paper holds the same drawing.
    EXPECT_NEAR(paper.right - paper.left, screen.right - screen.left, 2);
    EXPECT_NEAR(paper.bottom - paper.top, screen.bottom - screen.top, 2);
    ExitProgram();
  });
}

}  // namespace
