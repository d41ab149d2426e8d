// Start-up: the command line, the frame and its bars, embedding, a missing
// file, settings written at the end and read at the next start.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "base/FillBitmaps.h"
#include "base/IntlSettings.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "dialogs/DefaultRecords.h"
#include "gfx/Path.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/FrameProcs.h"
#include "spin/ZgSpin.h"
#include "tests/shell_app/AppFixture.h"
#include "win/base/Census.h"
#include "win/base/Faults.h"
#include "win/kernel/HostPath.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

TEST(CommandLineTest, SwitchAndFile) {
  struct Case {
    const char* line;
    bool embedding;
    const char* file;
  } cases[] = {
      {"", false, ""},
      {"   ", false, ""},
      {"-Embedding", true, ""},
      {"/Embedding", true, ""},
      {"-Embedding C:\\DOCS\\SALES.QDX", true, "C:\\DOCS\\SALES.QDX"},
      {"-embedding", false, ""},  // the switch word is case-sensitive
      {"-foo F", false, "F"},     // another switch is skipped
      {"-foo.qdx", false, "-foo.qdx"},  // a word with more than letters and digits names a file
      {"/home/a/b.qdx", false, "/home/a/b.qdx"},
      {"  report 2024.qdx  ", false, "report 2024.qdx"},  // the rest of the line, blanks inside kept
  };
  for (const Case& c : cases) {
    CommandLine cmd = ParseCommandLine(c.line);
    EXPECT_EQ(cmd.embedding, c.embedding) << '"' << c.line << '"';
    EXPECT_EQ(cmd.file, c.file) << '"' << c.line << '"';
  }
}

TEST(CommandLineTest, TokenIsCutToItsBuffer) {
  const char* text = "Embedding rest";
  const char* cursor = text;
  char word[5];
  NextCommandToken(&cursor, word, sizeof word);
  EXPECT_STREQ(word, "Embe");
  EXPECT_EQ(*cursor, ' ');
}

TEST_F(AppTest, FrameWithBarsMenuAndReady) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND frame = AppFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(IsZoomed(frame));  // maximised unless the settings say otherwise
    char caption[64];
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quorvel Dravimo");
    EXPECT_TRUE(IsWindowVisible(frame));
    // The empty chart made at start is active: the chart menu lists it, checked.
    EXPECT_EQ(GetMenu(frame), AppMenu(MENU_CHART));
    HMENU window_menu = AppWindowMenu(MENU_CHART);
    const int last = GetMenuItemCount(window_menu) - 1;
    char item[64] = "";
    GetMenuString(window_menu, last, item, sizeof item, MF_BYPOSITION);
    EXPECT_STREQ(item, "&1 UNTITLED1");
    EXPECT_TRUE(GetMenuState(window_menu, last, MF_BYPOSITION) & MF_CHECKED);
    RECT client;
    GetClientRect(frame, &client);
    auto rect_of = [&](int id) {
      RECT r;
      GetWindowRect(GetDlgItem(frame, id), &r);
      POINT tl{r.left, r.top};
      ScreenToClient(frame, &tl);
      return RECT{tl.x, tl.y, tl.x + r.right - r.left, tl.y + r.bottom - r.top};
    };
    const RECT tool = rect_of(IDC_TOOL_BAR), msg = rect_of(IDC_MSG_BAR), mdi = rect_of(IDC_MDI_CLIENT);
    EXPECT_EQ(tool.top, 0);
    EXPECT_EQ(tool.bottom, 58);
    EXPECT_EQ(msg.top, client.bottom - 24);
    EXPECT_EQ(mdi.top, 58);  // the entry bar starts hidden
    EXPECT_EQ(mdi.bottom, client.bottom - 26);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(frame, IDC_ENTRY_BAR)));
    char ready[16];
    GetWindowText(AppMessageWindows().status_pane, ready, sizeof ready);
    EXPECT_STREQ(ready, "Ready");
    for (AccelTable t : {ACCEL_FULL, ACCEL_EDITOR, ACCEL_FIELD, ACCEL_POINTING}) EXPECT_TRUE(AppAccelTable(t));
    EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_FULL));
    for (AppIconKind kind : {ICON_CHART, ICON_SHEET, ICON_GALLERY}) EXPECT_TRUE(AppIcon(kind));
    // The program's cursors come from its resources, the I-beam with its hot spot in the middle.
    for (int c = CURSOR_10; c < CURSOR_COUNT; ++c) {
      EXPECT_TRUE(AppCursorHandle(c)) << c;
      EXPECT_NE(AppCursorHandle(c), AppCursorHandle(CURSOR_ARROW)) << c;
    }
    const win::user::Picture* ibeam = win::user::CursorPicture(AppCursorHandle(CURSOR_20));
    ASSERT_TRUE(ibeam);
    EXPECT_EQ(ibeam->width, 32);
    EXPECT_EQ(ibeam->hot_x, 15);
    EXPECT_EQ(ibeam->argb[static_cast<size_t>(15 * 32 + 15)], 0xFF000000u);  // the stem, black
    EXPECT_EQ(ibeam->argb[0] >> 24, 0u);                                      // transparent around it
  });
}

// Start-up registers the spin library: its window class, and the module the
// tabbed dialogs reach by ordinal.
TEST_F(AppTest, StartUpRegistersTheSpinLibrary) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(HINSTANCE(), spin::kClassName, &wc));
    HINSTANCE lib = LoadLibrary(spin::kModuleName);
    ASSERT_GE(lib.Word(), HINSTANCE_ERROR);
    EXPECT_TRUE(GetProcAddress(lib, MAKEINTRESOURCE(spin::kOrdinalNewParent)));
    FreeLibrary(lib);
  });
}

// The frame, its client and the default worksheet are each held in one
// record that the whole program reads; the windows go with the frame.
TEST_F(AppTest, TheFrameItsClientAndTheDefaultWorksheetAreHeldOnce) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND frame = AppFrame();
    ASSERT_TRUE(frame);
    char name[16];
    GetClassName(frame, name, sizeof name);
    EXPECT_STREQ(name, "ZCFrame");
    HWND client = GetDlgItem(frame, IDC_MDI_CLIENT);
    ASSERT_TRUE(client);
    EXPECT_EQ(AppMdiClient(), client);
    EXPECT_EQ(AppMessageWindows().tool_bar, GetDlgItem(frame, IDC_TOOL_BAR));
    // Worksheet -1 is the default one, with its sample sales figures.
    Worksheet* sheet = WorksheetListGet(-1, nullptr);
    ASSERT_TRUE(sheet);
    char text[16] = "";
    EXPECT_TRUE(WorksheetGetText(sheet, 0, 0, 1, text, sizeof text));
    EXPECT_STREQ(text, "Sales");
    double q4 = 0;
    EXPECT_TRUE(WorksheetGetNumber(sheet, 0, 4, 1, &q4));
    EXPECT_EQ(q4, 305);
  });
  EXPECT_FALSE(AppFrame());
  EXPECT_FALSE(AppMdiClient());
  EXPECT_FALSE(AppMessageWindows().status_pane);
}

// Start-up fills the default records afresh and switches the drawn-bounds
// boxes off, whatever a previous run left in them.
TEST_F(AppTest, StartUpFillsTheDefaultRecordsAndEmptiesTheBounds) {
  WriteSettings("");
  auto& records = const_cast<DefaultRecords&>(AppDefaultRecords());
  std::memset(&records, 0x5A, sizeof records);
  AppExtents()[1] = ExtentsBox{1, 2, 3, 4, 1};
  Run("", SW_SHOWNORMAL, [] {
    const DefaultRecords& r = AppDefaultRecords();
    EXPECT_EQ(int{r.font.lfHeight}, 480);
    EXPECT_STREQ(r.font.lfFaceName, "Arial");
    EXPECT_EQ(int{r.line.width}, 20);
    EXPECT_EQ(int32_t{r.fill.sizeX}, 1440);
    EXPECT_EQ(uint32_t{r.textColor.color}, 0u);
    EXPECT_EQ(int{r.charFormat.lineSpacing}, 480);
    EXPECT_EQ(int{r.paragraph.tabPos[15]}, 11520);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(AppExtents()[k].activity, 0);
      EXPECT_EQ(AppExtents()[k].right, 0);
    }
  });
}

TEST_F(AppTest, HidingBarsGivesTheClientTheirRoom) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND frame = AppFrame();
    RECT client;
    GetClientRect(frame, &client);
    auto mdi = [&] {
      RECT r;
      GetWindowRect(AppMdiClient(), &r);
      POINT tl{r.left, r.top}, br{r.right, r.bottom};
      ScreenToClient(frame, &tl);
      ScreenToClient(frame, &br);
      return RECT{tl.x, tl.y, br.x, br.y};
    };
    SendMessage(frame, WM_COMMAND, IDM_TOOL_BAR, 0);  // Tool Bar off
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(frame, IDC_TOOL_BAR)));
    EXPECT_EQ(mdi().top, 0);
    SendMessage(frame, WM_COMMAND, IDM_MSG_BAR, 0);  // Message Bar off
    EXPECT_EQ(mdi().bottom, client.bottom);
    SendMessage(frame, WM_COMMAND, IDM_TOOL_BAR, 0);
    EXPECT_EQ(mdi().top, 58);
  });
}

struct EmbeddingCase {
  int show;
  bool visible, iconic;
};

class EmbeddingTest : public AppTest, public ::testing::WithParamInterface<EmbeddingCase> {};

TEST_P(EmbeddingTest, KeepsTheFrameHiddenUnlessMinimised) {
  const EmbeddingCase& c = GetParam();
  WriteSettings("");
  Run("-Embedding", c.show, [&] {
    EXPECT_EQ(IsWindowVisible(AppFrame()) != 0, c.visible) << c.show;
    EXPECT_EQ(IsIconic(AppFrame()) != 0, c.iconic) << c.show;
    EXPECT_TRUE(AppStartedEmbedded());
  });
}

INSTANTIATE_TEST_SUITE_P(Show, EmbeddingTest,
                         ::testing::Values(EmbeddingCase{SW_SHOWNORMAL, false, false},
                                           EmbeddingCase{SW_MINIMIZE, true, true}));

TEST_F(AppTest, MissingFileIsNamedAsTyped) {
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("Sales Report.qdx", SW_SHOWNORMAL, {});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "File Sales Report.qdx not found.");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Quorvel Dravimo");
  EXPECT_EQ(boxes.Boxes()[0].style, MB_OK);
}

TEST_F(AppTest, MissingFileWhileEmbeddingIsQuiet) {
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  Run("/Embedding nothere.qdx", SW_SHOWNORMAL, {});
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AppTest, ExitWritesPlacementBarsAndDirectoryForTheNextStart) {
  WriteSettings("maximize=0\n");
  std::filesystem::create_directories(root_ + "/work");
  const std::string work = root_ + "/work";
  Run("", SW_SHOWNORMAL, [&] {
    MoveWindow(AppFrame(), 40, 30, 600, 420, TRUE);
    SendMessage(AppFrame(), WM_COMMAND, IDM_TOOL_BAR, 0);  // Tool Bar off
    std::filesystem::current_path(work);
    SendMessage(AppFrame(), WM_COMMAND, IDM_EXIT, 0);  // Exit
    EXPECT_FALSE(AppFrame());
  });
  const std::string ini = Read(StartDir() + "/qdravimo.ini");
  EXPECT_NE(ini.find("toolbar=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("x=40"), std::string::npos) << ini;
  EXPECT_NE(ini.find("maximize=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WorkingDir="), std::string::npos) << ini;

  shell::testing::ResetApplication();
  std::filesystem::current_path(StartDir());
  Run("", SW_SHOWNORMAL, [&] {
    RECT r;
    GetWindowRect(AppFrame(), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 420);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(AppFrame(), IDC_TOOL_BAR)));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(work));
  });
}

TEST_F(AppTest, AFrameStoredOffTheScreenComesBack) {
  WriteSettings("maximize=0\nx=5000\ny=-300\nw=600\nh=400\n");
  Run("", SW_SHOWNORMAL, [] {
    RECT r;
    GetWindowRect(AppFrame(), &r);
    EXPECT_LT(r.left, GetSystemMetrics(SM_CXSCREEN) - 20);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 600);
  });
}

TEST_F(AppTest, SettingsThatCannotBeMadeEndStartUp) {
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  // The options block is the first global block start-up asks for.
  win::faults::FailNth(win::faults::Kind::Global, 1);
  std::string line;
  EXPECT_EQ(WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL), 0);
  win::faults::Reset();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  EXPECT_FALSE(AppFrame());
}

}  // namespace

namespace {

TEST_F(AppTest, TheFrameTakesDropsAndGivesThemBack) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    const int64_t blocks = win::CensusCount("global");
    RECT r;
    GetWindowRect(AppMdiClient(), &r);
    // The frame accepts files for its whole area; nothing reads them yet.
    EXPECT_TRUE(win::user::DropFiles({"C:\\DATA\\SALES.DAT"}, POINT{r.left + 20, r.top + 20}));
    win::test::PumpUntilIdle();
    EXPECT_EQ(win::CensusCount("global"), blocks);
  });
}

TEST_F(AppTest, EverythingStartUpMadeIsFreedAtTheEnd) {
  WriteSettings("");
  // A first run loads what stays for the process (fonts, cached resources).
  Run("", SW_SHOWNORMAL, {});
  shell::testing::ResetApplication();
  const auto before = win::CensusSnapshot();
  Run("", SW_SHOWNORMAL, {});
  shell::testing::ResetApplication();
  EXPECT_EQ(win::CensusSnapshot(), before);
}

// The drawing layer's pattern brushes read the fill bitmaps that start-up
// loads; they are there while the program runs and freed with the application.
TEST_F(AppTest, FillPatternsAreLoadedForTheDrawingLayer) {
  WriteSettings("");
  HBITMAP first, last;
  Run("", SW_SHOWNORMAL, [&] {
    first = FillBitmap(0);
    last = FillBitmap(19);
  });
  EXPECT_TRUE(first);
  EXPECT_TRUE(last);
  shell::testing::ResetApplication();
  EXPECT_FALSE(FillBitmap(0));
}

// The international settings are read from WIN.INI at start-up and go with
// the application; before and after it the defaults answer.
TEST_F(AppTest, TheInternationalSettingsLiveWithTheApplication) {
  WriteSettings("");
  Write(WindowsDir() + "/WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
  ASSERT_FALSE(AppIntlSettingsObject());
  char decimal = 0, thousands = 0;
  Run("", SW_SHOWNORMAL, [&] {
    decimal = AppIntlSettings().decimal_sign;
    thousands = AppIntlSettings().thousands_sign;
  });
  EXPECT_EQ(decimal, ',');
  EXPECT_EQ(thousands, '.');
  shell::testing::ResetApplication();
  EXPECT_FALSE(AppIntlSettingsObject());
  EXPECT_EQ(AppIntlSettings().decimal_sign, '.');
}

// Saves killed before their rename leave temporaries beside the files they
// were to replace: start-up removes them from the folders it knows of (the
// settings file's, the current one and the recent files'), and keeps a live
// writer's, a user's files of a similar shape and the other folders'.
TEST_F(AppTest, StartUpRemovesTheTemporariesOfKilledSaves) {
  const std::string docs = StartDir() + "/docs", other = StartDir() + "/other";
  std::filesystem::create_directories(docs);
  std::filesystem::create_directories(other);
  WriteSettings("File1=" + win::HostPath::ToDos(docs + "/sales.qdx") + "\n");
  const std::string stale[] = {StartDir() + "/chart.qdx.~qdvAb12Zx", StartDir() + "/qdravimo.ini.~qdvQ1w2E3",
                               docs + "/sales.qdx.~qdv000000"};
  const std::string kept[] = {StartDir() + "/photo.backup", docs + "/sales.qdx.~qdvAb12Z", docs + "/sales.qdx.Zz99aa",
                              docs + "/live.qdx.~qdvLive01", other + "/lost.qdx.~qdvAb12Zx"};
  for (const std::string& path : stale) Write(path, "old");
  for (const std::string& path : kept) Write(path, "keep");
  const int live = ::open((docs + "/live.qdx.~qdvLive01").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  Run("", SW_SHOWNORMAL, [&] {
    for (const std::string& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  });
  ::close(live);
}

}  // namespace
