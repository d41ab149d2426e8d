// The command and menu handlers of chart and spreadsheet windows, as the
// frame reaches them. They are weak references: a program built without a
// kind of window routes nothing to it.
#include "shell/FrameProcs.h"

int HandleChartCommand(HWND child, UINT id, LPARAM lp) __attribute__((weak));
int HandleSheetCommand(HWND child, UINT id, LPARAM lp) __attribute__((weak));
void UpdateChartMenus(HWND frame, HMENU menu) __attribute__((weak));
void UpdateSheetMenus(HWND frame, HMENU menu) __attribute__((weak));

ChildHandlers& AppChildHandlers() {
  static ChildHandlers handlers{HandleChartCommand, HandleSheetCommand, UpdateChartMenus, UpdateSheetMenus};
  return handlers;
}
