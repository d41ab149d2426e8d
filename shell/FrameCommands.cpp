// The commands the frame takes itself, before the active child sees them.
#include "base/Abort.h"
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "calc/dialogs/FunctionsDialog.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/SheetWindow.h"
#include "shell/AboutBox.h"
#include "shell/AppOptions.h"
#include "shell/Application.h"
#include "shell/FileCommands.h"
#include "shell/FrameProcs.h"
#include "shell/Help.h"
#include "shell/OptionsDialog.h"
#include "shell/PageWindow.h"
#include "shell/Preview.h"
#include "shell/Settings.h"
#include "win/user.h"

namespace {

// OK and Cancel are passed on only while the focus lies inside the tool bar. FALSE in the other
// cases leaves the command untaken.
BOOL ForwardToToolBar(UINT id) {
  HWND tool = GetDlgItem(AppFrame(), IDC_TOOL_BAR);
  HWND focus = GetFocus();
  // IsChild also holds for deeper descendants, so the climb from the focus below is sure to meet
  // the tool bar and end.
  if (!tool || !focus || !IsChild(tool, focus)) return FALSE;
  // The tool-bar control that holds the focus, or holds the edit that does.
  HWND control = focus;
  while (GetParent(control) != tool) control = GetParent(control);
  // The low word of lParam is the control's handle; the high word carries the control's id, where
  // a control's own WM_COMMAND has its notification code.
  SendMessage(tool, WM_COMMAND, id, MAKELPARAM(control.value, GetDlgCtrlID(control)));
  return TRUE;
}

// real_others names the other bars, whose present visibility LayoutFrame reads, and counted is
// this bar's own bit. Showing a hidden tool bar passes 0x80 | 0x20 | 0x01 = 0xA1; hiding it passes
// 0xA0, and the tool bar then takes no room.
void ToggleBar(HWND frame, int id, UINT real_others, UINT counted) {
  HWND bar = GetDlgItem(frame, id);
  if (!bar) return;
  const bool show = (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) == 0;
  // The bar's style still has its old state here, so its coming state goes in as a flag. With the
  // layout done first, the bar appears in room already made for it.
  LayoutFrame(frame, real_others | (show ? counted : 0));
  ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
}

// F3 in a spreadsheet window shows its chart's current page; in a chart
// window the chart's own command does.
BOOL SheetPreview() {
  // Once a spreadsheet window is active the command counts as taken, even if it has no document to
  // preview.
  HWND child = ActiveMdiChild();
  if (!child || ChildKind(child) != KIND_SHEET) return FALSE;
  if (CSheetWindow* sheet = SheetWindowObject(child); sheet && sheet->document) ShowFullScreenPreview(sheet->document);
  return TRUE;
}

// With no child in the MDI client the owner stays a null window.
void QuickStartCommand() {
  HWND owner = HWND();
  if (AppMdiClient() && GetWindow(AppMdiClient(), GW_CHILD)) owner = AppCurrentChart();
  RunQuickStart(owner);
}

}  // namespace

BOOL HandleFrameCommand(HWND frame, UINT id, LPARAM) {
  HWND client = AppMdiClient();
  switch (id) {
    case IDOK:
    case IDCANCEL:
      return ForwardToToolBar(id);
    case IDM_STOP_REDRAW:
      // Stop acts inside the abort poll, whatever kind of window is active.
      g_abortFlag = 1;
      return TRUE;
    case IDM_OPEN:
      OpenDocumentCommand(1, nullptr);
      return TRUE;
    case IDM_OPEN_CHART:
      OpenDocumentCommand(0, nullptr);
      return TRUE;
    case IDM_RECENT_FILE_FIRST:
    case IDM_RECENT_FILE_FIRST + 1:
    case IDM_RECENT_FILE_FIRST + 2:
    case IDM_RECENT_FILE_FIRST + 3:
      // The ids run on from the first, so IDM_RECENT_FILE_FIRST + 2 opens entry 2, counted from
      // zero.
      OpenRecentFile(static_cast<int>(id - IDM_RECENT_FILE_FIRST));
      return TRUE;
    case IDM_CLOSE_ALL:
      CloseAllDocuments();
      return TRUE;
    case IDM_EXIT:
      SendMessage(frame, WM_CLOSE, 0, 0);
      return TRUE;
    case IDM_ABOUT: ShowAboutBox(frame); return TRUE;
    case IDM_OPTIONS: RunOptionsDialog(g_appOptions); return TRUE;
    case IDM_HELP_CONTENTS:
    case IDM_HELP_BASICS:
    case IDM_HELP_HOW_DO_I:
    case IDM_HELP_GLOSSARY:
    case IDM_HELP_WINDOW:
    case IDM_HELP_SEARCH: ShowHelp(frame, id); return TRUE;
    case IDM_FULL_SCREEN_PREVIEW: return SheetPreview();
    case IDM_FUNCTIONS_REFERENCE: ChooseSpreadsheetFunction(nullptr, 0); return TRUE;
    case IDM_NEW: NewFileCommand(); return TRUE;
    case IDM_NEW_CHART: NewUntitledChart(); return TRUE;
    case IDM_POINTER_TOOL: SetCurrentTool(0); return TRUE;
    case IDM_TILE:
      SendMessage(client, WM_MDITILE, 0, 0);
      return TRUE;
    case IDM_CASCADE:
      SendMessage(client, WM_MDICASCADE, 0, 0);
      return TRUE;
    case IDM_ARRANGE:
      SendMessage(client, WM_MDIICONARRANGE, 0, 0);
      return TRUE;
    case IDM_QUICKSTART_AT_START:
      // The start-up form obeys the quickStart option and is taken either way; the plain command
      // below does not ask the option.
      if (g_appOptions && g_appOptions->quickStart) QuickStartCommand();
      return TRUE;
    case IDM_QUICKSTART:
      QuickStartCommand();
      return TRUE;
    case IDM_TOOL_BAR:
      ToggleBar(frame, IDC_TOOL_BAR, LAYOUT_REAL_ENTRYBAR | LAYOUT_REAL_MSGBAR, LAYOUT_TOOLBAR);
      return TRUE;
    case IDM_MSG_BAR:
      ToggleBar(frame, IDC_MSG_BAR, LAYOUT_REAL_TOOLBAR | LAYOUT_REAL_ENTRYBAR, LAYOUT_MSGBAR);
      return TRUE;
    default:
      return FALSE;
  }
}
