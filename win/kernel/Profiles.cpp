/*
 * Answers and edits INI settings through a cache of parsed files. Each call first turns the file
 * name into a host path, placing a bare name in the Windows directory, and then goes to the cached
 * file for that path: reads use its index, while writes and batches use the cached object itself.
 * The WIN.INI reads share the private-profile code but add two fallbacks, the user's locale for
 * [intl] and the default printer for the device entry.
 */
#include "win/kernel/Profiles.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "win/base/Cp1252.h"
#include "win/gdi/Printers.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/IntlLocale.h"
#include "win/kernel/ProfileCache.h"
#include "win/kernel/ProfileText.h"

namespace {

constexpr const char* kWinIni = "WIN.INI";

bool HasFolder(const char* file) { return std::strpbrk(file, "\\/:") != nullptr; }

// mkdir makes one level at a time, so each prefix is tried in turn: "/home", "/home/u", then
// "/home/u/.config". Counting from 1 keeps the leading slash from giving an empty name, and a
// level that exists already is passed over.
bool MakeFolders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A null or empty name has no path; readers then act as if the file were missing and writers
// answer FALSE. A bare name is joined in DOS form so that it takes the same conversion as a name
// with a folder.
std::optional<std::string> ProfileHostPath(const char* file) {
  if (!file || !*file) return std::nullopt;
  if (HasFolder(file)) return win::HostPath::ToHost(file);
  return win::HostPath::ToHost(win::HostPath::ToDos(win::WindowsDirectoryHost()) + "\\" + file);
}

// Lines can only be forged through a CR or LF in a name or value.
bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// Looked up in the parsed file, or nothing when the file cannot be read.
const win::kernel::ProfileIndex* ReadProfile(const char* file) {
  // The index belongs to the cache. Callers use it at once and keep only copies of what they find.
  std::optional<std::string> host = ProfileHostPath(file);
  return host ? &win::kernel::CachedProfile(*host).Index() : nullptr;
}

// Copies with the platform's cut to the buffer; answers the bytes copied.
int CopyCut(const std::string& s, char* buffer, int size) {
  // The size must be at least 1, or size - 1 would wrap to a huge count; GetString turns smaller
  // sizes away.
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, s.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// The keys "ab" and "cde" in a roomy buffer become ab NUL cde NUL NUL, and the answer is 7: each
// key's own NUL is counted, the closing one is not.
int CopyKeyList(const std::vector<std::string>& keys, char* buffer, int size) {
  // Room for the list's closing NUL is kept; a key that does not fit whole is cut.
  size_t cap = static_cast<size_t>(size);
  // A single byte cannot hold the two NULs that end a list, so it gets an empty string.
  if (cap < 2) {
    buffer[0] = '\0';
    return 0;
  }
  size_t at = 0;
  for (const std::string& k : keys) {
    if (at + k.size() + 2 > cap) {
      size_t n = cap - 2 - at;
      std::memcpy(buffer + at, k.data(), n);
      buffer[cap - 2] = '\0';
      buffer[cap - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + at, k.data(), k.size());
    at += k.size();
    buffer[at++] = '\0';
  }
  buffer[at] = '\0';
  return static_cast<int>(at);
}

// Parsing stops at the first character that is not a digit, so "12abc" gives 12 and "-5" gives 0.
UINT ParseProfileInt(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  uint64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + static_cast<unsigned>(value[i] - '0');
    // Holding n at the 32-bit maximum keeps the next n * 10 within 64 bits however many digits
    // follow.
    if (n > 0xFFFFFFFFu) n = 0xFFFFFFFFu;
  }
  return static_cast<UINT>(n);
}

std::optional<std::string> Lookup(LPCSTR section, LPCSTR key, LPCSTR file, bool intl) {
  const win::kernel::ProfileIndex* index = ReadProfile(file);
  std::optional<std::string> v = index ? index->Find(section, key) : std::nullopt;
  // The file's own entry wins. The locale is asked only when the key is missing, which includes a
  // file that cannot be read.
  if (!v && intl && win::Cp1252CompareNoCase(section, "intl") == 0) v = win::kernel::IntlFromLocale(key);
  return v;
}

int GetString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size, LPCSTR file,
              bool intl) {
  if (!buffer || size <= 0) return 0;
  if (!section) {
    buffer[0] = '\0';
    return 0;
  }
  // A listing shows only what the file holds: neither the default nor the locale's [intl] values
  // are added.
  if (!key) {
    const win::kernel::ProfileIndex* index = ReadProfile(file);
    return CopyKeyList(index ? index->Keys(section) : std::vector<std::string>(), buffer, size);
  }
  std::optional<std::string> v = Lookup(section, key, file, intl);
  return CopyCut(v ? *v : std::string(default_value ? default_value : ""), buffer, size);
}

UINT GetInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file, bool intl) {
  if (!section || !key) return static_cast<UINT>(default_value);
  std::optional<std::string> v = Lookup(section, key, file, intl);
  // The default stands for a missing key only; a value that is present but not numeric gives 0.
  return v ? ParseProfileInt(*v) : static_cast<UINT>(default_value);
}

}  // namespace

namespace win {
// Begin and end each look the file up by name, so both must be given a name that leads to the same
// host path.
void BeginProfileBatch(LPCSTR file) {
  if (std::optional<std::string> host = ProfileHostPath(file)) kernel::CachedProfile(*host).BeginBatch();
}

BOOL EndProfileBatch(LPCSTR file) {
  std::optional<std::string> host = ProfileHostPath(file);
  if (!host) return FALSE;
  if (!HasFolder(file) && !MakeFolders(WindowsDirectoryHost())) return FALSE;
  return kernel::CachedProfile(*host).EndBatch();
}

std::string WindowsDirectoryHost() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; when it is unset, empty or relative, .config under
  // the home folder is used.
  std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HostPath::Home() + "/.config";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/qdravimo";
}
}  // namespace win

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file) {
  return GetString(section, key, default_value, buffer, size, file, false);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file) {
  return GetInt(section, key, default_value, file, false);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return !key && !value;  // every write is already on its way to the disk
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
  std::optional<std::string> host = ProfileHostPath(file);
  if (!host) return FALSE;
  // The Windows directory may not exist before the first write, and a file can only be saved into
  // an existing folder. Folders that the caller names are not created.
  if (!HasFolder(file) && !MakeFolders(win::WindowsDirectoryHost())) return FALSE;
  return win::kernel::CachedProfile(*host).Set(section, key, value);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size) {
  // Without a printer of its own WIN.INI names the system's default one.
  std::string printer;
  // Only the default is replaced, so a device entry in WIN.INI still wins. The string is declared
  // outside this block because default_value points into it until GetString returns.
  if (section && key && strcasecmp(section, "windows") == 0 && strcasecmp(key, "device") == 0) {
    printer = win::gdi::DefaultPrinterEntry();
    default_value = printer.c_str();
  }
  return GetString(section, key, default_value, buffer, size, kWinIni, true);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value) {
  return GetInt(section, key, default_value, kWinIni, true);
}

// An [intl] or device entry written here hides the locale's or the printer's answer in later
// reads.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  std::string dos = win::HostPath::ToDos(win::WindowsDirectoryHost());
  // For a 10-character path the answer is 10 when it was copied and 11 when it was not.
  if (!win::HostPath::CopyOut(dos, buffer, size)) return static_cast<UINT>(dos.size() + 1);
  return static_cast<UINT>(dos.size());
}
