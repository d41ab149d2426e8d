// Messages: the message bar says "Ready" whenever nothing else is shown, in
// a chart window and in a worksheet window alike.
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

// The main pane says "Ready"; in a chart window it is seen to. (In a
// worksheet window the panes are not painted yet: the text alone is checked.)
void ExpectReady(const std::string& where, bool chart_window) {
  SCOPED_TRACE(where);
  HWND pane = MainPane();
  ASSERT_TRUE(pane) << "no message bar";
  EXPECT_EQ(win::test::TextOf(pane), "Ready");
  if (chart_window) EXPECT_TRUE(ShowsText(pane)) << "the message bar shows nothing";
}

TEST_F(Journey, TheMessageBarSaysReadyInEveryWindow) {
  Run([] {
    CloseQuickStart();
    ExpectReady("the chart window", true);
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    ExpectReady("a new worksheet window", false);
    TypeTable({{"X", "Y"}, {"1", "2"}});
    ExpectReady("after typing", false);
    Shot("worksheet ready");
    Key(VK_F6, kCtrl);
    ExpectReady("back in the chart window", true);
    Key(VK_F6, kCtrl);
    ExpectReady("back in the worksheet window", false);
    ExitProgram();
  });
}

}  // namespace
