// Where Ctrl+Left and Ctrl+Right stop: the starts of words and of runs of
// punctuation, and either side of a tab.
#include <gtest/gtest.h>

#include <cstring>

#include "text/StoryWords.h"

namespace {

struct WordCase {
  const char* text;
  int32_t from;
  int32_t next;      // Ctrl+Right
  int32_t previous;  // Ctrl+Left
};

TEST(WordRule, StopsAtWordStarts) {
  const WordCase cases[] = {
      {"abc def", 0, 4, 0},   {"abc def", 4, 7, 0},   {"abc, def", 0, 3, 0},
      {"abc, def", 3, 5, 0},  {"abc, def", 5, 8, 3},  {"a\tb", 0, 1, 0},
      {"a\tb", 1, 2, 0},      {"a\tb", 2, 3, 1},      {"x  y", 4, 4, 3},
      {"", 0, 0, 0},          {"abc", 3, 3, 0},
  };
  for (const WordCase& c : cases) {
    const int32_t n = static_cast<int32_t>(std::strlen(c.text));
    EXPECT_EQ(NextWordStart(c.text, n, c.from), c.next) << '"' << c.text << "\" from " << c.from;
    EXPECT_EQ(PreviousWordStart(c.text, n, c.from), c.previous) << '"' << c.text << "\" from " << c.from;
  }
}

}  // namespace
