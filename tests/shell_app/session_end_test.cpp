// The end of a run: Exit's settings reach the file in one write, whatever the
// current directory holds, and a SIGTERM ends the program through the end of
// the session from inside any loop.
#include <signal.h>

#include <filesystem>

#include "shell/Settings.h"
#include "tests/shell_app/AppFixture.h"
#include "win/user/EndSession.h"
#include "win/windows.h"

namespace {

// Starts the program on a known settings file, ends it by a close or a signal, and reads the file
// back to see what the exit stored and what it left alone. The file is written before the run
// because start-up reads it. Here it is read twice: right after WM_CLOSE, when it must still equal
// its old text, and after Run returns, when the new keys are there. The placement tests at the end
// check how stored numbers become a frame on the screen, first by the function alone and then in a
// full run.
TEST_F(AppTest, ExitWritesItsSettingsOnlyWhenTheRunEnds) {
  const std::string before = "[Settings]\nQuickStart=0\n";
  Write(StartDir() + "/qdravimo.ini", before);
  Run("", SW_SHOWNORMAL, [&] {
    SendMessage(AppFrame(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(AppFrame());
    EXPECT_EQ(Read(StartDir() + "/qdravimo.ini"), before) << "the close's settings wait for the exit's";
  });
  const std::string after = Read(StartDir() + "/qdravimo.ini");
  EXPECT_NE(after.find("maximize=1"), std::string::npos) << after;
  EXPECT_NE(after.find("toolbar=1"), std::string::npos) << after;
  EXPECT_NE(after.find("WorkingDir=Z:\\tmp\\qdv-shell-"), std::string::npos) << after;
}

// A current directory too long for the setting, and one whose name would
// forge a recent file.
class UnstorableDirectoryTest : public AppTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnstorableDirectoryTest, KeepsTheOldSetting) {
  Write(StartDir() + "/qdravimo.ini",
        "[Settings]\nQuickStart=0\nFile1=C:\\A.QDX\n[DEFAULTS,DIRS]\nWorkingDir=C:\\OLD\n");
  const std::string dir = root_ + GetParam();
  // Two levels, as common file systems allow at most 255 bytes in one name: 200 and 100 letters
  // with their slashes add 302 characters to root_. The other parameter is a single name with line
  // breaks in it, which would start a second File1 line if it went into the file as it is.
  std::filesystem::create_directories(dir);
  Run("", SW_SHOWNORMAL, [&] {
    std::filesystem::current_path(dir);
    SendMessage(AppFrame(), WM_CLOSE, 0, 0);
  });
  const std::string ini = Read(StartDir() + "/qdravimo.ini");
  EXPECT_NE(ini.find("WorkingDir=C:\\OLD\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("FORGED"), std::string::npos) << ini;
  char file1[kSettingsValueSize];
  // The current directory belongs to the whole process, so it is put back before later calls rely
  // on it.
  std::filesystem::current_path(StartDir());
  // 8 is the length of C:\A.QDX.
  EXPECT_EQ(ReadRecentFile(file1, 0), 8);
  EXPECT_STREQ(file1, "C:\\A.QDX");
}

INSTANTIATE_TEST_SUITE_P(Dirs, UnstorableDirectoryTest,
                         ::testing::Values("/" + std::string(200, 'd') + "/" + std::string(100, 'e'),
                                           "/x\n[Settings]\nFile1=C:\\FORGED.QDX\nx"));

TEST_F(AppTest, OneSigtermEndsTheRunFromInsideADialogAndWritesTheSettings) {
  Write(StartDir() + "/qdravimo.ini", "[Settings]\nQuickStart=1\nmaximize=0\nx=10\ny=10\nw=800\nh=600\n");
  win::user::EndSessionOnSigterm();
  bool raised = false;
  win::test::ScriptStep([&] {
    HWND active = GetActiveWindow();
    ASSERT_NE(active, AppFrame()) << "QuickStart is up";
    // raise returns after the handler has run, still inside the dialog's loop. The result is kept
    // for a check after WinMain, so a step that never ran fails the test.
    raised = ::raise(SIGTERM) == 0;
  }, "send SIGTERM while QuickStart runs");
  std::string line;
  EXPECT_EQ(WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL), 0);
  ::signal(SIGTERM, SIG_DFL);
  EXPECT_TRUE(raised);
  const std::string ini = Read(StartDir() + "/qdravimo.ini");
  EXPECT_NE(ini.find("toolbar=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("maximize=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WorkingDir=Z:\\tmp\\qdv-shell-"), std::string::npos) << ini;
}

// A lone coordinate is kept and the missing one becomes 0; with both missing, Windows places the
// frame. grip is how much stays visible sideways: x=-5000 with a width of 600 gives grip - 600,
// which leaves the right edge at grip. Upward there is no such slack, so y=-300 becomes 0.
TEST(FramePlacementTest, EachValueIsTakenOnItsOwnAndTheFrameStaysOnTheScreen) {
  win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int minw = GetSystemMetrics(SM_CXMINTRACK), minh = GetSystemMetrics(SM_CYMINTRACK);
  const int grip = GetSystemMetrics(SM_CYCAPTION) * 2;
  constexpr int16_t kNone = kPlacementDefault;
  constexpr int D = CW_USEDEFAULT;
  struct Case {
    int16_t x, y, w, h;
    RECT want;  // left, top, width, height
  } cases[] = {
      {kNone, kNone, kNone, kNone, {D, D, D, D}},
      {40, 30, 600, 420, {40, 30, 600, 420}},
      {40, kNone, 600, 420, {40, 0, 600, 420}},      // x without y
      {kNone, 30, 600, 420, {0, 30, 600, 420}},      // y without x
      {40, -1, 600, 420, {40, 0, 600, 420}},         // y=65535
      {40, 30, 1, 1, {40, 30, minw, minh}},          // the minimum tracking size
      {40, 30, 600, kNone, {40, 30, 600, sh * 3 / 4}},
      {kNone, kNone, 600, 420, {D, D, 600, 420}},
      {40, 30, kNone, kNone, {40, 30, D, D}},
      {5000, 30000, 600, 420, {sw - grip, sh - grip, 600, 420}},
      {-5000, -300, 600, 420, {grip - 600, 0, 600, 420}},
      {40, 30, -20, 0, {40, 30, D, D}},
  };
  for (const Case& c : cases) {
    FramePlacement p;
    p.read_x = c.x, p.read_y = c.y, p.read_w = c.w, p.read_h = c.h;
    RECT r = FramePlacementOnScreen(p);
    EXPECT_EQ(r.left, c.want.left) << c.x << "," << c.y << "," << c.w << "," << c.h;
    EXPECT_EQ(r.top, c.want.top) << c.x << "," << c.y << "," << c.w << "," << c.h;
    EXPECT_EQ(r.right, c.want.right) << c.x << "," << c.y << "," << c.w << "," << c.h;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
}

TEST_F(AppTest, AFrameStoredWithHalfAPlacementOpensOnTheScreen) {
  // 65535 read into 16 bits is -1, which is raised to 0, and the sizes of 1 grow to the minimum
  // tracking size.
  WriteSettings("maximize=0\nx=40\ny=65535\nw=1\nh=1\n");
  Run("", SW_SHOWNORMAL, [] {
    RECT r;
    GetWindowRect(AppFrame(), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  });
}

}  // namespace
