/*
 * Checks how DOS paths map to host files and how the Win16 file calls behave on top of that
 * mapping. Most tests make a TempHome, put files there directly, reach them through C: paths, and
 * then compare the result with the host's own view of the folder. The home folder plays the root
 * of drive C: and the host's root plays Z:, so a fresh home must exist before a C: path is used.
 * Injected write faults and a set figure for free disk space last beyond one call, so the tests
 * clear them after use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TempHome.h"
#include "win/base/Faults.h"
#include "win/kernel.h"

TEST(HostPath, DosPathsReachHostFilesWhateverTheirCase) {
  TempHome home;
  home.Write("data/q1.dat", "x");
  home.Write("Mixed/Case.Txt", "y");
  struct Case {
    const char *dos, *host;
  } cases[] = {
      {"C:\\DATA\\Q1.DAT", "/data/q1.dat"},
      {"c:/data/q1.dat", "/data/q1.dat"},
      {"C:\\mixed\\CASE.TXT", "/Mixed/Case.Txt"},
      {"C:\\MIXED\\NEW\\FILE.TXT", "/Mixed/NEW/FILE.TXT"},  // past a missing component, as given
      {"C:\\DATA\\..\\..\\..\\DATA\\.\\Q1.DAT", "/data/q1.dat"},  // never above the drive's root
      {"DATA\\Q1.DAT", "/data/q1.dat"},                      // relative to the current directory
      {"\\DATA\\Q1.DAT", "/data/q1.dat"},                    // the current drive's root
      {"C:\\", ""},
  };
  // The host column is appended to the home folder, so the last row expects that folder itself,
  // without a trailing slash.
  for (const Case& c : cases) {
    auto host = win::HostPath::ToHost(c.dos);
    ASSERT_TRUE(host) << c.dos;
    EXPECT_EQ(*host, home.Dir() + c.host) << c.dos;
  }
  // Z: starts at the host's root, and here too the stored spelling of the name wins over the one
  // given.
  EXPECT_EQ(win::HostPath::ToHost("Z:\\etc\\HOSTNAME"), "/etc/hostname");
  // An empty path, a drive that is not mapped and a network path have no host form, so the answer
  // is empty rather than a guess.
  for (const char* bad : {"", "D:\\X", "\\\\server\\share\\x"}) EXPECT_FALSE(win::HostPath::ToHost(bad)) << bad;
  EXPECT_EQ(win::HostPath::ToDos(home.Path("data/q1.dat")), "C:\\data\\q1.dat");
  EXPECT_EQ(win::HostPath::ToDos("/usr/lib"), "Z:\\usr\\lib");
  EXPECT_EQ(win::HostPath::ToDos(home.Dir()), "C:\\");
}

TEST(HostPath, NamesConvertBetweenCp1252AndUtf8) {
  TempHome home;
  // "Übersicht Ære.dat" in cp1252 is stored as UTF-8 on the host.
  const char* dos = "C:\\\xDC" "bersicht \xC6re.dat";
  HFILE f = _lcreat(dos, 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  // The literal is split after \x9C because 'b' is a hex digit and would otherwise be read as part
  // of the escape.
  EXPECT_TRUE(std::filesystem::exists(home.Path("\xC3\x9C" "bersicht \xC3\x86re.dat")));
  EXPECT_EQ(win::HostPath::ToDos(home.Path("\xC3\x9C" "bersicht \xC3\x86re.dat")), dos);
  // Found without regard to case in 1252 too: ü matches Ü.
  EXPECT_EQ(win::HostPath::ToHost("C:\\\xFC" "BERSICHT \xE6RE.DAT"), home.Path("\xC3\x9C" "bersicht \xC3\x86re.dat"));
  // A name with no 1252 form shows '?' and leads back to the same file.
  home.Write("\xD0\xB4\xD0\xB0/\xE2\x82\xAC \xE2\x86\x92.txt", "arrow");
  std::string shown = win::HostPath::ToDos(home.Path("\xD0\xB4\xD0\xB0/\xE2\x82\xAC \xE2\x86\x92.txt"));
  EXPECT_EQ(shown, "C:\\??\\\x80 ?.txt");
  HFILE g = _lopen(shown.c_str(), READ);
  ASSERT_NE(g, HFILE_ERROR);
  char buf[8] = {};
  EXPECT_EQ(_lread(g, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "arrow");
  _lclose(g);
}

TEST(Files, ReadWriteSeekAndClose) {
  TempHome home;
  std::filesystem::create_directory(home.Path("data"));
  HFILE f = _lcreat("C:\\DATA\\OUT.BIN", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "hello ", 6), 6u);
  // The size does not fit in 16 bits, so a count cut short on the way would show as 34,464 instead
  // of 100,000.
  std::string big(100000, 'z');
  EXPECT_EQ(_hwrite(f, big.data(), static_cast<LONG>(big.size())), 100000);
  EXPECT_EQ(_llseek(f, 0, 2), 100006) << "seeking to the end gives the length";
  EXPECT_EQ(_llseek(f, 2, 0), 2);
  char buf[4] = {};
  // Three bytes from offset 2 of "hello " are "llo", which leaves the position at 5; one step back
  // from there gives 4.
  EXPECT_EQ(_lread(f, buf, 3), 3u);
  EXPECT_STREQ(buf, "llo");
  EXPECT_EQ(_llseek(f, -1, 1), 4);
  // A position before the start of the file is refused.
  EXPECT_EQ(_llseek(f, -10, 0), HFILE_ERROR);
  EXPECT_EQ(_lclose(f), 0);
  // The new file keeps the spelling it was created with; either spelling of the folder is
  // accepted.
  EXPECT_TRUE(std::filesystem::exists(home.Path("DATA/OUT.BIN")) || std::filesystem::exists(home.Path("data/OUT.BIN")));
  f = _lopen("c:\\data\\out.bin", READ);
  ASSERT_NE(f, HFILE_ERROR);
  std::string back(100006, '\0');
  EXPECT_EQ(_hread(f, back.data(), 200000), 100006) << "a read past the end gives what there is";
  // The first six bytes come from the first write and the seventh from the second, so the two
  // follow each other without a gap.
  EXPECT_EQ(back.substr(0, 7), "hello z");
  EXPECT_EQ(_lread(f, buf, 3), 0u);
  EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR)) << "opened for reading only";
  _lclose(f);
  // A full disk: the write writes nothing.
  f = _lopen("C:\\DATA\\OUT.BIN", WRITE);
  // The next write fails. It must report 0 bytes, not HFILE_ERROR, which is the answer for a
  // handle that cannot be written. Reset follows at once so that the fault does not reach later
  // writes.
  win::faults::FailNth(win::faults::Kind::FileWrite, 1);
  EXPECT_EQ(_lwrite(f, "abc", 3), 0u);
  win::faults::Reset();
  _lclose(f);
}

TEST(Files, BadHandlesAndPathsFailAsThePlatformDoes) {
  TempHome home;
  home.Write("locked.txt", "secret");
  ::chmod(home.Path("locked.txt").c_str(), 0);
  std::filesystem::create_directory(home.Path("folder"));
  // Mode 0 does not stop root, so the locked file can only be tested as another user.
  const bool root = ::geteuid() == 0;  // root reads every file
  // A missing file, a missing folder, an unmapped drive, a folder in place of a file and an empty
  // name all give the same error.
  for (const char* path : {"C:\\NONE.TXT", "C:\\NO\\DIR\\X.TXT", "D:\\X.TXT", "C:\\FOLDER", ""}) {
    EXPECT_EQ(_lopen(path, READ), HFILE_ERROR) << path;
  }
  if (!root) {
    EXPECT_EQ(_lopen("C:\\LOCKED.TXT", READ), HFILE_ERROR);
  }
  EXPECT_EQ(_lopen(nullptr, READ), HFILE_ERROR);
  EXPECT_EQ(_lcreat("C:\\NO\\DIR\\X.TXT", 0), HFILE_ERROR);
  EXPECT_EQ(_lcreat(nullptr, 0), HFILE_ERROR);
  char buf[4];
  HFILE f = _lcreat("C:\\T.TXT", 0);
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_EQ(_lclose(f), 0);
  // f is a handle already closed. The values 0 and 1 are the host's own standard descriptors, so
  // they must not pass through as file handles.
  for (HFILE bad : {f, HFILE_ERROR, 0, 1, 4, 100000}) {
    EXPECT_EQ(_lread(bad, buf, 4), static_cast<UINT>(HFILE_ERROR)) << bad;
    EXPECT_EQ(_lwrite(bad, buf, 4), static_cast<UINT>(HFILE_ERROR)) << bad;
    EXPECT_EQ(_hread(bad, buf, 4), HFILE_ERROR) << bad;
    EXPECT_EQ(_hwrite(bad, buf, 4), HFILE_ERROR) << bad;
    EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
    EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
  }
  // A stale handle never reaches a file opened later.
  HFILE g = _lopen("C:\\T.TXT", READ_WRITE);
  // The new handle differs from the closed one although it is the same file, so an old copy of f
  // cannot read or close it.
  EXPECT_NE(g, f);
  // The handle is good here; the null buffer, the negative count and the unknown seek origin are
  // each refused on their own.
  EXPECT_EQ(_hread(g, nullptr, 4), HFILE_ERROR);
  EXPECT_EQ(_hread(g, buf, -1), HFILE_ERROR);
  EXPECT_EQ(_llseek(g, 0, 3), HFILE_ERROR);
  _lclose(g);
}

TEST(Files, OpenFileFillsTheStructInDosForm) {
  TempHome home;
  home.Write("Charts/Sales.qdc", "chart");
  OFSTRUCT of;
  // OF_EXIST only asks whether the file is there, so the handle is compared and not closed.
  HFILE h = OpenFile("C:\\CHARTS\\SALES.QDC", &of, OF_EXIST);
  EXPECT_NE(h, HFILE_ERROR);
  // The name comes back spelt as on disk, not as it was asked for.
  EXPECT_STREQ(of.szPathName, "C:\\Charts\\Sales.qdc");
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  EXPECT_EQ(OpenFile("C:\\CHARTS\\NONE.QDC", &of, OF_EXIST), HFILE_ERROR);
  // Code 2 means the folder exists but the file does not; 3 below means the folder itself is
  // missing.
  EXPECT_EQ(of.nErrCode, 2);
  EXPECT_EQ(OpenFile("C:\\NODIR\\NONE.QDC", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 3);
  // A bare name is looked up in the current directory, which is still C:\. The same call succeeds
  // once the directory is C:\CHARTS.
  h = OpenFile("sales.qdc", &of, OF_READ | OF_SHARE_DENY_WRITE);
  EXPECT_EQ(h, HFILE_ERROR) << "not in the current directory";
  ASSERT_TRUE(SetCurrentDirectory("C:\\CHARTS"));
  h = OpenFile("sales.qdc", &of, OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\Charts\\Sales.qdc");
  char buf[8] = {};
  EXPECT_EQ(_lread(h, buf, 8), 5u);
  _lclose(h);
  h = OpenFile("C:\\NEW.QDC", &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "abc", 3), 3u);
  _lclose(h);
  EXPECT_EQ(home.Read("NEW.QDC"), "abc");
  EXPECT_NE(OpenFile("C:\\NEW.QDC", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(home.Path("NEW.QDC")));
  // A full path longer than szPathName is refused, never cut.
  std::string deep = "C:\\" + std::string(130, 'a');
  // The path is 133 characters with the drive. The host could store a name of 130, so the check
  // below matters: the refusal must come before a file is created.
  EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_CREATE), HFILE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(home.Path(std::string(130, 'a'))));
  EXPECT_EQ(OpenFile(nullptr, &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile("C:\\X", nullptr, OF_EXIST), HFILE_ERROR);
}

TEST(Files, CurrentDirectoryModuleNameAndFreeSpace) {
  TempHome home;
  std::filesystem::create_directories(home.Path("a/b"));
  char buf[260];
  // On success the result is the length without the terminator, 3 for "C:\".
  EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), 3u);
  EXPECT_STREQ(buf, "C:\\");
  EXPECT_TRUE(SetCurrentDirectory("A\\B"));
  EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), 6u);
  EXPECT_STREQ(buf, "C:\\a\\b");
  // When the buffer is too small the result is the size needed, terminator included: 6 characters
  // and 1 make 7. The buffer is left empty, not half filled.
  EXPECT_EQ(GetCurrentDirectory(4, buf), 7u);
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(SetCurrentDirectory("C:\\NONE"));
  EXPECT_FALSE(SetCurrentDirectory(nullptr));
  int n = GetModuleFileName(HINSTANCE(), buf, sizeof buf);
  ASSERT_GT(n, 0);
  // The DOS name of the program must lead back to the same host file.
  EXPECT_EQ(win::HostPath::ToHost(buf), win::ProgramHostPath());
  EXPECT_EQ(GetModuleFileName(HINSTANCE(), buf, 5), 0) << "too long for the buffer";
  // The folder NEW does not exist, so the answer has to come from the part of the path that does.
  auto free_bytes = win::DiskFreeSpace("C:\\A\\NEW\\FILE.QDC");
  ASSERT_TRUE(free_bytes);
  EXPECT_GT(*free_bytes, 0u);
  EXPECT_FALSE(win::DiskFreeSpace("Q:\\"));
  win::test::SetDiskFreeSpace(1000);
  EXPECT_EQ(win::DiskFreeSpace("C:\\"), 1000u);
  // Clears the set figure so that it does not carry over into later tests.
  win::test::SetDiskFreeSpace(std::nullopt);
}

TEST(Files, ArgumentsBecomeAWin16CommandLine) {
  TempHome home;
  home.Write("Charts/sales.qdc", "");
  std::string file = home.Path("Charts/sales.qdc");
  char a0[] = "qdravimo", a1[] = "-Embedding", a2[] = "caf\xC3\xA9";
  char* argv[] = {a0, a1, file.data(), a2, nullptr};
  // The program's own name is dropped, an option passes unchanged, the host path of a file becomes
  // a DOS path, and the UTF-8 é becomes the single 1252 byte E9.
  EXPECT_EQ(win::CommandLineFromArgs(4, argv), "-Embedding C:\\Charts\\sales.qdc caf\xE9");
  EXPECT_EQ(win::CommandLineFromArgs(1, argv), "");
  // Only regular files are documents: anything else stays as typed, like a missing name.
  ASSERT_EQ(::mkfifo(home.Path("pipe.qdc").c_str(), 0600), 0);
  std::string pipe = home.Path("pipe.qdc"), folder = home.Path("Charts");
  char* others[] = {a0, pipe.data(), folder.data(), nullptr};
  EXPECT_EQ(win::CommandLineFromArgs(3, others), pipe + " " + folder);
}
