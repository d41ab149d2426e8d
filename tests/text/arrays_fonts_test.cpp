// Huge arrays in both modes, the font cache and the record comparisons.
#include <gtest/gtest.h>

#include <cstring>

#include "text/FontCache.h"
#include "text/HugeArray.h"
#include "text/RecordCompare.h"
#include "win/base/Faults.h"
#include "win/gdi.h"

namespace {

// Checks an array that grows as elements are added, a cache that gives each pair of font and
// colour an index, and comparisons that write byte masks. The array keeps its elements in slots of
// one size or, with variableMode set before the first add, at their own lengths. Refusals are read
// from return values: -1 from an add, 0 from the other edits, nullptr for an element that is not
// there. The reader here takes an element as an int, so it suits only int arrays and indexes that
// exist.
int At(CHugeArray& a, int i) { return *static_cast<int*>(HugeArrayElement(i, &a)); }

TEST(HugeArray, EmptyArrayAnswersNothing) {
  CHugeArray a;
  int v = 1;
  EXPECT_EQ(HugeArrayElement(0, &a), nullptr);
  EXPECT_EQ(HugeArrayElementSize(0, &a), 0u);
  EXPECT_EQ(DeleteHugeArrayElement(0, &a), 0);
  EXPECT_EQ(SetHugeArrayElement(0, &v, sizeof v, &a), 0);
  EXPECT_EQ(ReserveHugeArray(5, &a), 0);  // fixed mode without an element size
}

TEST(HugeArray, FixedModeGrowsInStepsAndKeepsItsElementSize) {
  CHugeArray a;
  for (int i = 0; i < 25; ++i) ASSERT_EQ(AddHugeArrayElement(&i, sizeof i, &a), i);
  // The 25 adds leave room for 30, so capacity runs ahead of the count.
  EXPECT_EQ(a.capacity, 30);
  EXPECT_EQ(a.slotSize, 4u);
  double other = 1;
  // The first add fixed the element size at 4. The 8-byte double is therefore refused by add, set
  // and resize alike, while a resize to the same 4 bytes succeeds.
  EXPECT_EQ(AddHugeArrayElement(&other, sizeof other, &a), -1);
  EXPECT_EQ(a.Count(), 25);
  EXPECT_EQ(SetHugeArrayElement(3, &other, sizeof other, &a), 0);
  EXPECT_EQ(ResizeHugeArrayElement(3, 8, &a), 0);
  EXPECT_EQ(ResizeHugeArrayElement(3, 4, &a), 1);
  EXPECT_EQ(At(a, 24), 24);
}

TEST(HugeArray, SlotSizeIsThePowerOfTwoAtOrAboveTheElement) {
  // Each case pairs an element size with the slot it must get: 5 rounds up to 8, 106 to 128, and 0
  // still takes a slot of 1. The largest size accepted is 16384; one byte more fails below.
  struct Case { uint32_t size, slot; } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {5, 8}, {106, 128}, {16384, 16384}};
  for (auto c : cases) {
    CHugeArray a;
    // One spare byte keeps data() pointing at real storage in the case of size 0.
    std::vector<uint8_t> bytes(c.size + 1);
    ASSERT_EQ(AddHugeArrayElementLong(bytes.data(), c.size, &a), 0) << c.size;
    EXPECT_EQ(a.slotSize, c.slot) << c.size;
  }
  CHugeArray big;
  std::vector<uint8_t> bytes(16385);
  EXPECT_EQ(AddHugeArrayElementLong(bytes.data(), 16385, &big), -1);
}

TEST(HugeArray, InsertDeleteAndMoveInBothModes) {
  for (uint16_t variable : {0, 1}) {
    CHugeArray a;
    a.variableMode = variable;
    for (int v : {10, 20, 30}) AddHugeArrayElement(&v, sizeof v, &a);
    int v = 40;
    EXPECT_EQ(InsertHugeArrayElement(4, &v, sizeof v, &a), 0) << variable;  // count + 1
    EXPECT_EQ(InsertHugeArrayElement(3, &v, sizeof v, &a), 1);              // count: appends
    EXPECT_EQ(At(a, 3), 40);
    v = 5;
    EXPECT_EQ(InsertHugeArrayElement(0, &v, sizeof v, &a), 1);
    // The array is 5 10 20 30 40 at this point, so index 2 is the 20.
    EXPECT_EQ(DeleteHugeArrayElement(2, &a), 1);  // 5 10 30 40
    EXPECT_EQ(At(a, 0), 5);
    EXPECT_EQ(At(a, 1), 10);
    EXPECT_EQ(At(a, 2), 30);
    // The run {10, 30} moves before 5, then 40 before 5.
    EXPECT_EQ(MoveHugeArrayElements(1, 2, 0, &a), 1);
    // The arguments are first index, count and target. The move above gave 10 30 5 40; now the
    // single 40 at index 3 goes before index 2, where the 5 stands.
    EXPECT_EQ(MoveHugeArrayElements(3, 1, 2, &a), 1);
    int want[] = {10, 30, 40, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(a, i), want[i]) << variable << " " << i;
    EXPECT_EQ(MoveHugeArrayElements(0, 2, 1, &a), 0);  // target inside the run
  }
}

TEST(HugeArray, VariableElementsResizeAndFailWithoutChange) {
  CHugeArray a;
  a.variableMode = 1;
  char text[] = "abc";
  ASSERT_EQ(AddHugeArrayElement(text, 3, &a), 0);
  ASSERT_EQ(ResizeHugeArrayElement(0, 1000, &a), 1);
  EXPECT_EQ(HugeArrayElementSize(0, &a), 1000u);
  EXPECT_EQ(std::memcmp(HugeArrayElement(0, &a), "abc", 3), 0);
  // The next global allocation fails, so the resize must leave the old block in place with its
  // size of 1000 and its first bytes.
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_EQ(ResizeHugeArrayElement(0, 5000, &a), 0);
  EXPECT_EQ(HugeArrayElementSize(0, &a), 1000u);
  EXPECT_EQ(std::memcmp(HugeArrayElement(0, &a), "abc", 3), 0);
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_EQ(AddHugeArrayElement(text, 3, &a), -1);
  EXPECT_EQ(a.Count(), 1);
  win::faults::Reset();
}

TEST(HugeArray, LastIndexNeverWraps) {
  CHugeArray a;
  uint8_t b = 0;
  for (int i = 0; i < kHugeArrayMaxCount; ++i) ASSERT_EQ(AddHugeArrayElement(&b, 1, &a), i);
  EXPECT_EQ(AddHugeArrayElement(&b, 1, &a), -1);
  // An insert at the front of a full array would push the last element past the highest index, so
  // it is refused like the add.
  EXPECT_EQ(InsertHugeArrayElement(0, &b, 1, &a), 0);
  EXPECT_EQ(a.Count(), kHugeArrayMaxCount);
}

LOGFONT Font(const char* face, int height = 240) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, face);
  return lf;
}

TEST(FontCache, UninstalledFaceIsMadeArialButFoundUnderItsOwnName) {
  CFontCache cache;
  LOGFONT asked = Font("No Such Face Here");
  int i = AddFontToCache(&asked, 0x0000FF, &cache);
  ASSERT_EQ(i, 0);
  FontCacheEntry* e = FontCacheAt(i, &cache);
  EXPECT_STREQ(e->requested.lfFaceName, "No Such Face Here");
  LOGFONT made{};
  // The entry keeps the record as it was asked for, so the change of face shows only in the font
  // GDI made, read back here.
  ASSERT_TRUE(GetObject(e->font, sizeof made, &made));
  EXPECT_STREQ(made.lfFaceName, "Arial");
  // GDI reads a negative height as the height of the characters and a positive one as that of the
  // cell, so the asked 240 is not passed on as it stands.
  EXPECT_EQ(made.lfHeight, -240);
  EXPECT_EQ(made.lfOutPrecision, 4);
  EXPECT_EQ(made.lfQuality, 2);
  EXPECT_EQ(made.lfPitchAndFamily, 0x22);
  LOGFONT again = Font("no such face here");  // faces compare ignoring case
  EXPECT_EQ(FindCachedFont(&again, 0x0000FF, &cache), 0);
  EXPECT_EQ(AddFontToCache(&again, 0x0000FF, &cache), 0);
  EXPECT_EQ(AddFontToCache(&asked, 0x00FF00, &cache), 1);  // another colour, another entry
  EXPECT_EQ(cache.Count(), 2);
}

TEST(FontCache, InstalledAndSymbolFacesStay) {
  for (const char* face : {"Arial", "Times New Roman", "Symbol"}) {
    LOGFONT lf = Font(face);
    // A value set beforehand shows whether the record was touched: 3 must survive for a face that
    // is kept.
    lf.lfOutPrecision = 3;
    ValidateFontFace(&lf);
    EXPECT_STREQ(lf.lfFaceName, face);
    EXPECT_EQ(lf.lfOutPrecision, 3) << face;
  }
}

TEST(FontCache, A257thPairIsRefused) {
  CFontCache cache;
  LOGFONT lf = Font("Arial");
  // Only the colour varies, and each new one takes the next index, so the adds return 0 to 255 and
  // fill the cache.
  for (uint32_t c = 0; c < 256; ++c) ASSERT_EQ(AddFontToCache(&lf, c, &cache), static_cast<int>(c));
  EXPECT_EQ(AddFontToCache(&lf, 256, &cache), -1);
  EXPECT_EQ(AddFontToCache(&lf, 255, &cache), 255);  // an existing pair is still found
  EXPECT_EQ(cache.Count(), 256);
}

TEST(RecordCompare, MasksMarkEqualBytes) {
  LOGFONT a = Font("Arial"), b = Font("ARIAL");
  LOGFONT mask;
  EXPECT_TRUE(FontRecordsEqual(&a, &b, nullptr));
  b.lfWeight = 700;
  EXPECT_FALSE(FontRecordsEqual(&a, &b, &mask));
  EXPECT_EQ(mask.lfWeight, 0);
  // Mask bytes are 0xFF where the records agree and 0 where they differ. The weights 400 (0x0190)
  // and 700 (0x02BC) differ in both bytes, which makes that whole field 0.
  EXPECT_EQ(mask.lfHeight, static_cast<int16_t>(0xFFFF));
  EXPECT_EQ(static_cast<uint8_t>(mask.lfFaceName[31]), 0xFF);
  std::strcpy(b.lfFaceName, "Arial Black");
  FontRecordsEqual(&a, &b, &mask);
  // Both faces begin with the same letter, yet the first mask byte is 0: the face is marked as one
  // field, not letter by letter.
  EXPECT_EQ(mask.lfFaceName[0], 0);

  ParagraphFormat p{}, q{};
  p.tabCount = 2;
  q.tabCount = 2;
  p.tabPos[1] = 1440;
  q.tabPos[1] = 1440;
  q.tabPos[5] = 99;   // beyond both counts: not compared
  q.unused = 7;      // never compared
  ParagraphFormat pm;
  EXPECT_TRUE(ParagraphFormatsEqual(&p, &q, &pm));
  EXPECT_EQ(pm.tabPos[5], static_cast<int16_t>(0xFFFF));
  q.tabCount = 40;    // a stored count past 16 is read as 16
  EXPECT_FALSE(ParagraphFormatsEqual(&p, &q, nullptr));
  // One count above 5 is enough to bring tab 5 into the comparison, so its values, passed over
  // before, now count as different.
  EXPECT_FALSE(ParagraphFormatsEqual(&p, &q, &pm));
  EXPECT_EQ(pm.tabCount, 0);
  EXPECT_EQ(pm.tabPos[5], static_cast<int16_t>(0xFF00));  // 0 against 99: only the low byte differs

  CharFormat c1{}, c2{};
  c2.reserved[3] = 9;    // outside the compared fields
  EXPECT_TRUE(CharFormatsEqual(&c1, &c2, nullptr));
  c2.color = 0xFF;
  EXPECT_FALSE(CharFormatsEqual(&c1, &c2, nullptr));
}

TEST(RecordCompare, MergeTakesWholeBytesUnderTheMask) {
  // The mask byte 0x01 is the telling one. Merging bit by bit would leave the 3 as it was, but a
  // mask byte that is not zero takes the whole source byte, 9.
  uint8_t dest[4] = {1, 2, 3, 4}, src[4] = {9, 9, 9, 9}, mask[4] = {0xFF, 0, 0x01, 0};
  MergeBytesUnderMask(dest, src, mask, 4);
  uint8_t want[4] = {9, 2, 9, 4};
  EXPECT_EQ(std::memcmp(dest, want, 4), 0);
}

}  // namespace
