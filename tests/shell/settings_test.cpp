/*
 * Checks how settings are stored in and read from the INI file: which file is used, the defaults,
 * the frame placement, the recent file list and the directory entries. The fixture gives each test
 * temporary start-up and Windows directories, and tests either write an INI file by hand and load
 * it, or save through the code and read back. The frame placement is also kept in a process-wide
 * object, which SetUp resets so that values from an earlier test cannot leak in.
 */
#include "shell/Settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "TempConfig.h"
#include "res/misc.h"
#include "win/kernel.h"

namespace {

class SettingsTest : public TempConfig {
 protected:
  void SetUp() override {
    TempConfig::SetUp();
    SetStartupDirectory(win::HostPath::ToDos(StartDir()).c_str());
    AppFramePlacement() = FramePlacement();
  }
  std::string StartIni() const { return StartDir() + "/qdravimo.ini"; }
  std::string WindowsIni() const { return WindowsDir() + "/qdravimo.ini"; }
  // Reads the slots in order, newest first; an unused slot comes back as an empty string.
  std::vector<std::string> Recent() {
    std::vector<std::string> out;
    char buf[kSettingsValueSize];
    for (int n = 0; n < kRecentFiles; ++n) {
      ReadRecentFile(buf, n);
      out.push_back(buf);
    }
    return out;
  }
};

}  // namespace

TEST_F(SettingsTest, FileIsFoundInWindowsDirectoryFirst) {
  char path[kSettingsPathSize];
  // Nowhere: the start-up directory's path, and the first write creates it there.
  EXPECT_EQ(GetSettingsFilePath(path), 0);
  EXPECT_EQ(std::string(path), win::HostPath::ToDos(StartIni()));
  SaveMaximizeSetting(0);
  EXPECT_NE(Read(StartIni()).find("maximize=0"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(WindowsIni()));
  // Only beside the start-up directory: read from there.
  EXPECT_EQ(GetSettingsFilePath(path), 1);
  EXPECT_EQ(LoadMaximizeSetting(), 0);
  // The Windows directory's file wins.
  Write(WindowsIni(), "[Settings]\r\nmaximize=1\r\n");
  EXPECT_EQ(GetSettingsFilePath(path), 1);
  EXPECT_EQ(std::string(path), win::HostPath::ToDos(WindowsIni()));
  EXPECT_EQ(LoadMaximizeSetting(), 1);
}

TEST_F(SettingsTest, FirstStartReadsDefaults) {
  LoadFrameSettings();
  const FramePlacement& p = AppFramePlacement();
  // The placement fields hold the default marker, not a position, when the file has no entry.
  EXPECT_EQ(p.read_x, kPlacementDefault);
  EXPECT_EQ(p.read_y, kPlacementDefault);
  EXPECT_EQ(p.read_w, kPlacementDefault);
  EXPECT_EQ(p.read_h, kPlacementDefault);
  EXPECT_EQ(LoadBarSettings(), 0x0103u);
  EXPECT_EQ(LoadMaximizeSetting(), 1);
  char buf[kSettingsValueSize];
  EXPECT_EQ(ReadRecentFile(buf, 0), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(SettingsTest, BarFlagsReadEachKey) {
  Write(StartIni(), "[Settings]\r\ntoolbar=0\r\nmsgbar=1\r\ndrawingtools=0\r\n");
  EXPECT_EQ(LoadBarSettings(), BAR_MSGBAR);
}

TEST_F(SettingsTest, FramePlacementIsWrittenOnlyWhenChanged) {
  Write(StartIni(), "[Settings]\r\nx=10\r\ny=20\r\nw=300\r\nh=200\r\n");
  LoadFrameSettings();
  // The rectangle holds edges but the file holds sizes: 310 - 10 = 300 and 220 - 20 = 200, the
  // same as stored.
  RecordFramePlacement(RECT{10, 20, 310, 220});
  SaveFrameSettings();  // unchanged: nothing written
  EXPECT_EQ(Read(StartIni()), "[Settings]\r\nx=10\r\ny=20\r\nw=300\r\nh=200\r\n");
  // The left and right edges are both 5, so the width is 0. Storing it would replace a usable size
  // with an empty one.
  RecordFramePlacement(RECT{5, 6, 5, 106});  // no width: nothing written
  SaveFrameSettings();
  EXPECT_EQ(Read(StartIni()), "[Settings]\r\nx=10\r\ny=20\r\nw=300\r\nh=200\r\n");
  RecordFramePlacement(RECT{5, 6, 405, 306});
  SaveFrameSettings();
  // Loading again fills the read_ fields from the file, which proves that the values were stored:
  // 405 - 5 = 400 and 306 - 6 = 300.
  LoadFrameSettings();
  const FramePlacement& p = AppFramePlacement();
  EXPECT_EQ(p.read_x, 5);
  EXPECT_EQ(p.read_y, 6);
  EXPECT_EQ(p.read_w, 400);
  EXPECT_EQ(p.read_h, 300);
}

TEST_F(SettingsTest, RecentFilesMoveToTheFront) {
  struct Step { const char* open; std::vector<std::string> after; };
  // The steps build on one another: each starts from the list the previous one left, so their
  // order matters.
  const Step steps[] = {
      {"C:\\A.QDX", {"C:\\A.QDX", "", "", ""}},
      {"C:\\B.QDX", {"C:\\B.QDX", "C:\\A.QDX", "", ""}},
      {"C:\\C.QDX", {"C:\\C.QDX", "C:\\B.QDX", "C:\\A.QDX", ""}},
      {"C:\\D.QDX", {"C:\\D.QDX", "C:\\C.QDX", "C:\\B.QDX", "C:\\A.QDX"}},
      // Already File3: it becomes File1; File1 and File2 move down; File4 stays.
      {"C:\\B.QDX", {"C:\\B.QDX", "C:\\D.QDX", "C:\\C.QDX", "C:\\A.QDX"}},
      // A fifth file drops File4.
      {"C:\\E.QDX", {"C:\\E.QDX", "C:\\B.QDX", "C:\\D.QDX", "C:\\C.QDX"}},
      // The same file in other case replaces its entry, keeping the case given.
      {"c:\\b.qdx", {"c:\\b.qdx", "C:\\E.QDX", "C:\\D.QDX", "C:\\C.QDX"}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(AddRecentFile(s.open), 1);
    EXPECT_EQ(Recent(), s.after) << s.open;
  }
  // A path the entry cannot hold whole is not remembered (a cut one would name another file).
  std::vector<std::string> before = Recent();
  // The path has 303 characters. The result is still 1, so it does not tell the caller that the
  // file was remembered.
  EXPECT_EQ(AddRecentFile(("C:\\" + std::string(300, 'x')).c_str()), 1);
  EXPECT_EQ(Recent(), before);
}

TEST_F(SettingsTest, RecentFileIndexOutOfRange) {
  char buf[kSettingsValueSize] = "x";
  // Valid indexes are 0 to 3. A refused write must not create the settings file either, as the
  // last check shows.
  EXPECT_EQ(WriteRecentFile("C:\\A", 4), 0);
  EXPECT_EQ(WriteRecentFile("C:\\A", -1), 0);
  EXPECT_EQ(ReadRecentFile(buf, 4), 0);
  // A refused read still empties the buffer, so the old "x" cannot be taken for a path.
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(std::filesystem::exists(StartIni()));
}

TEST_F(SettingsTest, DirectorySettingsDropTrailingBackslash) {
  struct Case { const char* stored; const char* want; };
  // The backslash is dropped except where it names a root: "C:" without it would mean the current
  // directory of the drive, and "\" would become empty.
  const Case cases[] = {
      {"C:\\CHARTS\\", "C:\\CHARTS"},
      {"C:\\", "C:\\"},
      {"C:\\CHARTS", "C:\\CHARTS"},
      {"\\", "\\"},
  };
  for (const Case& k : cases) {
    Write(StartIni(), std::string("[DEFAULTS,DIRS]\r\nWorkingDir=") + k.stored + "\r\n");
    char buf[kSettingsValueSize];
    // The result is the length after trimming: "C:\CHARTS\" is stored with 10 characters and
    // returns 9.
    EXPECT_EQ(ReadDirectorySetting(buf, IDS_WORKING_DIR_KEY), static_cast<int>(std::strlen(k.want))) << k.stored;
    EXPECT_STREQ(buf, k.want) << k.stored;
  }
  char buf[kSettingsValueSize] = "x";
  // A missing key gives length 0 and clears what the buffer held.
  EXPECT_EQ(ReadDirectorySetting(buf, IDS_HOME_DIR_KEY), 0);
  EXPECT_STREQ(buf, "");
  WriteWorkingDirSetting("C:\\WORK");
  EXPECT_EQ(ReadDirectorySetting(buf, IDS_WORKING_DIR_KEY), 7);
  EXPECT_STREQ(buf, "C:\\WORK");
}
