// The message queue as the program polls it: PeekMessage on an idle queue
// (the abort poll runs once per cell or point) and a posted round trip, with
// a frame of many child windows.
#include <benchmark/benchmark.h>

#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HWND MakeFrame(int children) {
  win::test::StartHeadless([](const std::string&) {});
  WNDCLASS wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "BenchWindow";
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  RegisterClass(&wc);
  HWND frame = win::test::StartWindow("BenchWindow", "Bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      {0, 0, 1000, 700});
  for (int i = 0; i < children; ++i)
    CreateWindow("BenchWindow", "", WS_CHILD | WS_VISIBLE, (i % 30) * 32, (i / 30) * 20, 30, 18, frame,
                 HMENU(static_cast<uint16_t>(i + 1)), HINSTANCE(), nullptr);
  UpdateWindow(frame);
  win::test::PumpUntilIdle();
  return frame;
}

void BM_IdlePeek(benchmark::State& state) {
  HWND frame = MakeFrame(static_cast<int>(state.range(0)));
  MSG m;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessage(&m, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  DestroyWindow(frame);
}
BENCHMARK(BM_IdlePeek)->Arg(1)->Arg(100)->Arg(600);

void BM_PostAndDispatch(benchmark::State& state) {
  HWND frame = MakeFrame(static_cast<int>(state.range(0)));
  MSG m;
  for (auto _ : state) {
    PostMessage(frame, WM_USER, 0, 0);
    PeekMessage(&m, HWND(), 0, 0, PM_REMOVE);
    DispatchMessage(&m);
  }
  DestroyWindow(frame);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(600);

void BM_InvalidateAndPaint(benchmark::State& state) {
  HWND frame = MakeFrame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(frame);
  }
  DestroyWindow(frame);
}
BENCHMARK(BM_InvalidateAndPaint)->Arg(1)->Arg(100);

}  // namespace

namespace {

// Moving one child among many: the exposure looks only at the windows near it.
void BM_MoveChild(benchmark::State& state) {
  HWND frame = MakeFrame(static_cast<int>(state.range(0)));
  HWND child = GetWindow(frame, GW_CHILD);
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % 200;
    MoveWindow(child, x, 500, 30, 18, TRUE);
  }
  win::test::PumpUntilIdle();
  DestroyWindow(frame);
}
BENCHMARK(BM_MoveChild)->Arg(1)->Arg(600);

}  // namespace
