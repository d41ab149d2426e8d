/*
 * Checks the helpers for string lists, where strings follow one another and an empty string ends
 * the list, and for cutting the directory out of a path. Lists come from a literal or from the
 * string table, and are then read by index. Copies must stay within the buffer size given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/oledlg.h"
#include "base/TextRoutines.h"

namespace {

// No string has this id.
constexpr UINT kMissingString = 64999;
const char kList[] = "Data Files (*.dat)\0*.dat\0";  // two strings, then the empty end
}

TEST(StringList, StringsAndTheEnd) {
  EXPECT_STREQ(ListStringAt(kList, 0), "Data Files (*.dat)");
  EXPECT_STREQ(ListStringAt(kList, 1), "*.dat");
  // The closing empty string can still be addressed; a null pointer starts one index later.
  ASSERT_NE(ListStringAt(kList, 2), nullptr);
  EXPECT_STREQ(ListStringAt(kList, 2), "");
  EXPECT_EQ(ListStringAt(kList, 3), nullptr);
  EXPECT_EQ(ListStringAt(kList, -1), nullptr);
}

TEST(StringList, CopyStaysInsideTheBuffer) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  // A null buffer asks for the length alone, without the NUL.
  EXPECT_EQ(CopyListString(kList, 0, nullptr, 0), 18);
  EXPECT_EQ(CopyListString(kList, 1, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "*.dat");
  std::memset(buf, 'Z', sizeof buf);
  // Five bytes hold four characters and the NUL, and the result counts what was copied, not the
  // full 18.
  EXPECT_EQ(CopyListString(kList, 0, buf, 5), 4);
  EXPECT_STREQ(buf, "Data");
  EXPECT_EQ(buf[5], 'Z');
  // With size 0 not even a NUL is written, so the "Data" from before remains.
  EXPECT_EQ(CopyListString(kList, 0, buf, 0), 0);
  EXPECT_EQ(buf[0], 'D');
  EXPECT_EQ(CopyListString(kList, 3, buf, sizeof buf), 0);
}

TEST(DirectoryPart, CutsAfterColonAndLastBackslash) {
  struct Case { const char* path; const char* want; };
  const Case cases[] = {
      {"FILE.QDX", ""},
      {"C:FILE", "C:"},
      {"C:\\FILE", "C:\\"},
      {"C:\\CHARTS\\SUB\\A.QDX", "C:\\CHARTS\\SUB\\"},
      {"\\CHARTS\\A.QDX", "\\CHARTS\\"},
      {"", ""},
  };
  for (const Case& k : cases) {
    char out[64] = "junk";
    CopyDirectoryPart(out, sizeof out, k.path);
    EXPECT_STREQ(out, k.want) << k.path;
  }
  // "C:\CHARTS\" needs 11 bytes with its NUL. A part that does not fit gives an empty string,
  // since a cut one would name another directory.
  char small[4] = "xx";
  CopyDirectoryPart(small, sizeof small, "C:\\CHARTS\\A.QDX");
  EXPECT_STREQ(small, "");
}

// The stored string's last character is its separator, and loading turns each occurrence into a
// NUL.
TEST(StringList, LoadSplitsAtTheLastCharacter) {
  char list[256];
  ASSERT_EQ(LoadStringList(IDS_FILTER_DATA, list, sizeof list), 1);
  EXPECT_STREQ(ListStringAt(list, 0), "Data Files (*.dat)");
  EXPECT_STREQ(ListStringAt(list, 1), "*.dat");
  EXPECT_STREQ(ListStringAt(list, 2), "");
  EXPECT_EQ(ListStringAt(list, 3), nullptr);
  ASSERT_EQ(LoadStringList(IDS_FILTER_CHARTS, list, sizeof list), 1);
  EXPECT_STREQ(ListStringAt(list, 3), "*.zg?;*.zcx");
  // Index 6 is the closing empty string, so this list holds six strings.
  EXPECT_STREQ(ListStringAt(list, 6), "");
  // Old contents show that a failed load leaves an empty list instead of stale text.
  std::strcpy(list, "stale");
  EXPECT_EQ(LoadStringList(kMissingString, list, sizeof list), 0);
  EXPECT_STREQ(list, "");
}
