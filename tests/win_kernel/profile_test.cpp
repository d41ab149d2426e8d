/*
 * Exercises the profile (INI) calls on real files in a temporary home and checks the bytes left on
 * disk as well as the values returned. Each test makes its own TempHome, writes a file by its path
 * there and then names it to the calls as "C:\...", often in another case, so that path lookup is
 * tested along the way. A test that injects a fault has to reset it before a write that is
 * expected to succeed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Locales.h"
#include "TempHome.h"
#include "win/base/Faults.h"
#include "win/kernel.h"

namespace {

// The checks below rely on its oddities: blanks around a key and after a value, an empty value,
// and a second section that differs from the first only in case.
constexpr const char* kIni =
    "; settings\r\n"
    "[Settings]\r\n"
    "Maximize = 1 \r\n"
    "Name=Quorvel\r\n"
    "\r\n"
    "[DEFAULTS,DIRS]\r\n"
    "WorkingDir=C:\\CHARTS\r\n"
    "HomeDir=\r\n"
    "[settings]\r\n"
    "Name=second copy\r\n";

// `size` may be smaller than the buffer, to test cutting, but must not pass 256. The length check
// holds for cut values too.
std::string Get(const char* section, const char* key, const char* def, const char* file, int size = 256) {
  char buf[256];
  int n = GetPrivateProfileString(section, key, def, buf, size, file);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

// Returns the first `size` bytes raw, nulls included, since those separate the names in a key
// list. Where the call wrote nothing, the X fill shows in the result. `size` must not pass 256.
std::string KeyList(const char* section, const char* file, int size, int* answer) {
  char buf[256];
  std::memset(buf, 'X', sizeof buf);
  *answer = GetPrivateProfileString(section, nullptr, "", buf, size, file);
  return std::string(buf, static_cast<size_t>(size));
}

}  // namespace

TEST(Profiles, ReadsSectionsAndKeysWithoutRegardToCase) {
  TempHome home;
  home.Write("app/q.ini", kIni);
  const char* file = "C:\\APP\\Q.INI";
  struct Case {
    const char *section, *key, *def, *want;
  } cases[] = {
      {"Settings", "Maximize", "x", "1"},
      {"SETTINGS", "name", "x", "Quorvel"},  // the first of two sections named so
      {"defaults,dirs", "WORKINGDIR", "x", "C:\\CHARTS"},
      {"DEFAULTS,DIRS", "HomeDir", "x", ""},  // present but empty is not the default
      {"DEFAULTS,DIRS", "GalleryDir", "dflt", "dflt"},
      {"Missing", "Name", nullptr, ""},
      {" Settings ", " Name ", "x", "Quorvel"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def, file), c.want) << c.section << "/" << c.key;
  // Values are cut to the buffer, as the platform does.
  EXPECT_EQ(Get("Settings", "Name", "", file, 4), "Quo");
  EXPECT_EQ(Get("Settings", "Name", "", "C:\\APP\\NONE.INI"), "");
}

TEST(Profiles, NullKeyListsTheKeys) {
  TempHome home;
  home.Write("q.ini", kIni);
  int n = 0;
  std::string all = KeyList("settings", "C:\\q.ini", 20, &n);
  // Maximize and Name take 9 and 5 bytes with their nulls, so the count is 14 and the closing null
  // is the 15th byte. The second [settings] adds no Name of its own.
  EXPECT_EQ(n, 14);
  EXPECT_EQ(all.substr(0, 15), std::string("Maximize\0Name\0\0", 15));
  std::string cut = KeyList("settings", "C:\\q.ini", 8, &n);
  // Even when cut to 8 bytes the list ends in two nulls, which leaves 6 characters of the first
  // name.
  EXPECT_EQ(n, 6);
  EXPECT_EQ(cut, std::string("Maximi\0\0", 8));
  EXPECT_EQ(KeyList("none", "C:\\q.ini", 4, &n).substr(0, 1), std::string("\0", 1));
  EXPECT_EQ(n, 0);
}

TEST(Profiles, IntegersReadTheLeadingDigits) {
  TempHome home;
  home.Write("i.ini", "[n]\na=12\nb= 7px\nc=abc\nd=-5\ne=\n");
  struct Case {
    const char* key;
    UINT want;
  } cases[] = {{"a", 12}, {"b", 7}, {"c", 0}, {"d", 0}, {"e", 0}, {"missing", 42}};
  // Blanks before the number are skipped and reading stops at the first non-digit: " 7px" gives 7,
  // "-5" gives 0. An empty value gives 0 too; the default 42 is for a missing key.
  for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("N", c.key, 42, "C:\\I.INI"), c.want) << c.key;
}

TEST(Profiles, WritesEditInPlaceAndKeepTheRest) {
  TempHome home;
  home.Write("w.ini", "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
  const char* f = "C:\\W.INI";
  ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", f));      // replaced, the key keeps its spelling
  ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", f));       // after the section's last key
  ASSERT_TRUE(WritePrivateProfileString("B", "y", nullptr, f));   // removed
  ASSERT_TRUE(WritePrivateProfileString("C,D", "k", "v v", f));   // a new section at the end
  // z lands before the blank line that ends [A], [B] stays as a header without keys, and the new
  // section gets a blank line ahead of it. Added lines end in LF like the rest of this file.
  EXPECT_EQ(home.Read("w.ini"), "; keep me\n[A]\nx=10\nz=3\n\n[B]\n\n[C,D]\nk=v v\n");
  // A null key removes the whole section, header and following blank line included; the comment
  // above the header stays.
  ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, f));
  EXPECT_EQ(home.Read("w.ini"), "; keep me\n[B]\n\n[C,D]\nk=v v\n");
  EXPECT_EQ(Get("c,d", "K", "", f), "v v");
  // A new file is created with the platform's line ends.
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "C:\\NEW.INI"));
  EXPECT_EQ(home.Read("NEW.INI"), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\NO\\SUCH\\DIR.INI"));
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "Q:\\X.INI"));
}

TEST(Profiles, AnInterruptedWriteLeavesTheOldFileWhole) {
  TempHome home;
  home.Write("s.ini", kIni);
  win::faults::FailNth(win::faults::Kind::Replace, 1);
  EXPECT_FALSE(WritePrivateProfileString("Settings", "Name", "new", "C:\\S.INI"));
  win::faults::Reset();
  EXPECT_EQ(home.Read("s.ini"), kIni);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(home.Dir())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1) << "the temporary is gone";
  EXPECT_TRUE(WritePrivateProfileString("Settings", "Name", "new", "C:\\S.INI"));
  EXPECT_EQ(Get("Settings", "Name", "", "C:\\S.INI"), "new");
}

TEST(Profiles, WinIniLivesInTheWindowsDirectory) {
  TempHome home;
  char dir[64];
  EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), 19u);
  EXPECT_STREQ(dir, "C:\\.config\\qdravimo");
  // The path has 19 characters. When the buffer is too small the answer counts the null as well,
  // and the buffer gets an empty string, not a cut path.
  EXPECT_EQ(GetWindowsDirectory(dir, 10), 20u) << "too small: the size needed";
  EXPECT_STREQ(dir, "");
  ASSERT_TRUE(WriteProfileString("windows", "device", "PDF file,pdf,FILE:"));
  EXPECT_EQ(home.Read(".config/qdravimo/WIN.INI"), "[windows]\r\ndevice=PDF file,pdf,FILE:\r\n");
  // A bare file name is in the Windows directory too, in whatever case it has there.
  home.Write(".config/qdravimo/qdravimo.ini", "[Settings]\nk=5\n");
  EXPECT_EQ(GetPrivateProfileInt("Settings", "k", 0, "QDRAVIMO.INI"), 5u);
  ::setenv("XDG_CONFIG_HOME", home.Path("cfg").c_str(), 1);
  // Earlier calls have already used the old directory, so the location must be worked out again
  // and not kept from the first use.
  ASSERT_TRUE(WriteProfileString("windows", "k", "v"));
  EXPECT_EQ(home.Read("cfg/qdravimo/WIN.INI"), "[windows]\r\nk=v\r\n");
  EXPECT_EQ(GetProfileInt("windows", "missing", 3), 3u);
}

namespace {

std::string Intl(const char* key, const char* def = "default") {
  char buf[64];
  GetProfileString("intl", key, def, buf, sizeof buf);
  return buf;
}

}  // namespace

TEST(Profiles, IntlFallsBackToTheLocaleOnlyWhereWinIniIsSilent) {
  TempHome home;
  {
    ScopedEnv c("LC_ALL", "C");
    EXPECT_EQ(Intl("sDecimal"), "default") << "the C locale leaves the program's defaults";
    EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 1u);
  }
  if (!GermanLocale()) GTEST_SKIP() << "the de_DE.UTF-8 locale cannot be generated here (localedef failed)";
  ScopedEnv de("LC_ALL", "de_DE.UTF-8");
  struct Case {
    // The currency sign is the euro as a single byte of the Windows ANSI code page, not the UTF-8
    // of the locale.
    const char *key, *want;
  } cases[] = {
      {"sDecimal", ","},    {"sThousand", "."},         {"sList", ";"},    {"sCurrency", "\x80"},
      {"sDate", "."},       {"sShortDate", "dd.MM.yyyy"}, {"iDate", "1"},  {"sTime", ":"},
      {"iTime", "1"},       {"iMeasure", "0"},          {"SDECIMAL", ","}, {"sLongDate", "dddd, d. MMMM yyyy"},
      {"iUnknown", "default"},
  };
  for (const Case& c : cases) EXPECT_EQ(Intl(c.key), c.want) << c.key;
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 0u);
  // From here WIN.INI has an [intl] section, yet the fallback goes key by key: sDecimal comes from
  // the file, sThousand still from the locale.
  ASSERT_TRUE(WriteProfileString("intl", "sDecimal", "."));
  EXPECT_EQ(Intl("sDecimal"), ".") << "WIN.INI wins over the locale";
  EXPECT_EQ(Intl("sThousand"), ".");
  char buf[8];
  GetPrivateProfileString("intl", "sThousand", "none", buf, sizeof buf, "WIN.INI");
  EXPECT_STREQ(buf, "none") << "only WIN.INI answers from the locale";
  // The process itself stays in the C locale.
  EXPECT_STREQ(localeconv()->decimal_point, ".");
}

TEST(Profiles, ALineBreakInANameOrValueIsRefusedAndTheOldValueKept) {
  TempHome home;
  const std::string before = "[DEFAULTS,DIRS]\r\nWorkingDir=C:\\CHARTS\r\n[Settings]\r\nFile1=C:\\A.QDC\r\n";
  home.Write("q.ini", before);
  const char* f = "C:\\Q.INI";
  struct Case {
    // Stored as they stand, these would become lines of their own: the first would end WorkingDir
    // early and add a [Settings] header with a File1 entry. The last has a null key, so the
    // section name is checked for a removal too.
    const char *section, *key, *value;
  } cases[] = {
      {"DEFAULTS,DIRS", "WorkingDir", "C:\\X\n[Settings]\nFile1=C:\\FORGED.QDC"},
      {"DEFAULTS,DIRS", "WorkingDir", "C:\\X\r[Settings]\rFile1=C:\\FORGED.QDC"},
      {"DEFAULTS,DIRS", "WorkingDir", "\r\n"},
      {"DEFAULTS,DIRS", "Working\nFile1", "C:\\FORGED.QDC"},
      {"Settings]\r\nFile1=C:\\FORGED.QDC\r\n[X", "k", "v"},
      {"Settings]\nFile1=C:\\FORGED.QDC\n[X", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, f)) << c.section << "/" << c.key;
    EXPECT_EQ(home.Read("q.ini"), before);
  }
  EXPECT_EQ(Get("Settings", "File1", "", f), "C:\\A.QDC");
  EXPECT_EQ(Get("DEFAULTS,DIRS", "WorkingDir", "", f), "C:\\CHARTS");
}

TEST(Profiles, ABatchReplacesTheFileOnceAtItsEnd) {
  TempHome home;
  home.Write("b.ini", "[Settings]\nx=1\ny=2\n");
  const char* f = "C:\\B.INI";
  // A file replaced by a new one has another inode, which tells a replacement from an untouched
  // file; 0 means that stat failed.
  auto inode = [&] {
    struct stat st;
    return ::stat(home.Path("b.ini").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t old = inode();
  win::BeginProfileBatch(f);
  win::BeginProfileBatch(f);  // nested: only the outer end writes
  ASSERT_TRUE(WritePrivateProfileString("Settings", "x", "10", f));
  ASSERT_TRUE(WritePrivateProfileString("Settings", "y", "20", f));
  ASSERT_TRUE(WritePrivateProfileString("Other", "k", "v", f));
  EXPECT_EQ(GetPrivateProfileInt("Settings", "x", 0, f), 10u) << "the batch reads its own writes";
  // Closes the inner batch only, and answers TRUE though nothing has been written.
  EXPECT_TRUE(win::EndProfileBatch(f));
  EXPECT_EQ(home.Read("b.ini"), "[Settings]\nx=1\ny=2\n") << "nothing on disk before the last end";
  EXPECT_EQ(inode(), old);
  EXPECT_TRUE(win::EndProfileBatch(f));
  EXPECT_EQ(home.Read("b.ini"), "[Settings]\nx=10\ny=20\n\n[Other]\nk=v\n");
  EXPECT_NE(inode(), old);
  // A failed write at the end leaves the old file and reads it again.
  win::BeginProfileBatch(f);
  // Succeeds because it changes only the batch's copy. The disk failure shows at the end call, and
  // 99 is dropped for the 10 on disk.
  ASSERT_TRUE(WritePrivateProfileString("Settings", "x", "99", f));
  win::faults::FailNth(win::faults::Kind::Replace, 1);
  EXPECT_FALSE(win::EndProfileBatch(f));
  win::faults::Reset();
  EXPECT_EQ(GetPrivateProfileInt("Settings", "x", 0, f), 10u);
}

TEST(Profiles, AWriteRemovesTemporariesThatDeadWritersLeft) {
  TempHome home;
  home.Write("s.ini", "[A]\nk=1\n");
  // Ours from a killed writer go; names of another shape and a live writer's stay.
  const char* stale[] = {"s.ini.Ab12Zx", "s.ini.000000"};
  // In order: five characters after the last dot, seven, one that is no letter or digit, another
  // file's name, and the right shape but locked.
  const char* kept[] = {"s.ini.Ab12Z", "s.ini.Ab12Zx7", "s.ini.Ab-2Zx", "t.ini.Ab12Zx", "s.ini.Live01"};
  for (const char* n : stale) home.Write(n, "old");
  for (const char* n : kept) home.Write(n, "keep");
  int live = ::open(home.Path("s.ini.Live01").c_str(), O_RDONLY);
  // The lock marks the temporary as in use. It lasts until the descriptor is closed, so the close
  // has to follow the checks.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "C:\\S.INI"));
  for (const char* n : stale) EXPECT_FALSE(std::filesystem::exists(home.Path(n))) << n;
  for (const char* n : kept) EXPECT_TRUE(std::filesystem::exists(home.Path(n))) << n;
  ::close(live);
  EXPECT_EQ(home.Read("s.ini"), "[A]\nk=2\n");
}

TEST(Profiles, AFileChangedOnDiskIsReadAgain) {
  TempHome home;
  const char* f = "C:\\C.INI";
  // Old times, so that only the file's own stamp can tell a change.
  auto age = [&] {
    // Access and modification time are pinned; the change time is set by the system and cannot be.
    // A failed ASSERT here leaves only the lambda, not the test.
    timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, home.Path("c.ini").c_str(), old, 0), 0);
  };
  home.Write("c.ini", "[S]\nk=1\n");
  age();
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, f), 1u);
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, f), 1u);
  home.Write("c.ini", "[S]\nk=2\n");  // the same size and, once aged, the same times but the change time
  age();
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, f), 2u);
  std::filesystem::remove(home.Path("c.ini"));
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, f), 0u);
  home.Write("c.ini", "[S]\nk=3\n");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, f), 3u);
}
