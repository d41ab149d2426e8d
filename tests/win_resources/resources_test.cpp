/*
 * Checks string, raw data, bitmap, icon group and dialog resources against two tables: the
 * program's own, reached through a null module handle, and a small test table registered for the
 * suite under its own handle. Strings go through LoadString into a pre-filled buffer. Binary
 * resources are read either by finding, loading and locking them or straight from
 * win::ResourceBytes, and are then decoded byte by byte, because their fields are packed without
 * alignment. Fault injection is reset after each test, so a forced allocation failure cannot carry
 * over into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "win/base/Faults.h"
#include "win/kernel.h"

extern const win::ResourceTable qdv_test_resources;

namespace {

const HINSTANCE kTestModule(0x7001);

class Resources : public ::testing::Test {
 protected:
  // Runs once for the whole suite, not per test, so the table is registered a single time before
  // the first lookup.
  static void SetUpTestSuite() { ASSERT_TRUE(win::RegisterResourceTable(kTestModule, qdv_test_resources)); }
  void TearDown() override { win::faults::Reset(); }
};

// The '#' fill tells a missing string from an empty one, since LoadString returns 0 for both: an
// empty string still writes its terminator over the first '#'. With size 1, id 17 therefore gives
// "" and not "<missing>". size must not exceed the 256 bytes of the buffer.
std::string String(HINSTANCE module, UINT id, int size = 256) {
  char buffer[256];
  std::memset(buffer, '#', sizeof buffer);
  int n = LoadString(module, id, buffer, size);
  if (n == 0 && buffer[0] == '#') return "<missing>";
  EXPECT_EQ(buffer[n], '\0');
  return std::string(buffer, static_cast<size_t>(n));
}

uint16_t Word(const BYTE* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The low word comes first. The high word is widened before the shift, so a value with its top bit
// set does not overflow a signed int.
uint32_t Dword(const BYTE* p) { return Word(p) | uint32_t{Word(p + 2)} << 16; }

TEST_F(Resources, ProgramStringsLoad) {
  EXPECT_EQ(String(HINSTANCE(), 1), "Quorvel Dravimo");
  EXPECT_EQ(String(HINSTANCE(), 625), "Insufficient memory");
  EXPECT_EQ(String(HINSTANCE(), 2802), "Redraw aborted by user.");
  EXPECT_EQ(String(HINSTANCE(), 2238), "Failed initialization:\nCannot start Quorvel Dravimo");
  EXPECT_EQ(String(HINSTANCE(), 57344), "Quorvel Dravimo");
}

TEST_F(Resources, LoadStringCutsToTheBufferAndLeavesItAloneWhenMissing) {
  // size counts the terminator: 11 just holds the ten digits, 5 leaves room for four, and 1 for
  // the terminator alone.
  struct Case {
    UINT id;
    int size;
    const char* text;
  } cases[] = {
      {17, 256, "0123456789"}, {17, 11, "0123456789"}, {17, 5, "0123"},
      {17, 1, ""},             {31, 256, "last of its block"},
  };
  for (const auto& c : cases) EXPECT_EQ(String(kTestModule, c.id, c.size), c.text) << c.id << " " << c.size;

  // Strings are stored in blocks of sixteen ids, so 16, 18 and 30 are gaps in the block that holds
  // 17 and 31, while 32 would open the next block.
  for (UINT missing : {0u, 16u, 18u, 30u, 32u, 4000u, 65535u}) {
    char buffer[8] = "keep";
    EXPECT_EQ(LoadString(kTestModule, missing, buffer, sizeof buffer), 0) << missing;
    EXPECT_STREQ(buffer, "keep");
  }
  char buffer[8] = "keep";
  EXPECT_EQ(LoadString(kTestModule, 17, buffer, 0), 0);
  EXPECT_STREQ(buffer, "keep");
}

TEST_F(Resources, ModulesKeepTheirOwnTables) {
  EXPECT_EQ(String(kTestModule, 1), "Test module");
  EXPECT_EQ(String(HINSTANCE(0x1234), 1), "Quorvel Dravimo");  // no table: the program's
  EXPECT_FALSE(FindResource(kTestModule, MAKEINTRESOURCE(10), RT_RCDATA));
  EXPECT_TRUE(FindResource(HINSTANCE(), MAKEINTRESOURCE(10), RT_RCDATA));
}

TEST_F(Resources, NamesCompareWithoutCase) {
  HRSRC a = FindResource(kTestModule, "check", RT_BITMAP);
  ASSERT_TRUE(a);
  EXPECT_EQ(FindResource(kTestModule, "CHECK", RT_BITMAP), a);
  EXPECT_EQ(FindResource(kTestModule, "Check", RT_BITMAP), a);
  EXPECT_FALSE(FindResource(kTestModule, "check", RT_RCDATA));
  EXPECT_FALSE(FindResource(kTestModule, "chec", RT_BITMAP));
  EXPECT_FALSE(FindResource(kTestModule, nullptr, RT_BITMAP));
  EXPECT_TRUE(FindResource(kTestModule, "MARK", RT_GROUP_ICON));
  // A bitmap is a DIB: the info header comes first.
  auto dib = win::ResourceBytes(a);
  ASSERT_GE(dib.size(), 40u);
  EXPECT_EQ(Dword(dib.data()), 40u);
}

TEST_F(Resources, RcDataIsLittleEndianWordsAndStringBytes) {
  HRSRC r = FindResource(kTestModule, "TABLE", RT_RCDATA);
  ASSERT_TRUE(r);
  // Three words and two string bytes make 8, so the string carries no terminating null.
  ASSERT_EQ(SizeofResource(kTestModule, r), 8u);
  HGLOBAL h = LoadResource(kTestModule, r);
  ASSERT_TRUE(h);
  auto* p = static_cast<const BYTE*>(LockResource(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Word(p), 1);
  EXPECT_EQ(Word(p + 2), 0xFFFE);
  EXPECT_EQ(Word(p + 4), 0x1234);
  EXPECT_EQ(p[6], 'a');
  EXPECT_EQ(p[7], 'b');
  UnlockResource(h);
  // FreeResource returns zero when it succeeds.
  EXPECT_FALSE(FreeResource(h));
}

// The formula function table: rows of five words, a zero row, padded to 1792 bytes.
TEST_F(Resources, FunctionTableReadsAsWords) {
  HRSRC r = FindResource(HINSTANCE(), MAKEINTRESOURCE(10), RT_RCDATA);
  ASSERT_TRUE(r);
  ASSERT_EQ(SizeofResource(HINSTANCE(), r), 1792u);
  HGLOBAL h = LoadResource(HINSTANCE(), r);
  const BYTE* t = static_cast<const BYTE*>(LockResource(h));
  ASSERT_NE(t, nullptr);
  int rows = 0, listed = 0;
  // Each row is ten bytes, and a zero first word ends the table.
  while (Word(t + rows * 10) != 0) {
    const BYTE* row = t + rows * 10;
    // The second word is the string id of the name and the third that of its help text, always 200
    // higher.
    EXPECT_EQ(Word(row + 4), Word(row + 2) + 200) << rows;
    char name[40];
    EXPECT_GT(LoadString(HINSTANCE(), Word(row + 2), name, sizeof name), 0) << rows;
    if (Word(row + 8)) {
      ++listed;
      char help[160];
      int n = LoadString(HINSTANCE(), Word(row + 4), help, sizeof help);
      ASSERT_GT(n, 0) << name;
      // A help text ends with its own separator, which must occur once more inside: in
      // "P(x2|n);x2,n;" the ';' closes the description and then the argument list.
      EXPECT_EQ(std::count(help, help + n, help[n - 1]), 2) << help;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 173);
  EXPECT_EQ(listed, 69);
  // 173 rows take 1730 bytes, so bytes 1730 to 1791 must be zero.
  for (int i = rows * 10; i < 1792; ++i) ASSERT_EQ(t[i], 0) << i;
  // Row 137 is sin(: code 130, one argument, listed.
  const BYTE* sin = t + 137 * 10;
  EXPECT_EQ(Word(sin), 130);
  EXPECT_EQ(Word(sin + 6), 1);
  EXPECT_EQ(String(HINSTANCE(), Word(sin + 2)), "sin(");
  EXPECT_EQ(String(HINSTANCE(), 1720), "Chi-square probability function, P(x2|n);x2,n;");
  UnlockResource(h);
  FreeResource(h);
}

TEST_F(Resources, DialogTemplateHeaderAndItems) {
  auto t = win::ResourceBytes(HINSTANCE(), MAKEINTRESOURCE(4921), RT_DIALOG);
  ASSERT_GT(t.size(), 20u);
  const BYTE* p = t.data();
  const uint32_t style = Dword(p);
  EXPECT_EQ(style & 0x80000000u, 0x80000000u);  // WS_POPUP
  EXPECT_EQ(style & 0x00C00000u, 0x00C00000u);  // WS_CAPTION
  EXPECT_EQ(style & 0x40u, 0x40u);              // DS_SETFONT: a FONT was given
  const int items = p[4];
  EXPECT_EQ(items, 5);
  EXPECT_EQ(Word(p + 5), 20);
  EXPECT_EQ(Word(p + 9), 220);
  // The fixed header is 13 bytes: the style, a one-byte item count and four words of position and
  // size. Menu, class and caption follow with variable lengths, so from here on the position has
  // to be walked.
  const BYTE* q = p + 13;
  EXPECT_EQ(*q++, 0);  // no menu
  EXPECT_EQ(*q++, 0);  // the standard dialog class
  std::string caption(reinterpret_cast<const char*>(q));
  EXPECT_EQ(caption, "Quorvel Dravimo");
  q += caption.size() + 1;
  // The point size and the face name are present only because DS_SETFONT is set in the style.
  EXPECT_EQ(Word(q), 8);
  q += 2;
  q += std::strlen(reinterpret_cast<const char*>(q)) + 1;
  // Walk the items to the end: ids, classes and the list box's styles.
  uint16_t ids[5];
  for (int i = 0; i < items; ++i) {
    // An item starts with 15 fixed bytes: four words of position and size, the id at 8, the style
    // at 10 and the class byte at 14.
    ids[i] = Word(q + 8);
    uint32_t item_style = Dword(q + 10);
    EXPECT_EQ(item_style & 0x50000000u, 0x50000000u);  // WS_CHILD | WS_VISIBLE
    BYTE cls = q[14];
    if (ids[i] == 1550) {
      EXPECT_EQ(cls, 0x83);
      EXPECT_EQ(item_style & 0x3u, 0x3u);  // LBS_NOTIFY | LBS_SORT
    }
    q += 15;
    q += std::strlen(reinterpret_cast<const char*>(q)) + 1;  // text
    q += 1 + *q;                                               // extra bytes
  }
  // Ending exactly on the last byte shows that each variable part was skipped by its right length.
  EXPECT_EQ(q, p + t.size());
  EXPECT_EQ(ids[0], 0xFFFF);
  EXPECT_EQ(ids[1], 1550);
  EXPECT_EQ(ids[4], 2);
}

TEST_F(Resources, LoadingTwiceSharesOneBlockUntilTheLastFree) {
  const size_t before = win::GlobalBlockCount();
  HRSRC r = FindResource(kTestModule, "table", RT_RCDATA);
  HGLOBAL a = LoadResource(kTestModule, r);
  HGLOBAL b = LoadResource(kTestModule, r);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(win::GlobalBlockCount(), before + 1);
  ASSERT_NE(LockResource(a), nullptr);  // the last free releases a lock left on it
  // The first free only gives up one of the two loads, so the block count stays up.
  EXPECT_FALSE(FreeResource(a));
  EXPECT_EQ(win::GlobalBlockCount(), before + 1);
  EXPECT_FALSE(FreeResource(b));
  EXPECT_EQ(win::GlobalBlockCount(), before);
  EXPECT_TRUE(FreeResource(a));  // no longer loaded
}

TEST_F(Resources, BadHandlesAndMemoryFailures) {
  EXPECT_FALSE(LoadResource(kTestModule, HRSRC()));
  EXPECT_FALSE(LoadResource(kTestModule, HRSRC(0xFFFF)));
  EXPECT_EQ(SizeofResource(kTestModule, HRSRC(0xFFFF)), 0u);
  EXPECT_EQ(LockResource(HGLOBAL()), nullptr);
  EXPECT_TRUE(win::ResourceBytes(HRSRC(0xFFFF)).empty());
  HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_TRUE(FreeResource(plain));  // not a resource: left alone
  // GlobalFree returns null on success, which shows the block had survived FreeResource.
  EXPECT_EQ(GlobalFree(plain), HGLOBAL());

  HRSRC r = FindResource(kTestModule, "table", RT_RCDATA);
  // Only the next global allocation fails, so the same handle can be loaded on the second try.
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_FALSE(LoadResource(kTestModule, r));
  HGLOBAL h = LoadResource(kTestModule, r);  // the next try succeeds
  ASSERT_TRUE(h);
  EXPECT_FALSE(FreeResource(h));
}

}  // namespace
