// Stored text and records from outside, scrambled with a fixed seed: loading
// never reads past what it is given, keeps the run invariants, and what is
// loaded gathers and loads again to the same bytes; random edits keep the
// story sound.
#include <gtest/gtest.h>

#include <random>

#include "StoryTestSupport.h"
#include "text/StoryLayout.h"
#include "win/kernel.h"

namespace {

// Feeds random text and records to the loader, then random edits to a single story, and checks the
// runs after each. A load is judged by a round trip: what the first story gathers is loaded into a
// second, whose own gathering must match byte for byte. The scrambled input is not compared, since
// a loader may drop or mend parts of it. The generators have fixed seeds, so a failing round or
// step can be repeated.
std::vector<uint8_t> Bytes(uint16_t h, uint32_t n) {
  if (!n) return {};
  auto* p = static_cast<uint8_t*>(GlobalLock(HGLOBAL::FromWord(h)));
  std::vector<uint8_t> v(p, p + n);
  GlobalUnlock(HGLOBAL::FromWord(h));
  return v;
}

std::string RandomText(std::mt19937& rng) {
  static const char alphabet[] = "ab \t\r\n.W";
  std::string t(rng() % 120, ' ');
  // The minus one leaves out the null that closes the array.
  for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
  return t;
}

std::vector<uint8_t> RandomRecords(std::mt19937& rng, size_t textLength) {
  std::vector<uint8_t> r;
  int n = static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) {
    static const uint16_t lengths[] = {16, 74, 50, 16};
    uint16_t type = static_cast<uint16_t>(rng() % 6);
    // Types 1 to 4 get their listed length three times in four. Otherwise the length is random, 0
    // to 89, and types 0 and 5 never index the table.
    size_t len = type >= 1 && type <= 4 && rng() % 4 ? lengths[type - 1] : rng() % 90;
    std::vector<uint8_t> data(len);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    // Ends the face name inside its record.
    if (type == 3 && len == 50) data[49] = 0;
    // Positions run from -5 to 14 past the length of the text, so some fall outside it at either
    // end.
    int32_t at = static_cast<int32_t>(rng() % (textLength + 20)) - 5;
    AddRecord(r, type, at, data.data(), data.size());
  }
  if (!r.empty() && rng() % 3 == 0) r.resize(rng() % r.size());  // cut anywhere
  return r;
}

TEST(TextFuzz, ScrambledStoredTextLoadsSoundly) {
  std::mt19937 rng(20261227);
  for (int round = 0; round < 400; ++round) {
    TestStory t;
    std::string text = RandomText(rng);
    std::vector<uint8_t> records = RandomRecords(rng, text.size());
    // The loader gets exactly these bytes: a copy of the right size for ASan.
    std::vector<uint8_t> exact(records);
    t.Load(text, exact);
    ASSERT_TRUE(t.RunsSound()) << round;
    for (int i = 0; i < t.Count(); ++i) ASSERT_LE(t.P(i)->format.tabCount, 16) << round;
    TextData first;
    ASSERT_TRUE(GatherStoryText(&first, nullptr, &t.s));
    std::vector<uint8_t> firstText = Bytes(first.text, first.length), firstRuns = Bytes(first.runs, first.count2);
    TestStory again;
    again.Load(std::string(firstText.begin(), firstText.end()), firstRuns);
    TextData second;
    ASSERT_TRUE(GatherStoryText(&second, nullptr, &again.s));
    EXPECT_EQ(Bytes(second.text, second.length), firstText) << round;
    EXPECT_EQ(Bytes(second.runs, second.count2), firstRuns) << round;
    FreeTextData(&first);
    FreeTextData(&second);
  }
}

TEST(TextFuzz, RandomEditsKeepTheStorySound) {
  std::mt19937 rng(7);
  TestStory t;
  t.s.wrapWidth = 1500;
  t.Load("one two\rthree\tfour\rfive");
  LOGFONT big = TestFont("Arial", 400);
  for (int step = 0; step < 600; ++step) {
    int n = t.Count();
    int a = static_cast<int>(rng() % n), c = a + static_cast<int>(rng() % (n - a));
    // Offsets reach one past the length. Results are ignored below because an edit may rightly
    // refuse such a place.
    int32_t s = static_cast<int32_t>(rng() % (t.P(a)->length + 2));
    int32_t e = static_cast<int32_t>(rng() % (t.P(c)->length + 2));
    switch (rng() % 6) {
      case 0: InsertPlainText(a, s, "x y\r\tz", 1 + static_cast<int32_t>(rng() % 6), &t.s); break;
      case 1: DeleteStoryRange(a, s, c, e, &t.s); break;
      case 2: SplitParagraph(a, s, &t.s); break;
      case 3: ApplyCharFormatToRange(a, s, c, e, &big, nullptr, kFormatFont, &t.s); break;
      case 4: InsertParagraphText(a, s, "\tab ", 4, &t.s); break;
      default: DeleteParagraphChars(a, s, e, &t.s); break;
    }
    // The next step takes a remainder by this count, so it must never be 0.
    ASSERT_GE(t.Count(), 1) << step;
    ASSERT_TRUE(t.RunsSound()) << step;
    if (step % 10 == 0) LayoutStoryLines(nullptr, &t.s);
  }
}

}  // namespace
