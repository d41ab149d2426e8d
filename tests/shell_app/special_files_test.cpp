// Start-up with a FIFO, a folder, a device or a dangling link in place of
// WIN.INI, the settings file or the named document: the program starts at
// once as if the file were missing.
#include <sys/stat.h>

#include <filesystem>

#include "tests/shell_app/AppFixture.h"
#include "win/test/Watchdog.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

enum class Special { Fifo, Folder, Device, Dangling };

void Make(const std::string& path, Special kind) {
  std::filesystem::remove_all(path);
  switch (kind) {
    case Special::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Special::Folder: std::filesystem::create_directory(path); break;
    case Special::Device: std::filesystem::create_symlink("/dev/zero", path); break;
    case Special::Dangling: std::filesystem::create_symlink(path + ".gone", path); break;
  }
}

TEST_F(AppTest, SpecialFilesStartAsMissingOnes) {
  win::test::Watchdog dog(60);
  for (Special kind : {Special::Fifo, Special::Folder, Special::Device, Special::Dangling}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SetUp();
    Make(WindowsDir() + "/WIN.INI", kind);
    Make(WindowsDir() + "/qdravimo.ini", kind);
    Make(StartDir() + "/p.qdv", kind);
    WriteSettings("");
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Run("p.qdv", SW_SHOWNORMAL, [] { EXPECT_TRUE(AppFrame()); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "File p.qdv not found.");
    TearDown();
  }
  // The kernel's own files are no documents either.
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  WriteSettings("");
  Run("Z:\\proc\\self\\mem", SW_SHOWNORMAL, {});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "File Z:\\proc\\self\\mem not found.");
}

TEST_F(AppTest, NamesThatLookLikeSwitchesOrAreLongAreCheckedAsFiles) {
  struct Case {
    std::string line;
    const char* box;  // nothing when the file is found
  } cases[] = {
      {"-notes.qdv", "File -notes.qdv not found."},
      {"/nowhere/at/all.qdv", "File /nowhere/at/all.qdv not found."},
      {std::string(150, 'l') + "\\long.qdv", nullptr},  // longer than OFSTRUCT holds, inside the limit
      {std::string(150, 'l') + "\\" + std::string(120, 'm') + "\\deep.qdv", ""},  // past the limit: refused
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string dir = StartDir() + "/" + std::string(150, 'l');
    std::filesystem::create_directories(dir + "/" + std::string(120, 'm'));
    Write(dir + "/long.qdv", "x");
    Write(dir + "/" + std::string(120, 'm') + "/deep.qdv", "x");
    WriteSettings("");
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Run(c.line, SW_SHOWNORMAL, {});
    ASSERT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u) << c.line << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
    if (c.box && *c.box) EXPECT_EQ(boxes.Boxes()[0].text, c.box);
    TearDown();
  }
}

}  // namespace
