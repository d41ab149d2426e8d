// Message boxes keyed by string-table ids.
#include "base/MessageBox.h"

#include <cstdarg>
#include <string>

#include "res/misc.h"
#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int kFormatSize = 128;   // a loaded format: 127 characters
constexpr int kTextSize = 160;     // a formatted text: 159 characters
constexpr int kWarningSize = 256;  // a plain warning: 255 characters
constexpr int kNamedSize = 1024;   // a warning with a file name in it

int Box(HWND owner, const char* text, UINT style) {
  char caption[kFormatSize] = "";
  LoadString(HINSTANCE(), IDS_APP_NAME, caption, sizeof caption);
  return MessageBox(owner, text, caption, style);
}

}  // namespace

int MessageBoxId(HWND owner, UINT style, UINT id, ...) {
  char format[kFormatSize] = "";
  LoadString(HINSTANCE(), id, format, sizeof format);
  char text[kTextSize];
  va_list args;
  va_start(args, id);
  win::FormatN(text, sizeof text, format, args);
  va_end(args);
  return Box(owner, text, style);
}

int NoMemoryMessage() { return MessageBoxId(HWND(), MB_ICONWARNING, IDS_NO_MEMORY); }

int WarningId(UINT id) {
  char text[kWarningSize];
  if (LoadString(HINSTANCE(), id, text, sizeof text) <= 0) return 0;
  return Box(HWND(), text, MB_ICONWARNING);
}

void WarningIdOwner(HWND owner, UINT id) {
  char text[kWarningSize];
  if (LoadString(HINSTANCE(), id, text, sizeof text) > 0) Box(owner, text, MB_ICONWARNING);
}

void WarningIdString(UINT id, const char* name) {
  char format[kTextSize];
  if (LoadString(HINSTANCE(), id, format, sizeof format) <= 0) return;
  // The name is shown upper-cased; the caller's text, a path it goes on
  // using, stays as it is.
  std::string upper = name ? name : "";
  AnsiUpper(upper.data());
  char text[kNamedSize];
  win::FormatN(text, sizeof text, format, upper.c_str());
  Box(AppMessageWindows().frame, text, MB_ICONWARNING);
}

void WarningIdNamed(UINT id, const char* name) {
  if (!name || !*name) {
    WarningId(id);
    return;
  }
  char text[kWarningSize];
  if (LoadString(HINSTANCE(), id, text, sizeof text) <= 0) return;
  std::string upper = name;
  AnsiUpper(upper.data());
  std::string shown = std::string(text) + "\n\n" + upper;
  // Owned by the frame, as the named warnings above are: closing it gives the
  // frame back its keys.
  Box(AppMessageWindows().frame, shown.c_str(), MB_ICONWARNING);
}
