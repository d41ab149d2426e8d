// A fresh HOME (and no XDG_CONFIG_HOME) for one test, removed afterwards; the
// current directory moves into it and back.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Save runs before either variable changes, and the destructor works back from those copies. HOME,
// XDG_CONFIG_HOME and the current directory belong to the whole process, so two instances may nest
// but must not overlap in any other order.
class TempHome {
 public:
  TempHome() {
    Save("HOME");
    Save("XDG_CONFIG_HOME");
    char tmpl[] = "/tmp/qdv-home-XXXXXX";
    // mkdtemp fills in the X's in place, which is why the template is a writable array and not a
    // literal.
    dir_ = ::mkdtemp(tmpl);
    ::setenv("HOME", dir_.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~TempHome() {
    // Step out before the folder is deleted, or the process would be left in a directory that no
    // longer exists.
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", xdg_);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }

  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) const {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(Path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  void Save(const char* name) {
    const char* v = std::getenv(name);
    (std::string(name) == "HOME" ? home_ : xdg_) = v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& v) {
    // No value means the variable was not set at all, so it is removed again rather than set to an
    // empty string.
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::string dir_;
  std::filesystem::path old_cwd_;
  std::optional<std::string> home_, xdg_;
};
