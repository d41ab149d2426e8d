/*
 * Exercises the collecting of legend entries: adding them, refusing them, cutting their texts,
 * reading them back by index and joining them into column texts. The fixture owns a pair of style
 * pools and has the legend services look them up, so the tests can pass a null document. Entries
 * land in one application-wide collector that keeps style pools of its own, and the services and
 * the axis pass number are just as global. SetUp therefore puts them into a known state before
 * anything is added, and TearDown puts them back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "axes/AxisMap.h"
#include "gfx/FillStyle.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "shell/ObjectText.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A document with one line and one fill style, both at index 0.
struct DocumentPools {
  LineStylePool lines;
  FillStylePool fills;
  DocumentPools() {
    LineStylePoolFindOrAdd(1, 0, 0, kBlue, &lines);
    FillStylePoolFindOrAdd(0, 0, kBlue, kBlue, 0, &fills);
  }
};
// StandInPools is a plain function with no access to the fixture, so the pools reach it through
// this pointer. It points into the running fixture and holds good only during a test.
DocumentPools* g_pools;
StylePools StandInPools(ChartDoc*) { return StylePools{&g_pools->lines, &g_pools->fills, HGLOBAL(), HGLOBAL()}; }

class LegendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pools = &pools;
    RegisterLegendServices();
    // Assigned after the registration, so that this lookup is the one in force.
    AppLegendServices().documentPools = StandInPools;
    AxisBreakPass() = 0;  // the first pass, whatever the axes tests left
    LegendBegin(nullptr);
  }
  void TearDown() override {
    LegendReset();
    AxisBreakPass() = 0;
    AppLegendServices() = LegendServices{};
  }
  std::string Text(int index) {
    // The size passed leaves out the closing zero, just as 5 goes with a six-byte array in the
    // first test. The spare bytes would let a text longer than the field show up.
    char text[kLegendTextSize + 8];
    return GetLegendEntry(nullptr, nullptr, text, sizeof text - 1, index) ? text : "<none>";
  }
  DocumentPools pools;
  ElementAttrs attrs{};
};

TEST_F(LegendTest, TakesAHundredAndTwentyEightEntriesWithTextsCutToTheField) {
  // Two characters more than an entry keeps, so each of the stored texts has to be cut.
  const std::string long_text(129, 'x');
  for (int i = 0; i < kLegendEntryLimit; ++i)
    EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Line, long_text.c_str()), i);
  EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Line, "late"), -1);
  EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Line, "later"), -1);
  EXPECT_EQ(Text(127), std::string(127, 'x')) << "127 characters and the zero";
  EXPECT_EQ(Text(128), "<none>");
  char small[6];
  ASSERT_TRUE(GetLegendEntry(nullptr, nullptr, small, 5, 0));
  EXPECT_STREQ(small, "xxxxx") << "cut to the caller's size";
  LegendReset();
  EXPECT_EQ(Text(0), "<none>");
  EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Fill, "again"), 0) << "emptied between graphs";
}

TEST_F(LegendTest, EntriesKeepPrivateStylesAndAreRefusedOutsideTheFirstPass) {
  attrs.attrs.lineStyle = 0;
  ASSERT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Symbol, "a"), 0);
  // Recolouring the pool's style after the entry was added tells a copied style from a shared one:
  // the collector's must still be blue.
  LineStyleSetColor(pools.lines.At(0), RGB(1, 2, 3));
  ElementAttrs got;
  LegendKind kind;
  ASSERT_TRUE(GetLegendEntry(&got, &kind, nullptr, 0, 0));
  EXPECT_EQ(kind, LegendKind::Symbol);
  EXPECT_EQ(AppLegendCollector().lineStyles->At(got.attrs.lineStyle)->color, kBlue) << "a copy, not the document's";

  // The fill pool holds index 0 alone, so 7 cannot be resolved.
  attrs.attrs.fillStyle = 7;
  EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Fill, "no such fill"), -1);
  attrs.attrs.fillStyle = 0;
  AxisBreakPass() = 1;
  EXPECT_EQ(AddLegendEntry(nullptr, attrs, LegendKind::Line, "second pass"), -1);
  ColorMap map{};
  map.levelCount = 2;
  // A refused map is reported as 0, where a refused single entry gives -1. The size checked next
  // covers all three refusals: only the symbol entry is there.
  EXPECT_EQ(AddColorMapLegendEntries(nullptr, &attrs.attrs, &map), 0);
  EXPECT_EQ(AppLegendCollector().entries.size(), 1u);
}

TEST_F(LegendTest, ColourMapLevelsListHighestFirst) {
  ColorMap map{};
  map.levelCount = 3;
  // Each level is the lower bound of its entry and the next level the upper one. The last level
  // has no next, hence the open 300+ at index 0, then levels 1 and 2 as 20 to 300.
  map.levels[0] = 1.5, map.levels[1] = 20, map.levels[2] = 300;
  map.colors[0] = RGB(10, 0, 0), map.colors[1] = RGB(20, 0, 0), map.colors[2] = RGB(30, 0, 0);
  ASSERT_EQ(AddColorMapLegendEntries(nullptr, &attrs.attrs, &map), 1);
  EXPECT_EQ(Text(0), "300+");
  EXPECT_EQ(Text(1), "20 to 300");
  EXPECT_EQ(Text(2), "1.5 to 20");
  ElementAttrs got;
  ASSERT_TRUE(GetLegendEntry(&got, nullptr, nullptr, 0, 0));
  EXPECT_EQ(AppLegendCollector().fillStyles->At(got.attrs.fillStyle)->color, RGB(30, 0, 0));
  EXPECT_EQ(AppLegendCollector().lineStyles->At(got.attrs.lineStyle)->color, RGB(30, 0, 0));

  LegendReset();
  map.levelCount = 200;  // a file byte for 16 slots
  // The count of 200 is held to the 16 slots; the levels after the third are zero from the
  // initialiser and still get entries.
  ASSERT_EQ(AddColorMapLegendEntries(nullptr, &attrs.attrs, &map), 1);
  EXPECT_EQ(AppLegendCollector().entries.size(), 16u);
}

TEST_F(LegendTest, ColumnTextsJoinTheirEntriesInOrder) {
  for (const char* t : {"a", "b", "c", "d", "e"}) AddLegendEntry(nullptr, attrs, LegendKind::Line, t);
  // A column starts at entry column * rows: with 2 rows, column 2 starts at entry 4 and gets only
  // e, and column 3 would start at 6 of 5 and is empty. Inverted columns count from the last
  // entry, so column 0 reads e, d. With size 6 the text ends after a whole entry.
  struct Case {
    int size, column, rows;
    bool inverted;
    const char* text;
  } cases[] = {{64, 0, 2, false, "a\rb"},          {64, 2, 2, false, "e"},   {64, 0, 2, true, "e\rd"},
               {64, 0, 5, false, "a\rb\rc\rd\re"}, {6, 0, 5, false, "a\rb"}, {64, 3, 2, false, ""}};
  for (const auto& c : cases) {
    // Filled beforehand, so the empty column passes only if the call writes the closing zero
    // itself.
    char out[64] = "junk";
    ASSERT_TRUE(BuildLegendColumnText(out, c.size, c.column, c.rows, 5, c.inverted));
    EXPECT_STREQ(out, c.text) << c.column << " of " << c.rows << (c.inverted ? " inverted" : "");
  }
  char out[8];
  EXPECT_FALSE(BuildLegendColumnText(out, sizeof out, 0, 0, 5, false)) << "no rows";
  EXPECT_FALSE(BuildLegendColumnText(nullptr, 8, 0, 2, 5, false));
}

}  // namespace
