// Benchmarks inside the running program: a fresh settings folder and
// runtime folder, WinMain on the headless display, the body run once the
// program is idle after start-up, then the frame closed.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "shell/Application.h"
#include "win/test/Harness.h"

// `settings` is the whole settings file the program starts with.
inline void RunInProgram(benchmark::State& state, const char* settings, const std::function<void()>& body) {
  char pattern[] = "/tmp/qdv-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return state.SkipWithError("no temporary folder");
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/qdravimo");
  std::filesystem::create_directories(root + "/run");
  ::chmod((root + "/run").c_str(), 0700);
  ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  if (FILE* ini = std::fopen((root + "/qdravimo.ini").c_str(), "w")) {
    std::fputs(settings, ini);
    std::fclose(ini);
  }
  win::test::StartHeadless([&](const std::string& why) { state.SkipWithError(why.c_str()); });
  shell::testing::ResetApplication();
  win::test::ScriptStep(
      [&] {
        body();
        SendMessage(AppFrame(), WM_CLOSE, 0, 0);
      },
      "benchmark");
  char line[] = "";
  WinMain(kProgramInstance, HINSTANCE(), line, SW_SHOWNORMAL);
  shell::testing::ResetApplication();
  std::filesystem::current_path(old_cwd);
  std::filesystem::remove_all(root);
}
