// The tool bar in the running program, headless at 1024 x 768: a full
// repaint of each group with its fields and the attribute refresh, and a
// press and release on a plain button reaching the frame's WM_COMMAND.
#include <benchmark/benchmark.h>

#include "base/Abort.h"
#include "base/MessageWindows.h"
#include "bench/InProgram.h"
#include "res/misc.h"
#include "shell/ToolBar.h"

namespace {

HWND Bar() { return GetDlgItem(AppFrame(), IDC_TOOL_BAR); }

void BM_ToolBarRepaint(benchmark::State& state) {
  RunInProgram(state, "[Settings]\nQuickStart=0\n", [&] {
    SelectToolGroup(Bar(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
      InvalidateRect(Bar(), nullptr, FALSE);
      UpdateWindow(Bar());
      for (HWND c = GetWindow(Bar(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        InvalidateRect(c, nullptr, TRUE);
        UpdateWindow(c);
      }
    }
  });
}
BENCHMARK(BM_ToolBarRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The Stop button: its command only sets the abort flag, so the frame's
// part is what the tool bar itself costs.
void BM_ToolBarPressRelease(benchmark::State& state) {
  RunInProgram(state, "[Settings]\nQuickStart=0\n", [&] {
    RECT stop;
    GetToolButtonRect(Bar(), IDM_STOP_REDRAW, &stop);
    const LPARAM at = MAKELPARAM(stop.left + 4, stop.top + 4);
    for (auto _ : state) {
      SendMessage(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessage(Bar(), WM_LBUTTONUP, 0, at);
      UpdateWindow(Bar());
    }
    ClearUserAbort();
  });
}
BENCHMARK(BM_ToolBarPressRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
