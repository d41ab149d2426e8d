/*
 * Feeds keys, clicks, drags, wheel turns and timers to the headless window system and checks which
 * messages reach the frame and its child, in what order and with what parameters. Most tests
 * inject input, let the queue run and then filter the shared log; a few pull messages by hand,
 * where queue order or time is the subject. Injected mouse points are screen coordinates, while
 * LayoutFrame gives rectangles relative to the window's corner, so the corner from GetWindowRect
 * is added to them. Timers run on a virtual clock.
 */
#include "Fixture.h"

#include <chrono>

#include "win/user/Frame.h"
#include "win/user/Internal.h"
#include "win/user/Queue.h"

using namespace fixture;
using namespace win::test;

namespace {

// Each entry is five bytes: flags, a key word and a command word, low byte first. 0x09 is FVIRTKEY
// (1) with FCONTROL (8), and 0x89 adds the 0x80 that ends the table.
HACCEL TestAccelerators() {
  // FVIRTKEY|FCONTROL 'O' -> Open, FVIRTKEY|FCONTROL 'S' -> Save (last entry).
  static const unsigned char bytes[] = {0x09, 'O', 0, kOpen, 0, 0x89, 'S', 0, kSave, 0};
  static const win::ResourceEntry entries[] = {{9, 1, nullptr, 0, sizeof bytes}};
  static const win::ResourceTable table{entries, 1, bytes};
  // A static local, so the table is registered once although several tests call this function. The
  // bytes and entries are static as well and outlive the call.
  static bool registered = win::RegisterResourceTable(HINSTANCE(uint16_t{77}), table);
  EXPECT_TRUE(registered);
  return LoadAccelerators(HINSTANCE(uint16_t{77}), MAKEINTRESOURCE(1));
}

TEST_F(Frame, AcceleratorSendsCommandWithOneInTheHighWord) {
  HACCEL accel = TestAccelerators();
  ASSERT_TRUE(accel);
  // Loading the same table again gives the same handle.
  EXPECT_EQ(LoadAccelerators(HINSTANCE(uint16_t{77}), MAKEINTRESOURCE(1)), accel);
  SetAccelerators(frame, accel);
  Press('O', kCtrl);
  auto seen = Only({WM_INITMENU, WM_COMMAND, WM_KEYDOWN, WM_CHAR});
  ASSERT_EQ(seen.size(), 3u);  // the Ctrl down, then WM_INITMENU and the command; no 'O' key or char
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(seen[0].wp, VK_CONTROL);
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_INITMENU));
  EXPECT_EQ(seen[2].msg, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(seen[2].wp, kOpen);
  // The high word is 1 for an accelerator and 0 for a menu choice; the low word would name a
  // control.
  EXPECT_EQ(HIWORD(seen[2].lp), 1u);
  EXPECT_EQ(LOWORD(seen[2].lp), 0u);
}

TEST_F(Frame, AcceleratorOfAGreyedItemSendsNoCommand) {
  SetAccelerators(frame, TestAccelerators());
  Press('S', kCtrl);
  EXPECT_TRUE(Only({WM_COMMAND}).empty());
  // WM_INITMENU is sent even for a greyed item, which gives the program its chance to enable it
  // first.
  EXPECT_EQ(Only({WM_INITMENU}).size(), 1u);
  EnableMenuItem(menu, kSave, MF_ENABLED);
  Press('S', kCtrl);
  // The log still holds the first press, so a single command in all also shows that press sent
  // none.
  ASSERT_EQ(Only({WM_COMMAND}).size(), 1u);
  EXPECT_EQ(Only({WM_COMMAND})[0].wp, kSave);
}

// Alt+Backspace taken by an accelerator is no lone Alt: its release must not
// put the menu bar into keyboard mode (a later key would open a menu).
TEST_F(Frame, AltAcceleratorDoesNotLeaveTheMenuBarInKeyboardMode) {
  // FVIRTKEY|FALT Backspace -> Open (last entry).
  static const unsigned char bytes[] = {0x91, VK_BACK, 0, kOpen, 0};
  static const win::ResourceEntry entries[] = {{9, 1, nullptr, 0, sizeof bytes}};
  static const win::ResourceTable table{entries, 1, bytes};
  // Uses another module handle than TestAccelerators, as both tables hold their accelerators under
  // id 1.
  static bool registered = win::RegisterResourceTable(HINSTANCE(uint16_t{78}), table);
  ASSERT_TRUE(registered);
  SetAccelerators(frame, LoadAccelerators(HINSTANCE(uint16_t{78}), MAKEINTRESOURCE(1)));
  Press(VK_BACK, kAlt);
  ASSERT_EQ(Only({WM_COMMAND}).size(), 1u);
  EXPECT_EQ(Only({WM_COMMAND})[0].wp, kOpen);
  // With the bar in keyboard mode, a plain F would open the File pop-up.
  Press('F');
  EXPECT_TRUE(Only({WM_INITMENUPOPUP}).empty());
}

TEST_F(Frame, DraggingTheThumbTracksThenSetsThePosition) {
  SetScrollRange(child, SB_VERT, 0, 100, FALSE);
  win::user::Wnd* w = win::user::GetWnd(child);
  win::user::FrameLayout f = win::user::LayoutFrame(w);
  RECT wr;
  GetWindowRect(child, &wr);
  int x = wr.left + (f.vscroll.left + f.vscroll.right) / 2;
  // At position 0 the thumb lies right below the top arrow, so its middle is one arrow height plus
  // half a thumb down the bar.
  int y = wr.top + f.vscroll.top + GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB) / 2;
  Drag({x, y}, {x, y + 40});
  auto seen = Only({WM_VSCROLL});
  ASSERT_GE(seen.size(), 3u);
  // The last two messages are the final position and the end of scrolling; all before them must be
  // tracking, each further along than the one before.
  for (size_t i = 0; i + 2 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].wp, SB_THUMBTRACK);
    if (i) {
      EXPECT_GT(LOWORD(seen[i].lp), LOWORD(seen[i - 1].lp));
    }
  }
  EXPECT_EQ(seen[seen.size() - 2].wp, SB_THUMBPOSITION);
  // The final position repeats the last one tracked.
  EXPECT_EQ(LOWORD(seen[seen.size() - 2].lp), LOWORD(seen[seen.size() - 3].lp));
  EXPECT_GT(LOWORD(seen[seen.size() - 2].lp), 0u);
  EXPECT_EQ(HIWORD(seen[seen.size() - 2].lp), 0u);  // a window's own bar: no control
  EXPECT_EQ(seen.back().wp, SB_ENDSCROLL);
  // The bar is the program's to move: dragging does not.
  EXPECT_EQ(GetScrollPos(child, SB_VERT), 0);
}

TEST_F(Frame, ArrowsAndPagesOfTheBar) {
  win::user::Wnd* w = win::user::GetWnd(child);
  win::user::FrameLayout f = win::user::LayoutFrame(w);
  RECT wr;
  GetWindowRect(child, &wr);
  int x = wr.left + (f.vscroll.left + f.vscroll.right) / 2;
  // The first two points lie 3 pixels inside the arrows. The third is 5 pixels above the lower
  // arrow, in the track below the thumb, which rests at the top.
  struct Case { int y; WPARAM code; } cases[] = {
      {wr.top + f.vscroll.top + 3, SB_LINEUP},
      {wr.top + f.vscroll.bottom - 3, SB_LINEDOWN},
      {wr.top + f.vscroll.bottom - GetSystemMetrics(SM_CYVSCROLL) - 5, SB_PAGEDOWN},
  };
  for (const Case& c : cases) {
    Log().clear();
    Click({x, c.y});
    auto seen = Only({WM_VSCROLL});
    // A short click gives one action and the end of scrolling, with no repeat.
    ASSERT_EQ(seen.size(), 2u) << c.code;
    EXPECT_EQ(seen[0].wp, c.code);
    EXPECT_EQ(seen[1].wp, SB_ENDSCROLL);
  }
}

TEST_F(Frame, FourteenSecondTimerCostsNoWallTime) {
  auto wall = std::chrono::steady_clock::now();
  DWORD start = GetTickCount();
  ASSERT_TRUE(SetTimer(frame, 1, 14000, nullptr));
  MSG m;
  // With nothing else to deliver, GetMessage moves the virtual clock on to the time the timer is
  // due instead of sleeping.
  while (GetMessage(&m, HWND(), 0, 0)) {
    DispatchMessage(&m);
    if (m.message == WM_TIMER) break;
  }
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(GetTickCount() - start, 14000u);
  EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(2));
  KillTimer(frame, 1);
}

TEST_F(Frame, QueueOrderIsPostedInputPaintTimer) {
  // The four sources are set up in the reverse of the order expected, so the result cannot come
  // from the order of these calls.
  SetTimer(frame, 5, 0, nullptr);
  InvalidateRect(child, nullptr, TRUE);
  SetFocus(frame);
  win::user::InjectKey('A', true);
  PostMessage(frame, WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG m;
  for (int i = 0; i < 4 && PeekMessage(&m, HWND(), 0, 0, PM_REMOVE); ++i) {
    order.push_back(m.message);
    // Removing WM_PAINT from the queue does not validate the window. Without this call the paint
    // would be returned again and the timer would not get its turn.
    if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(frame, 5);
  // Releases the key, so that it does not stay down in the key state.
  win::user::InjectKey('A', false);
  PumpUntilIdle();
}

TEST_F(Frame, NothingLeftToFeedFailsInsteadOfHanging) {
  std::string report;
  // Replaces the handler for this test, so that the report is kept for checking.
  win::script::SetStarvedHandler([&](const std::string& r) { report = r; });
  MSG m;
  // GetMessage returns false with WM_QUIT, so an ordinary message loop ends.
  EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_NE(report.find("nothing left"), std::string::npos);
  // Puts the script and the queue back in order before TearDown pumps again and expects a starved
  // count of 0.
  win::script::Clear();
  win::user::ResetQueue();
}

TEST_F(Frame, DoubleClicksOnlyForClassesThatAskForThem) {
  DoubleClick(OnScreen(frame, {400, 250}));
  EXPECT_EQ(Only({WM_LBUTTONDBLCLK}).size(), 1u);
  // The second press arrives as the double click in place of a button-down, so there is one down
  // here and two for the child.
  EXPECT_EQ(Only({WM_LBUTTONDOWN}).size(), 1u);
  Log().clear();
  DoubleClick(OnScreen(child, {50, 50}));
  EXPECT_TRUE(Only({WM_LBUTTONDBLCLK}).empty());
  EXPECT_EQ(Only({WM_LBUTTONDOWN}).size(), 2u);
  Log().clear();
  Click(OnScreen(frame, {400, 250}));
  Click(OnScreen(frame, {400, 250}));  // spaced beyond the double-click time
  EXPECT_TRUE(Only({WM_LBUTTONDBLCLK}).empty());
}

TEST_F(Frame, CaptureSendsEveryMouseMessageToTheCapturingWindow) {
  SetCapture(child);
  Click(OnScreen(frame, {400, 300}));
  auto downs = Only({WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, child);
  // The point lies outside the child, yet the message gives it in the child's client coordinates,
  // so the expected value is mapped from the frame.
  POINT expect{400, 300};
  MapWindowPoints(frame, child, &expect, 1);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lp), expect.x);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lp), expect.y);
  ReleaseCapture();
}

TEST_F(Frame, KeysGoToTheFocusAndMakeCharacters) {
  SetFocus(child);
  Type("ok");
  Press('Q', kShift);
  Press(VK_RETURN);
  Press('C', kCtrl);
  std::string chars;
  for (const Seen& s : Only({WM_CHAR})) {
    EXPECT_EQ(s.hwnd, child);
    chars += static_cast<char>(s.wp);
  }
  // Ctrl+C makes the control character 3, Enter makes '\r', and the Shift and Ctrl keys make no
  // character themselves.
  EXPECT_EQ(chars, std::string("okQ\r\x03"));
  // The sign bit of the key state means "down", so a value of 0 or more shows Shift was released.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Frame, HitTestingOfTheFrame) {
  RECT wr;
  GetWindowRect(frame, &wr);
  win::user::FrameLayout f = win::user::LayoutFrame(win::user::GetWnd(frame));
  // Packs the centre of a layout rectangle as a screen point, the form WM_NCHITTEST takes.
  auto at = [&](const RECT& r) {
    return MAKELPARAM(wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2);
  };
  // A rectangle's right and bottom edges lie outside it, so the last pixel of the corner is at
  // right - 1, bottom - 1.
  struct Case { LPARAM pt; int hit; } cases[] = {
      {at(f.sysbox), HTSYSMENU},
      {at(f.minbox), HTMINBUTTON},
      {at(f.maxbox), HTMAXBUTTON},
      {MAKELPARAM(wr.left + 200, wr.top + f.caption.top + 5), HTCAPTION},
      {at(f.menubar), HTMENU},
      {at(f.client), HTCLIENT},
      {MAKELPARAM(wr.left + 1, wr.top + 200), HTLEFT},
      {MAKELPARAM(wr.right - 1, wr.bottom - 1), HTBOTTOMRIGHT},
      {MAKELPARAM(wr.left + 200, wr.top), HTTOP},
      {MAKELPARAM(wr.right + 5, wr.top), HTNOWHERE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, c.pt), c.hit) << LOWORD(c.pt) << "," << HIWORD(c.pt);
  RECT client;
  GetClientRect(frame, &client);
  // 500 by 300 is 600 - 100 by 400 - 100, from the rectangle SetUp gives: it sizes the client
  // area, not the outer frame.
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(client.bottom, 300);
}

TEST_F(Frame, ClickActivatesAndFocusFollows) {
  // The new window takes the activation, so the frame is inactive when it is clicked.
  HWND other = StartWindow("TestFrame", "Other", WS_OVERLAPPEDWINDOW, {650, 100, 900, 300});
  EXPECT_EQ(GetActiveWindow(), other);
  Log().clear();
  Click(OnScreen(frame, {400, 250}));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);
  // The window losing the activation hears first; the message to the one gaining it names the
  // loser in the low word of lp.
  auto act = Only({WM_ACTIVATE});
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, other);
  EXPECT_EQ(act[0].wp, WA_INACTIVE);
  EXPECT_EQ(act[1].hwnd, frame);
  EXPECT_EQ(act[1].wp, WA_CLICKACTIVE);
  EXPECT_EQ(LOWORD(act[1].lp), other.value);
  DestroyWindow(other);
}

}  // namespace

namespace {

TEST_F(Frame, DraggingTheFrameBorderResizesAndTheCaptionMoves) {
  RECT wr;
  GetWindowRect(frame, &wr);
  // Grabs the right border 2 pixels inside its edge and pulls it 40 pixels, so the width grows by
  // 40 and the left edge stays.
  Drag({wr.right - 2, wr.top + 150}, {wr.right + 38, wr.top + 150});
  RECT after;
  GetWindowRect(frame, &after);
  EXPECT_EQ(after.right - after.left, wr.right - wr.left + 40);
  EXPECT_EQ(after.left, wr.left);
  auto sizes = Only({WM_PAINT});
  EXPECT_FALSE(sizes.empty());  // the frame repaints at its new size
  Drag({wr.left + 200, wr.top + 10}, {wr.left + 150, wr.top + 60});
  GetWindowRect(frame, &after);
  EXPECT_EQ(after.left, wr.left - 50);
  EXPECT_EQ(after.top, wr.top + 50);
  // Esc during a move puts nothing in place.
  ScriptPress(VK_ESCAPE);
  // Esc is scripted before the button goes down, because the move runs its own loop while the
  // press is handled and takes its input from the script.
  win::user::InjectMouseMove(after.left + 200, after.top + 10);
  win::user::InjectButton(win::user::Button::Left, true, after.left + 200, after.top + 10);
  PumpUntilIdle();
  RECT same;
  GetWindowRect(frame, &same);
  EXPECT_TRUE(EqualRect(&same, &after));
  // The button is still down after the cancelled move and has to be released.
  win::user::InjectButton(win::user::Button::Left, false, after.left + 200, after.top + 10);
  PumpUntilIdle();
}

int g_proc_calls = 0;
void CALLBACK CountingTimer(HWND, UINT msg, UINT, DWORD) {
  if (msg == WM_TIMER) ++g_proc_calls;
}

TEST_F(Frame, TimersWithProceduresRepeatAndStop) {
  // Without a window the given id is ignored and a new one is returned, which KillTimer needs.
  UINT id = SetTimer(HWND(), 0, 100, CountingTimer);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(SetTimer(frame, 3, 250, nullptr));
  Wait(1000);
  EXPECT_EQ(g_proc_calls, 10);
  // 1000 ms hold ten ticks of 100 and four of 250. Ticks with a procedure go to it and not to the
  // window, so only the frame's four are logged.
  EXPECT_EQ(Only({WM_TIMER}).size(), 4u);
  EXPECT_TRUE(KillTimer(HWND(), id));
  EXPECT_FALSE(KillTimer(HWND(), id));
  DestroyWindow(frame);  // its timers go with it
  Wait(1000);
  EXPECT_EQ(g_proc_calls, 10);
  EXPECT_EQ(Only({WM_TIMER}).size(), 4u);
}

}  // namespace

namespace {

TEST_F(Frame, WheelScrollsTheNearestWindowWithTheBar) {
  POINT in_child = OnScreen(child, {40, 40});
  win::user::InjectWheel(in_child.x, in_child.y, -1, false);
  PumpUntilIdle();
  auto seen = Only({WM_VSCROLL});
  // One notch makes three line messages and one end of scrolling.
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].hwnd, child);
    EXPECT_EQ(seen[i].wp, SB_LINEDOWN);
  }
  EXPECT_EQ(seen[3].wp, SB_ENDSCROLL);
  Log().clear();
  // The frame has no bar of its own: nothing is sent.
  POINT in_frame = OnScreen(frame, {400, 250});
  win::user::InjectWheel(in_frame.x, in_frame.y, 1, false);
  PumpUntilIdle();
  EXPECT_TRUE(Only({WM_VSCROLL}).empty());
}

// A window whose bars are scroll-bar controls of its own (split panes, a
// page beside its drawing area) gets the control's line messages, naming the
// control beside the pointer; a hidden control does not count.
TEST_F(Frame, WheelScrollsByTheBarControlBesideThePointer) {
  // The child has a bar of its own, which would answer the wheel itself.
  DestroyWindow(child);
  HWND upper = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 480, 0, 16, 120, frame,
                            HMENU(uint16_t{21}), HINSTANCE(), nullptr);
  HWND lower = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 480, 120, 16, 120, frame,
                            HMENU(uint16_t{22}), HINSTANCE(), nullptr);
  // Created without WS_VISIBLE, and as tall as both other bars together, so if it counted it would
  // compete for either point.
  CreateWindow("ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, 16, 240, frame, HMENU(uint16_t{23}), HINSTANCE(), nullptr);
  PumpUntilIdle();
  Log().clear();
  // Both points lie to the left of the bars; only their height picks one: 60 falls beside the
  // upper bar (0 to 120) and 180 beside the lower (120 to 240).
  const struct {
    POINT at;
    int notches;
    HWND bar;
    WPARAM code;
  } cases[] = {{{200, 60}, -1, upper, SB_LINEDOWN}, {{200, 180}, 1, lower, SB_LINEUP}};
  for (const auto& c : cases) {
    POINT s = OnScreen(frame, c.at);
    win::user::InjectWheel(s.x, s.y, c.notches, false);
    PumpUntilIdle();
    auto seen = Only({WM_VSCROLL});
    ASSERT_EQ(seen.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(seen[i].hwnd, frame);
      EXPECT_EQ(seen[i].wp, i < 3 ? c.code : WPARAM{SB_ENDSCROLL});
      // A bar control's messages go to its parent, with the control's handle in the high word.
      EXPECT_EQ(HIWORD(seen[i].lp), c.bar.value);
    }
    Log().clear();
  }
}

}  // namespace
