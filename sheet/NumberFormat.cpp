// The number-format record, its template parser and the format lists.
#include "sheet/NumberFormat.h"

#include <cctype>
#include <cstring>
#include <string>

#include "res/ssdlg.h"
#include "sheet/NamedColors.h"
#include "sheet/SheetStrings.h"
#include "base/HandleList.h"
#include "base/IntlSettings.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

bool IsDateLetter(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c == 'D' || c == 'M' || c == 'Q' || c == 'Y';
}

bool IsAmPm(const char* s) {
  return std::strlen(s) >= 5 && std::toupper((unsigned char)s[0]) == 'A' && std::toupper((unsigned char)s[1]) == 'M' &&
         s[2] == '/' && std::toupper((unsigned char)s[3]) == 'P' && std::toupper((unsigned char)s[4]) == 'M';
}

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return *a == *b;
}

// The index of the first unescaped c from `from` on, or npos.
size_t FindUnescaped(const std::string& s, char c, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s[i] == c) return i;
  }
  return std::string::npos;
}

// Takes the first [name] out of the text so that it is not shown. No bracket at all is fine; an
// unclosed one or an unknown name fails the section.
bool ReadColour(std::string& text, NumberFormatSection* section) {
  size_t open = FindUnescaped(text, '[');
  if (open == std::string::npos) return true;
  size_t close = text.find(']', open + 1);
  if (close == std::string::npos) return false;
  std::string name = text.substr(open + 1, close - open - 1);
  COLORREF colour;
  if (!FindNamedColorIn(name.c_str(), &colour)) return false;
  section->kind |= kSectionColour;
  section->colour = colour;
  text.erase(open, close - open + 1);
  return true;
}

// Date and time letters; false when a date/time section holds placeholders.
bool ReadDateTime(const std::string& text, NumberFormatSection* section) {
  uint8_t kind = 0;
  bool placeholders = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (IsAmPm(text.c_str() + i)) {
      kind |= kSectionTime;
      // With the loop's own step this passes the whole five-character marker, whose 'M's would
      // otherwise count as date letters.
      i += 4;
      continue;
    }
    if (IsDateLetter(c)) kind |= kSectionDate;
    if (c == 'h' || c == 'H') kind |= kSectionTime;
    if (c == '#' || c == '%' || c == '0' || c == '?' || c == '^') placeholders = true;
  }
  section->kind |= kind;
  // This also refuses number templates with unescaped date letters: 0 km fails for its 'm', while
  // 0 k\m passes.
  return !(kind && placeholders);
}

// Turns the number field into '#' characters and notes its digit counts and signs in the section,
// so that the formatter can put the finished number at the first '#'. The template #,##0.00 kg
// becomes ######## kg with one required integer digit, two required decimals and
// kSectionThousands. False only for a malformed fraction.
bool ReadNumberMask(std::string& text, NumberFormatSection* s, char decimal_sign, char thousands_sign) {
  bool started = false, after_decimal = false, in_exponent = false, fraction = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (i + 1 == text.size()) {
        text.erase(i);  // a '\' at the very end is ignored
        break;
      }
      ++i;
      continue;
    }
    if (c == '0') {
      if (in_exponent) {
        ++s->exponent_digits;
      } else if (after_decimal) {
        // A '0' is a required place and a '#' an optional one: 0.0## has three decimals, of which
        // one is required.
        ++s->min_decimals;
        ++s->decimals;
      } else {
        ++s->min_integer_digits;
      }
      text[i] = '#';
      started = true;
    } else if (c == '#') {
      if (after_decimal && !in_exponent) ++s->decimals;
      started = true;
    } else if (c == thousands_sign && started) {
      s->kind |= kSectionThousands;
      text[i] = '#';
    } else if (c == decimal_sign && !after_decimal && !in_exponent) {
      s->sign |= kSignDecimal;
      after_decimal = true;
      started = true;
      text[i] = '#';
    } else if (c == '+') {
      s->sign |= in_exponent ? kSignExponentPlus : kSignMantissaPlus;
      text[i] = '#';
      started = true;
    } else if ((c == 'E' || c == 'e') && started && !in_exponent) {
      // The letter stays in the mask, where it tells FormatExponent to turn from the mantissa to
      // the exponent.
      in_exponent = true;
      s->kind |= kSectionExponent;
    } else if (c == 'x' && started && !in_exponent) {
      size_t j = i + 1;
      while (j < text.size() && text[j] == ' ') ++j;
      if (text.compare(j, 2, "10") != 0) break;  // a literal: the field ends here
      in_exponent = true;
      s->kind |= kSectionExponent;
      // Lands on the '0' of the 10, so that it is not read as a placeholder.
      i = j + 1;
    } else if (c == '1' && i + 1 < text.size() && text[i + 1] == '0') {
      ++i;  // "10" is literal text
    } else if (c == '^') {
      in_exponent = true;
      s->kind |= kSectionExponent | kSectionPowerOfTen;
    } else if (c == '?') {
      if (after_decimal || in_exponent || fraction) return false;
      size_t j = i;
      while (j < text.size() && text[j] == '?') ++j;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j >= text.size() || text[j] != '/') return false;
      ++j;
      while (j < text.size() && text[j] == ' ') ++j;
      int digits = 0;
      while (j < text.size() && text[j] == '?') ++j, ++digits;
      if (digits == 0) return false;
      s->denominator_digits = static_cast<uint8_t>(digits);
      s->kind |= kSectionFraction;
      for (size_t k = i; k < j; ++k) text[k] = '#';
      fraction = true;
      started = true;
      i = j - 1;
    } else if (c == ' ') {
      // a blank never ends the field
    } else if (started) {
      break;  // the rest of the section is a literal suffix
    }
  }
  return true;
}

// Cuts the text to room - 1 characters and closes it with a zero; a null source gives an empty
// text. room must be at least 1.
void CopyCut(char* dest, size_t room, const char* src) {
  size_t n = src ? std::min(std::strlen(src), room - 1) : 0;
  if (n) std::memcpy(dest, src, n);
  dest[n] = 0;
}

bool IsGeneral(const char* text) {
  char general[32] = "General";
  SheetString(IDS_TEMPLATE_GENERAL, general, sizeof general);
  return EqualsNoCase(text, general);
}

// Swaps the signs of a template outside escapes, in one pass so that two
// signs may trade places.
std::string SwapTemplateSigns(const char* text, char decimal_from, char thousands_from, char decimal_to,
                              char thousands_to) {
  std::string s = text ? text : "";
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == decimal_from) {
      s[i] = decimal_to;
    } else if (s[i] == thousands_from) {
      s[i] = thousands_to;
    }
  }
  return s;
}

}  // namespace

// Reads the raw template from s->mask and writes the rewritten mask back, so it must not run twice
// on one section: the required zeros would already be '#'. Kind, sign and digit counts are only
// added to, so the caller has to zero them first.
static BOOL ParseSection(NumberFormatSection* s, char decimal_sign, char thousands_sign) {
  std::string text(s->mask, strnlen(s->mask, sizeof s->mask));
  s->scale = 1.0;
  // Comes first because letters in a colour name could pass for date letters.
  if (!ReadColour(text, s)) return FALSE;
  for (size_t i = FindUnescaped(text, '%'); i != std::string::npos; i = FindUnescaped(text, '%', i + 1)) {
    // Each unescaped '%' counts, so two of them multiply by 10000. The signs stay in the mask as
    // text.
    s->scale *= 100.0;
    s->kind |= kSectionPercent;
  }
  if (!ReadDateTime(text, s)) return FALSE;
  if (!(s->kind & (kSectionDate | kSectionTime)) && !ReadNumberMask(text, s, decimal_sign, thousands_sign))
    return FALSE;
  CopyCut(s->mask, sizeof s->mask, text.c_str());
  return TRUE;
}

// Stored templates use fixed signs whatever the international settings are; the user's signs come
// in when a number is formatted.
BOOL ParseNumberFormatSection(NumberFormatSection* s) {
  return ParseSection(s, kTemplateDecimalSign, kTemplateThousandsSign);
}

std::string TemplateForDisplay(const char* stored) {
  const CIntlSettings& intl = AppIntlSettings();
  return SwapTemplateSigns(stored, kTemplateDecimalSign, kTemplateThousandsSign, intl.decimal_sign,
                           intl.thousands_sign);
}

std::string TemplateFromEntry(const char* typed) {
  const CIntlSettings& intl = AppIntlSettings();
  return SwapTemplateSigns(typed, intl.decimal_sign, intl.thousands_sign, kTemplateDecimalSign,
                           kTemplateThousandsSign);
}

BOOL ParseNumberFormat(NumberFormat* f) {
  // A parsed record is not read again, so code that changes template_text must clear kParseValid
  // for the change to count.
  if (f->parse_state & kParseValid) return TRUE;
  f->parse_state &= ~(kParseGeneral | kParseTwoSections);
  if (IsGeneral(f->template_text)) {
    f->parse_state |= kParseValid | kParseGeneral;
    return TRUE;
  }
  std::memset(&f->positive, 0, sizeof f->positive);
  std::memset(&f->negative, 0, sizeof f->negative);
  std::string text(f->template_text, strnlen(f->template_text, sizeof f->template_text));
  // Only the first unescaped ';' splits; a later one stays in the negative section.
  size_t split = FindUnescaped(text, ';');
  if (split != std::string::npos) {
    f->parse_state |= kParseTwoSections;
    CopyCut(f->negative.mask, sizeof f->negative.mask, text.c_str() + split + 1);
    text.erase(split);
  }
  CopyCut(f->positive.mask, sizeof f->positive.mask, text.c_str());
  // On failure kParseValid stays off, and FormatNumber then shows values as General.
  if (!ParseNumberFormatSection(&f->positive)) return FALSE;
  if ((f->parse_state & kParseTwoSections) && !ParseNumberFormatSection(&f->negative)) return FALSE;
  f->parse_state |= kParseValid;
  return TRUE;
}

BOOL NumberFormatInit(NumberFormat* f, const char* template_text, int category, BOOL built_in) {
  std::memset(f, 0, sizeof *f);
  f->category = static_cast<uint8_t>(category);
  f->flags = built_in ? kFormatBuiltIn : 0;
  CopyCut(f->template_text, sizeof f->template_text, template_text);
  f->parse_state = kParseFilled;
  return ParseNumberFormat(f);
}

// Returns the index of the new last item, or -1 after telling the user. The block joins the list
// before its template is parsed, so an invalid one has to be taken out again and freed.
int AddNumberFormat(HGLOBAL* list, const char* template_text, int category, BOOL built_in) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NumberFormat));
  if (!block || !HandleListAppend(list, block)) {
    GlobalFree(block);
    NoMemoryMessage();
    return -1;
  }
  BOOL valid;
  {
    // The inner scope ends the lock before the block may be freed.
    DataLock<NumberFormat> f(block);
    valid = f && NumberFormatInit(f.get(), template_text, category, built_in);
  }
  if (!valid) {
    MessageBoxId(AppMessageWindows().frame, kExclamationBox, IDS_FORMAT_INVALID);
    HandleListRemove(list, block);
    GlobalFree(block);
    return -1;
  }
  return HandleListCount(*list) - 1;
}

// Compares the stored text exactly, case included, so a template typed by the user has to go
// through TemplateFromEntry first. The index counts from the head of the list, like the one
// AddNumberFormat returns.
int FindNumberFormat(HGLOBAL list, const char* template_text) {
  int index = 0;
  for (HGLOBAL n = list; n; n = HandleListNext(n), ++index) {
    HGLOBAL item = HandleListItem(n);
    DataLock<const NumberFormat> f(item);
    if (f && std::strncmp(f->template_text, template_text, sizeof f->template_text) == 0) return index;
  }
  return -1;
}

BOOL NumberFormatListGet(HGLOBAL list, int index, NumberFormat* out) {
  if (index < 0) return FALSE;
  HGLOBAL item = HandleListNth(list, index);
  DataLock<const NumberFormat> f(item);
  if (!f) return FALSE;
  std::memcpy(out, f.get(), sizeof *out);
  return TRUE;
}

HGLOBAL BuildDefaultNumberFormats() {
  struct Row {
    uint8_t category;
    UINT first, last;
  };
  // Each row is an inclusive run of string ids, so the ids between first and last must belong to
  // the same category. The order of the rows fixes the order in the list, with General first.
  static const Row kRows[] = {
      {0, IDS_TEMPLATE_GENERAL, IDS_TEMPLATE_GENERAL},
      {1, IDS_TEMPLATE_INTEGER, IDS_TEMPLATE_THOUSANDS_FIXED_RED},
      {2, IDS_TEMPLATE_CURRENCY, IDS_TEMPLATE_CURRENCY_FIXED_RED},
      {5, IDS_TEMPLATE_PERCENT, IDS_TEMPLATE_PERCENT_FIXED},
      {7, IDS_TEMPLATE_SCIENTIFIC, IDS_TEMPLATE_TIMES_POWER_OF_TEN},
      {6, IDS_TEMPLATE_FRACTION, IDS_TEMPLATE_FRACTION_2},
      {3, IDS_TEMPLATE_SHORT_DATE, IDS_TEMPLATE_QUARTER_WORD_YEAR},
      {3, IDS_TEMPLATE_QUARTER_LONG_YEAR, IDS_TEMPLATE_QUARTER_LONG_YEAR},
      {4, IDS_TEMPLATE_TIME_AM_PM, IDS_TEMPLATE_TIME_SECONDS},
  };
  HGLOBAL list = HGLOBAL();
  for (const Row& row : kRows)
    for (UINT id = row.first; id <= row.last; ++id) {
      char text[128];
      if (SheetString(id, text, sizeof text) <= 0) continue;
      if (AddNumberFormat(&list, text, row.category, TRUE) < 0) return list;
    }
  return list;
}

int NumberFormatCategoryName(int category, char* buffer, int size) {
  if (size <= 0) return 0;
  // Emptied first, so that a category outside 0 to 7 leaves an empty name.
  buffer[0] = 0;
  if (category < 0 || category > 7) return 0;
  return SheetString(IDS_CATEGORY_ALL + category, buffer, size);
}

// Composes a template from its parts, then reuses an equal one or adds it. Kind 2 with two
// decimals and flag 0x10 gives #,##0.00, kind 8 with one decimal gives 0.0x10^00, and an unlisted
// kind gives General. The result is -1 when the list is full or the format cannot be added.
int FindOrAddNumberFormatIn(HGLOBAL* list, int kind, int decimals, int flags, const char* prefix,
                            const char* suffix) {
  std::string body, fraction;
  if (decimals > 0) fraction = kTemplateDecimalSign + std::string(size_t(std::min(decimals, 100)), '0');
  int category = kCategoryScientific;
  switch (kind) {
    case 1:
    case 2:
      category = kCategoryNumber;
      body = (flags & 0x10) ? "#,##0" : "0";
      if (kind == 2) body += fraction;
      break;
    case 3: body = "0" + fraction + "e+00"; break;
    case 4: body = "0" + fraction + "E+00"; break;
    case 7: body = "10^00"; break;
    case 8: body = "0" + fraction + "x10^00"; break;
    default: category = kCategoryGeneral; break;
  }
  std::string text;
  if (category == kCategoryGeneral) {
    char general[32] = "General";
    SheetString(IDS_TEMPLATE_GENERAL, general, sizeof general);
    text = general;
  } else {
    // Prefix and suffix are parsed together with the body, so a literal letter such as 'd' or 'm'
    // must arrive escaped.
    text = (prefix ? prefix : "") + body + (suffix ? suffix : "");
  }
  // Cut before the search, so that the same text is looked for and added.
  if (text.size() > kTemplateMax) text.resize(kTemplateMax);
  int index = FindNumberFormat(*list, text.c_str());
  if (index >= 0) return index;
  // Attribute blocks and cell styles hold the index in a byte.
  if (HandleListCount(*list) >= kMaxNumberFormats) return -1;
  return AddNumberFormat(list, text.c_str(), category, FALSE);
}
