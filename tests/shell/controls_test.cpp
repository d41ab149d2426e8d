// The status text control and the picture button, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/misc.h"
#include "shell/Messages.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Each WM_COMMAND that reaches ParentProc, in order of arrival. It is global because a window
// procedure gets no pointer to the fixture.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_commands.push_back({wp, lp});
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A window class stays registered after the test that made it, and registering the same name twice
// fails, so a class that already exists is left alone.
void Register(const char* name, WNDPROC proc, int extra, HBRUSH background) {
  WNDCLASS wc{};
  if (GetClassInfo(HINSTANCE(), name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  ASSERT_TRUE(RegisterClass(&wc));
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anything the headless layer reports becomes a failure of the test that is running.
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    Register("TestParent", ParentProc, 0, HBRUSH(GetStockObject(WHITE_BRUSH)));
    Register("ZCSStatic", StatusTextWndProc, 0, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    // The 14 extra bytes are per-window storage; the button tests read its bitmap words back with
    // GetWindowLong.
    Register("ZCPButton", PictureButtonWndProc, 14, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    parent = win::test::StartWindow("TestParent", "Parent", WS_OVERLAPPEDWINDOW, {0, 0, 400, 200});
    // Cleared last, so that a command sent while the parent was being created is not counted.
    g_commands.clear();
  }
  void TearDown() override {
    // Destroying the parent destroys its child windows too, so the tests don't clean up their
    // controls. The pump then drains what is still queued before the next test starts.
    DestroyWindow(parent);
    win::test::PumpUntilIdle();
    // The look is a global that one test sets to 1; without this it would carry over into the next
    // test.
    g_pictureButtonLook = 0;
  }
  HWND Status(const char* text, int id, int y = 10) {
    // For a child window the menu argument carries the control id.
    HWND w = CreateWindow("ZCSStatic", text, WS_CHILD | WS_VISIBLE, 10, y, 200, 24, parent,
                          HMENU(static_cast<uint16_t>(id)), HINSTANCE(), nullptr);
    // Paints at once, so that pixels can be read without running a message loop.
    UpdateWindow(w);
    return w;
  }
  // Dark pixels (text) of a band of the control.
  static int DarkPixels(HWND w, int x0, int x1) {
    // Only pure black counts, so white text gives 0. Rows 5 to 18 miss the black ring in row 1,
    // and callers start at x 2 or more to miss the one in column 1.
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = 5; y < 19; ++y)
      for (int x = x0; x < x1; ++x)
        if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++n;
    ReleaseDC(w, dc);
    return n;
  }
  static COLORREF Pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }
  HWND parent;
};

}  // namespace

TEST_F(ControlsTest, StatusTextSitsInASunkenGreyBox) {
  HWND w = Status("Ready", IDC_PANE_MAIN);
  // Client 200 x 24: the box is (2, 2) - (197, 21), its rings around it.
  EXPECT_EQ(Pixel(w, 0, 10), RGB(127, 127, 127));
  EXPECT_EQ(Pixel(w, 1, 10), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(w, 100, 0), RGB(127, 127, 127));
  EXPECT_EQ(Pixel(w, 100, 1), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(w, 100, 23), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(w, 199, 10), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(w, 150, 12), RGB(192, 192, 192));
  // The text starts at the left unless the id is 908.
  EXPECT_GT(DarkPixels(w, 4, 40), 0);
  // Placed at y 60, clear of the first control, which ends at 34. Centred text lies around x 100,
  // so columns 4 to 39 stay empty and 80 to 119 hold ink.
  HWND centred = Status("Ready", IDC_CENTRED_STATUS, 60);
  EXPECT_EQ(DarkPixels(centred, 4, 40), 0);
  EXPECT_GT(DarkPixels(centred, 80, 120), 0);
}

TEST_F(ControlsTest, ProgressBarSplitsAtThePercentage) {
  HWND w = Status("", IDC_PANE_MAIN);
  struct Case { int percent; COLORREF left, right; };
  // Probes at x 20 and 180 of the inner box 2..198, clear of the text "x".
  const Case cases[] = {
      {0, RGB(192, 192, 192), RGB(192, 192, 192)},
      {50, RGB(255, 0, 0), RGB(192, 192, 192)},
      {100, RGB(255, 0, 0), RGB(255, 0, 0)},
  };
  for (const Case& k : cases) {
    // The control takes the percentage in wParam and the text in lParam. Half of the inner width
    // of 196 puts the split near x 100, between the two probes. Nothing forces a paint here, so
    // the bar must be drawn by the time SendMessage returns.
    SendMessage(w, WM_COMMAND, k.percent, PtrToLParam("x"));
    EXPECT_EQ(Pixel(w, 20, 12), k.left) << k.percent;
    EXPECT_EQ(Pixel(w, 180, 12), k.right) << k.percent;
  }
  // At 100 the text is white on red: no black is left.
  SendMessage(w, WM_COMMAND, 100, PtrToLParam("Recalculating"));  // 100 percent, not an id
  EXPECT_EQ(DarkPixels(w, 2, 198), 0);
  // The same text at 0 percent must show black again, which proves that the zero count above came
  // from white text and not from missing text.
  SendMessage(w, WM_COMMAND, 0, PtrToLParam("Recalculating"));
  EXPECT_GT(DarkPixels(w, 2, 198), 0);
}

TEST_F(ControlsTest, PictureButtonPushReleaseInsideOrOutside) {
  // Set before CreateWindow, so that the button is created and painted under this look.
  g_pictureButtonLook = 1;
  HWND b = CreateWindow("ZCPButton", "fill1", WS_CHILD | WS_VISIBLE, 50, 50, 40, 30, parent, HMENU(uint16_t{119}),
                        HINSTANCE(), nullptr);
  ASSERT_TRUE(b);
  EXPECT_NE(GetWindowLong(b, PB_PRESSED_BITMAP), 0);  // "fill1"
  EXPECT_EQ(GetWindowLong(b, PB_NORMAL_BITMAP), 0);   // there is no "fill1o"
  // WM_USER is the query message: wParam names the word wanted and the result is its value.
  EXPECT_EQ(SendMessage(b, WM_USER, PB_BEHAVIOUR, 0), 1);

  // In behaviour 1 a press only sets the state and takes the capture; the command waits for the
  // release.
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(SendMessage(b, WM_USER, PB_STATE, 0), 1);
  EXPECT_EQ(SendMessage(b, WM_USER, PB_CAPTURE, 0), 1);
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(g_commands.empty());
  // The button is 40 wide, so x 60 is outside. The release must still drop both state and capture,
  // or the button would stay down and keep the mouse.
  SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));  // outside: nothing
  EXPECT_EQ(SendMessage(b, WM_USER, PB_STATE, 0), 0);
  EXPECT_EQ(SendMessage(b, WM_USER, PB_CAPTURE, 0), 0);
  EXPECT_NE(GetCapture(), b);
  EXPECT_TRUE(g_commands.empty());

  // The right button works like the left one.
  SendMessage(b, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  SendMessage(b, WM_RBUTTONUP, 0, MAKELPARAM(40, 30));  // the far corner counts as inside
  // ASSERT rather than EXPECT, because the next lines index the first entry.
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].first, 119u);
  // The id comes a second time in the high word of lParam; the low word is 0.
  EXPECT_EQ(g_commands[0].second, MAKELPARAM(0, 119));
  // A release without a press sends nothing.
  SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(g_commands.size(), 1u);

  SendMessage(b, WM_COMMAND, 1, 0);  // the pressed state, not an id
  EXPECT_EQ(SendMessage(b, WM_USER, PB_STATE, 0), 1);
  EXPECT_EQ(SendMessage(b, WM_USER, 0, 0), 0);  // not one of the words
}

TEST_F(ControlsTest, PictureButtonNotifiesOnPressInBehaviourZero) {
  HWND b = CreateWindow("ZCPButton", "quick1", WS_CHILD | WS_VISIBLE, 50, 50, 40, 30, parent, HMENU(uint16_t{4800}),
                        HINSTANCE(), nullptr);
  EXPECT_EQ(SendMessage(b, WM_USER, PB_BEHAVIOUR, 0), 0);
  // In behaviour 0 the press itself sends the command. Neither state nor capture is left set
  // afterwards, so the release that follows adds no second command.
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].first, 4800u);
  EXPECT_EQ(SendMessage(b, WM_USER, PB_STATE, 0), 0);
  EXPECT_NE(GetCapture(), b);
  SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(g_commands.size(), 1u);
}
