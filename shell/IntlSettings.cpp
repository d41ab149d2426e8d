/*
 * Hands out the one shared CIntlSettings, built at the first call.
 */
#include "shell/IntlSettings.h"

CIntlSettings& AppIntlSettings() {
  static CIntlSettings settings;
  return settings;
}
