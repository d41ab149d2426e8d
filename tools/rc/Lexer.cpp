/*
 * Splits one line of script into tokens, each carrying its location and whether white space came
 * before it. TokenizeLine picks a reader by the first character; the readers take the index by
 * reference and leave it just past what they consumed. String text changes from UTF-8 to cp1252
 * bytes on the way, and malformed input ends in Fail, which throws.
 */
#include <cctype>
#include <cstdio>

#include "tools/rc/Token.h"
#include "win/base/Cp1252.h"

namespace rc {

bool Token::IsKeyword(std::string_view word) const {
  if (kind != TokenKind::Identifier || text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only the token's text is put in upper case, so callers must pass the word in capitals or it
    // cannot match.
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

std::string Describe(const Token& token) {
  if (token.kind == TokenKind::String) return "string \"" + token.text + "\"";
  return "'" + token.text + "'";
}

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one UTF-8 sequence at line[i]; advances i past it.
char32_t DecodeUtf8(std::string_view line, size_t& i, const Location& where) {
  auto lead = static_cast<unsigned char>(line[i]);
  // The lead byte tells how many bytes follow. A continuation byte, 0x80 to 0xBF, cannot lead and
  // gives -1.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) Fail(where, "invalid UTF-8 in the script");
  // Keeps the lead byte's payload: five bits for one following byte, four for two, three for
  // three. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      Fail(where, "invalid UTF-8 in the script");
    }
    c = (c << 6) | (static_cast<unsigned char>(line[i]) & 0x3F);
  }
  // The smallest code point each length may encode. C0 80 would decode to 0, which is below 0x80,
  // and is rejected as overlong.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    Fail(where, "invalid UTF-8 in the script");
  }
  return c;
}

// Reads a string literal starting at the opening quote; "" stands for one quote.
Token ReadString(std::string_view line, size_t& i, const Location& where) {
  Token t{TokenKind::String, "", 0, where};
  ++i;
  for (;;) {
    if (i >= line.size()) Fail(where, "unterminated string");
    char c = line[i];
    if (c == '"') {
      if (i + 1 < line.size() && line[i + 1] == '"') {
        t.text += '"';
        i += 2;
        continue;
      }
      ++i;
      return t;
    }
    if (c == '\\') {
      if (++i >= line.size()) Fail(where, "unterminated string");
      char e = line[i++];
      switch (e) {
        case 'n': t.text += '\n'; break;
        case 't': t.text += '\t'; break;
        case '\\': t.text += '\\'; break;
        case '"': t.text += '"'; break;
        // Takes two digits at most, so \x414 is the byte 0x41 followed by the character 4. The
        // byte goes in as it is, without cp1252 conversion.
        case 'x': case 'X': {
          int v = 0, digits = 0;
          while (digits < 2 && i < line.size() && HexValue(line[i]) >= 0) v = v * 16 + HexValue(line[i++]), ++digits;
          if (digits == 0) Fail(where, "\\x needs hexadecimal digits");
          t.text += static_cast<char>(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0', digits = 1;
            while (digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7') v = v * 8 + (line[i++] - '0'), ++digits;
            // Three octal digits can reach 511, more than a byte holds: \400 is 256 and fails.
            if (v > 255) Fail(where, "octal escape above \\377");
            t.text += static_cast<char>(v);
            break;
          }
          Fail(where, std::string("unknown escape \\") + e);
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      t.text += c;
      ++i;
      continue;
    }
    char32_t cp = DecodeUtf8(line, i, where);
    // A character may shrink here: the euro sign, three bytes in UTF-8, becomes the single byte
    // 0x80.
    int byte = win::UnicodeToCp1252(cp);
    if (byte < 0) {
      char buf[32];
      snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
      Fail(where, std::string("character ") + buf + " has no cp1252 form");
    }
    t.text += static_cast<char>(byte);
  }
}

Token ReadNumber(std::string_view line, size_t& i, const Location& where) {
  size_t start = i;
  uint64_t v = 0;
  int base = 10;
  if (line[i] == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (line[i] == '0') {
    // The leading 0 is not skipped but read as a digit, so a plain 0 is a valid number.
    base = 8;
  }
  size_t digits_start = i;
  while (i < line.size()) {
    int d = HexValue(line[i]);
    if (d < 0 || d >= base) break;
    v = v * base + d;
    // Checked after each digit, so v is at most 32 bits wide before the next multiplication and
    // cannot overflow its 64.
    if (v > 0xFFFFFFFFull) Fail(where, "number does not fit in 32 bits");
    ++i;
  }
  if (base == 16 && i == digits_start) Fail(where, "0x needs hexadecimal digits");
  while (i < line.size() && (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u')) ++i;
  // Catches digits outside the base as well as letters: 08 stops at the 8 and is reported as a bad
  // number, not split into two tokens.
  if (i < line.size() && IsIdentChar(line[i])) {
    Fail(where, "bad number '" + std::string(line.substr(start, i + 1 - start)) + "'");
  }
  return Token{TokenKind::Number, std::string(line.substr(start, i - start)), static_cast<uint32_t>(v), where};
}

}  // namespace

std::vector<Token> TokenizeLine(std::string_view line, const Location& where) {
  std::vector<Token> out;
  size_t i = 0;
  bool blank = false;
  while (i < line.size()) {
    char c = line[i];
    size_t count = out.size();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      blank = true;
      continue;
    } else if (c == '"') {
      out.push_back(ReadString(line, i, where));
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      out.push_back(ReadNumber(line, i, where));
    } else if (IsIdentStart(c)) {
      size_t start = i;
      while (i < line.size() && IsIdentChar(line[i])) ++i;
      out.push_back(Token{TokenKind::Identifier, std::string(line.substr(start, i - start)), 0, where});
    } else {
      static constexpr std::string_view kTwo[] = {"&&", "||", "==", "!="};
      std::string_view rest = line.substr(i);
      std::string punct;
      // Pairs are tried before single characters, or && would become two & tokens. A lone = is in
      // neither list and fails below.
      for (auto two : kTwo) {
        if (rest.substr(0, 2) == two) punct = two;
      }
      if (punct.empty()) {
        if (std::string_view(",{}()|&+-~!").find(c) == std::string_view::npos) {
          if (static_cast<unsigned char>(c) >= 0x80) Fail(where, "non-ASCII character outside a string");
          Fail(where, std::string("unexpected character '") + c + "'");
        }
        punct = std::string(1, c);
      }
      i += punct.size();
      out.push_back(Token{TokenKind::Punct, punct, 0, where});
    }
    // Tells "A (" from "A(": blank is set by white space in earlier turns of the loop and cleared
    // after each token.
    if (out.size() > count) out.back().space_before = blank;
    blank = false;
  }
  return out;
}

}  // namespace rc
