/*
 * Drives the text caret and file dropping on a headless screen with one white test window. The
 * caret tests move a virtual clock with Wait and then look at both the caret's recorded state and
 * the real pixel under it. The drop test delivers a host file, pumps the queue and reads the
 * message that the window procedure stored. That store is static and outlives a test, so the
 * fixture empties it before each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "win/display/DropFiles.h"
#include "win/gdi/Screen.h"
#include "win/kernel/HostPath.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

std::vector<MSG>& Drops() {
  static std::vector<MSG> d;
  return d;
}

// Drops are only recorded here and their handle stays alive, so the test can query it later and
// must finish it itself.
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    Drops().push_back(MSG{hwnd, msg, wp, lp, 0, {}});
    return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint erases with the class's white brush and validates the window; without the pair
    // WM_PAINT would keep coming back.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class Caret : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    // The class outlives a single test, so only the first one registers it.
    if (!GetClassInfo(HINSTANCE(), "CaretTest", &wc)) {
      wc = {};
      wc.lpfnWndProc = Proc;
      wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "CaretTest";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    hwnd = win::test::StartWindow("CaretTest", "caret", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    Drops().clear();
  }
  void TearDown() override { DestroyCaret(); }
  // The caret's pixel on the screen: black when inverted over the white client area.
  uint32_t Under() {
    auto s = win::gdi::Screen();
    POINT p = win::test::OnScreen(hwnd, {21, 12});
    // The stride counts bytes, so the row is found through a byte pointer before indexing by
    // pixel. The mask drops the top byte, leaving the colour alone.
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.pixels) +
                                             static_cast<size_t>(p.y) * s.stride)[p.x] & 0xFFFFFF;
  }
  bool On() { return win::user::QueryCaret().drawn; }
  HWND hwnd;
};

TEST_F(Caret, BlinksOnTheVirtualClock) {
  SetCaretBlinkTime(400);
  // Two wide and 16 high at (20, 10), the caret covers x 20 to 21 and y 10 to 25, so the pixel
  // sampled at (21, 12) lies inside it.
  CreateCaret(hwnd, HBITMAP(), 2, 16);
  SetCaretPos(20, 10);
  EXPECT_FALSE(On()) << "a new caret is hidden";
  ShowCaret(hwnd);
  EXPECT_TRUE(On());
  EXPECT_EQ(Under(), 0x000000u);
  // One tick short of the 400 ms blink time nothing may change; the next tick turns it.
  win::test::Wait(399);
  EXPECT_TRUE(On());
  win::test::Wait(1);
  EXPECT_FALSE(On());
  EXPECT_EQ(Under(), 0xFFFFFFu) << "blinking off restores the pixels";
  win::test::Wait(400);
  EXPECT_TRUE(On());
  // Moving it shows it at once and starts the blink again.
  win::test::Wait(400);
  EXPECT_FALSE(On());
  SetCaretPos(30, 10);
  EXPECT_TRUE(On());
  win::test::Wait(399);
  EXPECT_TRUE(On());
  POINT pt;
  GetCaretPos(&pt);
  EXPECT_EQ(pt.x, 30);
  EXPECT_EQ(pt.y, 10);
}

// The hide count starts at 1 for a new caret. Show makes it 0, two hides make it 2, and one show
// leaves 1, so the caret is still hidden. It does not go below 0, so one hide is enough after a
// surplus show.
TEST_F(Caret, HidingCountsAndDestroyingRestores) {
  CreateCaret(hwnd, HBITMAP(), 1, 16);
  SetCaretPos(20, 10);
  ShowCaret(hwnd);
  HideCaret(hwnd);
  HideCaret(hwnd);
  ShowCaret(hwnd);
  EXPECT_FALSE(On()) << "hidden twice, shown once";
  win::test::Wait(2000);
  EXPECT_FALSE(On()) << "a hidden caret does not blink";
  EXPECT_EQ(win::user::QueryCaret().hide_count, 1);
  ShowCaret(hwnd);
  EXPECT_TRUE(On());
  ShowCaret(hwnd);
  EXPECT_EQ(win::user::QueryCaret().hide_count, 0) << "showing a shown caret changes nothing";
  HideCaret(hwnd);
  EXPECT_FALSE(On());
  ShowCaret(hwnd);
  DestroyCaret();
  EXPECT_EQ(Under(), 0xFFFFFFu);
  EXPECT_FALSE(win::user::QueryCaret().owner);
}

TEST_F(Caret, ADroppedFileArrivesInDosFormInItsRealCase) {
  std::string dir = ::testing::TempDir() + "qdv_drop_XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
  ASSERT_TRUE(mkdtemp(dir.data()));
  std::string host = dir + "/Mixed Case \xC3\x84rger.Txt";
  std::ofstream(host) << "x";
  DragAcceptFiles(hwnd, TRUE);
  POINT at = win::test::OnScreen(hwnd, {50, 40});
  win::display::DeliverDroppedFile(host.c_str(), at);
  win::test::PumpUntilIdle();
  ASSERT_EQ(Drops().size(), 1u);
  HDROP drop(static_cast<uint16_t>(Drops()[0].wParam));
  // Index 0xFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 1u);
  char name[260];
  UINT n = DragQueryFile(drop, 0, name, sizeof name);
  std::string dos(name, n);
  EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), n);
  // The UTF-8 pair C3 84 on the host arrives as the single 1252 byte C4.
  EXPECT_TRUE(dos.ends_with("\\Mixed Case \xC4rger.Txt")) << dos;
  EXPECT_EQ(dos.find('/'), std::string::npos);
  EXPECT_EQ(win::HostPath::ToHost(dos), host) << "the name leads back to the file";
  char small[8];
  // Eight bytes hold seven characters and the closing NUL, and the count returned leaves the NUL
  // out.
  EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 7u);
  EXPECT_EQ(std::string(small), dos.substr(0, 7));
  POINT pt;
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 50);
  EXPECT_EQ(pt.y, 40);
  DragFinish(drop);
  EXPECT_EQ(GlobalSize(drop), 0u);
  // A window that does not accept files gets none.
  DragAcceptFiles(hwnd, FALSE);
  win::display::DeliverDroppedFile(host.c_str(), at);
  win::test::PumpUntilIdle();
  EXPECT_EQ(Drops().size(), 1u);
  // The file goes first, since rmdir removes only an empty directory.
  std::remove(host.c_str());
  rmdir(dir.c_str());
}

}  // namespace
