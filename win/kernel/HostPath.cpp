#include "win/kernel/HostPath.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "win/base/Cp1252.h"

namespace win {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string HostCwd() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// The root already ends in a slash, so "/" and "a" give "/a", while "/home" and "a" give
// "/home/a".
std::string JoinHost(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path != "/") path += '/';
  path += name;
  return path;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Names that had no cp1252 form: (host directory, upper-cased DOS name) -> host name.
std::map<std::pair<std::string, std::string>, std::string>& Unmappable() {
  static auto* table = new std::map<std::pair<std::string, std::string>, std::string>();
  return *table;
}

std::string UpperDos(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(Cp1252Upper(static_cast<uint8_t>(c)));
  return u;
}

// The host name in `dir` that the DOS component `dos` stands for, or nothing.
std::optional<std::string> FindInDir(const std::string& dir, const std::string& dos) {
  auto it = Unmappable().find({dir, UpperDos(dos)});
  // A remembered name whose file has since gone is passed over, and the scan below decides.
  if (it != Unmappable().end() && Exists(JoinHost(dir, it->second))) return it->second;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (Cp1252CompareNoCase(Utf8ToCp1252(e->d_name), dos) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Splits a path into components, applying "." and ".." (never above the root).
std::vector<std::string> Components(std::string_view path, std::vector<std::string> base = {}) {
  std::vector<std::string> parts = std::move(base);
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSep(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !IsSep(path[j])) ++j;
    std::string_view part = path.substr(i, j - i);
    // ".." works on the text alone: base {a, b} with "..\..\..\c" gives {c}, the third one finding
    // nothing to drop.
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = j;
  }
  return parts;
}

// The drive letter and the components below its root of an absolute host path.
std::pair<char, std::vector<std::string>> DosPlace(const std::string& host) {
  std::vector<std::string> abs = Components(host);
  std::vector<std::string> home = Components(HostPath::Home());
  // Whole components are compared: with the home /home/u, /home/u/x is C with {x}, but /home/u2 is
  // Z with {home, u2}.
  if (abs.size() >= home.size() && std::equal(home.begin(), home.end(), abs.begin()))
    return {'C', std::vector<std::string>(abs.begin() + home.size(), abs.end())};
  return {'Z', abs};
}

}  // namespace

std::string HostPath::Home() {
  const char* h = std::getenv("HOME");
  if (!h || h[0] != '/') {
    passwd* pw = ::getpwuid(::getuid());
    h = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "/";
  }
  std::string home(h);
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::optional<std::string> HostPath::ToHost(std::string_view dos) {
  if (dos.empty()) return std::nullopt;
  if (dos.size() >= 2 && IsSep(dos[0]) && IsSep(dos[1])) return std::nullopt;  // no network names
  auto [cwd_drive, cwd_parts] = DosPlace(HostCwd());
  char drive = cwd_drive;
  if (dos.size() >= 2 && dos[1] == ':') {
    drive = static_cast<char>(Cp1252Upper(static_cast<uint8_t>(dos[0])));
    if (drive != 'C' && drive != 'Z') return std::nullopt;
    dos.remove_prefix(2);
  }
  std::vector<std::string> base;
  // Only a path on the current directory's drive starts from that directory. From C:\doc,
  // "C:a.txt" means C:\doc\a.txt, while "Z:a.txt" starts at the root of Z.
  if (dos.empty() || !IsSep(dos[0])) {
    if (drive == cwd_drive) base = cwd_parts;
  }
  std::vector<std::string> parts = Components(dos, std::move(base));
  std::string host = drive == 'C' ? Home() : "/";
  // Each component as it exists on the host: in the case given, else in
  // whatever case the directory has it; past the first missing one, as given.
  bool searching = true;
  for (const std::string& part : parts) {
    std::string name = Cp1252ToUtf8(part);
    // The given case is tried first, so a directory holding both "a" and "A" still yields the one
    // asked for.
    if (searching && !Exists(JoinHost(host, name))) {
      if (auto found = FindInDir(host, part))
        name = *found;
      else
        searching = false;
    }
    host = JoinHost(host, name);
  }
  return host;
}

std::string HostPath::ToDos(std::string_view host) {
  std::string abs(host);
  if (abs.empty() || abs[0] != '/') abs = JoinHost(HostCwd(), abs);
  auto [drive, parts] = DosPlace(abs);
  std::string dos(1, drive);
  dos += ":\\";
  // dir follows the host's own spelling, as it is the half of the table key that FindInDir looks
  // up.
  std::string dir = drive == 'C' ? Home() : "/";
  for (size_t i = 0; i < parts.size(); ++i) {
    bool exact = true;
    std::string name = Utf8ToCp1252(parts[i], &exact);
    // Two names in one directory with the same cp1252 form share a key, so the one converted last
    // wins.
    if (!exact) Unmappable()[{dir, UpperDos(name)}] = parts[i];
    if (i) dos += '\\';
    dos += name;
    dir = JoinHost(dir, parts[i]);
  }
  return dos;
}

bool HostPath::CopyOut(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  if (text.size() + 1 > size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace win
