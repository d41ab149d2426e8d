// Messages: the message bar says "Ready" whenever nothing else is shown, in
// a chart window and in a worksheet window alike; the worksheet window's
// size box wears the face colour.
#include <string>

#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// The message bar's main pane: its leftmost pane.
HWND MainPane() {
  HWND bar = HWND();
  for (HWND c = GetWindow(Frame(), GW_CHILD); c && !bar; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassName(c, name, sizeof name);
    if (std::string(name) == "ZCMsgBar") bar = c;
  }
  HWND main;
  RECT best{};
  for (HWND c = bar ? GetWindow(bar, GW_CHILD) : HWND(); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    if (!main || r.left < best.left) main = c, best = r;
  }
  return main;
}

// The reference field names the active cell, and is seen to.
void ExpectReference(const std::string& where, const std::string& cell) {
  SCOPED_TRACE(where);
  EXPECT_EQ(ReferenceField(), cell);
  EXPECT_TRUE(ReferenceFieldShown()) << "the reference field shows nothing";
}

// The main pane says "Ready", and is seen to.
void ExpectReady(const std::string& where) {
  SCOPED_TRACE(where);
  HWND pane = MainPane();
  ASSERT_TRUE(pane) << "no message bar";
  EXPECT_EQ(win::test::TextOf(pane), "Ready");
  EXPECT_TRUE(ShowsText(pane)) << "the message bar shows nothing";
}

TEST_F(Journey, TheMessageBarSaysReadyInEveryWindow) {
  Run([] {
    CloseQuickStart();
    ExpectReady("the chart window");
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    ExpectReady("a new worksheet window");
    // The box between the two scroll bars has the face colour of the bars'
    // own ends, not the desktop's.
    RECT client;
    GetClientRect(sheet, &client);
    POINT corner{client.right - 4, client.bottom - 4};
    ClientToScreen(sheet, &corner);
    EXPECT_EQ(ScreenPixel(corner), GetSysColor(COLOR_BTNFACE)) << "the size box";
    TypeTable({{"X", "Y"}, {"1", "2"}});
    ExpectReady("after typing");
    ExpectReference("after typing", "T1A1");
    Shot("worksheet ready");
    Key(VK_F6, kCtrl);
    ExpectReady("back in the chart window");
    Key(VK_F6, kCtrl);
    ExpectReady("back in the worksheet window");
    ExpectReference("back in the worksheet window", "T1A1");
    ExitProgram();
  });
}

}  // namespace
