// A picture for other programs: a graph made from typed cells, written by
// File > Export Picture as a Windows bitmap. `file` reads the BMP other
// programs get; opened again it shows the graph, and Insert > Picture puts
// it back on the page.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "tests/journeys/GraphJourney.h"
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
    EXPECT_TRUE(Menu({"Insert", "Picture..."}));
    HWND open = WaitForWindow("Import Picture", "the Import Picture dialog");
    if (!open) return;
    Type(win::HostPath::ToDos(bmp));
    Key(VK_RETURN);
    WaitFor("a picture on the page", [] { return PictureCount(ChartDocument()) == 1; });
    Settle();
    Shot("the bitmap inserted");
    ExitProgram();
  });
}

}  // namespace
