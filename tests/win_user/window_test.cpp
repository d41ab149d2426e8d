/*
 * Checks window bookkeeping through the public calls: extra bytes and procedure swaps, nested
 * sends, creation and destruction, tree queries, and the maximised, minimised and normal states.
 * The tests start from the fixture's frame and its child with id 7. Where messages matter, they
 * are read back from the log that RecordingProc feeds, filtered by Only.
 */
#include "Fixture.h"

#include <cstring>

#include "win/base/Census.h"
#include "win/gdi/Screen.h"
#include "win/user/Backend.h"

using namespace fixture;
using namespace win::test;

namespace {

TEST_F(Frame, WindowLongsAreSlotsKeyedByOffset) {
  int object = 0;
  SetWindowLong(frame, 0, reinterpret_cast<LONG_PTR>(&object));
  // Offset 4 must not disturb offset 0, even where a pointer is eight bytes wide: each offset
  // names a slot of its own, not a place in raw memory.
  SetWindowLong(frame, 4, 901);
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(frame, 0)), &object);
  EXPECT_EQ(GetWindowLong(frame, 4), 901);
  // In raw bytes this word would fall inside the long at 4. As a separate slot it leaves 901
  // intact, as checked next.
  SetWindowWord(frame, 6, 0xBEEF);
  EXPECT_EQ(GetWindowWord(frame, 6), 0xBEEF);
  EXPECT_EQ(GetWindowLong(frame, 4), 901);
  // Beyond the class's extra bytes: refused.
  EXPECT_EQ(SetWindowLong(frame, 6, 5), 0);
  // The word at 6 holds 0xBEEF, yet a long read there gives 0: it would need bytes 6 to 9, and
  // already the word at 8 is out of range.
  EXPECT_EQ(GetWindowLong(frame, 6), 0);
  EXPECT_EQ(GetWindowWord(frame, 8), 0);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
  EXPECT_EQ(GetDlgItem(frame, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
}

// Answers one message itself and passes the rest on through CallWindowProc, so those still reach
// the log.
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 1) return 42;
  return CallWindowProc(RecordingProc, hwnd, msg, wp, lp);
}

TEST_F(Frame, SubclassingThroughTheProcedureSlot) {
  LONG_PTR old = SetWindowLong(child, GWL_WNDPROC, ProcToLong(Subclass));
  EXPECT_EQ(LongToProc(old), RecordingProc);
  EXPECT_EQ(SendMessage(child, WM_USER + 1, 0, 0), 42);
  SendMessage(child, WM_USER, 3, 4);
  ASSERT_EQ(Only({WM_USER}).size(), 1u);
  EXPECT_EQ(Only({WM_USER})[0].wp, 3u);
}

int g_depth = 0, g_max_depth = 0;
LRESULT CALLBACK Reentrant(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER) {
    g_max_depth = std::max(g_max_depth, ++g_depth);
    // Each level sends again before it returns. From wp 5, lp 0 the calls go down to wp 0, lp 5,
    // and that 5 is handed back up. Counting wp 5 to 0 makes six levels, the maximum depth
    // expected below.
    LRESULT r = wp ? SendMessage(hwnd, WM_USER, wp - 1, lp + 1) : lp;
    --g_depth;
    return r;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(Frame, SendMessageNestsAtOnce) {
  SetWindowLong(child, GWL_WNDPROC, ProcToLong(Reentrant));
  EXPECT_EQ(SendMessage(child, WM_USER, 5, 0), 5);
  EXPECT_EQ(g_max_depth, 6);
}

TEST_F(Frame, DestroyingSendsDestroyDownAndNcDestroyUp) {
  HWND grand = CreateWindow("TestChild", "", WS_CHILD, 0, 0, 10, 10, child, HMENU(uint16_t{1}), HINSTANCE(), nullptr);
  Log().clear();
  DestroyWindow(child);
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Only({WM_DESTROY, WM_NCDESTROY})) order.emplace_back(s.hwnd, s.msg);
  // WM_DESTROY goes from parent to child while both windows exist; WM_NCDESTROY comes back from
  // child to parent, so the parent is the last to hear anything.
  std::vector<std::pair<HWND, UINT>> expect{
      {child, WM_DESTROY}, {grand, WM_DESTROY}, {grand, WM_NCDESTROY}, {child, WM_NCDESTROY}};
  EXPECT_EQ(order, expect);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grand));
}

TEST_F(Frame, TreeQueries) {
  HWND second = CreateWindow("TestChild", "two", WS_CHILD | WS_VISIBLE, 300, 10, 50, 50, frame,
                             HMENU(uint16_t{8}), HINSTANCE(), nullptr);
  EXPECT_EQ(GetParent(child), frame);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), second);  // the newest is on top
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), child);
  EXPECT_TRUE(IsChild(frame, child));
  EXPECT_FALSE(IsChild(child, frame));
  // The second child covers (300, 10) to (350, 60), so it is hit here. The next point is inside no
  // child, and the answer is the parent itself.
  EXPECT_EQ(ChildWindowFromPoint(frame, {320, 20}), second);
  EXPECT_EQ(ChildWindowFromPoint(frame, {450, 250}), frame);
  EXPECT_EQ(WindowFromPoint(OnScreen(child, {20, 20})), child);
  EXPECT_EQ(FindWindow("testframe", nullptr), frame);  // class names ignore case
  char name[16];
  EXPECT_EQ(GetClassName(second, name, sizeof name), 9);
  EXPECT_STREQ(name, "TestChild");
  SetWindowText(frame, "Renamed");
  char text[16];
  // A buffer of 4 has room for three characters and the terminator, and the returned length leaves
  // out the terminator.
  EXPECT_EQ(GetWindowText(frame, text, 4), 3);
  EXPECT_STREQ(text, "Ren");
}

TEST_F(Frame, CreateAnsweringMinusOneRefusesTheWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "Refusing";
  RegisterClass(&wc);
  // The count must be the same after the refusal: a window that answered -1 to WM_CREATE may not
  // stay behind half made.
  auto before = win::CensusCount("window");
  EXPECT_FALSE(CreateWindow("Refusing", "", WS_CHILD, 0, 0, 5, 5, frame, HMENU(), HINSTANCE(), nullptr));
  EXPECT_EQ(win::CensusCount("window"), before);
  EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_CHILD, 0, 0, 5, 5, frame, HMENU(), HINSTANCE(), nullptr));
}

TEST_F(Frame, MaximiseMinimiseRestore) {
  RECT before;
  GetWindowRect(frame, &before);
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(frame));
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 1024);
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(frame));
  // The restore comes from the minimised state, with the maximised one before it, and is expected
  // to bring back the original rectangle.
  ShowWindow(frame, SW_RESTORE);
  RECT after;
  GetWindowRect(frame, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  WINDOWPLACEMENT wp;
  GetWindowPlacement(frame, &wp);
  EXPECT_EQ(wp.showCmd, SW_SHOWNORMAL);
  EXPECT_EQ(wp.rcNormalPosition.left, before.left);
}

}  // namespace

namespace {

TEST_F(Frame, MaximisedWindowsFollowTheScreenSize) {
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  win::gdi::ResizeScreen(800, 600);
  // Runs after the resize because it fits maximised windows to the size the screen has now.
  win::user::RefitMaximised();
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 800);
  EXPECT_TRUE(IsZoomed(frame));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  // The screen outlives this test, and MaximiseMinimiseRestore expects a width of 1024.
  win::gdi::ResizeScreen(1024, 768);
}

}  // namespace
