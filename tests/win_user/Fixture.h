// A frame with a menu bar, a child window and a vertical scroll bar, run
// headless, recording the messages the tests look at.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "win/test/Harness.h"
#include "win/windows.h"

namespace fixture {

// One message as the window procedure received it, with its parameters still packed.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// One log shared by all windows and tests of the program, which is why SetUp empties it.
inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// Only the messages listed here reach the log. A test that looks for another one finds nothing,
// even if it was sent, until it is added.
inline bool Recorded(UINT msg) {
  switch (msg) {
    case WM_COMMAND: case WM_SYSCOMMAND: case WM_INITMENU: case WM_INITMENUPOPUP: case WM_MENUSELECT:
    case WM_VSCROLL: case WM_HSCROLL: case WM_TIMER: case WM_PAINT: case WM_KEYDOWN: case WM_CHAR:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_CREATE: case WM_DESTROY:
    case WM_NCDESTROY: case WM_NCLBUTTONDBLCLK: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ACTIVATE: case WM_USER:
      return true;
    default:
      return false;
  }
}

// Logs before handling, so messages sent from inside DefWindowProc come after the one that caused
// them. BeginPaint and EndPaint validate the window; without them its WM_PAINT would keep coming
// back.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (Recorded(msg)) Log().push_back({hwnd, msg, wp, lp});
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A class outlives the test that registered it, so later tests find it and leave it as it is.
inline void RegisterOnce(const char* name, UINT style, HBRUSH background) {
  WNDCLASS wc;
  if (GetClassInfo(HINSTANCE(), name, &wc)) return;
  wc = {};
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.cbWndExtra = 8;
  wc.hbrBackground = background;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = name;
  ASSERT_TRUE(RegisterClass(&wc));
}

// Keeps the order of the log, whatever the order of kinds.
inline std::vector<Seen> Only(std::initializer_list<UINT> kinds) {
  std::vector<Seen> out;
  for (const Seen& s : Log())
    for (UINT k : kinds)
      if (s.msg == k) out.push_back(s);
  return out;
}

constexpr UINT kOpen = 101, kSave = 102, kExit = 103, kCopy = 201;

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    // Only the frame's class asks for double clicks, and the double-click test relies on that
    // difference.
    RegisterOnce("TestFrame", CS_DBLCLKS, HBRUSH(COLOR_APPWORKSPACE + 1));
    RegisterOnce("TestChild", 0, HBRUSH(COLOR_WINDOW + 1));
    menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save\tCtrl+S");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kExit, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING | MF_CHECKED, kCopy, "&Copy");
    AppendMenu(menu, MF_POPUP, file, "&File");
    AppendMenu(menu, MF_POPUP, edit, "&Edit");
    frame = win::test::StartWindow("TestFrame", "Test Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                   {100, 100, 600, 400}, menu);
    ASSERT_TRUE(frame);
    child = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 200, 150, frame,
                         HMENU(uint16_t{7}), HINSTANCE(), nullptr);
    ASSERT_TRUE(child);
    // Delivers what creating the windows left in the queue, so that each test starts with an empty
    // log.
    win::test::PumpUntilIdle();
    Log().clear();
  }
  void TearDown() override {
    // Some tests destroy the frame themselves.
    if (IsWindow(frame)) DestroyWindow(frame);
    win::test::PumpUntilIdle();
    // A test that starves the queue on purpose has to clear the script before it ends, or this
    // fails.
    EXPECT_EQ(win::script::StarvedCount(), 0);
    // Later tests in this program may expect no window system at all.
    win::script::SetStarvedHandler(nullptr);
    win::SetMessageBoxHandler(nullptr);
  }
  HMENU menu;
  HWND frame, child;
};

}  // namespace fixture
