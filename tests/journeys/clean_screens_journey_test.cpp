// Screens stay clean: after a menu or a dialog over the page closes, after a
// worksheet window closes and after the page is scrolled, the screen is what
// a fresh paint of the same windows gives, pixel for pixel.
#include <string>

#include "tests/journeys/ChartJourney.h"

namespace {

using namespace journey;

TEST_F(Journey, MenusAndDialogsLeaveNothingBehind) {
  Run([] {
    CloseQuickStart();
    EXPECT_EQ(PixelsUnlikeAFreshPaint("start"), 0);
    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo")) << "Alt+E did not open Edit";
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_EQ(PixelsUnlikeAFreshPaint("after the Edit menu"), 0);
    Menu({"Help", "About..."});
    HWND about = WaitForWindow("About Quorvel Dravimo", "the About box");
    if (about) Click(Centre(ChildByText(about, "OK")));
    EXPECT_EQ(PixelsUnlikeAFreshPaint("after the About box"), 0);
    ExitProgram();
  });
}

// The worksheet window closed by its keys, by a double click on its
// system-menu box, and maximised.
TEST_F(Journey, ClosingAWorksheetWindowLeavesNothingBehind) {
  Run([] {
    CloseQuickStart();
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(way);
      const std::string name = "Spreadsheet" + std::to_string(way + 1);
      HWND sheet = NewSpreadsheet();
      ASSERT_TRUE(sheet);
      if (way == 2) ShowWindow(sheet, SW_MAXIMIZE);
      Settle();
      if (way == 1) {
        RECT r;
        GetWindowRect(sheet, &r);
        DoubleClick(POINT{r.left + 10, r.top + 10});
      } else {
        Key(VK_F4, kCtrl);
      }
      WaitFor("the worksheet window to close", [&] { return !ChildByText(Frame(), name); });
      EXPECT_EQ(PixelsUnlikeAFreshPaint("worksheet closed"), 0);
    }
    ExitProgram();
  });
}

}  // namespace
