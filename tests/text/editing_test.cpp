// Editing a story: text, splits and joins, ranges, formats and undo.
#include <gtest/gtest.h>

#include <functional>

#include "StoryTestSupport.h"
#include "text/StoryUndo.h"
#include "win/kernel.h"

namespace {

// Two paragraphs: "ab" in font 0, "CD" in a bold font 1, "ef\r"; then "gh".
struct Fixture : TestStory {
  // Record positions count through the whole text, CR included, so "gh" begins at 7. A font holds
  // from its record onwards, which is why a second record at 4 is needed to end the bold.
  Fixture() {
    std::vector<uint8_t> r;
    LOGFONT bold = TestFont("Arial", 240, 700);
    LOGFONT plain = s.defaultFont;
    AddRecord(r, 3, 2, &bold, sizeof bold);
    AddRecord(r, 3, 4, &plain, sizeof plain);
    Load("abCDef\rgh", r);
  }
  // The run that covers an offset is the last one starting at or before it: offset 2 already
  // belongs to the bold run, offset 1 does not.
  int FontAt(int p, uint32_t offset) { return FindRunBefore(P(p), offset)->As<Run>()->font; }
};

TEST(StoryEditing, OperationsKeepTextAndRunsSound) {
  struct Step {
    const char* name;
    std::function<int(Fixture&)> edit;
    int result;
    std::vector<std::string> paragraphs;
    std::function<void(Fixture&)> check;
  };
  // The edits take paragraph and offset pairs. Where an entry expects the result 0 it lists the
  // starting paragraphs, so it also checks that a refused edit leaves the text as it was.
  std::vector<Step> steps = {
      {"insert where a run starts takes its format", [](Fixture& f) { return InsertParagraphText(0, 2, "xy", 2, &f.s); },
       1, {"abxyCDef\r", "gh"}, [](Fixture& f) { EXPECT_EQ(f.FontAt(0, 2), 1); EXPECT_EQ(f.FontAt(0, 1), 0); }},
      {"insert at the end takes the last run's format",
       [](Fixture& f) { return InsertParagraphText(1, 2, "!", 1, &f.s); }, 1, {"abCDef\r", "gh!"},
       [](Fixture& f) { EXPECT_EQ(f.Runs(1).size(), 1u); }},
      {"split at 0 fails", [](Fixture& f) { return SplitParagraph(0, 0, &f.s); }, 0, {"abCDef\r", "gh"}, {}},
      {"split at the end gives an empty paragraph", [](Fixture& f) { return SplitParagraph(1, 2, &f.s); }, 1,
       {"abCDef\r", "gh", ""}, {}},
      {"split inside a run copies it", [](Fixture& f) { return SplitParagraph(0, 3, &f.s); }, 1,
       {"abC", "Def\r", "gh"}, [](Fixture& f) { EXPECT_EQ(f.FontAt(1, 0), 1); EXPECT_EQ(f.Runs(1).size(), 2u); }},
      {"deleting a CR joins", [](Fixture& f) { return DeleteStoryRange(0, 6, 0, 6, &f.s); }, 1, {"abCDefgh"},
       [](Fixture& f) { EXPECT_EQ(f.Runs(0).size(), 3u); }},
      {"deleting the whole last paragraph empties it", [](Fixture& f) { return DeleteStoryRange(1, 0, 1, 1, &f.s); },
       1, {"abCDef\r", ""}, {}},
      {"deleting across paragraphs joins what is left", [](Fixture& f) { return DeleteStoryRange(0, 3, 1, 0, &f.s); },
       1, {"abCh"}, {}},
      {"deleting a whole run removes it", [](Fixture& f) { return DeleteParagraphChars(0, 2, 3, &f.s); }, 1,
       {"abef\r", "gh"}, [](Fixture& f) { EXPECT_EQ(f.Runs(0).size(), 1u); }},
      {"a font inside one run leaves three runs",
       [](Fixture& f) {
         // The end of a range is the last character in it, so 4 to 4 covers just the "e".
         LOGFONT big = TestFont("Arial", 480);
         return ApplyCharFormatToRange(0, 4, 0, 4, &big, nullptr, kFormatFont, &f.s);
       },
       1, {"abCDef\r", "gh"},
       [](Fixture& f) {
         auto runs = f.Runs(0);
         ASSERT_EQ(runs.size(), 4u);  // ab, CD, e, f
         // The plain run began at 4 and also covered "f" and the CR. The new font takes over at 4,
         // and what is left of the plain run starts at 5.
         EXPECT_EQ(runs[2][0], 4);
         EXPECT_EQ(runs[3][0], 5);
         EXPECT_EQ(FontCacheAt(runs[2][1], f.s.fonts)->requested.lfHeight, 480);
       }},
      {"a masked offset changes only the offset",
       [](Fixture& f) {
         // The colour is set in the format but not in the mask, so it must not reach the runs. The
         // range ends on the "g" of paragraph 1, which splits that paragraph's single run in two.
         CharFormat cf{}, mask{};
         cf.verticalOffset = 90;
         cf.color = 0xFF;
         mask.verticalOffset = static_cast<int16_t>(0xFFFF);
         return ApplyCharFormatToRange(0, 0, 1, 0, &cf, &mask, kFormatChar, &f.s);
       },
       1, {"abCDef\r", "gh"},
       [](Fixture& f) {
         auto runs = f.Runs(1);
         ASSERT_EQ(runs.size(), 2u);
         EXPECT_EQ(runs[0][2], 90);
         EXPECT_EQ(runs[1][2], 0);
         EXPECT_EQ(FontCacheAt(runs[0][1], f.s.fonts)->color, 0u);
       }},
      {"offsets outside a paragraph change nothing", [](Fixture& f) { return DeleteParagraphChars(1, 1, 2, &f.s); },
       0, {"abCDef\r", "gh"}, {}},
      {"a range start past its paragraph changes nothing",
       [](Fixture& f) { return DeleteStoryRange(0, 8, 1, 0, &f.s); }, 0, {"abCDef\r", "gh"}, {}},
      {"plain text with lines makes paragraphs; its unbroken tail joins the rest",
       [](Fixture& f) { return InsertPlainText(0, 1, "1\r\n2\n3", 6, &f.s); }, 1,
       {"a1\r", "2\r", "3bCDef\r", "gh"}, [](Fixture& f) { EXPECT_EQ(f.FontAt(2, 2), 1); }},
      {"plain text ending in a break", [](Fixture& f) { return InsertPlainText(1, 0, "x\r", 2, &f.s); }, 1,
       {"abCDef\r", "x\r", "gh"}, {}},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each step starts from a fresh story, so entries can be added or reordered freely.
    Fixture f;
    EXPECT_EQ(step.edit(f), step.result);
    // This stops the test when the counts differ, so the loop below cannot index past the expected
    // list.
    ASSERT_EQ(f.Count(), static_cast<int>(step.paragraphs.size()));
    for (int i = 0; i < f.Count(); ++i) EXPECT_EQ(f.Text(i), step.paragraphs[i]);
    EXPECT_TRUE(f.RunsSound());
    // An entry that ends in {} holds an empty function, and calling that would throw.
    if (step.check) step.check(f);
  }
}

TEST(StoryEditing, UndoExchangesSoTwiceGivesTheEditBack) {
  // Kind 1 saves the whole story and kind 2 only paragraph 0. An insert inside that paragraph must
  // come back the same way from either.
  for (int kind : {1, 2}) {
    Fixture f;
    // The caret is saved with the snapshot, so it has to be set first.
    f.s.caret = 3;
    if (kind == 1)
      SnapshotStoryForUndo(&f.s);
    else
      SnapshotParagraphForUndo(0, &f.s);
    InsertParagraphText(0, 0, "zz", 2, &f.s);
    // The first undo brings back 3 and keeps this 5 with the edited text, ready for the second
    // undo to restore.
    f.s.caret = 5;
    ASSERT_EQ(UndoStoryEdit(&f.s), 1);
    EXPECT_EQ(f.Text(0), "abCDef\r") << kind;
    EXPECT_EQ(f.s.caret, 3);
    EXPECT_TRUE(f.RunsSound());
    ASSERT_EQ(UndoStoryEdit(&f.s), 1);
    EXPECT_EQ(f.Text(0), "zzabCDef\r") << kind;
    EXPECT_EQ(f.s.caret, 5);
    // The two new characters push the bold run from 2 to 4.
    EXPECT_EQ(f.FontAt(0, 4), 1);
  }
}

TEST(StoryEditing, TextRangesAndTheSelection) {
  Fixture f;
  HGLOBAL h = GetStoryTextRange(0, 4, 5, 0, &f.s);  // past the story: to its last character
  ASSERT_TRUE(h);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "ef\rgh");
  GlobalUnlock(h);
  GlobalFree(h);
  // The active end lies before the anchor, as in a selection made backwards.
  f.s.anchor = 8;
  f.s.activeEnd = 2;
  StorySelection sel;
  GetStorySelection(&sel, &f.s);
  EXPECT_EQ(sel.flags, 1);
  EXPECT_EQ(sel.start, 2);
  // The ends come back in order, and the end is the last selected character: 8 gives 7. Paragraph
  // 0 holds positions 0 to 6, so 7 is paragraph 1, offset 0.
  EXPECT_EQ(sel.end, 7);
  EXPECT_EQ(sel.endPara, 1);
  EXPECT_EQ(sel.endOffset, 0);
  EXPECT_EQ(GetFormatAtPosition(3, &f.s), 1);
  // The call above returns only success; the format it found, here that of the bold "D" at
  // position 3, is left in the application's current attributes.
  EXPECT_EQ(AppCurrentTextAttrs().font.lfWeight, 700);
}

}  // namespace
