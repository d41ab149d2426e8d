// WIN.INI [intl] values answered from the user's locale (LC_ALL, LC_* and LANG
// as the C library reads them) when WIN.INI lacks them. The locale is opened
// with newlocale and read with nl_langinfo_l; the process stays in the C
// locale. A category in the C or POSIX locale answers nothing, so the
// program's own defaults apply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::kernel {

// sDecimal, sThousand, sList, sCurrency, sDate, sTime, iDate, iTime,
// sShortDate, sLongDate, s1159, s2359 and iMeasure, in cp1252; nothing for
// other keys or values with no cp1252 form.
std::optional<std::string> IntlFromLocale(std::string_view key);

}  // namespace win::kernel
