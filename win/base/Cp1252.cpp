/*
 * Converts between 1252 bytes and UTF-8 one character at a time, with a Unicode code point as the
 * middle step. Only bytes 0x80 to 0x9F need a table; elsewhere byte and code point are equal. The
 * case functions work on the bytes themselves, and the comparison folds both sides through
 * Cp1252Upper.
 */
#include "win/base/Cp1252.h"

namespace win {
namespace {

// 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

int UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
  // The table position gives the byte: U+2122 is entry 25, so it becomes 0x99. U+0080 is not in
  // the table and yields -1.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The caller must ensure i < s.size(), as the first byte is read unchecked.
char32_t NextUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  int extra;
  char32_t cp;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    // A broken sequence gives up only its first byte, and the rest is decoded afresh: E2 82 41
    // yields U+FFFD, U+FFFD, 'A'.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest code point allowed for each count of extra bytes. It rejects overlong forms such
  // as C0 80, which would decode to 0.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  bool exact = true;
  // No increment here, because NextUtf8 moves i on by at least one byte.
  for (size_t i = 0; i < text.size();) {
    int b = UnicodeToCp1252(NextUtf8(text, i));
    if (b < 0) {
      out += '?';
      exact = false;
    } else {
      out += static_cast<char>(b);
    }
  }
  if (lossless) *lossless = exact;
  return out;
}

bool Cp1252IsUpper(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
         (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool Cp1252IsLower(uint8_t c) {
  return (c >= 'a' && c <= 'z') || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xAA ||
         c == 0xB5 || c == 0xBA || (c >= 0xDF && c != 0xF7);
}

bool Cp1252IsAlpha(uint8_t c) { return Cp1252IsUpper(c) || Cp1252IsLower(c); }

uint8_t Cp1252Upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;
  // Subtracting 0x20 would give 0xDF, which is ß; the capital of ÿ lies at 0x9F.
  if (c == 0xFF) return 0x9F;
  // 0xF7 is the division sign, not a letter; Cp1252Lower leaves out the multiplication sign 0xD7
  // likewise.
  if (c >= 0xE0 && c != 0xF7) return c - 0x20;
  return c;  // ß, ƒ, µ, ª and º have no single upper-case byte
}

uint8_t Cp1252Lower(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// Orders by upper-cased byte value, not by dictionary, so accented letters follow Z. When one text
// begins the other, the shorter comes first: "ab" against "ABC" gives -1.
int Cp1252CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int x = Cp1252Upper(static_cast<uint8_t>(a[i]));
    int y = Cp1252Upper(static_cast<uint8_t>(b[i]));
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace win
