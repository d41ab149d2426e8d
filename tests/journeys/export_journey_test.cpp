// A picture for other programs: a graph made from typed cells, written by
// File > Export Picture as a Windows bitmap. `file` reads the BMP other
// programs get; opened again it shows the graph, and Insert > Picture puts
// it back on the page.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/DocView.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "shell/PageWindow.h"
#include "tests/journeys/GraphJourney.h"
#include "tests/journeys/TextJourney.h"
#include "win/gdi/Dib.h"
#include "win/kernel/HostPath.h"
#include "win/test/ExternalTools.h"
#include "win/test/Png.h"

namespace {

using namespace journey;
using win::test::HaveTool;
using win::test::ToolOutput;

int PictureCount(ChartDoc* doc) {
  int n = 0;
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) n += PageObjGetKind(DocGetObject(doc, i)) == OBJ_PICTURE;
  return n;
}

HGLOBAL Graph(ChartDoc* doc) {
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i)
    if (PageObjGetKind(DocGetObject(doc, i)) == OBJ_GRAPH) return DocGetObject(doc, i);
  return HGLOBAL();
}

// Where the object's top-left corner, and the handle there, shows on the screen.
POINT TopLeftOnScreen(HWND chart, HGLOBAL object) {
  RECT page{};
  PageObjGetBounds(object, &page, 1);
  POINT16 corner{static_cast<int16_t>(page.left), static_cast<int16_t>(page.top)};
  PageToDevicePoints(PageWindowDoc(chart), &corner, 1);
  POINT p{corner.x, corner.y};
  ClientToScreen(DrawWindowOf(chart), &p);
  return p;
}

TEST_F(Journey, AGraphIsExportedAsABitmapAndInsertedAgain) {
  if (!HaveTool("file")) GTEST_SKIP() << "file is missing";
  Run([&] {
    const std::string bmp = (std::filesystem::current_path() / "sales.bmp").string();
    HWND chart = QuarterlySalesChart();
    if (!chart) return;
    Settle();
    // The graph stays selected from its making; File > Export Picture...
    EXPECT_TRUE(Menu({"File", "Export Picture..."}));
    HWND save = WaitForWindow("Export Picture As", "the Export Picture As dialog");
    if (!save) return;
    Shot("export picture as");
    Type(win::HostPath::ToDos(bmp));
    Key(VK_RETURN);
    HWND prefs = WaitForWindow("Windows Bitmap Export", "the bitmap filter's preferences");
    if (!prefs) return;
    Shot("bitmap preferences");
    Click(Centre(ChildByText(prefs, "OK")));
    WaitFor("the bitmap file", [&] { return std::filesystem::exists(bmp); });
    Settle();
    const std::string what = ToolOutput("file -b '" + bmp + "'");
    EXPECT_NE(what.find("PC bitmap, Windows 3.x format"), std::string::npos) << what;
    EXPECT_NE(what.find(" x 24"), std::string::npos) << what;
    // Opened again: a picture of the graph, larger than a few pixels, with ink.
    std::ifstream in(bmp, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    HBITMAP picture = win::gdi::BitmapFromBmpFile(bytes);
    ASSERT_TRUE(picture);
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_GT(info.bmWidth, 300);
    EXPECT_GT(info.bmHeight, 200);
    win::test::SaveBitmapPng(picture, NextShotPath("the exported bitmap"));
    DeleteObject(picture);

    // Insert > Picture... brings the bitmap back onto the page as a picture object.
    const POINT graph_corner = TopLeftOnScreen(chart, Graph(ChartDocument()));
    EXPECT_NE(ScreenPixel(graph_corner), RGB(255, 255, 255))
        << "the graph shows no handle at its corner " << graph_corner.x << "," << graph_corner.y;
    EXPECT_TRUE(Menu({"Insert", "Picture..."}));
    HWND open = WaitForWindow("Import Picture", "the Import Picture dialog");
    if (!open) return;
    Type(win::HostPath::ToDos(bmp));
    Key(VK_RETURN);
    WaitFor("a picture on the page", [] { return PictureCount(ChartDocument()) == 1; });
    Settle();
    EXPECT_EQ(PixelsUnlikeAFreshPaint("the bitmap inserted"), 0);
    // The graph's handles went with its selection: its top-left corner,
    // outside the picture, shows the page.
    EXPECT_EQ(ScreenPixel(graph_corner), RGB(255, 255, 255)) << "the graph's handle stayed";
    ExitProgram();
  });
}

}  // namespace
