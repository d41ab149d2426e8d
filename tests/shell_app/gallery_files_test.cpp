// Gallery graphs: the file Add to Gallery writes (signature, version, the
// information block, the preview at 1536, the index line), the index read
// and written back around missing files, an older file's information
// rewritten in its own layout, and a gallery graph put on a page twice.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/HandleList.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/DataFile.h"
#include "docio/GalleryApply.h"
#include "docio/GalleryFiles.h"
#include "docio/GalleryIndex.h"
#include "res/oledlg.h"
#include "sheet/Worksheet.h"
#include "shell/AddToGallery.h"
#include "shell/GraphGallery.h"
#include "shell/Settings.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/commdlg.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/user/Controls.h"

namespace {

// The file helpers here work on host paths and the gallery code on DOS paths, so a test often
// names one file both ways.
std::string Dos(const std::string& host) { return win::HostPath::ToDos(host); }

// The caller owns the bitmap and must delete it.
HBITMAP Preview() {
  HBITMAP bm = CreateBitmap(kGalleryPreviewWidth, kGalleryPreviewHeight, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  RECT r{0, 0, kGalleryPreviewWidth, kGalleryPreviewHeight};
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  // The bitmap has to leave the device context before that is deleted, since the caller goes on to
  // use it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bm;
}

// A graph with two axes, a curve reading the document's first worksheet and
// a legend, as the gallery saves it.
GalleryGraph GraphOf(ChartDoc* doc) {
  // Five objects are made in the document, and the apply test expects five back. The document must
  // already have a worksheet, as the curve is pointed at index 0.
  GalleryGraph g{};
  g.graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  g.axes = {DocNewObject(doc, OBJ_AXIS, 0, 0, 0), DocNewObject(doc, OBJ_AXIS, 0, 0, 0)};
  g.curves = {DocNewObject(doc, OBJ_CURVE, 0, 0, 0)};
  g.legend = DocNewObject(doc, OBJ_LEGEND, 0, 0, 0);
  CurveSetSourceSheet(PageObjGetData(g.curves[0]), 0);
  g.preview = Preview();
  return g;
}

GalleryInfo Info(const char* name, const std::string& sample) {
  // Fields not set here stay zero; category 0 without 3D is the index section "BUSINESS,2D".
  GalleryInfo info{};
  std::strcpy(info.name, name);
  std::strcpy(info.usage, "Comparing quarters");
  std::strcpy(info.comments, "Bars side by side");
  std::snprintf(info.sample, sizeof info.sample, "%s", sample.c_str());
  return info;
}

class GalleryFilesTest : public ChartEditTest {
 protected:
  std::string Settings() { return Dos(root_ + "/gallery.ini"); }
  // A missing key or section comes back as an empty string, which is how a test sees that a line
  // was not written.
  std::string Line(const char* section, const char* key) {
    char got[512] = "";
    GetPrivateProfileString(section, key, "", got, sizeof got, Settings().c_str());
    return got;
  }
};

TEST_F(GalleryFilesTest, AddedGraphsFileAndIndexLine) {
  OnChart([this](HWND, ChartDoc* doc) {
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(sheet, 0, 0, 0, 7);
    ASSERT_TRUE(DocAppendWorksheet(doc, sheet));
    const std::string grf = Dos(root_ + "/G1.grf"), dat = Dos(root_ + "/G1.dat");
    GalleryGraph g = GraphOf(doc);
    for (int round = 0; round < 2; ++round)
      ASSERT_EQ(WriteGalleryGraph(doc, grf.c_str(), Info("Sales", dat), g, Settings().c_str()), 1);
    // Both rounds write from the same preview, so it is deleted after the loop.
    DeleteObject(g.preview);
    const std::string file = Read(root_ + "/G1.grf");
    // 3456 is 96 x 72 / 2, half a byte a pixel. The comparison is strict because more data must
    // still follow the preview.
    ASSERT_GT(file.size(), 1536u + 104 + 3456);
    EXPECT_EQ(file.substr(0, 24), "4KRMZCPC-GALLERY-V300001");
    // The signature is 24 bytes with no terminator, so the information block starts at 24; offsets
    // written as 24 + n count from the start of that block.
    EXPECT_EQ(std::string(file.c_str() + 24), "Sales");
    EXPECT_EQ(std::string(file.c_str() + 24 + 256), "Comparing quarters") << "usage at 280";
    EXPECT_EQ(static_cast<uint8_t>(file[24 + 1412]), 2) << "two axes";
    EXPECT_EQ(static_cast<uint8_t>(file[24 + 1414]), 1) << "one curve";
    EXPECT_EQ(static_cast<uint8_t>(file[24 + 1416]), 1) << "one legend";
    EXPECT_EQ(static_cast<uint8_t>(file[1536]), 40) << "the preview's header";
    // Width and height are little-endian 32-bit values after the four-byte header size: 0x60 is 96
    // and 0x48 is 72. The explicit length 8 keeps the string from ending at its first zero byte.
    EXPECT_EQ(file.substr(1536 + 4, 8), std::string("\x60\0\0\0\x48\0\0\0", 8)) << "96 x 72";
    // Saved twice: one line, in the graph's own case.
    EXPECT_EQ(Line("BUSINESS,2D", "Graph1"), grf + "," + dat);
    EXPECT_EQ(Line("BUSINESS,2D", "Graph2"), "");
    GalleryInfo back;
    ASSERT_EQ(ReadGalleryInfo(&back, grf.c_str()), 1);
    EXPECT_STREQ(back.comments, "Bars side by side");
    EXPECT_STREQ(back.sample, dat.c_str());
  });
}

TEST_F(GalleryFilesTest, TheIndexSkipsMissingFilesAndIsWrittenBackNumbered) {
  // One byte is enough for an entry to be kept: reading the index needs the file to exist, not to
  // hold a valid graph. b.grf is not created, so its entry drops out.
  Write(root_ + "/a.grf", "x");
  Write(root_ + "/c.grf", "x");
  const std::string a = Dos(root_ + "/a.grf"), b = Dos(root_ + "/b.grf"), c = Dos(root_ + "/c.grf");
  Write(root_ + "/gallery.ini", "[Settings]\r\nQuickStart=0\r\n[TECHNICAL,3D]\r\nGraph1=" + a + ",s1.dat\r\nGraph2=" +
                                    b + ",s2.dat\r\nGraph3=" + c + ",s3.dat\r\n\r\n[Other]\r\nGraph1=keep\r\n");
  GalleryList list;
  ASSERT_TRUE(ReadGalleryIndex(Settings().c_str(), &list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].category, 1);
  EXPECT_EQ(list[0].threeD, 1);
  EXPECT_EQ(list[1].path, c);
  EXPECT_EQ(list[1].sample, "s3.dat");
  ASSERT_TRUE(WriteGalleryIndex(Settings().c_str(), list));
  // With Graph2 dropped, the old Graph3 is written as Graph2, leaving no gap in the numbers. The
  // settings before the section, the blank line and the unrelated section after it must come back
  // byte for byte.
  EXPECT_EQ(Read(root_ + "/gallery.ini"), "[Settings]\r\nQuickStart=0\r\n[TECHNICAL,3D]\r\nGraph1=" + a +
                                              ",s1.dat\r\nGraph2=" + c + ",s3.dat\r\n\r\n[Other]\r\nGraph1=keep\r\n");
}

TEST_F(GalleryFilesTest, AnOlderFilesInformationIsRewrittenInItsOwnLayout) {
  // The older layout is a 24-byte signature and a 1280-byte block, so what follows starts at 1304;
  // the 200 'p' bytes play that part.
  std::string file = "4KRMZGPC-GALLERY-V200000" + std::string(1280, '\0') + std::string(200, 'p');
  std::memcpy(&file[24], "Old", 3);
  Write(root_ + "/old.grf", file);
  const std::string path = Dos(root_ + "/old.grf");
  GalleryInfo info;
  ASSERT_EQ(ReadGalleryInfo(&info, path.c_str()), 1);
  EXPECT_STREQ(info.name, "Old");
  std::strcpy(info.comments, "New comments");
  info.category = 2;
  ASSERT_EQ(RewriteGalleryInfo(info, path.c_str()), 1);
  const std::string after = Read(root_ + "/old.grf");
  // An equal size shows that the block was not widened to the current layout, which would have
  // pushed the rest along.
  ASSERT_EQ(after.size(), file.size());
  // Comments lie at block offset 512 and the category at 1152; with 24 added for the signature
  // that is 536 and 1176.
  EXPECT_EQ(std::string(after.c_str() + 536), "New comments");
  EXPECT_EQ(after[1176], 2);
  EXPECT_EQ(after.substr(1304), file.substr(1304)) << "what follows the block is kept";
  // A current-version file shorter than its block is refused, not written past.
  Write(root_ + "/short.grf", "4KRMZCPC-GALLERY-V300001" + std::string(1300, '\0'));
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  EXPECT_EQ(RewriteGalleryInfo(info, Dos(root_ + "/short.grf").c_str()), 0);
  EXPECT_EQ(Read(root_ + "/short.grf").size(), 24u + 1300);
}

TEST_F(GalleryFilesTest, AGraphAppliedTwiceMakesTwoGraphsOnTwoNewWorksheets) {
  OnChart([this](HWND chart, ChartDoc* doc) {
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(sheet, 0, 0, 0, 7);
    WorksheetSetNumber(sheet, 0, 1, 0, 9);
    const std::string grf = Dos(root_ + "/G1.grf"), dat = Dos(root_ + "/G1.dat");
    ASSERT_TRUE(WriteDataFile(dat.c_str(), sheet));
    ChartDoc* source = NewChartDoc(nullptr, 0);
    DocAppendWorksheet(source, sheet);
    GalleryGraph g = GraphOf(source);
    ASSERT_EQ(WriteGalleryGraph(source, grf.c_str(), Info("Sales", dat), g, Settings().c_str()), 1);
    DeleteObject(g.preview);
    // The source document goes before anything is applied, so the objects and the value 9 found
    // later can have come only from the graph file and its data file.
    delete source;

    GalleryList list;
    ASSERT_TRUE(ReadGalleryIndex(Settings().c_str(), &list));
    ASSERT_EQ(list.size(), 1u);
    // Counted first, because the chart may already hold objects and worksheets; the checks below
    // are relative to these two numbers.
    const int sheets = DocWorksheetCount(doc), objects = DocObjectTotal(doc);
    for (int round = 0; round < 2; ++round) {
      HGLOBAL made;
      ASSERT_EQ(ApplyGalleryGraph(chart, list[0], kGallerySampleData, nullptr, &made), 1);
      // A graph, two axes, a curve and a legend; the curve is item 3, counting from zero.
      ASSERT_EQ(HandleListCount(made), 5);
      HGLOBAL graph = HandleListItem(made);
      EXPECT_EQ(PageObjGetKind(graph), OBJ_GRAPH);
      ViewParams v;
      PageObjGetViewParams(graph, &v);
      EXPECT_EQ(int32_t(v.originX), doc->pageSetup.width / 2) << "centred";
      HGLOBAL curve = HandleListNth(made, 3);
      ASSERT_EQ(PageObjGetKind(curve), OBJ_CURVE);
      // The curve was saved reading worksheet 0 and must now read the worksheet just added: index
      // `sheets` in the first round, `sheets` + 1 in the second.
      const int index = CurveGetSourceSheet(PageObjGetData(curve));
      EXPECT_EQ(index, sheets + round);
      double value = 0;
      EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(doc, index), 0, 1, 0, &value));
      EXPECT_EQ(value, 9);
      // Just the list is let go; its objects stay in the document and make up the ten counted
      // after the loop.
      HandleListRemove(&made, HGLOBAL());
    }
    EXPECT_EQ(DocObjectTotal(doc), objects + 10);
    char first[64] = "", second[64] = "";
    // Both rounds load the same data file, yet the two worksheets must get different names.
    DocWorksheetName(doc, sheets, first, sizeof first);
    DocWorksheetName(doc, sheets + 1, second, sizeof second);
    EXPECT_STRNE(first, second);

    // A damaged file changes nothing.
    const std::string whole = Read(root_ + "/G1.grf");
    win::test::MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    // The cuts fall six bytes into the information block, 64 bytes into the preview, and five
    // bytes short of the end. Even in the last case, where nearly the whole file is there to read,
    // no object or worksheet may be left behind.
    for (size_t cut : {size_t(30), size_t(1600), whole.size() - 5}) {
      Write(root_ + "/G1.grf", whole.substr(0, cut));
      EXPECT_EQ(ApplyGalleryGraph(chart, list[0], kGallerySampleData, nullptr, nullptr), 0) << cut;
      EXPECT_EQ(DocObjectTotal(doc), objects + 10) << cut;
      EXPECT_EQ(DocWorksheetCount(doc), sheets + 2) << cut;
    }
  });
}

}  // namespace

namespace {

TEST_F(GalleryFilesTest, AGraphOnTwoWorksheetsIsRefusedWithNoFile) {
  OnChart([this](HWND, ChartDoc* doc) {
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(DocAppendWorksheet(doc, WorksheetCreate(nullptr, kNoDataFile, 1)));
    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    // With n worksheets in the document beforehand, the curves read n and n + 1, the two just
    // appended.
    for (int i = 0; i < 2; ++i)
      CurveSetSourceSheet(PageObjGetData(DocNewObject(doc, OBJ_CURVE, 0, 0, 0)), DocWorksheetCount(doc) - 2 + i);
    // The append takes the address of the list handle and may change it, so the result is stored
    // back as the selection.
    HGLOBAL selection = DocSelectionList(doc);
    HandleListAppend(&selection, graph);
    DocSetSelectionList(doc, selection);
    const std::string grf = Dos(root_ + "/two.grf");
    win::test::ScriptStep(
        [grf] {
          HWND dlg = GetActiveWindow();
          SetDlgItemText(dlg, edt1, grf.c_str());
          SendMessage(dlg, WM_COMMAND, IDOK, 0);
        },
        "name the gallery file");
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(AddToGallery(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot save gallery graph with more than one spreadsheet attached.");
    // The dialog was given this name and accepted, so its absence shows that a refusal leaves
    // nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/two.grf"));
  });
}

}  // namespace

namespace {

// The Graph Gallery dialog's list and Delete: a category shows its own
// graphs only; a sample two graphs share stays until the last goes, and a
// data file outside the gallery's folder is never deleted.
TEST_F(GalleryFilesTest, TheGalleryListsByCategoryAndDeletesOnlyItsOwnFiles) {
  OnChart([this](HWND chart, ChartDoc* doc) {
    std::filesystem::create_directory(root_ + "/g");
    std::filesystem::create_directory(root_ + "/mine");
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(DocAppendWorksheet(doc, sheet));
    // The index goes into the application's own settings file instead of gallery.ini, because the
    // dialog is given no path and works on that file.
    char settings[kSettingsPathSize];
    GetSettingsFilePath(settings);
    const std::string shared = Dos(root_ + "/g/s.dat"), own = Dos(root_ + "/mine/user.dat");
    Write(root_ + "/g/s.dat", "1\n");
    Write(root_ + "/mine/user.dat", "1\n");
    struct Graph {
      const char* file;
      int category;
      std::string sample;
    } graphs[] = {{"a.grf", 0, shared}, {"b.grf", 0, shared}, {"c.grf", 2, own}};
    for (const Graph& g : graphs) {
      GalleryGraph parts = GraphOf(doc);
      GalleryInfo info = Info(g.file, g.sample);
      info.category = static_cast<uint8_t>(g.category);
      ASSERT_EQ(WriteGalleryGraph(doc, Dos(root_ + "/g/" + g.file).c_str(), info, parts, settings), 1);
      DeleteObject(parts.preview);
    }
    int counts[3] = {};
    // Queues a step for the dialog opened next. The step runs while GraphGalleryDialog is waiting,
    // so what it captures by reference is still alive.
    auto in_dialog = [&](std::function<void(HWND)> step) {
      win::test::ScriptStep([step] { step(GetActiveWindow()); }, "the Graph Gallery");
    };
    auto pick_category = [](HWND dlg, int line) {
      SendDlgItemMessage(dlg, IDC_GG_CATEGORY, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
      SendMessage(dlg, WM_COMMAND, IDC_GG_CATEGORY, MAKELPARAM(GetDlgItem(dlg, IDC_GG_CATEGORY).value, CBN_SELCHANGE));
      return static_cast<int>(SendDlgItemMessage(dlg, IDC_GG_LIST, LB_GETCOUNT, 0, 0));
    };
    win::test::MessageBoxRecorder boxes;
    // Yes to whatever the dialog asks, so that a delete is carried out.
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDYES; });
    in_dialog([&](HWND dlg) {
      counts[0] = pick_category(dlg, 1);               // Statistical
      counts[1] = pick_category(dlg, 0);               // Business
      SendMessage(dlg, WM_COMMAND, IDC_GG_DELETE, 0);  // a.grf, the first
      counts[2] = static_cast<int>(SendDlgItemMessage(dlg, IDC_GG_LIST, LB_GETCOUNT, 0, 0));
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(GraphGalleryDialog(AppFrame(), chart, nullptr, 0, 0), 0);
    // c.grf alone is in the first category picked; a.grf and b.grf are in the second, and one of
    // them is left after the delete.
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/g/a.grf"));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/g/s.dat")) << "b.grf still uses it";
    // The dialog opens on the category that lists b.grf, so Delete can come before a category is
    // picked.
    in_dialog([&](HWND dlg) {
      SendMessage(dlg, WM_COMMAND, IDC_GG_DELETE, 0);  // b.grf
      pick_category(dlg, 1);
      SendMessage(dlg, WM_COMMAND, IDC_GG_DELETE, 0);  // c.grf
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    GraphGalleryDialog(AppFrame(), chart, nullptr, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/g/s.dat")) << "the last graph using it went";
    EXPECT_TRUE(std::filesystem::exists(root_ + "/mine/user.dat")) << "the user's own data file stays";
    GalleryList left;
    ReadGalleryIndex(settings, &left);
    // The index line of c.grf goes too, although its sample file is kept.
    EXPECT_TRUE(left.empty());
  });
}

}  // namespace
