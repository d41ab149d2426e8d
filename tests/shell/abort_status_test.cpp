// Abort polling and the status text against a headless window system: a
// stand-in tool bar whose Stop button sits left of x = 50, and a text pane.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/misc.h"
#include "base/Abort.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "win/test/Harness.h"
#include "win/user/Input.h"
#include "win/windows.h"

namespace {

// No string has this id.
constexpr UINT kMissingString = 64999;

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
// Messages that really reached a test window. Comparing this with what Queued returns tells a
// delivered message from one still waiting.
std::vector<Seen> g_seen;
int g_paints = 0;

LRESULT CALLBACK ToolBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TOOLBAR_HITCOMMAND:
      // The answer depends on the x position alone: 10 hits Stop, 100 hits another button.
      return GET_X_LPARAM(lp) < 50 ? IDC_STOP : 216;
    case WM_LBUTTONDOWN:
      g_seen.push_back({hwnd, msg, wp, lp});
      if (GET_X_LPARAM(lp) < 50) g_abortFlag = 1;  // the Stop button's action
      return 0;
    case WM_LBUTTONUP:
      g_seen.push_back({hwnd, msg, wp, lp});
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

HWND g_pane;

LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    // The frame and the pane share this procedure, and only the pane's paints are counted.
    if (hwnd == g_pane) ++g_paints;
    PAINTSTRUCT ps;
    // BeginPaint marks the window as painted; without it WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Progress reports reach the pane as WM_COMMAND, and this is where the progress test finds them.
  if (msg == WM_COMMAND) g_seen.push_back({hwnd, msg, wp, lp});
  return DefWindowProc(hwnd, msg, wp, lp);
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASS wc{};
  // SetUp runs for each test in the same process, so the class may already be registered.
  if (GetClassInfo(HINSTANCE(), name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  ASSERT_TRUE(RegisterClass(&wc));
}

std::string TextOf(HWND hwnd) {
  char buf[256] = "";
  GetWindowText(hwnd, buf, sizeof buf);
  return buf;
}

class AbortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    Register("TestToolBar", ToolBarProc);
    Register("TestPane", PaneProc);
    frame = win::test::StartWindow("TestPane", "Frame", WS_OVERLAPPEDWINDOW, {0, 0, 640, 480});
    tool_bar = CreateWindow("TestToolBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 30, frame, HMENU(uint16_t{1}),
                            HINSTANCE(), nullptr);
    pane = CreateWindow("TestPane", "Ready", WS_CHILD | WS_VISIBLE, 0, 440, 400, 20, frame, HMENU(uint16_t{IDC_PANE_MAIN}),
                        HINSTANCE(), nullptr);
    g_pane = pane;
    // The first paints are worked off here, before the counters are reset, so that a test counts
    // only its own.
    win::test::PumpUntilIdle();
    // The code under test finds its windows through this shared record, which tests also edit to
    // take the tool bar or the pane away.
    StartupMessageWindows() = {frame, HWND(), tool_bar, pane, HFONT()};
    ClearUserAbort();
    g_seen.clear();
    g_paints = 0;
  }
  void TearDown() override {
    shell::testing::InjectAbortAtPoll(0);
    // The record is emptied before its windows are destroyed, so it never holds dead handles
    // between tests.
    StartupMessageWindows() = {};
    ClearUserAbort();
    Queued();
    DestroyWindow(frame);
    win::test::PumpUntilIdle();
  }
  // Takes out the posted messages in order; paints are done on the way.
  std::vector<UINT> Queued() {
    std::vector<UINT> out;
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      // A paint message comes back until its window is painted, so it must be dispatched for this
      // loop to end. Other messages are only noted, not delivered.
      if (m.message == WM_PAINT)
        DispatchMessage(&m);
      else
        out.push_back(m.message);
    }
    return out;
  }
  HWND frame, tool_bar, pane;
};

}  // namespace

TEST_F(AbortTest, OtherButtonPressIsSwallowedItsReleasePasses) {
  PostMessage(pane, WM_USER + 5, 0, 0);
  PostMessage(tool_bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
  PostMessage(frame, WM_USER + 6, 0, 0);
  PostMessage(tool_bar, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
  // The first poll takes out the press at x = 100 without delivering it, which is why nothing has
  // been seen. The second poll delivers the release, and the two WM_USER messages keep their
  // places.
  EXPECT_EQ(CheckUserAbort(), 0);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(CheckUserAbort(), 0);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(g_seen[0].lp, MAKELPARAM(100, 5));
  EXPECT_EQ(Queued(), (std::vector<UINT>{WM_USER + 5, WM_USER + 6}));
}

TEST_F(AbortTest, StopButtonAbortsAndSaysSo) {
  PostMessage(tool_bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(CheckUserAbort(), 1);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(TextOf(pane), "Redraw aborted by user.");
  // Set, it answers at once and touches no message.
  PostMessage(tool_bar, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(CheckUserAbort(), 1);
  EXPECT_EQ(Queued(), (std::vector<UINT>{WM_LBUTTONUP}));
  // The next long operation starts clear.
  ClearUserAbort();
  EXPECT_EQ(CheckUserAbort(), 0);
}

TEST_F(AbortTest, EscapeAbortsAndStaysQueued) {
  PostMessage(frame, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(CheckUserAbort(), 0);  // only the first key down counts
  // The Return key is still queued after the poll and would hide the Esc that follows.
  Queued();
  PostMessage(frame, WM_USER + 1, 0, 0);
  PostMessage(frame, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(CheckUserAbort(), 1);
  EXPECT_EQ(TextOf(pane), "Redraw aborted by user.");
  // The poll looks at the Esc without removing it, so the key and the message before it remain in
  // order.
  EXPECT_EQ(Queued(), (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN}));
}

// A long drawing polls thousands of times with nothing queued before anything
// arrives: the Stop click or the Esc must still be found, however it came,
// and everything else must stay queued in its order.
TEST_F(AbortTest, AfterIdlePollsStopAndEscAreFoundAndTheRestKeepsItsOrder) {
  // Injected mouse input takes screen positions, unlike the client positions in the posted
  // messages.
  const POINT stop = win::test::OnScreen(tool_bar, {10, 5});
  auto key = [](UINT vk) {
    win::user::InjectKey(vk, true);
    win::user::InjectKey(vk, false);
  };
  // Each case names what arrives, whether the poll must then report an abort, and which messages
  // must be left in the queue afterwards.
  struct Case {
    const char* what;
    std::function<void()> arrive;
    int aborted;
    std::vector<UINT> left;
  };
  const Case cases[] = {
      {"a posted Stop press", [&] { PostMessage(tool_bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5)); }, 1, {}},
      {"a Stop click from the mouse",
       [&] {
         win::user::InjectButton(win::user::Button::Left, true, stop.x, stop.y);
         win::user::InjectButton(win::user::Button::Left, false, stop.x, stop.y);
       },
       1, {WM_LBUTTONUP}},
      {"Esc from the keyboard", [&] { key(VK_ESCAPE); }, 1, {WM_KEYDOWN, WM_KEYUP}},
      {"Esc fed by the script when the poll finds nothing", [] { win::test::ScriptPress(VK_ESCAPE); }, 1,
       {WM_KEYDOWN, WM_KEYUP}},
      {"a Stop press behind other messages",
       [&] {
         PostMessage(frame, WM_USER + 3, 0, 0);
         key('B');
         PostMessage(tool_bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
       },
       1, {WM_USER + 3, WM_KEYDOWN, WM_KEYUP}},
      {"nothing for the poll",
       [&] {
         PostMessage(frame, WM_USER + 1, 0, 0);
         PostMessage(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
         PostMessage(tool_bar, WM_USER + 2, 0, 0);
         PostMessage(frame, WM_KEYDOWN, VK_RETURN, 0);  // the first key down: an Esc after it is no abort
         key(VK_ESCAPE);
         SetTimer(frame, 9, 1, nullptr);
       },
       0, {WM_USER + 1, WM_LBUTTONDOWN, WM_USER + 2, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_TIMER}},
      {"a timer falling due", [&] { SetTimer(frame, 9, 1, nullptr); }, 0, {WM_TIMER}},
      {"a window to repaint", [&] { InvalidateRect(pane, nullptr, TRUE); }, 0, {}},
  };
  // Injected keys go to the window with the focus.
  SetFocus(frame);
  for (const Case& c : cases) {
    ClearUserAbort();
    for (int i = 0; i < 10'000; ++i) ASSERT_EQ(CheckUserAbort(), 0) << c.what;
    c.arrive();
    EXPECT_EQ(CheckUserAbort(), c.aborted) << c.what;
    // A second poll must agree with the first: an abort stays set until it is cleared, and a poll
    // without one must not lose or act on what it left behind.
    EXPECT_EQ(CheckUserAbort(), c.aborted) << c.what;
    EXPECT_EQ(Queued(), c.left) << c.what;
    EXPECT_FALSE(GetUpdateRect(pane, nullptr, FALSE)) << c.what;  // its WM_PAINT came
    // A timer left running would put its WM_TIMER into the queue of the next case.
    KillTimer(frame, 9);
  }
}

TEST_F(AbortTest, NothingPendingNoAbort) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CheckUserAbort(), 0);
  EXPECT_EQ(TextOf(pane), "Ready");
}

TEST_F(AbortTest, WithoutToolBarClicksStayQueued) {
  // With no tool bar there is no Stop button to test for, so even a press at x = 10 is left for
  // its window.
  StartupMessageWindows().tool_bar = HWND();
  PostMessage(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(CheckUserAbort(), 0);
  EXPECT_EQ(Queued(), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(AbortTest, InjectedAbortAtTheNthPoll) {
  shell::testing::InjectAbortAtPoll(3);
  EXPECT_EQ(CheckUserAbort(), 0);
  EXPECT_EQ(CheckUserAbort(), 0);
  EXPECT_EQ(CheckUserAbort(), 1);
  EXPECT_EQ(TextOf(pane), "Redraw aborted by user.");
  ClearUserAbort();
  // The injected abort fires a single time; clearing the flag does not restart the count.
  EXPECT_EQ(CheckUserAbort(), 0);  // once
}

TEST_F(AbortTest, StatusTextRepaintsAtOnceAndReadyOnlyOnce) {
  EXPECT_EQ(SetStatusText("Reading..."), 1);
  EXPECT_EQ(TextOf(pane), "Reading...");
  EXPECT_EQ(g_paints, 1);  // painted without a message loop
  EXPECT_EQ(SetStatusText(""), 1);
  // An empty and a null text both mean "Ready". The second call finds it already shown, so the
  // paint count stays at 2: one for "Reading..." and one for "Ready".
  EXPECT_EQ(SetStatusText(nullptr), 1);
  EXPECT_EQ(TextOf(pane), "Ready");
  EXPECT_EQ(g_paints, 2);
  EXPECT_EQ(ShowStatusId(IDS_REDRAW_ABORTED), 1);
  EXPECT_EQ(ShowStatusId(0), 1);
  EXPECT_EQ(TextOf(pane), "Ready");
  // An id without a string reports failure and leaves the shown text alone.
  EXPECT_EQ(ShowStatusId(kMissingString), 0);
  EXPECT_EQ(TextOf(pane), "Ready");
}

TEST_F(AbortTest, NoPaneNoStatus) {
  StartupMessageWindows().status_pane = HWND();
  EXPECT_EQ(SetStatusText("x"), 0);
  EXPECT_EQ(ShowStatusId(IDS_REDRAW_ABORTED), 0);
  SetStatusProgress(50, "x");
  DestroyWindow(pane);
  StartupMessageWindows().status_pane = pane;  // a dead handle
  // A handle to a destroyed window must be treated like no pane at all.
  EXPECT_EQ(SetStatusText("x"), 0);
  SetStatusProgress(50, "x");
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(AbortTest, ProgressGoesToThePane) {
  const char* text = "Recalculating";
  SetStatusProgress(40, text);
  SetStatusProgress(100, nullptr);
  // Both reports are there without any message being pumped, so they are sent directly and not
  // posted.
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].hwnd, pane);
  EXPECT_EQ(g_seen[0].wp, 40u);
  // The text travels as its pointer, the very address passed in, and a null text arrives as 0.
  EXPECT_EQ(LParamToPtr<const char>(g_seen[0].lp), text);
  EXPECT_EQ(g_seen[1].wp, 100u);
  EXPECT_EQ(g_seen[1].lp, 0);
}
