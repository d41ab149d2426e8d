/*
 * Derives each setting from the C library's locale data. IntlFromLocale matches the key without
 * regard to case, fetches the one shared Locale and reads an item only after Named has accepted
 * its category. Date formats go through Expand and then ToPicture, which works out picture,
 * separator and field order in one pass. Text taken from the locale ends in ToAnsi, which turns a
 * value cp1252 cannot hold into no answer. Locale::Current may free the old locale, so a pointer
 * from Item must be used before the next call to it.
 */
#include "win/kernel/IntlLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win/base/Cp1252.h"

namespace win::kernel {
namespace {

// The user's locale, opened once and freed at exit. It is opened again only
// when the variables it was made from change (which tests do).
class Locale {
 public:
  static const Locale& Current() {
    static Locale one;
    std::string key = EnvironmentKey();
    // made_ is kept apart from loc_, so a locale that failed to open is not tried again until the
    // key changes.
    if (!one.made_ || key != one.key_) {
      if (one.loc_) ::freelocale(one.loc_);
      one.loc_ = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
      one.key_ = std::move(key);
      one.made_ = true;
    }
    return one;
  }
  ~Locale() {
    if (loc_) ::freelocale(loc_);
  }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

  // Whether the category has a real locale behind it.
  bool Named(int category) const {
    if (!loc_) return false;
    const char* name = ::nl_langinfo_l(_NL_LOCALE_NAME(category), loc_);
    if (!name || !*name) return false;
    return std::strcmp(name, "C") != 0 && std::strcmp(name, "POSIX") != 0 &&
           std::strncmp(name, "C.", 2) != 0;
  }
  // Call only after Named has returned true, since loc_ may be null here.
  const char* Item(nl_item item) const { return ::nl_langinfo_l(item, loc_); }

 private:
  Locale() = default;
  static std::string EnvironmentKey() {
    std::string key;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_MEASUREMENT", "LANG", "LOCPATH"}) {
      const char* v = std::getenv(name);
      // An unset variable gets a byte of its own to differ from an empty one, and the NUL after
      // each value keeps text from shifting between neighbours unnoticed.
      key += v ? v : "\x01";
      key += '\0';
    }
    return key;
  }
  locale_t loc_ = static_cast<locale_t>(0);
  std::string key_;
  bool made_ = false;
};

// UTF-8 to cp1252; the thin and narrow spaces some locales group digits with
// become the no-break space.
std::optional<std::string> ToAnsi(std::string_view utf8) {
  std::string fixed;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextUtf8(utf8, i);
    if (cp == 0x202F || cp == 0x2009 || cp == 0x2007) cp = 0xA0;
    AppendUtf8(fixed, cp);
  }
  bool exact = true;
  std::string ansi = Utf8ToCp1252(fixed, &exact);
  if (!exact) return std::nullopt;
  return ansi;
}

// A strftime format with the composite conversions spelled out.
std::string Expand(std::string_view fmt) {
  std::string out;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      out += fmt[i];
      continue;
    }
    // Flags are skipped and so dropped: "%-d.%-m.%Y" comes out as "%d.%m.%Y", the plain form
    // ToPicture knows.
    size_t j = i + 1;
    while (j < fmt.size() && (fmt[j] == '-' || fmt[j] == '_' || fmt[j] == '0' || fmt[j] == 'E' || fmt[j] == 'O')) ++j;
    if (j >= fmt.size()) break;
    switch (fmt[j]) {
      case 'D': out += "%m/%d/%y"; break;
      case 'F': out += "%Y-%m-%d"; break;
      case 'T': out += "%H:%M:%S"; break;
      case 'R': out += "%H:%M"; break;
      case 'r': out += "%I:%M:%S %p"; break;
      default:
        out += '%';
        out += fmt[j];
    }
    i = j;
  }
  return out;
}

// The date picture of a strftime date format ("%d.%m.%Y" -> "dd.MM.yyyy"),
// its separator and its order (0 month first, 1 day first, 2 year first).
struct DatePicture {
  std::string picture, separator;
  int order = -1;
};

// Plain text collects in literal and is flushed before the next field. For "%d/%m/%Y" the day sets
// order 1, the "/" flushed before the month becomes the separator, and the picture ends as
// "dd/MM/yyyy". A conversion with no picture form refuses the whole format.
std::optional<DatePicture> ToPicture(std::string_view fmt) {
  DatePicture d;
  std::string literal;
  auto flush = [&] {
    if (literal.empty()) return;
    bool letters = false;
    for (char c : literal) letters |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Text with letters is quoted so that it cannot read as a field: "%Y de %m" gives "yyyy' de
    // 'MM".
    d.picture += letters ? "'" + literal + "'" : literal;
    // Only text after a day, month or year counts: in "%a, %d.%m" the separator is ".", not ", ".
    if (d.separator.empty() && d.order >= 0) d.separator = literal;
    literal.clear();
  };
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      literal += fmt[i];
      continue;
    }
    if (++i >= fmt.size()) return std::nullopt;
    const char* piece = nullptr;
    int field = -1;
    switch (fmt[i]) {
      case 'd': piece = "dd"; field = 1; break;
      case 'e': piece = "d"; field = 1; break;
      case 'm': piece = "MM"; field = 0; break;
      case 'b': case 'h': piece = "MMM"; field = 0; break;
      case 'B': piece = "MMMM"; field = 0; break;
      case 'y': piece = "yy"; field = 2; break;
      case 'Y': piece = "yyyy"; field = 2; break;
      case 'a': piece = "ddd"; break;
      case 'A': piece = "dddd"; break;
      // This continues the outer loop, so the percent sign joins the pending text without a flush.
      case '%': literal += '%'; continue;
      default: return std::nullopt;
    }
    flush();
    d.picture += piece;
    if (d.order < 0 && field >= 0) d.order = field;
  }
  flush();
  if (d.order < 0) return std::nullopt;
  return d;
}

std::optional<DatePicture> ShortDate(const Locale& loc) {
  return ToPicture(Expand(loc.Item(D_FMT)));
}

}  // namespace

std::optional<std::string> IntlFromLocale(std::string_view key) {
  auto is = [&](const char* k) { return Cp1252CompareNoCase(key, k) == 0; };
  const Locale& loc = Locale::Current();
  if (is("sDecimal") || is("sThousand") || is("sList")) {
    if (!loc.Named(LC_NUMERIC)) return std::nullopt;
    auto decimal = ToAnsi(loc.Item(RADIXCHAR));
    if (is("sDecimal")) return decimal;
    if (is("sThousand")) return ToAnsi(loc.Item(THOUSEP));
    // Lists are separated by ';' where the comma is the decimal sign.
    return std::string(decimal && *decimal == "," ? ";" : ",");
  }
  if (is("sCurrency")) {
    if (!loc.Named(LC_MONETARY)) return std::nullopt;
    std::string_view s = loc.Item(CRNCYSTR);  // led by '-', '+' or '.' for its place
    if (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == '.')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    return ToAnsi(s);
  }
  if (is("iMeasure")) {
    if (!loc.Named(LC_MEASUREMENT)) return std::nullopt;
    const char* m = loc.Item(_NL_MEASUREMENT_MEASUREMENT);
    if (!m) return std::nullopt;
    // The item is a small number in a byte, not a digit character; 1 answers "0" and 2 answers
    // "1".
    if (m[0] == 1) return std::string("0");
    if (m[0] == 2) return std::string("1");
    return std::nullopt;
  }
  if (!loc.Named(LC_TIME)) return std::nullopt;
  if (is("sShortDate") || is("sDate") || is("iDate") || is("sLongDate")) {
    auto d = ShortDate(loc);
    if (!d) return std::nullopt;
    if (is("sShortDate")) return ToAnsi(d->picture);
    // A separator such as ". " is cut to "."; a format like "%Y%m%d" has none and gives no answer.
    if (is("sDate")) return d->separator.empty() ? std::nullopt : ToAnsi(d->separator.substr(0, 1));
    if (is("iDate")) return std::to_string(d->order);
    // The C library keeps no long date; it is built in the short date's order.
    switch (d->order) {
      case 0: return std::string("dddd, MMMM dd, yyyy");
      case 1: return std::string(d->separator == "." ? "dddd, d. MMMM yyyy" : "dddd, d MMMM yyyy");
      default: return std::string("dddd, yyyy MMMM dd");
    }
  }
  if (is("sTime") || is("iTime")) {
    std::string t = Expand(loc.Item(T_FMT));
    bool h24 = t.find("%H") != std::string::npos || t.find("%k") != std::string::npos;
    if (is("iTime")) return std::string(h24 ? "1" : "0");
    // The separator is the character after the hour letter: in "%H:%M:%S" the H is at 1 and the
    // ":" at 2. Another "%" there means the fields touch.
    size_t h = t.find_first_of("HIkl");
    if (h == std::string::npos || h + 1 >= t.size() || t[h + 1] == '%') return std::nullopt;
    return ToAnsi(t.substr(h + 1, 1));
  }
  if (is("s1159")) return ToAnsi(loc.Item(AM_STR));
  if (is("s2359")) return ToAnsi(loc.Item(PM_STR));
  return std::nullopt;
}

}  // namespace win::kernel
