// The abort poll and the status text inside long operations: the poll runs
// per object, per point batch or per cell batch, the status text per step.
#include <benchmark/benchmark.h>

#include <string>

#include "shell/Messages.h"
#include "shell/services/Abort.h"
#include "shell/services/MessageWindows.h"
#include "shell/services/Status.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

struct Windows {
  HWND frame, tool_bar, pane;
  Windows() {
    win::test::StartHeadless([](const std::string&) {});
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchFrame";
    RegisterClass(&wc);
    wc.lpfnWndProc = StatusTextWndProc;
    wc.lpszClassName = "ZCSStatic";
    RegisterClass(&wc);
    frame = win::test::StartWindow("BenchFrame", "Frame", WS_OVERLAPPEDWINDOW, {0, 0, 800, 600});
    tool_bar = CreateWindow("BenchFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 30, frame, HMENU(uint16_t{1}),
                            HINSTANCE(), nullptr);
    pane = CreateWindow("ZCSStatic", "Ready", WS_CHILD | WS_VISIBLE, 0, 570, 500, 24, frame, HMENU(uint16_t{905}),
                        HINSTANCE(), nullptr);
    win::test::PumpUntilIdle();
    StartupMessageWindows() = {frame, HWND(), tool_bar, pane, HFONT()};
  }
};

Windows& Setup() {
  static Windows w;
  return w;
}

}  // namespace

static void BM_CheckUserAbortEmptyQueue(benchmark::State& state) {
  Setup();
  ClearUserAbort();
  for (auto _ : state) benchmark::DoNotOptimize(CheckUserAbort());
}
BENCHMARK(BM_CheckUserAbortEmptyQueue);

static void BM_SetStatusText(benchmark::State& state) {
  Setup();
  int i = 0;
  for (auto _ : state) SetStatusText((++i & 1) ? "Reading cells..." : "Drawing page objects...");
}
BENCHMARK(BM_SetStatusText);

static void BM_SetStatusProgress(benchmark::State& state) {
  Setup();
  int i = 0;
  for (auto _ : state) SetStatusProgress(++i % 101, "Recalculating");
}
BENCHMARK(BM_SetStatusProgress);
