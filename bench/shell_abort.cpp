// The abort poll and the status text inside long operations: the poll runs
// per object, per point batch or per cell batch, the status text per step.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Headless.h"
#include "shell/Messages.h"
#include "base/Abort.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "win/base/Clock.h"
#include "win/base/ScriptPump.h"
#include "win/test/Harness.h"
#include "win/user/Queue.h"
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

// The bare poll as a long drawing makes it, nothing queued, on the headless
// display kept polling as the curve benchmarks keep it: with the tool bar
// (the Stop click scan and the Esc peek) or without (the Esc peek only); on
// the virtual clock, or on the wall clock as a program that never opened the
// display runs (the curve benchmarks do).
static void BM_CheckUserAbortIdle(benchmark::State& state) {
  Windows& w = Setup();
  StartupMessageWindows().tool_bar = state.range(0) ? w.tool_bar : HWND();
  if (state.range(1)) win::clock::UseWall();
  // The poll above without the idle hook may have run into the hang detector.
  win::script::Clear();
  win::user::ResetQueue();
  KeepHeadlessPolling();
  ClearUserAbort();
  for (auto _ : state) benchmark::DoNotOptimize(CheckUserAbort());
  win::user::SetIdleHook(nullptr);
  win::clock::UseVirtual(win::clock::Now64());
  StartupMessageWindows().tool_bar = w.tool_bar;
}
BENCHMARK(BM_CheckUserAbortIdle)->ArgNames({"tool_bar", "wall_clock"})->ArgsProduct({{0, 1}, {0, 1}});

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
