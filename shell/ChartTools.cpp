// The current tool of the chart windows: its buttons on the tool windows
// and the drawing window's class cursor that shows it.
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "win/user.h"

namespace {

constexpr int kToolAddGraph = 377;  // the one tool a spreadsheet window takes
constexpr int kToolCaption = 369;
constexpr int kToolExploreData = 430;
constexpr int kToolZoom = 709;
constexpr UINT kSetButton = WM_USER + 102;

// Only the tool commands below change these.
struct ToolChoice {
  int16_t current = 0;
  int16_t page = 0;
};
ToolChoice& Tools() {
  static ToolChoice tools;
  return tools;
}

HWND CurrentDrawWindow() {
  HWND chart = AppCurrentChart();
  return chart && IsWindow(chart) ? GetDlgItem(chart, IDC_PAGE_DRAW) : HWND();
}

void SetDrawCursor(AppCursor which) {
  if (HWND draw = CurrentDrawWindow()) SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(which).value);
}

}  // namespace

// The zoom tool's button is on the tool bar; the drawing tools' buttons
// belong to the drawing-tools window, which this program does not have yet.
void PressToolButton(int tool, bool down) {
  if (tool != kToolZoom) return;
  if (HWND bar = GetDlgItem(AppFrame(), IDC_TOOL_BAR)) SendMessage(bar, kSetButton, tool, down);
}

void EndActivePageModes() {
  HWND child = AppActiveChild();
  if (!child || !PageWindowDoc(child)) return;
  if (Tools().current == kToolExploreData) EndPointEdit();
  HWND draw = GetDlgItem(child, IDC_PAGE_DRAW);
  if (HWND editor = draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND()) SendMessage(editor, WM_CLOSE, 0, 0);
}

void EndCurrentTool() {
  if (!Tools().current) return;
  PressToolButton(Tools().current, false);
  PressToolButton(IDM_POINTER_TOOL, true);
  if (AppMdiClient() && GetWindow(AppMdiClient(), GW_CHILD)) SetDrawCursor(CURSOR_ARROW);
  Tools() = ToolChoice{};
}

int CurrentTool() { return Tools().current; }

int PageTool() { return Tools().page; }

void SetCurrentTool(int tool) {
  const bool again = tool == 0 || tool == Tools().current;
  EndActivePageModes();
  EndCurrentTool();
  HWND child = AppActiveChild();
  if (again || !child) return;
  if (!PageWindowDoc(child)) {
    if (tool != kToolAddGraph) return;
    PressToolButton(IDM_POINTER_TOOL, false);
    PressToolButton(tool, true);
    Tools().current = static_cast<int16_t>(tool);
    return;
  }
  Tools().current = Tools().page = static_cast<int16_t>(tool);
  PressToolButton(IDM_POINTER_TOOL, false);
  PressToolButton(tool, true);
  if (tool == kToolCaption) SetDrawCursor(CURSOR_21);
  if (tool == kToolExploreData) SetDrawCursor(CURSOR_11);
  if (tool == kToolZoom) SetDrawCursor(CURSOR_15);
}

namespace {
void UseTextEditorKeys(bool editor_focused) { SelectAccelTable(editor_focused ? ACCEL_EDITOR : ACCEL_FULL); }
}  // namespace

void RegisterChartTools() {
  AppFrameServices().useTextEditorKeys = UseTextEditorKeys;
  AppFrameServices().endCurrentTool = EndCurrentTool;
  AppFrameServices().endActivePageModes = EndActivePageModes;
}
