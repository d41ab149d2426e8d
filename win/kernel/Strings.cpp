/*
 * Provides the platform's text calls: bounded formatting, copying and comparing that accept null
 * strings, cp1252 case mapping, and a rounding MulDiv. The formatting functions all end in the
 * va_list form of FormatN, which reads each conversion into a Spec and writes through an Out that
 * drops whatever does not fit. Case-blind comparison and character tests use the cp1252 helpers,
 * so they do not depend on the C locale.
 */
#include "win/kernel/Strings.h"

#include <cstdint>
#include <cstring>

#include "win/base/Cp1252.h"

namespace {

// wsprintf and wvsprintf are not told the buffer's size, so callers must provide room for the text
// up to this many bytes, NUL included.
constexpr size_t kFormatLimit = 1024;

// Stores at most size - 1 characters and ignores the rest. Finish therefore answers the characters
// stored, not the full length that snprintf would report.
class Out {
 public:
  Out(char* buf, size_t size) : buf_(buf), cap_(size ? size - 1 : 0) {}
  void Put(char c) {
    if (n_ < cap_) buf_[n_++] = c;
  }
  void Put(const char* s, size_t len) {
    for (size_t i = 0; i < len; ++i) Put(s[i]);
  }
  void Pad(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  int Finish() {
    if (buf_ && cap_ + 1 > 0) buf_[n_] = '\0';
    return static_cast<int>(n_);
  }

 private:
  char* buf_;
  size_t cap_;
  size_t n_ = 0;
};

struct Spec {
  bool left = false, zero = false, alt = false;
  // A precision of -1 means none was given, which differs from 0: "%.0s" prints no text at all.
  int width = 0, precision = -1;
  char size = 0;
};

void PutNumber(Out& out, const Spec& s, uint64_t magnitude, bool negative, unsigned base, bool upper) {
  // The largest 64-bit value has 20 decimal digits. They are collected lowest first and written
  // out backwards.
  char digits[24];
  int n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  // As in C, a zero value with precision 0 prints no digits.
  if (s.precision == 0 && n == 1 && digits[0] == '0') n = 0;
  int zeros = s.precision > n ? s.precision - n : 0;
  const char* prefix = negative ? "-" : (s.alt && base == 16 ? (upper ? "0X" : "0x") : "");
  int prefix_len = static_cast<int>(std::strlen(prefix));
  int body = prefix_len + zeros + n;
  int pad = s.width > body ? s.width - body : 0;
  // Zero padding goes between sign and digits: "%05d" of -42 has 2 columns to fill and gives
  // "-0042". A '-' flag or a precision turns it off, so "%05.3d" of 7 is padded with spaces to "
  // 007".
  if (s.zero && !s.left && s.precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!s.left) out.Pad(' ', pad);
  out.Put(prefix, static_cast<size_t>(prefix_len));
  out.Pad('0', zeros);
  while (n) out.Put(digits[--n]);
  if (s.left) out.Pad(' ', pad);
}

// Precision cuts before width pads: "%-6.3s" of "window" gives "win" and three spaces.
void PutText(Out& out, const Spec& s, const char* text, size_t len) {
  if (s.precision >= 0 && static_cast<size_t>(s.precision) < len) len = static_cast<size_t>(s.precision);
  int pad = s.width > static_cast<int>(len) ? s.width - static_cast<int>(len) : 0;
  if (!s.left) out.Pad(' ', pad);
  out.Put(text, len);
  if (s.left) out.Pad(' ', pad);
}

}  // namespace

namespace win {

int FormatN(char* buffer, size_t size, const char* format, va_list args) {
  if (!buffer || size == 0) return 0;
  Out out(buffer, size);
  if (!format) return out.Finish();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    const char* start = p++;
    Spec s;
    for (;; ++p) {
      if (*p == '-') s.left = true;
      else if (*p == '0') s.zero = true;
      else if (*p == '#') s.alt = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
    if (*p == '.') {
      s.precision = 0;
      ++p;
      while (*p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p++ - '0');
    }
    if (*p == 'l' || *p == 'L' || *p == 'h') s.size = *p++;
    switch (*p) {
      case 'd':
      case 'i': {
        // An 'l' size still reads an int, so the argument passed must be 32 bits wide. With 'h'
        // only the low 16 bits count: 65535 prints as -1.
        int64_t v = va_arg(args, int);
        if (s.size == 'h') v = static_cast<int16_t>(v);
        // The sign is changed in 64 bits, where -2147483648 has a positive counterpart.
        PutNumber(out, s, v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v), v < 0, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint64_t v = va_arg(args, unsigned);
        if (s.size == 'h') v = static_cast<uint16_t>(v);
        PutNumber(out, s, v, false, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        // Precision is left out so that "%.0c" still prints its character.
        PutText(out, Spec{s.left, false, false, s.width, -1, 0}, &c, 1);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (!text) text = "(null)";
        // The length is measured before precision applies, so the text needs a NUL even when only
        // part of it is printed.
        PutText(out, s, text, std::strlen(text));
        break;
      }
      case '\0':
        // The format ended inside a conversion, so its text is written as it stands: "100%" stays
        // "100%". Stepping back lets the loop's own increment land on the NUL and stop.
        out.Put(start, static_cast<size_t>(p - start));
        --p;
        break;
      default:
        // Not a conversion: the character itself ("%%" gives "%").
        out.Put(*p);
    }
  }
  return out.Finish();
}

int FormatN(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = FormatN(out, size, format, args);
  va_end(args);
  return n;
}

}  // namespace win

int wvsprintf(LPSTR out, LPCSTR format, va_list args) { return win::FormatN(out, kFormatLimit, format, args); }

int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = win::FormatN(out, kFormatLimit, format, args);
  va_end(args);
  return n;
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) src = "";
  // memmove allows the two strings to overlap.
  std::memmove(dst, src, std::strlen(src) + 1);
  return dst;
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size) {
  if (!dst) return nullptr;
  if (size <= 0) return dst;
  if (!src) src = "";
  // Reads at most size - 1 characters of the source, which needs no NUL within them. A size of 4
  // turns "window" into "win".
  size_t n = strnlen(src, static_cast<size_t>(size - 1));
  std::memmove(dst, src, n);
  dst[n] = '\0';
  return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
  if (!dst) return nullptr;
  if (!src) return dst;
  // Both lengths are taken before any byte moves, so appending a string to itself doubles it.
  std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
  return dst;
}

int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int lstrcmpi(LPCSTR a, LPCSTR b) {
  int r = win::Cp1252CompareNoCase(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Case decides only between strings that are otherwise equal: at the first difference the
// lower-case letter sorts first, so "abc" against "ABC" gives -1.
int lstrcmp(LPCSTR a, LPCSTR b) {
  if (int r = lstrcmpi(a, b)) return r;
  for (; a && b && *a; ++a, ++b) {
    if (*a == *b) continue;
    return win::Cp1252IsLower(static_cast<uint8_t>(*a)) ? -1 : 1;
  }
  return 0;
}

namespace {
bool IsChar(LPCSTR s) { return reinterpret_cast<uintptr_t>(s) < 0x10000; }

// A value below 0x10000 is a character rather than a pointer, and its mapped form is returned the
// same way: 0x61 becomes 0x41 in AnsiUpper. A real string is changed in place and must be
// writable.
LPSTR CaseMap(LPSTR s, uint8_t (*map)(uint8_t)) {
  if (IsChar(s)) {
    auto c = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(s) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(map(c)));
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(map(static_cast<uint8_t>(*p)));
  return s;
}
}  // namespace

LPSTR AnsiUpper(LPSTR s) { return CaseMap(s, win::Cp1252Upper); }
LPSTR AnsiLower(LPSTR s) { return CaseMap(s, win::Cp1252Lower); }

LPSTR AnsiNext(LPCSTR s) {
  if (!s) return nullptr;
  // At the end of the string it stays on the NUL, so repeated calls cannot step past it.
  return const_cast<LPSTR>(*s ? s + 1 : s);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(start && s > start ? s - 1 : s);
}

// The cast keeps characters above 0x7F from reaching the helper as negative numbers where char is
// signed.
BOOL IsCharAlpha(char c) { return win::Cp1252IsAlpha(static_cast<uint8_t>(c)); }
BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return win::Cp1252IsUpper(static_cast<uint8_t>(c)); }
BOOL IsCharLower(char c) { return win::Cp1252IsLower(static_cast<uint8_t>(c)); }

// The bytes are copied unconverted, and both pointers may name the same buffer. The answer is -1
// even when a null argument means nothing is copied.
int AnsiToOem(LPCSTR src, LPSTR dst) {
  if (src && dst) std::memmove(dst, src, std::strlen(src) + 1);
  return -1;
}

int OemToAnsi(LPCSTR src, LPSTR dst) { return AnsiToOem(src, dst); }

// The product is held in 64 bits and halves round away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4,
// and -7 gives -4. A zero divisor or a result outside int answers -1, which can also be a genuine
// result.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t p = static_cast<int64_t>(a) * b;
  bool negative = (p < 0) != (c < 0);
  uint64_t num = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
  uint64_t den = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  uint64_t q = (num + den / 2) / den;
  // The negative limit is one larger because int reaches -2147483648 but only 2147483647.
  if (q > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

DWORD GetVersion() { return MAKELONG(PLATFORM_VERSION, 0x0616); }
