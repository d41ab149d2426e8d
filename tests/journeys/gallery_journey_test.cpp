// A graph saved to the gallery with File > Save Gallery Graph: the gallery
// file named in a Save As dialog, the Graph Information typed in, the sample
// data written where the program proposes; the settings file lists it and
// its preview shows the graph.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/GalleryFiles.h"
#include "shell/PageWindow.h"
#include "tests/journeys/GraphJourney.h"
#include "win/kernel/HostPath.h"
#include "win/test/Png.h"

namespace {

using namespace journey;

std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

int Graphs(ChartDoc* doc) {
  int n = 0;
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i)
    n += PageObjGetKind(DocGetObject(doc, i)) == OBJ_GRAPH && !PageObjIsUndoCopy(DocGetObject(doc, i));
  return n;
}

TEST_F(Journey, AGraphIsSavedToTheGalleryWithItsSampleData) {
  Run([&] {
    namespace fs = std::filesystem;
    const fs::path grf = fs::current_path() / "g1.grf", dat = fs::current_path() / "g1.dat";
    HWND chart = QuarterlySalesChart();
    if (!chart) return;
    ASSERT_TRUE(Menu({"File", "Save Gallery Graph..."}));
    HWND save = WaitForWindow("Save As", "the gallery's Save As dialog");
    ASSERT_TRUE(save);
    Type(win::HostPath::ToDos(grf.string()));
    Key(VK_RETURN);
    HWND info = WaitForWindow("New Gallery Graph Information", "the Graph Information dialog");
    ASSERT_TRUE(info);
    Type("Quarterly columns");
    Shot("graph information");
    Click(Centre(ChildByText(info, "OK")));
    // The worksheet has no data file of its own: the program offers to write one.
    ASSERT_TRUE(WaitFor("the sample data question", [] { return ShownBox() != HWND(); }));
    EXPECT_NE(BoxText(ShownBox()).find("Ok to create the sample file?"), std::string::npos) << BoxText(ShownBox());
    AnswerBox("OK");
    HWND sample = WaitForWindow("Save As", "the sample data's Save As dialog");
    ASSERT_TRUE(sample);
    Shot("sample data file proposed");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor("the gallery file", [&] { return fs::exists(grf) && fs::exists(dat); }));
    Settle();
    const std::string settings = FileText(fs::current_path() / "qdravimo.ini");
    const std::string line = "Graph1=" + win::HostPath::ToDos(grf.string()) + "," + win::HostPath::ToDos(dat.string());
    EXPECT_NE(settings.find("[BUSINESS,2D]"), std::string::npos) << settings;
    EXPECT_NE(settings.find(line), std::string::npos) << settings;
    GalleryInfo got;
    ASSERT_EQ(ReadGalleryInfo(&got, win::HostPath::ToDos(grf.string()).c_str()), 1);
    EXPECT_STREQ(got.name, "Quarterly columns");
    HBITMAP preview = ReadGalleryPreview(win::HostPath::ToDos(grf.string()).c_str());
    ASSERT_TRUE(preview);
    win::test::SaveBitmapPng(preview, NextShotPath("the gallery preview"));
    DeleteObject(preview);

    // Graph > Add Graph..., Gallery...: the saved graph shows as its preview; OK puts it on the page.
    const int graphs = Graphs(PageWindowDoc(chart));
    ASSERT_TRUE(Menu({"Graph", "Add Graph..."}));
    HWND selection = WaitForWindow("Graph Selection", "Graph Selection");
    ASSERT_TRUE(selection);
    Click(Centre(ChildByText(selection, "Gallery...")));
    HWND gallery = WaitForWindow("Graph Gallery", "the Graph Gallery dialog");
    ASSERT_TRUE(gallery);
    Settle();
    Shot("the graph gallery");
    Click(Centre(ChildByText(gallery, "OK")));
    ASSERT_TRUE(WaitFor("a second graph", [&] { return Graphs(PageWindowDoc(chart)) == graphs + 1; }));
    Settle();
    Shot("the gallery graph on the page");
    ExitProgram();
  });
}

}  // namespace
