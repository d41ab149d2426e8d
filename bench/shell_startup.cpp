// Start-up of the whole program, headless: from WinMain to the first idle
// frame (with its bars, menus and message bar), then closing it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "shell/Application.h"
#include "win/test/Harness.h"

namespace {

// A fresh configuration, runtime and start-up folder for one benchmark.
class BenchRoot {
 public:
  explicit BenchRoot(benchmark::State& state) {
    char pattern[] = "/tmp/qdv-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
      state.SkipWithError("no temporary folder");
      return;
    }
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/qdravimo");
    std::filesystem::create_directories(root_ + "/run");
    ::chmod((root_ + "/run").c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  ~BenchRoot() {
    if (root_.empty()) return;
    shell::testing::ResetApplication();
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(root_);
  }
  bool ok() const { return !root_.empty(); }
  const std::string& path() const { return root_; }

 private:
  std::string root_;
  std::filesystem::path old_cwd_;
};

// Starts the program, lets it reach its first idle moment and closes it.
void StartAndClose(benchmark::State& state) {
  win::test::StartHeadless([&](const std::string& why) { state.SkipWithError(why.c_str()); });
  shell::testing::ResetApplication();
  win::test::ScriptStep([] { SendMessage(AppFrame(), WM_CLOSE, 0, 0); }, "close the frame");
  char line[] = "";
  benchmark::DoNotOptimize(WinMain(kProgramInstance, HINSTANCE(), line, SW_SHOWNORMAL));
}

void StartToIdleFrame(benchmark::State& state) {
  BenchRoot root(state);
  if (!root.ok()) return;
  std::ofstream(root.path() + "/qdravimo.ini") << "[Settings]\nQuickStart=0\n";
  for (auto _ : state) StartAndClose(state);
}
BENCHMARK(StartToIdleFrame)->Unit(benchmark::kMillisecond);

// A profile of about `megabytes`: the program's own keys, then many sections
// of gallery entries, the kind of file that grows over the years.
std::string BigProfile(int megabytes, const std::string& own) {
  std::string text = own;
  const size_t size = static_cast<size_t>(megabytes) << 20;
  for (int section = 0; text.size() < size; ++section) {
    text += "[Gallery" + std::to_string(section) + "]\r\n";
    for (int k = 0; k < 40; ++k)
      text += "Item" + std::to_string(k) + "=C:\\CHARTS\\GALLERY\\SAMPLE" + std::to_string(k) + ".QDC,1,2,3\r\n";
  }
  return text;
}

// Written with old times, as a settings file has: not one just changed.
void WriteOld(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), old, 0);
}

// The same with a big settings file and a big WIN.INI in the Windows directory.
void StartWithBigSettings(benchmark::State& state) {
  BenchRoot root(state);
  if (!root.ok()) return;
  const int mb = static_cast<int>(state.range(0));
  WriteOld(root.path() + "/qdravimo/qdravimo.ini", BigProfile(mb, "[Settings]\r\nQuickStart=0\r\nmaximize=1\r\n"));
  WriteOld(root.path() + "/qdravimo/WIN.INI", BigProfile(mb, "[intl]\r\nsDecimal=.\r\n"));
  for (auto _ : state) StartAndClose(state);
  state.counters["MB"] = mb;
}
BENCHMARK(StartWithBigSettings)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
