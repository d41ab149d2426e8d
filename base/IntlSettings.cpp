/*
 * Keeps one process-wide settings object, filled from the profile's [intl] section and dropped on
 * request. Readers go through AppIntlSettings, which falls back to built-in defaults, so they need
 * no null check. The test scope swaps the same pointer for a copy and swaps it back at its end.
 * ParseLocalDouble uses none of this state; it works from the settings it is given.
 */
#include "base/IntlSettings.h"

#include <cctype>
#include <cstdlib>
#include <new>

#include "win/classlib/Exceptions.h"
#include "win/kernel.h"

IMPLEMENT_DYNAMIC(CIntlSettings, CObject)

namespace {

constexpr const char* kIntl = "intl";

// An empty result leaves *sign alone, so the default set beforehand stands. Only the first
// character of a longer value is taken.
void ReadSign(const char* key, char* sign) {
  char value[8];
  if (GetProfileString(kIntl, key, "", value, sizeof value) > 0 && value[0]) *sign = value[0];
}

void ReadText(const char* key, std::string* text) {
  char value[256];
  if (GetProfileString(kIntl, key, "", value, sizeof value) > 0 && value[0]) *text = value;
}

}  // namespace

void ReadIntlSettings(CIntlSettings* s) {
  *s = CIntlSettings();
  if (GetProfileInt(kIntl, "iMeasure", 1) == 0) s->flags |= CIntlSettings::kMetric;
  ReadText("sCurrency", &s->currency);
  ReadSign("sThousand", &s->thousands_sign);
  ReadSign("sDecimal", &s->decimal_sign);
  ReadSign("sDate", &s->date_sign);
  ReadSign("sTime", &s->time_sign);
  ReadSign("sList", &s->list_sign);
  ReadText("s1159", &s->am);
  ReadText("s2359", &s->pm);
  ReadText("sShortDate", &s->short_date);
  ReadText("sLongDate", &s->long_date);
}

namespace {
std::unique_ptr<CIntlSettings> g_settings;
}  // namespace

bool CreateAppIntlSettings() {
  g_settings.reset();
  try {
    auto settings = std::unique_ptr<CIntlSettings>(new CIntlSettings());
    ReadIntlSettings(settings.get());
    // Published only after it has been read in full. After an exception the pointer is still empty
    // from the reset above, and the result is false.
    g_settings = std::move(settings);
  } catch (const CMemoryException&) {
  } catch (const std::bad_alloc&) {
  }
  return g_settings != nullptr;
}

void DestroyAppIntlSettings() { g_settings.reset(); }

const CIntlSettings* AppIntlSettingsObject() { return g_settings.get(); }

// The reference to the object holds only until the object is destroyed or created anew, so it
// should not be kept.
const CIntlSettings& AppIntlSettings() {
  static const CIntlSettings defaults;
  return g_settings ? *g_settings : defaults;
}

namespace shell::testing {

ScopedIntlSettings::ScopedIntlSettings() : ScopedIntlSettings(AppIntlSettings()) {}

// The default constructor passes a reference to the very object g_settings owns. Moving the
// pointer into saved_ keeps that object alive, so it can still be copied here.
ScopedIntlSettings::ScopedIntlSettings(const CIntlSettings& settings) : saved_(std::move(g_settings)) {
  g_settings.reset(new CIntlSettings(settings));
}

// Nested scopes must end in reverse order, so that each puts back what it found.
ScopedIntlSettings::~ScopedIntlSettings() { g_settings = std::move(saved_); }

CIntlSettings& ScopedIntlSettings::get() { return *g_settings; }

}  // namespace shell::testing

// With ',' as the decimal sign "1,5 cm" gives 1.5. Text after the number is ignored, null text
// counts as no number, and only the first 80 characters are looked at.
int ParseLocalDouble(const char* text, double* value, const CIntlSettings& settings) {
  char copy[81];
  int i = 0;
  for (; text && text[i] && i < 80; ++i) copy[i] = text[i] == settings.decimal_sign ? '.' : text[i];
  copy[i] = 0;
  // Only decimal numbers: no hexadecimal, infinity or NaN spellings.
  const char* p = copy;
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q)) &&
      !(*q == '.' && std::isdigit(static_cast<unsigned char>(q[1])))) {
    *value = 0;
    return 0;
  }
  // strtod would read "0x10" as 16; here the leading number is just the 0, which still counts as a
  // number read.
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
    *value = 0;
    return 1;
  }
  *value = std::strtod(p, nullptr);
  return 1;
}
