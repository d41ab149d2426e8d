// Starting the program: QuickStart shows over the untitled chart; closing it
// leaves the frame and the chart active, so that keys work at once.
#include "tests/journeys/Journey.h"

namespace {

using namespace journey;

// QuickStart closed by `close`, then Alt+F straight away.
void StartAndOpenFile(const std::function<void(HWND quick)>& close) {
  HWND quick;
  if (!WaitFor("QuickStart", [&] { return static_cast<bool>(quick = WindowShowing("Create a new graph...")); })) return;
  Shot("quickstart");
  close(quick);
  EXPECT_FALSE(WindowShowing("Create a new graph...")) << "QuickStart is still shown";
  Key('F', kAlt);
  EXPECT_TRUE(MenuShown("New...")) << "Alt+F did not open the File menu";
  Shot("file menu");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuShown("New..."));
  HWND frame = Frame();
  HWND chart = ChildByText(frame, "UNTITLED1");
  HWND tools = ChildByText(frame, "Tools");
  ASSERT_TRUE(chart) << "no UNTITLED1 window";
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_TRUE(CaptionActive(frame)) << "the frame's caption is not active";
  EXPECT_TRUE(CaptionActive(chart)) << "UNTITLED1's caption is not active";
  if (tools) {
    EXPECT_FALSE(CaptionActive(tools)) << "the palette looks active";
  }
  Shot("after quickstart");
  ExitProgram();
}

TEST_F(Journey, QuickStartClosedByEscLeavesTheFrameTakingKeys) {
  Run([] { StartAndOpenFile([](HWND) { Key(VK_ESCAPE); }); });
}

TEST_F(Journey, QuickStartClosedByCancelLeavesTheFrameTakingKeys) {
  Run([] { StartAndOpenFile([](HWND quick) { Click(Centre(ChildByText(quick, "Cancel"))); }); });
}

}  // namespace
