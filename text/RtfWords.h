// The RTF reader's pieces: its vocabulary of control words (from the
// program's resources) and its tokens, read within a byte range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Codes of the control words (see the resource table).
namespace rtf {
constexpr int kRtf = 1, kAnsi = 2, kPca = 5, kDeff = 6, kFontTable = 7, kFont = 8, kFamilyFirst = 9, kFamilyLast = 15,
              kColorTable = 16, kRed = 17, kGreen = 18, kBlue = 19, kColor = 20, kStyleSheet = 22, kBasedOn = 23,
              kStyle = 25, kSkipFirst = 26, kSkipLast = 43, kPar = 50, kTab = 51, kSectionFirst = 100,
              kSectionLast = 101, kPard = 200, kAlignFirst = 202, kAlignLast = 205, kFirstIndent = 206,
              kLeftIndent = 207, kRightIndent = 208, kSpaceBefore = 209, kSpaceAfter = 210, kLineSpacing = 211,
              kTabPos = 212, kTabRight = 213, kTabCentre = 214, kTabDecimal = 215, kLeaderFirst = 216,
              kLeaderLast = 220, kShading = 236, kPatternFirst = 237, kPatternLast = 238, kPlain = 300, kBold = 301,
              kCaps = 302, kDown = 303, kSize = 305, kItalic = 306, kOutline = 307, kSmallCaps = 308, kShadow = 309,
              kStrike = 310, kUnderline = 311, kUnderlineDotted = 312, kUnderlineDouble = 313, kUnderlineNone = 314,
              kUnderlineWord = 315, kUp = 316, kHidden = 317;
}  // namespace rtf

struct RtfWord {
  uint16_t code;
  std::string text;  // a trailing ';' is consumed after the word in the input
};
// The control words of the resource table; false when they cannot be loaded.
bool LoadRtfWords(std::vector<RtfWord>* out);

struct RtfToken {
  enum Kind { kEnd, kOpen, kClose, kSemicolon, kText, kWord, kSymbol } kind = kEnd;
  int code = 0;       // kWord: the word's code, 0 for a word not in the table
  int32_t param = 1;  // kWord: its number (1 when none is given), clamped
  char symbol = 0;    // kSymbol: the character after the backslash
  std::string text;   // kText: the characters, escapes undone
};

class RtfTokens {
 public:
  RtfTokens(const char* bytes, uint32_t count, const std::vector<RtfWord>& words)
      : at_(bytes), end_(bytes + count), words_(words) {}
  RtfToken Next();
  RtfToken Peek() {
    const char* mark = at_;
    RtfToken t = Next();
    at_ = mark;
    return t;
  }
  // Passes over the rest of the current group, nested groups included,
  // stopping before its closing brace; false at the end of the data.
  bool SkipToGroupEnd();
  // Leading tabs, CRs and LFs.
  void SkipBlanks();
  bool AtEnd() const { return at_ >= end_ || *at_ == 0; }
  char PeekChar() const { return AtEnd() ? 0 : *at_; }

 private:
  RtfToken Word();
  RtfToken Text();
  const char* at_;
  const char* end_;
  const std::vector<RtfWord>& words_;
};
