// Start-up with a FIFO, a folder, a device or a dangling link in place of
// WIN.INI, the settings file or the named document: the program starts at
// once as if the file were missing.
#include <sys/stat.h>

#include <filesystem>

#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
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

class SpecialFileTest : public AppTest, public ::testing::WithParamInterface<Special> {};

TEST_P(SpecialFileTest, StartsAsIfTheFilesWereMissing) {
  win::test::Watchdog dog(30);
  Make(WindowsDir() + "/WIN.INI", GetParam());
  Make(WindowsDir() + "/qdravimo.ini", GetParam());
  Make(StartDir() + "/p.qdv", GetParam());
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("p.qdv", SW_SHOWNORMAL, [] { EXPECT_TRUE(AppFrame()); });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "File p.qdv not found.");
}

INSTANTIATE_TEST_SUITE_P(Kind, SpecialFileTest,
                         ::testing::Values(Special::Fifo, Special::Folder, Special::Device, Special::Dangling));

TEST_F(AppTest, TheKernelsOwnFilesAreNoDocuments) {
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("Z:\\proc\\self\\mem", SW_SHOWNORMAL, {});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "File Z:\\proc\\self\\mem not found.");
}

struct NameCase {
  std::string line;
  const char* box;  // nothing when the file is found, "" for any box
};

// The file of an empty chart document.
std::string EmptyChartImage() {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  int32_t size = 0;
  HGLOBAL block = SerializeDocument(doc, &size);
  std::string image(DataLock<const char>(block).get(), static_cast<size_t>(size));
  GlobalFree(block);
  delete doc;
  return image;
}

class NameTest : public AppTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, IsCheckedAsAFile) {
  const std::string dir = StartDir() + "/" + std::string(150, 'l');
  std::filesystem::create_directories(dir + "/" + std::string(120, 'm'));
  Write(dir + "/long.qdv", EmptyChartImage());  // found, it opens without a box
  Write(dir + "/" + std::string(120, 'm') + "/deep.qdv", "x");
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  const NameCase& c = GetParam();
  Run(c.line, SW_SHOWNORMAL, {});
  ASSERT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
  if (c.box && *c.box) {
    EXPECT_EQ(boxes.Boxes()[0].text, c.box);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(NameCase{"-notes.qdv", "File -notes.qdv not found."},
                      NameCase{"/nowhere/at/all.qdv", "File /nowhere/at/all.qdv not found."},
                      // Longer than OFSTRUCT holds, inside the platform's limit.
                      NameCase{std::string(150, 'l') + "\\long.qdv", nullptr},
                      // Past the limit: refused, never cut.
                      NameCase{std::string(150, 'l') + "\\" + std::string(120, 'm') + "\\deep.qdv", ""}));

}  // namespace
