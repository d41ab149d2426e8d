// Locales for tests: the German one made loadable, and an environment
// variable set for one scope.
#pragma once

#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Makes the German locale loadable, generating it into a private folder when
// the system lacks it. Answers false when that cannot be done.
inline bool GermanLocale() {
  if (locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0))) {
    freelocale(l);
    return true;
  }
  std::string dir = "/tmp/qdv-locales-" + std::to_string(getuid());
  std::filesystem::create_directories(dir);
  if (!std::filesystem::exists(dir + "/de_DE.UTF-8")) {
    std::string cmd = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
  }
  ::setenv("LOCPATH", dir.c_str(), 1);
  locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (!l) return false;
  freelocale(l);
  return true;
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};
