// A fresh Windows directory (and start-up directory) per test, in a
// temporary folder, with the C locale so that WIN.INI alone answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Tests derive from this fixture and place their files through WindowsDir and StartDir before
// running the code under test.
class TempConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pattern is a writable array because mkdtemp fills in the X characters in place.
    char pattern[] = "/tmp/qdv-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/qdravimo");
    std::filesystem::create_directories(root_ + "/start");
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    ::setenv("LC_ALL", "C", 1);
    old_cwd_ = std::filesystem::current_path();
  }
  void TearDown() override {
    // The old directory is restored before the tree goes, since a test may have moved into it.
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(root_);
  }
  std::string WindowsDir() const { return root_ + "/qdravimo"; }
  std::string StartDir() const { return root_ + "/start"; }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Read(const std::string& path) {
    // A missing file reads as an empty string.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
  std::filesystem::path old_cwd_;
};
