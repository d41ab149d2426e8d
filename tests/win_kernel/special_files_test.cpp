// FIFOs, devices, folders and dangling links where a file is expected: every
// open fails at once, as for a file that cannot be opened, and nothing waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempHome.h"
#include "win/kernel.h"
#include "win/test/Watchdog.h"

namespace {

// A plain read-only open of a FIFO waits for a writer, and reading /dev/zero never reaches an end,
// so either could hang code that does not check first. The dangling link behaves as a missing
// file.
enum class Special { Fifo, Folder, Device, Dangling };

// Puts a special file at `rel` in the home.
void Make(const TempHome& home, const std::string& rel, Special kind) {
  std::string path = home.Path(rel);
  // `rel` may be nested, as .config/qdravimo/WIN.INI is, and its folders must exist before the
  // entry is made.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  switch (kind) {
    case Special::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Special::Folder: std::filesystem::create_directory(path); break;
    // Making a device node needs privileges; a link to one does not.
    case Special::Device: std::filesystem::create_symlink("/dev/zero", path); break;
    case Special::Dangling: std::filesystem::create_symlink(home.Path("nowhere/none"), path); break;
  }
}

const Special kAll[] = {Special::Fifo, Special::Folder, Special::Device, Special::Dangling};

}  // namespace

TEST(SpecialFiles, OpensFailAtOnceAsForAFileThatCannotBeOpened) {
  win::test::Watchdog dog(20);
  for (Special kind : kAll) {
    // A fresh home for each kind, since they all use the same name.
    TempHome home;
    Make(home, "doc.qdv", kind);
    SCOPED_TRACE(static_cast<int>(kind));
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("C:\\DOC.QDV", &of, OF_EXIST), HFILE_ERROR);
    // The dangling link reports another code than the three kinds that exist but cannot be opened
    // as files.
    EXPECT_EQ(of.nErrCode, kind == Special::Dangling ? 2 : 5);
    EXPECT_EQ(OpenFile("C:\\DOC.QDV", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\DOC.QDV", READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\DOC.QDV", READ_WRITE), HFILE_ERROR);
  }
  // The devices themselves, by their own names.
  OFSTRUCT of;
  for (const char* dev : {"Z:\\dev\\zero", "Z:\\proc\\self\\mem", "Z:\\dev\\null"}) {
    EXPECT_EQ(OpenFile(dev, &of, OF_EXIST), HFILE_ERROR) << dev;
    EXPECT_EQ(_lopen(dev, READ), HFILE_ERROR) << dev;
  }
}

TEST(SpecialFiles, CreatingOverOneLeavesItAndFails) {
  win::test::Watchdog dog(20);
  for (Special kind : {Special::Fifo, Special::Folder}) {
    TempHome home;
    Make(home, "out.dat", kind);
    OFSTRUCT of;
    EXPECT_EQ(_lcreat("C:\\OUT.DAT", 0), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\OUT.DAT", &of, OF_CREATE), HFILE_ERROR);
    struct stat st;
    ASSERT_EQ(::lstat(home.Path("out.dat").c_str(), &st), 0);
    EXPECT_TRUE(kind == Special::Fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
  }
}

TEST(SpecialFiles, ProfilesReadThemAsMissingAndNeverReplaceThem) {
  win::test::Watchdog dog(20);
  for (Special kind : kAll) {
    TempHome home;
    SCOPED_TRACE(static_cast<int>(kind));
    // The same kind stands at both paths, so the WIN.INI calls and the private ones each meet it.
    Make(home, ".config/qdravimo/WIN.INI", kind);
    Make(home, "s.ini", kind);
    char buf[32];
    // The answer 4 is the length of the default, "none".
    EXPECT_EQ(GetProfileString("windows", "spooler", "none", buf, sizeof buf), 4);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "x", 7, "C:\\S.INI"), 7u);
    // A null key asks for the key list, which is empty as for a missing file.
    int n = GetPrivateProfileString("Settings", nullptr, "", buf, sizeof buf, "C:\\S.INI");
    EXPECT_EQ(n, 0);
    // A dangling link is a missing file: the first write makes it. The rest stay as they are.
    const bool writes = kind == Special::Dangling;
    EXPECT_EQ(WritePrivateProfileString("Settings", "x", "1", "C:\\S.INI"), writes ? TRUE : FALSE);
    EXPECT_EQ(WriteProfileString("windows", "spooler", "x"), writes ? TRUE : FALSE);
    struct stat st;
    // lstat does not follow links, so a regular file here means that the write put one in place of
    // the link itself, whose target folder does not exist.
    ASSERT_EQ(::lstat(home.Path("s.ini").c_str(), &st), 0);
    EXPECT_EQ(S_ISREG(st.st_mode), writes);
    if (writes) {
      EXPECT_EQ(home.Read("s.ini"), "[Settings]\r\nx=1\r\n");
    }
  }
}
