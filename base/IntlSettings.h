// The user's number, date and time conventions, read once at start-up from
// the [intl] section of WIN.INI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "win/classlib/Object.h"

class CIntlSettings : public CObject {
  DECLARE_DYNAMIC(CIntlSettings)

 public:
  static constexpr uint8_t kMetric = 0x01;

  // The defaults: ",", ".", "/", ":", ",", "AM", "PM", "M/d/yy",
  // "dddd, MMMM dd, yyyy", "$", not metric.
  CIntlSettings() = default;

  bool metric() const { return (flags & kMetric) != 0; }

  uint8_t flags = 0;
  char thousands_sign = ',';
  char decimal_sign = '.';
  char date_sign = '/';
  char time_sign = ':';
  char list_sign = ',';
  std::string am = "AM";
  std::string pm = "PM";
  std::string short_date = "M/d/yy";
  std::string long_date = "dddd, MMMM dd, yyyy";
  std::string currency = "$";
};

// The leading number of the text, the local decimal sign read as '.'.
// 1 when a number was read; *value is 0 otherwise.
int ParseLocalDouble(const char* text, double* value, const CIntlSettings& settings);

// Sets the defaults, then takes every value WIN.INI [intl] gives.
void ReadIntlSettings(CIntlSettings* settings);

// The program's one object: made at start-up and destroyed at exit. Creating
// it reads WIN.INI; when memory runs short there is none (false).
bool CreateAppIntlSettings();
void DestroyAppIntlSettings();
// The object, or null while there is none.
const CIntlSettings* AppIntlSettingsObject();
// The settings to use: the object, or the defaults while there is none
// (before start-up, after exit, out of memory, a part run without the
// application).
const CIntlSettings& AppIntlSettings();

namespace shell::testing {
// Puts a copy of the settings in use (or of `settings`) in the object's place
// for its scope, and puts back what was there (the object or none) after it.
class ScopedIntlSettings {
 public:
  ScopedIntlSettings();
  explicit ScopedIntlSettings(const CIntlSettings& settings);
  ~ScopedIntlSettings();
  ScopedIntlSettings(const ScopedIntlSettings&) = delete;
  ScopedIntlSettings& operator=(const ScopedIntlSettings&) = delete;
  // The settings in use, to change within the scope.
  CIntlSettings& get();

 private:
  std::unique_ptr<CIntlSettings> saved_;
};
}  // namespace shell::testing
