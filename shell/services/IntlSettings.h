// The user's number, date and time conventions, read once at start-up from
// the [intl] section of WIN.INI.
#pragma once

#include <cstdint>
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

// Sets the defaults, then takes every value WIN.INI [intl] gives.
void ReadIntlSettings(CIntlSettings* settings);

// The program's settings: defaults until start-up reads them; tests may
// overwrite them.
CIntlSettings& AppIntlSettings();
