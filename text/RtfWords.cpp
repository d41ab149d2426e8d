/*
 * Loads the control word table from the program's resources and cuts the input into braces, words,
 * symbols, text and semicolons. Next() looks at one or two characters and hands over to Word() or
 * Text(); both move the shared position at_, which Peek() restores after a look ahead.
 * SkipToGroupEnd() walks the raw bytes instead of tokens. A zero byte ends the data as the end of
 * the range does.
 */
#include "text/RtfWords.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "res/rtf.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Parameters past this many digits change nothing; values stay within i32.
constexpr int kMaxDigits = 9;
constexpr size_t kMaxWordLetters = 29;

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == '\t' || c == '\r' || c == '\n'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

bool LoadRtfWords(std::vector<RtfWord>* out) {
  out->clear();
  HRSRC found = FindResource(HINSTANCE(), MAKEINTRESOURCE(IDR_RTF_WORDS), RT_RCDATA);
  HGLOBAL resource = found ? LoadResource(HINSTANCE(), found) : HGLOBAL();
  const auto* pairs = resource ? static_cast<const uint16_t*>(LockResource(resource)) : nullptr;
  if (!pairs) return false;
  const size_t count = SizeofResource(HINSTANCE(), found) / (2 * sizeof(uint16_t));
  // A zero code ends the table early; the resource size bounds it otherwise.
  for (size_t i = 0; i < count && pairs[2 * i] != 0; ++i) {
    char word[30] = "";
    LoadString(HINSTANCE(), pairs[2 * i + 1], word, sizeof word);
    out->push_back({pairs[2 * i], word});
  }
  FreeResource(resource);
  return !out->empty();
}

void RtfTokens::SkipBlanks() {
  while (at_ < end_ && IsBlank(*at_)) ++at_;
}

RtfToken RtfTokens::Next() {
  SkipBlanks();
  RtfToken t;
  if (AtEnd()) return t;
  switch (*at_) {
    case '{': ++at_, t.kind = RtfToken::kOpen; return t;
    case '}': ++at_, t.kind = RtfToken::kClose; return t;
    case ';': ++at_, t.kind = RtfToken::kSemicolon; return t;
    case '\\': break;
    default: return Text();
  }
  if (at_ + 1 >= end_) {
    at_ = end_;
    return t;
  }
  const char c = at_[1];
  if (c == '\\' || c == '{' || c == '}') return Text();
  if (IsLetter(c)) return Word();
  // A hexadecimal escape is the byte it names (cp1252, as writers store
  // accented letters).
  if (c == '\'' && end_ - at_ >= 4 && HexValue(at_[2]) >= 0 && HexValue(at_[3]) >= 0) {
    t.kind = RtfToken::kText;
    t.text.push_back(static_cast<char>(HexValue(at_[2]) * 16 + HexValue(at_[3])));
    at_ += 4;
    return t;
  }
  at_ += 2;
  t.kind = RtfToken::kSymbol;
  t.symbol = c;
  return t;
}

RtfToken RtfTokens::Word() {
  RtfToken t;
  t.kind = RtfToken::kWord;
  const char* start = ++at_;
  while (at_ < end_ && IsLetter(*at_)) ++at_;
  const size_t letters = static_cast<size_t>(at_ - start);
  const RtfWord* known = nullptr;
  if (letters <= kMaxWordLetters)
    for (const RtfWord& w : words_) {
      // The trailing semicolon marks how the word is written and is not part of the letters
      // compared.
      const size_t n = !w.text.empty() && w.text.back() == ';' ? w.text.size() - 1 : w.text.size();
      if (n == letters && strncasecmp(w.text.c_str(), start, n) == 0) {
        known = &w;
        break;
      }
    }
  if (!known) {
    // The number of an unknown word is consumed too, or it would turn up as text.
    t.code = 0;
    while (at_ < end_ && (IsDigit(*at_) || *at_ == '-')) ++at_;
    if (at_ < end_ && *at_ == ' ') ++at_;
    return t;
  }
  t.code = known->code;
  if (known->text.back() == ';') {
    if (at_ < end_ && *at_ == ';') ++at_;
  } else {
    bool negative = false;
    if (at_ < end_ && *at_ == '-') negative = true, ++at_;
    int64_t value = 0;
    int digits = 0;
    for (; at_ < end_ && IsDigit(*at_); ++at_)
      if (++digits <= kMaxDigits) value = value * 10 + (*at_ - '0');
    // \fs24 gives 24, \b alone 1, and a minus sign without digits 0.
    t.param = digits ? static_cast<int32_t>(negative ? -value : value) : negative ? 0 : 1;
  }
  // One space ends the word and is taken with it; a second would be text.
  if (at_ < end_ && *at_ == ' ') ++at_;
  return t;
}

RtfToken RtfTokens::Text() {
  RtfToken t;
  t.kind = RtfToken::kText;
  while (at_ < end_ && *at_ != 0 && *at_ != '{' && *at_ != '}') {
    if (*at_ == '\\') {
      // An escaped brace or backslash is text; another backslash starts a word, symbol or
      // hexadecimal escape and ends the stretch.
      if (at_ + 1 >= end_ || (at_[1] != '\\' && at_[1] != '{' && at_[1] != '}')) break;
      t.text.push_back(at_[1]);
      at_ += 2;
      continue;
    }
    if (*at_ != '\r' && *at_ != '\n') t.text.push_back(*at_);
    ++at_;
  }
  return t;
}

bool RtfTokens::SkipToGroupEnd() {
  // Counts nested groups: for a{b}c} it stops at the last brace, which is left so that the
  // caller's next token is kClose.
  int depth = 0;
  while (!AtEnd()) {
    const char c = *at_;
    if (c == '\\') {
      at_ += at_ + 1 < end_ ? 2 : 1;  // an escaped brace does not count
      continue;
    }
    if (c == '}') {
      if (depth == 0) return true;
      --depth;
    } else if (c == '{') {
      ++depth;
    }
    ++at_;
  }
  return false;
}
