// Number formats: the record, its template language and the parser that
// turns a template into one or two ready sections, and the format lists.
#pragma once

#include <cstdint>
#include <string>

#include "win/base.h"

enum NumberFormatCategory : uint8_t {
  kCategoryGeneral = 0,
  kCategoryNumber = 1,
  kCategoryCurrency = 2,
  kCategoryDate = 3,
  kCategoryTime = 4,
  kCategoryPercent = 5,
  kCategoryFraction = 6,
  kCategoryScientific = 7,
};

// NumberFormat flags.
constexpr uint8_t kFormatBuiltIn = 0x01;
// Parse state.
constexpr uint8_t kParseFilled = 0x01;
constexpr uint8_t kParseValid = 0x02;
constexpr uint8_t kParseGeneral = 0x04;
constexpr uint8_t kParseTwoSections = 0x08;
// Section kind flags.
constexpr uint8_t kSectionColour = 0x01;
constexpr uint8_t kSectionPercent = 0x02;
constexpr uint8_t kSectionDate = 0x04;
constexpr uint8_t kSectionTime = 0x08;
constexpr uint8_t kSectionFraction = 0x10;
constexpr uint8_t kSectionPowerOfTen = 0x20;
constexpr uint8_t kSectionThousands = 0x40;
constexpr uint8_t kSectionExponent = 0x80;
// Section sign flags.
constexpr uint8_t kSignDecimal = 0x01;
constexpr uint8_t kSignMantissaPlus = 0x02;
constexpr uint8_t kSignExponentPlus = 0x04;

constexpr int kTemplateMax = 127;
constexpr int kMaxNumberFormats = 256;  // a find-or-add past them answers -1

#pragma pack(push, 1)
struct NumberFormatSection {
  char mask[128];
  uint8_t kind;
  uint8_t sign;
  uint8_t denominator_digits;
  uint8_t min_integer_digits;
  uint8_t min_decimals;
  uint8_t decimals;
  uint8_t exponent_digits;
  double scale;
  COLORREF colour;
};

struct NumberFormat {
  uint8_t category;
  uint8_t flags;
  char template_text[128];
  uint8_t parse_state;
  NumberFormatSection positive;
  NumberFormatSection negative;
};
#pragma pack(pop)
static_assert(sizeof(NumberFormatSection) == 147);
static_assert(sizeof(NumberFormat) == 425);
static_assert(offsetof(NumberFormat, parse_state) == 130);
static_assert(offsetof(NumberFormat, negative) == 278);

// Templates are stored text: their decimal sign is always '.' and their
// thousands sign ',', whatever the international settings, so that a
// document matches its formats alike in every locale. Only the numbers a
// format shows, and the template as the user sees and types it, are local.
constexpr char kTemplateDecimalSign = '.';
constexpr char kTemplateThousandsSign = ',';
// A stored template in the local signs, and a typed one back in the stored
// signs; escaped characters stay as they are.
std::string TemplateForDisplay(const char* stored);
std::string TemplateFromEntry(const char* typed);

BOOL NumberFormatInit(NumberFormat* format, const char* template_text, int category, BOOL built_in);
BOOL ParseNumberFormat(NumberFormat* format);
BOOL ParseNumberFormatSection(NumberFormatSection* section);

// ---- The list: a HandleList of NumberFormat blocks --------------------------------
// The new index, or -1 after message 2246 (invalid) or "Insufficient memory".
int AddNumberFormat(HGLOBAL* list, const char* template_text, int category, BOOL built_in);
int FindNumberFormat(HGLOBAL list, const char* template_text);
BOOL NumberFormatListGet(HGLOBAL list, int index, NumberFormat* out);
// The 35 built-in formats.
HGLOBAL BuildDefaultNumberFormats();
int NumberFormatCategoryName(int category, char* buffer, int size);
// Finds or adds the template of a kind (1 "0", 2 decimals, 3 "e+00", 4 "E+00",
// 7 "10^00", 8 "x10^00"; any other: "General") in the list.
int FindOrAddNumberFormatIn(HGLOBAL* list, int kind, int decimals, int flags, const char* prefix, const char* suffix);
