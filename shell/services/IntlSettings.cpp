/*
 * Fills the settings from the user's profile, starting from the defaults so that a missing or
 * empty entry keeps its default.
 */
#include "shell/services/IntlSettings.h"

#include "win/kernel.h"

IMPLEMENT_DYNAMIC(CIntlSettings, CObject)

namespace {

constexpr const char* kIntl = "intl";

void ReadSign(const char* key, char* sign) {
  // Just the first character of the entry is used as the sign.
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
  // Zero means metric; a missing entry reads as 1 and leaves the flag clear.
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

CIntlSettings& AppIntlSettings() {
  static CIntlSettings settings;
  return settings;
}
