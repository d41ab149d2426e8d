// A small frame with a menu bar, a child window and a scroll bar: shows
// what the window system draws, headless (QDV_SNAPSHOT) or on a screen.
// With --self-click it clicks its own client area once it has painted, as
// the display would deliver a click, and quits on that click; --self-test
// first puts text on the clipboard and reads it back, resizes the screen and
// drops a file on itself, printing what it sees.
#include <cstdio>
#include <cstring>
#include <string>

#include "win/display/Display.h"
#include "win/kernel/ResourceTable.h"
#include "win/user/Backend.h"
#include "win/windows.h"

extern const win::ResourceTable sample_frame_resources;

namespace {

// The rich text another desktop program copied, as the clipboard offers it.
void PrintDesktopRichText(HWND hwnd) {
  // Stays "none" when the clipboard cannot be opened or holds no rich text.
  std::string rtf = "none";
  if (OpenClipboard(hwnd)) {
    if (HANDLE h = GetClipboardData(RegisterClipboardFormat("Rich Text Format"))) {
      HGLOBAL block(h.value);
      // The block belongs to the clipboard, so it is copied and unlocked but not freed. GlobalSize
      // may count bytes past the text; printing with %s stops at the first NUL.
      rtf.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
      GlobalUnlock(block);
    }
    CloseClipboard();
  }
  std::printf("rich text %s\n", rtf.c_str());
}

const HINSTANCE kInstance(uint16_t{0x51});
bool g_self_click = false;
bool g_self_test = false;
bool g_painted = false;
// The next step of the self-test, advanced by one on each timer tick.
int g_step = 0;

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    TextOut(hdc, 8, 8, "A child window", 14);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// In a self-run the first paint starts a timer, the timer's last step simulates a click, and the
// click destroys the frame, which posts the quit message. A user's click takes the same way out.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      CreateWindow("SampleChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 240, 120, hwnd,
                   HMENU(uint16_t{1}), kInstance, nullptr);
      SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC hdc = BeginPaint(hwnd, &ps);
      TextOut(hdc, 20, 160, "Click anywhere here to quit.", 28);
      EndPaint(hwnd, &ps);
      // Only the first paint reports and starts the timer, so later repaints do not restart the
      // run. The flush lets a program reading through a pipe see the line at once.
      if (!g_painted) {
        g_painted = true;
        std::printf("painted\n");
        std::fflush(stdout);
        if (g_self_click || g_self_test) SetTimer(hwnd, 1, 200, nullptr);
      }
      return 0;
    }
    case WM_TIMER: {
      // The child covers 20 to 259 across and 20 to 139 down, so this point lies on the frame's
      // own client area and the click reaches FrameProc.
      POINT p{300, 220};
      ClientToScreen(hwnd, &p);
      // The self-test takes steps 0, 1, 2 and then the click, 200 ms apart; with --self-click
      // alone the first tick goes straight to the click. If both are given, the self-test wins.
      switch (g_self_test ? g_step++ : 3) {
        case 0: {
          PrintDesktopRichText(hwnd);
          std::string back;
          win::user::Backend* b = win::user::CurrentBackend();
          bool ok = b && b->SetClipboardText("Quorvel Dravimo \xc3\xa9") && b->GetClipboardText(&back) &&
                    back == "Quorvel Dravimo \xc3\xa9";
          std::printf("clipboard %s\n", b ? (ok ? "ok" : "failed") : "none");
          win::display::SimulateResize(800, 600);
          return 0;
        }
        // The size is read one tick after the simulated resize.
        case 1:
          std::printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
          win::display::SimulateDrop(std::string(QDV_SAMPLE_SOURCE_DIR) + "/tools/sample_frame/sample.rc", p);
          return 0;
        // An idle tick between the drop and the click leaves time for WM_DROPFILES before the
        // window goes.
        case 2:
          return 0;
        default:
          // Stopped before the click so that no further tick can send another.
          KillTimer(hwnd, 1);
          win::display::SimulateClick(p);
          return 0;
      }
    }
    case WM_DROPFILES: {
      HDROP drop(static_cast<uint16_t>(wp));
      char name[260];
      DragQueryFile(drop, 0, name, sizeof name);
      // Index 0xFFFF asks for the number of files instead of a name.
      std::printf("dropped %u %s\n", DragQueryFile(drop, 0xFFFF, nullptr, 0), name);
      DragFinish(drop);
      return 0;
    }
    case WM_VSCROLL:
      if (wp == SB_LINEDOWN || wp == SB_LINEUP || wp == SB_THUMBPOSITION) {
        // The thumb's position comes in the low word of lp; a line step moves by 10, so from 40 a
        // line down gives 50.
        int pos = wp == SB_THUMBPOSITION ? LOWORD(lp) : GetScrollPos(hwnd, SB_VERT) + (wp == SB_LINEDOWN ? 10 : -10);
        SetScrollPos(hwnd, SB_VERT, pos, TRUE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      std::printf("clicked\n");
      std::fflush(stdout);
      DestroyWindow(hwnd);
      return 0;
    case WM_COMMAND:
      if (wp == 103) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

// Both classes are registered before the frame is created, because its WM_CREATE, sent from within
// CreateWindow, already makes the child. The resource table comes first, since the menu and the
// accelerators are looked up under kInstance.
int SampleMain(HINSTANCE, HINSTANCE, LPSTR command_line, int show) {
  g_self_click = std::strstr(command_line, "--self-click") != nullptr;
  g_self_test = std::strstr(command_line, "--self-test") != nullptr;
  win::RegisterResourceTable(kInstance, sample_frame_resources);
  WNDCLASS wc;
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hIcon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
  // A system colour used as a class brush is given plus 1, so that colour 0 differs from no brush.
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszMenuName = "SampleMenu";
  wc.lpszClassName = "SampleFrame";
  if (!RegisterClass(&wc)) return 1;
  // The same structure serves the child: its instance, cursor and icon carry over from the frame's
  // class.
  wc.lpfnWndProc = ChildProc;
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "SampleChild";
  if (!RegisterClass(&wc)) return 1;
  HWND frame = CreateWindow("SampleFrame", "Sample Frame", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 40, 30, 640, 420,
                            HWND(), HMENU(), kInstance, nullptr);
  if (!frame) return 1;
  DragAcceptFiles(frame, TRUE);
  HACCEL keys = LoadAccelerators(kInstance, "SampleKeys");
  ShowWindow(frame, show);
  UpdateWindow(frame);
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    // A translated key has already been sent as WM_COMMAND and must not be dispatched again.
    if (TranslateAccelerator(frame, keys, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  std::printf("quit at %u ms\n", static_cast<unsigned>(GetTickCount()));
  // GetMessage returns 0 on WM_QUIT, whose wParam is the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) { return win::display::RunProgram(SampleMain, argc, argv); }
