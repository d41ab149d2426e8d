// The stored form of rich text: loading, gathering, and bad records.
#include <gtest/gtest.h>

#include "StoryTestSupport.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

namespace {

// Copies n bytes out while the block is locked, so the vector stays good after the unlock. The
// block still belongs to the caller, which frees it with FreeTextData.
std::vector<uint8_t> Bytes(HGLOBAL h, uint32_t n) {
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  std::vector<uint8_t> v(p, p + n);
  GlobalUnlock(h);
  return v;
}

// The position is stored low byte first, at offset 4 of the record. The top byte is widened before
// its shift because a value of 0x80 or more, shifted by 24, would not fit an int.
uint32_t RecordPosition(const std::vector<uint8_t>& r, size_t at) {
  return r[at + 4] | (r[at + 5] << 8) | (r[at + 6] << 16) | (static_cast<uint32_t>(r[at + 7]) << 24);
}

TEST(StoredText, LinesBecomeParagraphs) {
  struct Case {
    const char* text;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {"A\r\nB", {"A\r", "B"}},
      {"A\nB\rC", {"A\r", "B\r", "C"}},
      {"A\r", {"A\r", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    TestStory t;
    // Starts at -1 so that the empty text, whose count is 0, still shows that Load wrote the
    // count.
    int32_t count = -1;
    ASSERT_EQ(t.Load(c.text, {}, 0, &count), 0) << c.text;
    ASSERT_EQ(t.Count(), static_cast<int>(c.paragraphs.size())) << c.text;
    for (int i = 0; i < t.Count(); ++i) EXPECT_EQ(t.Text(i), c.paragraphs[i]) << c.text << " " << i;
    // The count is of characters as stored, not as passed in: "A\r\nB" is 4 characters but is kept
    // as "A\r" and "B", which makes 3.
    int32_t chars = 0;
    for (auto& p : c.paragraphs) chars += static_cast<int32_t>(p.size());
    EXPECT_EQ(count, chars);
    EXPECT_TRUE(t.RunsSound());
  }
}

TEST(StoredText, LoadingAtTheEndFirstEndsTheLastParagraph) {
  TestStory t;
  t.Load("AB");
  int32_t count = 0;
  // Position 2 is the end of "AB". The result is 1, the index of the paragraph that holds "C".
  EXPECT_EQ(t.Load("C", {}, 2, &count), 1);
  EXPECT_EQ(count, 2);  // the CR appended to "AB", then "C"
  EXPECT_EQ(t.Text(0), "AB\r");
  EXPECT_EQ(t.Text(1), "C");
}

TEST(StoredText, FontRecordsSplitRunsAndOutOfRangeOnesAreIgnored) {
  TestStory t;
  std::vector<uint8_t> r;
  LOGFONT bold = TestFont("Arial", 240, 700);
  AddRecord(r, 3, 2, &bold, sizeof bold);
  CharFormat raised{};
  raised.verticalOffset = 60;
  raised.color = 0xFF;
  AddRecord(r, 4, 2, &raised, sizeof raised);
  AddRecord(r, 3, 99, &bold, sizeof bold);  // past the text: the last paragraph's end
  t.Load("abcd\rxy", r);
  ASSERT_EQ(t.Count(), 2);
  auto runs = t.Runs(0);
  // The font and the char record both stand at 2, so together they start one new run, not two.
  // Each run reads as start, font cache index, vertical offset.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1][0], 2);
  EXPECT_EQ(runs[1][2], 60);
  FontCacheEntry* e = FontCacheAt(runs[1][1], t.s.fonts);
  EXPECT_EQ(e->requested.lfWeight, 700);
  // The colour arrives in the char record but is kept with the font in the cache entry.
  EXPECT_EQ(e->color, 0xFFu);
  EXPECT_EQ(t.Runs(1).size(), 1u);
  EXPECT_TRUE(t.RunsSound());
}

TEST(StoredText, GatherWritesTwoRecordsPerParagraphAndPerRun) {
  TestStory t;
  t.Load("Hello\rWorld");
  TextData td;
  ASSERT_TRUE(GatherStoryText(&td, nullptr, &t.s));
  EXPECT_EQ(td.length, 11u);
  // Headers included, a layout and format pair takes 106 bytes and a font and char pair 82. Two
  // paragraphs of one run each give 212 + 164 = 376.
  ASSERT_EQ(td.count2, 2 * 106u + 2 * 82u);
  auto r = Bytes(HGLOBAL::FromWord(td.runs), td.count2);
  // Paragraph 1: layout, format, font, char at 0; paragraph 2 the same at 6.
  size_t at = 0;
  uint16_t types[] = {1, 2, 3, 4, 1, 2, 3, 4};
  uint32_t positions[] = {0, 0, 0, 0, 6, 6, 6, 6};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(r[at], types[k]) << k;
    EXPECT_EQ(RecordPosition(r, at), positions[k]) << k;
    // The size at offset 2 covers the data alone, so the header is added to reach the next record.
    at += kTaggedHeaderSize + (r[at + 2] | (r[at + 3] << 8));
  }
  EXPECT_EQ(at, r.size());
  FreeTextData(&td);
}

// The bytes can match only because the records are built in the order gathering writes them:
// layout, format, font and char at each paragraph's start, then font and char for each later run.
TEST(StoredText, LoadThenGatherGivesTheSameBytes) {
  // Written by hand: an uninstalled face, a raised run and a tab stop.
  std::vector<uint8_t> r;
  ParagraphLayout layout{};
  layout.lineSpacing = 300;
  layout.alignment = 2;
  ParagraphFormat format{};
  format.defaultFlag = 1;
  format.tabCount = 1;
  format.tabKind[0] = 1;
  format.tabPos[0] = 2880;
  LOGFONT odd = TestFont("Quite Absent Face", 300);
  LOGFONT plain = TestFont("Arial");
  CharFormat up{}, flat{};
  up.verticalOffset = 100;
  for (uint32_t para : {0u, 5u}) {
    AddRecord(r, 1, para, &layout, sizeof layout);
    AddRecord(r, 2, para, &format, sizeof format);
    AddRecord(r, 3, para, &plain, sizeof plain);
    AddRecord(r, 4, para, &flat, sizeof flat);
  }
  // "abcd\r" fills 0 to 4, so the second paragraph starts at 5 and position 7 is its tab, where a
  // second run begins.
  AddRecord(r, 3, 7, &odd, sizeof odd);
  AddRecord(r, 4, 7, &up, sizeof up);
  std::string text = "abcd\rxy\tz";
  TestStory t;
  t.Load(text, r);
  TextData td;
  ASSERT_TRUE(GatherStoryText(&td, nullptr, &t.s));
  EXPECT_EQ(Bytes(HGLOBAL::FromWord(td.text), td.length), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(Bytes(HGLOBAL::FromWord(td.runs), td.count2), r);
  FreeTextData(&td);
}

// The badly sized records come after a good format record, so a wrongly accepted one would show in
// the values checked below.
TEST(StoredText, BadRecordsAreRefusedOrCut) {
  ParagraphFormat wide{};
  wide.tabCount = 200;  // read as 16
  LOGFONT big = TestFont("Arial", 999);
  std::vector<uint8_t> r;
  AddRecord(r, 2, 0, &wide, sizeof wide);
  AddRecord(r, 1, 0, &wide, 20);           // a layout record 20 bytes long
  AddRecord(r, 3, 0, &big, 40);            // a font record of 40 bytes
  AddRecord(r, 4, 0, &big, 50);            // a char record of 50 bytes
  AddRecord(r, 2, 0, &wide, 16);           // a format record of 16 bytes
  AddRecord(r, 0, 0, &wide, 0);            // no such type, no data
  AddRecord(r, 9, 0, &wide, 16);           // no such type
  std::vector<uint8_t> cut;
  AddRecord(cut, 3, 0, &big, sizeof big);
  // The header still claims a whole LOGFONT while the block ends one byte earlier. It must come
  // last, or the next record's bytes would fill the gap.
  cut.resize(cut.size() - 1);              // runs past the block
  r.insert(r.end(), cut.begin(), cut.end());
  TestStory t;
  t.Load("abc", r);
  EXPECT_EQ(t.P(0)->format.tabCount, 16);
  EXPECT_EQ(t.P(0)->layout.lineSpacing, t.s.defaultLayout.lineSpacing);
  EXPECT_EQ(FontCacheAt(t.Runs(0)[0][1], t.s.fonts)->requested.lfHeight, t.s.defaultFont.lfHeight);
  EXPECT_EQ(t.s.fonts->Count(), 1);
  EXPECT_EQ(t.Runs(0)[0][2], 0);  // no record set an offset
}

TEST(StoredText, TooManyParagraphsLeaveTheStoryUnchanged) {
  TestStory t;
  t.Load("keep");
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  // Each CR ends a paragraph and another follows the last, so this text needs one paragraph more
  // than kHugeArrayMaxCount.
  std::string lines(kHugeArrayMaxCount, '\r');
  EXPECT_EQ(t.Load(lines, {}, 0), -1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Text(0), "keep");
}

TEST(StoredText, ReplaceUsesTheStoryDefaultsAndResetsTheCaret) {
  TestStory t;
  t.Load("old\rtext");
  // Position 5 lies inside "text" but past the end of the 3-character replacement.
  t.s.caret = t.s.anchor = 5;
  // With this flag at 0 the lineSpacing of 1 set below is not used: the new paragraph gets 480.
  t.s.defaultsPresent = 0;
  t.s.defaultLayout.lineSpacing = 1;
  StoredTextSource src{"new", nullptr, 3, 0};
  EXPECT_EQ(ReplaceStoryText(&t.s, &src), 1);
  EXPECT_EQ(t.All(), "new");
  EXPECT_EQ(t.P(0)->layout.lineSpacing, 480);
  EXPECT_EQ(t.s.caret, 0);
  EXPECT_EQ(t.s.caretX, 90);
  EXPECT_EQ(t.s.fonts->Count(), 1);
}

}  // namespace
