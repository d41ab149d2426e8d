// Reading a story out by range in the stored form, measuring it first, and
// the formats a selection shares.
#include <gtest/gtest.h>

#include <cstring>

#include "StoryTestSupport.h"
#include "text/StoryTransfer.h"

namespace {

// "abCDef\r" with "CD" not bold (the default font is), then "gh".
struct Fixture : TestStory {
  // Each record sets the font from its position on: normal from 2, bold again from 4. That gives
  // the first paragraph three runs, "ab", "CD" and "ef\r", and the nine characters end with "gh",
  // which starts at 7.
  Fixture() {
    std::vector<uint8_t> r;
    LOGFONT normal = s.defaultFont;
    normal.lfWeight = 400;
    LOGFONT bold = s.defaultFont;
    AddRecord(r, 3, 2, &normal, sizeof normal);
    AddRecord(r, 3, 4, &bold, sizeof bold);
    Load("abCDef\rgh", r);
  }
};

// The (type, position value) of each record in a block.
std::vector<std::pair<int, int>> Records(const uint8_t* at, int32_t length) {
  std::vector<std::pair<int, int>> out;
  ForEachStoredRecord(at, static_cast<uint32_t>(length),
                      [&](WORD type, int32_t position, const uint8_t*) { out.emplace_back(type, position); });
  return out;
}

// A request together with the buffers it points into, so it must not be copied: a copy would still
// write into the first one's arrays. The rooms passed in may not exceed 64 and 1024. The text is
// filled with '#', so that a NUL found there was written by the export.
struct Export {
  TextExportRequest r{};
  char text[64] = {};
  uint8_t records[1024] = {};
  Export(int32_t start, int32_t length, int32_t text_room, int32_t record_room, int32_t base = 0) {
    r.start = start;
    r.length = length;
    r.text = text;
    r.records = records;
    r.textRoom = text_room;
    r.recordRoom = record_room;
    r.valueBase = base;
    std::memset(text, '#', sizeof text);
  }
};

TEST(StoryTransfer, ExportWritesWhatTheRoomsHold) {
  Fixture f;
  {
    SCOPED_TRACE("the whole story: two paragraphs, three runs and one");
    // The length of 100 is cut to the nine characters. A paragraph costs 106 bytes (types 1 and 2)
    // and a run 82 (types 3 and 4), so 2 * 106 + 4 * 82 = 540. Positions are valueBase plus the
    // distance from the range's start: "gh" at 7 gives 107.
    Export e(0, 100, 64, 1024, 100);
    EXPECT_EQ(ExportStoryRange(&e.r, &f.s), 1);
    EXPECT_EQ(std::string(e.text, e.r.textWritten), "abCDef\rgh");
    EXPECT_EQ(e.r.recordWritten, 2 * 106 + 4 * 82);
    EXPECT_EQ(Records(e.records, e.r.recordWritten), (std::vector<std::pair<int, int>>{{1, 100},
                                                                                       {2, 100},
                                                                                       {3, 100},
                                                                                       {4, 100},
                                                                                       {3, 102},
                                                                                       {4, 102},
                                                                                       {3, 104},
                                                                                       {4, 104},
                                                                                       {1, 107},
                                                                                       {2, 107},
                                                                                       {3, 107},
                                                                                       {4, 107}}));
    int32_t text = 0, records = 0;
    EXPECT_EQ(MeasureStoryRange(0, 100, &text, &records, &f.s), 1);
    EXPECT_EQ(text, 9);
    EXPECT_EQ(records, e.r.recordWritten);
  }
  {
    SCOPED_TRACE("inside the second run: its records count from the range's start");
    // The run that began at 2 is cut by the range, so its records sit at 0, and the bold run at 4
    // lands on 4 - 3 = 1.
    Export e(3, 2, 64, 1024);
    EXPECT_EQ(ExportStoryRange(&e.r, &f.s), 1);
    EXPECT_EQ(std::string(e.text, e.r.textWritten), "De");
    EXPECT_EQ(Records(e.records, e.r.recordWritten),
              (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {4, 1}}));
    int32_t text = 0, records = 0;
    MeasureStoryRange(3, 2, &text, &records, &f.s);
    EXPECT_EQ(records, 106 + 2 * 82);
  }
  {
    SCOPED_TRACE("a record room of 105 takes no record, the text still goes");
    // One byte short of the 106 a paragraph needs: its records are left out whole rather than cut.
    Export e(0, 3, 64, 105);
    EXPECT_EQ(ExportStoryRange(&e.r, &f.s), 1);
    EXPECT_EQ(e.r.recordWritten, 0);
    EXPECT_EQ(e.r.textWritten, 3);
  }
  {
    SCOPED_TRACE("room for the paragraph but not for a run");
    // A run needs 82, so with 81 left its pair of records is dropped and the paragraph's stays.
    Export e(0, 3, 64, 106 + 81);
    ExportStoryRange(&e.r, &f.s);
    EXPECT_EQ(e.r.recordWritten, 106);
  }
  {
    SCOPED_TRACE("a negative start counts from 0; an empty range gives 0");
    // The length is not shortened by the part before 0: two characters are still taken. 9 is the
    // story's end, so nothing is left for the second request.
    Export e(-5, 2, 64, 0);
    EXPECT_EQ(ExportStoryRange(&e.r, &f.s), 1);
    EXPECT_EQ(std::string(e.text, e.r.textWritten), "ab");
    Export none(9, 4, 64, 1024);
    EXPECT_EQ(ExportStoryRange(&none.r, &f.s), 0);
    EXPECT_EQ(none.r.textWritten + none.r.recordWritten, 0);
  }
}

TEST(StoryTransfer, TerminatedTextKeepsItsNulInsideTheRoom) {
  TestStory t;
  t.Load("abcdef");
  // A room of 3 holds two characters and the NUL, and textWritten does not count the NUL. The
  // expected string is given its length of 3 because a plain literal would stop at the NUL.
  Export small(0, 6, 3, 0);
  small.r.terminate = 1;
  ExportStoryRange(&small.r, &t.s);
  EXPECT_EQ(std::string(small.text, 3), std::string("ab\0", 3));
  EXPECT_EQ(small.r.textWritten, 2);
  Export roomy(0, 6, 10, 0);
  roomy.r.terminate = 1;
  ExportStoryRange(&roomy.r, &t.s);
  EXPECT_STREQ(roomy.text, "abcdef");
}

TEST(StoryTransfer, TwoOneRunParagraphsMeasure376RecordBytes) {
  TestStory t;
  t.Load("ab\rcd");
  int32_t text = 0, records = 0;
  MeasureStoryRange(0, 5, &text, &records, &t.s);
  EXPECT_EQ(text, 5);
  // Each paragraph has one run, so 2 * (106 + 82) = 376.
  EXPECT_EQ(records, 376);
}

TEST(StoryTransfer, QueryMasksTheFieldsThatVary) {
  Fixture f;
  TextFormatQuery q;
  EXPECT_EQ(QuerySelectionFormats(nullptr, &f.s), 0);
  // An empty selection: the formats at the caret, every field shared.
  f.s.caret = f.s.anchor = f.s.activeEnd = 3;
  // Position 3 is between "C" and "D", in the run of weight 400.
  ASSERT_EQ(QuerySelectionFormats(&q, &f.s), 1);
  EXPECT_EQ(q.font.lfWeight, 400);
  const std::vector<uint8_t> all(sizeof q.fontMask, 0xFF);
  EXPECT_EQ(std::memcmp(&q.fontMask, all.data(), sizeof q.fontMask), 0);

  // Everything: bold and normal, one face; the second paragraph right aligned.
  StoryParagraph(1, &f.s)->layout.alignment = 1;
  f.s.anchor = 0;
  f.s.activeEnd = f.s.caret = 9;
  ASSERT_EQ(QuerySelectionFormats(&q, &f.s), 1);
  // A mask field is all ones when the selection agrees on it and 0 when it varies. The cast makes
  // 0xFFFF the -1 that a signed 16-bit field compares as.
  EXPECT_EQ(q.fontMask.lfWeight, 0);
  EXPECT_EQ(q.fontMask.lfHeight, static_cast<int16_t>(0xFFFF));
  EXPECT_EQ(static_cast<uint8_t>(q.fontMask.lfFaceName[0]), 0xFF);
  EXPECT_EQ(q.layoutMask.alignment, 0);
  EXPECT_EQ(q.layoutMask.lineSpacing, static_cast<int16_t>(0xFFFF));

  // A second face clears the whole face name's mask.
  LOGFONT times = TestFont("Times New Roman", 240, 400), mask{};
  std::memset(mask.lfFaceName, 0xFF, sizeof mask.lfFaceName);
  ApplyCharFormatToRange(1, 0, 1, 1, &times, &mask, kFormatFont, &f.s);
  ASSERT_EQ(QuerySelectionFormats(&q, &f.s), 1);
  const std::vector<uint8_t> none(LF_FACESIZE, 0);
  EXPECT_EQ(std::memcmp(q.fontMask.lfFaceName, none.data(), LF_FACESIZE), 0);
  // Only the first paragraph: one face again.
  f.s.activeEnd = f.s.caret = 6;
  // The second face lies in the other paragraph, after position 6. q is reused, so the query has
  // to set the face bits again that the last one cleared.
  QuerySelectionFormats(&q, &f.s);
  EXPECT_EQ(static_cast<uint8_t>(q.fontMask.lfFaceName[0]), 0xFF);
}

}  // namespace
