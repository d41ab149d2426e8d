/*
 * Finds word starts by stepping one character at a time until the pair around the offset is a
 * boundary, so in "foo, bar" moving right from 0 stops at 3 and then at 5.
 */
#include "text/StoryWords.h"

#include <cctype>

#include "text/TextStory.h"

namespace {

bool Alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A word boundary lies between `before` and `after`.
bool Boundary(char before, char after) {
  if (before == kTab || after == kTab) return true;
  if (before == ' ' && after != ' ') return true;
  if (Alnum(before) && after != ' ' && !Alnum(after)) return true;
  return Alnum(after) && !Alnum(before);
}

}  // namespace

int32_t PreviousWordStart(const char* text, int32_t length, int32_t offset) {
  if (offset > length) offset = length;
  if (offset <= 0) return 0;
  // Stepping back first lets a caret already at a word start reach the one before.
  --offset;
  while (offset > 0 && !Boundary(text[offset - 1], text[offset])) --offset;
  return offset;
}

int32_t NextWordStart(const char* text, int32_t length, int32_t offset) {
  if (offset < 0) offset = 0;
  if (offset >= length) return length;
  while (offset + 1 < length && !Boundary(text[offset], text[offset + 1])) ++offset;
  return offset + 1;
}
