// The frame's window procedure: layout, command routing, the close,
// end-session and destroy sequences.
#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "docio/ChartClipboard.h"
#include "docio/ExchangeState.h"
#include "gfx/AppPalette.h"
#include "res/misc.h"
#include "shell/Application.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/Help.h"
#include "shell/InstanceLink.h"
#include "shell/Messages.h"
#include "shell/Settings.h"
#include "win/display/Display.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/user/Mdi.h"

namespace {

constexpr UINT kInstanceTimer = 0x5151;
constexpr UINT kInstancePollMs = 500;

// Reads each bar's own visible style bit, since IsWindowVisible would also report a bar as hidden
// whenever the frame is. The drawing tools bit is carried over from the current flags.
UINT RealBarFlags(HWND frame) {
  UINT flags = AppBarFlags() & BAR_DRAWINGTOOLS;
  HWND tool = GetDlgItem(frame, IDC_TOOL_BAR);
  HWND msg = GetDlgItem(frame, IDC_MSG_BAR);
  if (tool && (GetWindowLong(tool, GWL_STYLE) & WS_VISIBLE)) flags |= BAR_TOOLBAR;
  if (msg && (GetWindowLong(msg, GWL_STYLE) & WS_VISIBLE)) flags |= BAR_MSGBAR;
  return flags;
}

void SaveCloseSettings(HWND frame) {
  BeginSettingsBatch();  // ended by ExitInstance
  // The flags are brought up to date first, because the next line saves what AppBarFlags returns.
  SetBarFlags(RealBarFlags(frame));
  SaveBarSettings(frame, AppBarFlags());
  SaveMaximizeSetting(IsZoomed(frame) ? 1 : 0);
}

// Steps shared by close and end of session: 1 when the frame may go.
int MayEnd(HWND frame) {
  // The children are asked before the link check, so their questions may already have been
  // answered when a busy link stops the close.
  if (!QueryCloseAllChildren()) return 0;
  if (g_ddeBusyFlag) {
    MessageBoxId(frame, MB_ICONHAND, IDS_LINK_BUSY);
    return 0;
  }
  return 1;
}

void PaintFrame(HWND frame) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(frame, &ps);
  if (AppMdiClient() && IsWindowVisible(AppMdiClient())) {
    RECT rc;
    // The client's rectangle comes in screen coordinates and has to be turned into the frame's
    // before drawing.
    GetWindowRect(AppMdiClient(), &rc);
    POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
    ScreenToClient(frame, &tl);
    ScreenToClient(frame, &br);
    // Right and bottom edges lie one past the last pixel: an edge at 640 is drawn at 639.
    RECT r{tl.x, tl.y, br.x - 1, br.y - 1};
    DrawSunkenFrame(dc, &r, FALSE);
  }
  EndPaint(frame, &ps);
}

// A maximized child has its system menu box at the left of the frame's menu bar, just below the
// caption. With a frame border of 4 and a caption size of 18, the box starts 22 pixels below the
// window's top.
bool OnSystemMenuBox(HWND frame, LPARAM lp) {
  BOOL maximized = FALSE;
  if (!ActiveMdiChild(&maximized) || !maximized) return false;
  RECT wr;
  GetWindowRect(frame, &wr);
  // The signed cast keeps screen coordinates negative on a monitor left of or above the main one.
  int x = static_cast<int16_t>(LOWORD(lp)) - wr.left;
  int y = static_cast<int16_t>(HIWORD(lp)) - wr.top;
  int bx = GetSystemMetrics(SM_CXFRAME), by = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
  return x >= bx && x < bx + GetSystemMetrics(SM_CXSIZE) && y >= by && y < by + GetSystemMetrics(SM_CYSIZE);
}

// The frame gets the command first, then the handler for the active child's kind. What neither
// takes goes to DefFrameProc, which also serves the MDI window list.
LRESULT RouteCommand(HWND frame, WPARAM wp, LPARAM lp) {
  const UINT id = static_cast<UINT>(wp);
  if (HandleFrameCommand(frame, id, lp)) return 0;
  HWND child = ActiveMdiChild();
  ChildHandlers& h = AppChildHandlers();
  switch (ChildKind(child)) {
    case KIND_CHART:
      if (h.chartCommand && h.chartCommand(child, id, lp)) return 0;
      break;
    case KIND_SHEET:
      if (h.sheetCommand && h.sheetCommand(child, id, lp)) return 0;
      break;
    default:
      break;
  }
  return DefFrameProc(frame, AppMdiClient(), WM_COMMAND, wp, 0);
}

// The windows go with the frame; the interface font stays until start-up's
// resources are released.
void ForgetFrameWindows() {
  MessageWindows& windows = StartupMessageWindows();
  windows = MessageWindows{HWND(), HWND(), HWND(), HWND(), windows.normal_font};
}

}  // namespace

int QueryCloseAllChildren() {
  if (!AppMdiClient()) return 1;
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindow(c, GW_OWNER)) continue;  // icon titles
    // A nonzero answer counts as a refusal and ends the round, the opposite of what the frame
    // itself returns for this message.
    if (SendMessage(c, WM_QUERYENDSESSION, 0, 0)) return 0;
  }
  return 1;
}

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // Returning -1 makes the creation of the frame fail.
      if (!CreateFrameChildren(hwnd)) return -1;
      JoinInstanceRegistry(hwnd);
      // Other copies ask through the registry; on a screen, look for them now and then.
      if (!win::display::IsHeadless()) SetTimer(hwnd, kInstanceTimer, kInstancePollMs, nullptr);
      return 0;
    case WM_TIMER:
      if (wp != kInstanceTimer) break;
      PublishActiveDocument();
      ServeRaiseRequest();
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kInstanceTimer);
      LeaveInstanceRegistry();
      DragAcceptFiles(hwnd, FALSE);
      QuitHelp();
      // This only posts the quit message, so the step after it still runs.
      PostQuitMessage(0);
      ForgetFrameWindows();
      return 0;
    case WM_SIZE:
      if (wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) {
        // Returning here keeps DefFrameProc from stretching the MDI client over the whole client
        // area, bars included. A minimized frame needs no layout and goes to the default.
        LayoutFrame(hwnd, LAYOUT_REAL_ALL);
        return 0;
      }
      break;
    case WM_PAINT:
      PaintFrame(hwnd);
      return 0;
    case WM_CLOSE:
      if (!MayEnd(hwnd)) return 0;
      // Saved while the bars still exist, since their visibility is read from the windows. The
      // break then lets DefFrameProc destroy the frame.
      SaveCloseSettings(hwnd);
      break;
    case WM_QUERYENDSESSION:
      if (!MayEnd(hwnd)) return 0;
      SaveCloseSettings(hwnd);
      return 1;
    case WM_ENDSESSION:
      // The session goes on: what the query saved is written now.
      if (!wp) EndSettingsBatch();
      return 0;
    case WM_NCCALCSIZE:
      // Only the normal placement is recorded. Both forms of this message begin with a RECT at lp,
      // so the cast holds for either.
      if (!IsIconic(hwnd) && !IsZoomed(hwnd) && lp) RecordFramePlacement(*LParamToPtr<RECT>(lp));
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTSYSMENU && OnSystemMenuBox(hwnd, lp)) {
        // Posted, so the child closes after this double click has been handled.
        PostMessage(ActiveMdiChild(), WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (HWND child = ActiveMdiChild()) {
        // Moves the focus to the child and passes this key on, so the first keystroke is not lost.
        SetFocus(child);
        return SendMessage(child, msg, wp, lp);
      }
      return 0;
    case WM_COMMAND:
      return RouteCommand(hwnd, wp, lp);
    case WM_LBUTTONDOWN:
      // A click on the bare frame ends the page modes first, then the current tool; an empty slot
      // is skipped.
      if (auto end_modes = AppFrameServices().endActivePageModes) end_modes();
      if (auto end_tool = AppFrameServices().endCurrentTool) end_tool();
      return 0;
    case WM_PALETTECHANGED:
      // The current chart window adds its colour ramps again.
      if (AppActiveChild() && !AppPalette().realizing && AppCurrentChart())
        SendMessage(AppCurrentChart(), WM_PALETTECHANGED, wp, 0);
      return 0;
    // The chart copy's delayed formats, made when asked or before the
    // frame goes; an emptied clipboard forgets the copy.
    case WM_RENDERFORMAT: RenderClipboardFormat(static_cast<UINT>(wp), msg, kRenderToClipboard); return 0;
    case WM_RENDERALLFORMATS: RenderAllClipboardFormats(); return 0;
    case WM_DESTROYCLIPBOARD: ForgetClipboardCopy(); return 0;
    case WM_DROPFILES:
      // Without a reader the drop is only given back.
      if (auto open_drop = AppFrameServices().handleDroppedFile) open_drop(HDROP(static_cast<uint16_t>(wp)));
      else DragFinish(HDROP(static_cast<uint16_t>(wp)));
      return 0;
    case WM_INITMENU: {
      HWND child = ActiveMdiChild();
      ChildHandlers& h = AppChildHandlers();
      // The handler for the active child's kind prepares the menu each time it is about to open.
      int32_t kind = ChildKind(child);
      if (kind == KIND_CHART && h.chartMenus) h.chartMenus(hwnd, HMENU(static_cast<uint16_t>(wp)));
      if (kind == KIND_SHEET && h.sheetMenus) h.sheetMenus(hwnd, HMENU(static_cast<uint16_t>(wp)));
      return 0;
    }
    default:
      break;
  }
  // An MDI frame must pass unhandled messages here rather than to DefWindowProc, or its child
  // window handling stops working.
  return DefFrameProc(hwnd, AppMdiClient(), msg, wp, lp);
}
