// Start-up of the whole program, headless: from WinMain to the first idle
// frame (with its bars, menus and message bar), then closing it.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/AppState.h"
#include "shell/Application.h"
#include "win/test/Harness.h"

namespace {

void StartToIdleFrame(benchmark::State& state) {
  char pattern[] = "/tmp/qdv-bench-XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/qdravimo");
  std::filesystem::create_directories(root + "/run");
  ::chmod((root + "/run").c_str(), 0700);
  ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  std::ofstream(root + "/qdravimo.ini") << "[Settings]\nQuickStart=0\n";
  for (auto _ : state) {
    win::test::StartHeadless([&](const std::string& why) { state.SkipWithError(why.c_str()); });
    shell::testing::ResetApplication();
    win::test::ScriptStep([] { SendMessage(g_appState.frame, WM_CLOSE, 0, 0); }, "close the frame");
    char line[] = "";
    benchmark::DoNotOptimize(WinMain(kProgramInstance, HINSTANCE(), line, SW_SHOWNORMAL));
  }
  shell::testing::ResetApplication();
  std::filesystem::current_path(old_cwd);
  std::filesystem::remove_all(root);
}
BENCHMARK(StartToIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
