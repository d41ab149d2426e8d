// Controls made directly in a parent window that records what they send it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/test/Harness.h"
#include "win/windows.h"

namespace ctltest {

// Gives control tests a parent window that logs the messages its children send, so that a test can
// check what arrived and in what order. ControlTest makes the parent and its controls, ParentProc
// turns each logged message into an Event, and the test reads the log through Events or Codes. The
// fields of an Event change meaning with msg. The log and the measured height are shared static
// state, which SetUp resets for each test.
struct Event {
  UINT msg;
  int id;
  UINT code;            // WM_COMMAND: the notification; WM_DRAWITEM: the action
  UINT item = 0;        // owner messages: the item
  UINT state = 0;       // WM_DRAWITEM: the state
  std::string text;     // WM_COMMAND: the control's text when it arrived
};

// Being a static inside an inline function, the vector is one and the same for all source files
// that include this header.
inline std::vector<Event>& Events() {
  static std::vector<Event> e;
  return e;
}
inline UINT& MeasuredHeight() {
  static UINT h = 20;
  return h;
}

inline LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: {
      char buf[256] = "";
      // The low word of lParam is the control's handle and the high word the notification. Without
      // a handle the text stays empty.
      if (HWND c = HWND(LOWORD(l))) GetWindowText(c, buf, sizeof buf);
      Events().push_back({m, static_cast<int>(w), HIWORD(l), 0, 0, buf});
      return 0;
    }
    case WM_DRAWITEM: {
      auto* d = LParamToPtr<DRAWITEMSTRUCT>(l);
      Events().push_back({m, static_cast<int>(d->CtlID), d->itemAction, d->itemID, d->itemState, {}});
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* mi = LParamToPtr<MEASUREITEMSTRUCT>(l);
      Events().push_back({m, static_cast<int>(mi->CtlID), mi->CtlType, mi->itemID, 0, {}});
      // An item id of -1 asks for a combo box's own field and gets the plain height. Items add
      // their data modulo 7: with a height of 20, data 16 gives 20 + 2 = 22.
      mi->itemHeight = MeasuredHeight() + (mi->itemID == static_cast<UINT>(-1) ? 0 : mi->itemData % 7);
      return TRUE;
    }
    case WM_DELETEITEM: {
      auto* d = LParamToPtr<DELETEITEMSTRUCT>(l);
      // Here the state field carries the deleted item's data.
      Events().push_back({m, static_cast<int>(d->CtlID), d->CtlType, d->itemID, d->itemData, {}});
      return TRUE;
    }
    case WM_COMPAREITEM: {
      // Orders items by their data as numbers, so 10 comes before 30. Comparisons are answered but
      // not logged.
      auto* c = LParamToPtr<COMPAREITEMSTRUCT>(l);
      return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    case WM_CTLCOLOR:
      // The code is the kind of control and the item is its window handle. The default procedure
      // still supplies the answer.
      Events().push_back({m, 0, HIWORD(l), LOWORD(l), 0, {}});
      return DefWindowProc(h, m, w, l);
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The code is the scroll action, the item the position and the state the scroll bar's
      // handle.
      Events().push_back({m, 0, static_cast<UINT>(w), LOWORD(l), HIWORD(l), {}});
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc;
    // A window class outlives the test that registered it, so it is registered only when it is not
    // found.
    if (!GetClassInfo(HINSTANCE(), "CtlParent", &wc)) {
      wc = {};
      wc.lpfnWndProc = ParentProc;
      wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
      wc.lpszClassName = "CtlParent";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    parent_ = win::test::StartWindow("CtlParent", "Controls", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                     {0, 0, 700, 500});
    ASSERT_TRUE(parent_);
    Events().clear();
    MeasuredHeight() = 20;
  }

  // The rectangle holds edges, not a size: {10, 10, 150, 30} makes a control 140 wide and 20 high.
  // Events sent while it is made stay in the log.
  HWND Make(const char* cls, const char* text, DWORD style, RECT r, int id) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, parent_, HMENU(static_cast<uint16_t>(id)), HINSTANCE(), nullptr);
    EXPECT_TRUE(h) << cls;
    win::test::PumpUntilIdle();
    return h;
  }
  POINT At(HWND h, int x, int y) { return win::test::OnScreen(h, {x, y}); }
  std::vector<UINT> Codes(int id) {
    std::vector<UINT> v;
    for (const Event& e : Events())
      if (e.msg == WM_COMMAND && e.id == id) v.push_back(e.code);
    return v;
  }
  std::string Text(HWND h) {
    char buf[512];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }

  HWND parent_;
};

}  // namespace ctltest
