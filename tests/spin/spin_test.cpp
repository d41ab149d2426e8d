// The spin control through its library: range, position, new parent, and
// the WM_VSCROLL its arrows send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spin/ZgSpin.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

struct Scroll {
  HWND to;
  WPARAM code;
  int pos;
  HWND from;
};
// Global because the window procedure is a plain function and cannot reach the fixture.
std::vector<Scroll> g_scrolls;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The low word of lParam holds the position and the high word the handle of the control. The
  // cast to int16_t keeps a negative position negative.
  if (m == WM_VSCROLL) g_scrolls.push_back({h, w, static_cast<int16_t>(LOWORD(l)), HWND(HIWORD(l))});
  return DefWindowProc(h, m, w, l);
}

class SpinTest : public ::testing::Test {
 protected:
  // An export by ordinal, as the dialogs find the library's entry points.
  template <class Proc>
  Proc Export(int ordinal) {
    // MAKEINTRESOURCE passes the ordinal where a name is expected. Nothing checks that Proc
    // matches the export, so each ordinal must be paired with its own type.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(lib_, MAKEINTRESOURCE(ordinal))));
  }
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    spin::RegisterLibrary();
    WNDCLASS wc;
    if (!GetClassInfo(HINSTANCE(), "SpinHost", &wc)) {
      wc = {};
      wc.lpfnWndProc = HostProc;
      wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
      wc.lpszClassName = "SpinHost";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    host_ = win::test::StartWindow("SpinHost", "Host", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    lib_ = LoadLibrary("ZGSPIN");
    // LoadLibrary reports failure with a value below HINSTANCE_ERROR, not only with null.
    ASSERT_GE(lib_.value, HINSTANCE_ERROR);
    range_ = Export<spin::GetRangeProc>(spin::kOrdinalGetRange);
    set_pos_ = Export<spin::SetPosProc>(spin::kOrdinalSetPos);
    new_parent_ = Export<spin::NewParentProc>(spin::kOrdinalNewParent);
    ASSERT_TRUE(range_ && set_pos_ && new_parent_);
    // Drops messages recorded by an earlier test, since the vector lasts for the whole process.
    g_scrolls.clear();
  }
  void TearDown() override { FreeLibrary(lib_); }

  HWND Spin(const char* text, HWND parent) {
    // The window text gives lowest value, highest value and start, as in "1,10000,100".
    HWND s = CreateWindow("ZGMicroScroll", text, WS_CHILD | WS_VISIBLE | 0x19, 100, 50, 18, 24, parent,
                          HMENU(uint16_t{301}), HINSTANCE(), nullptr);
    EXPECT_TRUE(s);
    // Lets the messages from creating the control run before any click.
    win::test::PumpUntilIdle();
    return s;
  }
  // The control is 24 high, so y = 4 falls in the upper half and y = 20, used by Lower, in the
  // lower.
  POINT Upper(HWND s) { return win::test::OnScreen(s, {9, 4}); }
  POINT Lower(HWND s) { return win::test::OnScreen(s, {9, 20}); }

  HWND host_;
  HINSTANCE lib_;
  spin::GetRangeProc range_;
  spin::SetPosProc set_pos_;
  spin::NewParentProc new_parent_;
};

TEST_F(SpinTest, TheTextGivesRangeAndStartAndTheArrowsStepByOne) {
  HWND s = Spin("1,10000,100", host_);
  // The lowest value is in the low word and the highest in the high word.
  EXPECT_EQ(range_(s), MAKELONG(1, 10000));
  win::test::Click(Upper(s));
  win::test::Click(Upper(s));
  win::test::Click(Lower(s));
  // The entries are indexed below, so a wrong count has to end the test. From 100 the clicks give
  // 101, 102 and 101: SB_LINEUP raises the value here, whereas in a scroll bar it moves towards
  // the minimum.
  ASSERT_EQ(g_scrolls.size(), 3u);
  EXPECT_EQ(g_scrolls[0].code, static_cast<WPARAM>(SB_LINEUP));
  EXPECT_EQ(g_scrolls[0].pos, 101);
  EXPECT_EQ(g_scrolls[1].pos, 102);
  EXPECT_EQ(g_scrolls[2].code, static_cast<WPARAM>(SB_LINEDOWN));
  EXPECT_EQ(g_scrolls[2].pos, 101);
  for (const Scroll& sc : g_scrolls) {
    EXPECT_EQ(sc.from, s);
    EXPECT_EQ(sc.to, host_);
  }
}

TEST_F(SpinTest, ThePositionStaysWithinTheRange) {
  // Values outside the range are limited first: 500 in 1 to 96 becomes 96, and one step down gives
  // 95. A click at the limit still sends a message, with the position unchanged.
  struct Case {
    const char* text;
    int start_set;   // -1: leave the text's
    bool up;
    int expected;
  } cases[] = {
      {"1,10000,100", 10000, true, 10000}, {"1,10000,100", 1, false, 1},  {"0,255,0", -1, false, 0},
      {"0,255,2", -1, true, 3},            {"1,96,24", 500, false, 95},   {"1,255,999", -1, true, 255},
  };
  for (const Case& c : cases) {
    g_scrolls.clear();
    HWND s = Spin(c.text, host_);
    if (c.start_set >= 0) set_pos_(s, c.start_set);
    win::test::Click(c.up ? Upper(s) : Lower(s));
    ASSERT_EQ(g_scrolls.size(), 1u) << c.text;
    EXPECT_EQ(g_scrolls[0].pos, c.expected) << c.text;
    // Every case puts its control in the same place, so the old one must go before the next is
    // clicked.
    DestroyWindow(s);
  }
}

TEST_F(SpinTest, HoldingAnArrowRepeats) {
  HWND s = Spin("0,100,50", host_);
  POINT p = Upper(s);
  win::user::InjectButton(win::user::Button::Left, true, p.x, p.y);
  win::test::PumpUntilIdle();
  // The button stays down meanwhile, which gives the repeat time to send several messages.
  win::test::Wait(1000);
  win::user::InjectButton(win::user::Button::Left, false, p.x, p.y);
  win::test::PumpUntilIdle();
  ASSERT_GT(g_scrolls.size(), 3u);
  // Each message moves one step, so the last position is 50 plus the number of messages. This
  // holds for up to 50 of them, when the position reaches 100.
  EXPECT_EQ(g_scrolls.back().pos, 50 + static_cast<int>(g_scrolls.size()));
}

TEST_F(SpinTest, AfterNewParentTheNewParentIsTold) {
  HWND other = CreateWindow("SpinHost", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host_, HMENU(uint16_t{5}),
                            HINSTANCE(), nullptr);
  HWND s = Spin("0,10,5", host_);
  // SetParent moves the window, and the library call then names the new parent to the control. The
  // click must reach only that parent.
  SetParent(s, other);
  new_parent_(s, other);
  win::test::Click(Upper(s));
  ASSERT_EQ(g_scrolls.size(), 1u);
  EXPECT_EQ(g_scrolls[0].to, other);
  // Setting a position returns the one before it: 5 and one click up make 6.
  EXPECT_EQ(set_pos_(s, 2), 6);
  EXPECT_EQ(range_(HWND()), 0u);   // not a spin control
}

}  // namespace
