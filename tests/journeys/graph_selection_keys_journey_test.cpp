// Graph Selection by keys alone: a mnemonic picks the category, Tab reaches
// the style list, the arrows move through the styles (not the category
// radios), Enter makes the graph.
#include <string>

#include "axes/AxisMap.h"
#include "res/graphdlg.h"
#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

std::string ChosenStyle(HWND dialog) {
  char text[128] = "";
  GetWindowText(GetDlgItem(dialog, IDC_GS_STYLES), text, sizeof text);
  return text;
}

bool Checked(HWND dialog, const std::string& label) {
  return SendMessage(ChildByText(dialog, label), BM_GETCHECK, 0, 0) != 0;
}

TEST_F(Journey, AStyleIsPickedInGraphSelectionByKeys) {
  Run([] {
    CloseQuickStart();
    ASSERT_TRUE(NewSpreadsheet());
    TypeTable({{"X", "Y"}, {"1", "43"}, {"2", "52"}, {"3", "67"}});
    SelectFromA1(4, 2);
    Key('G', kAlt);
    Key('G');
    HWND dialog = WaitForWindow("Graph Selection", "Graph Selection");
    ASSERT_TRUE(dialog);
    Key('S', kAlt);
    EXPECT_TRUE(Checked(dialog, "Statistical"));
    const std::string first = ChosenStyle(dialog);
    // Tab from the category goes by the 3-D box to the style list.
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), ChildByText(dialog, "3-D Graphs")) << "Tab from the category does not reach the 3-D box";
    Key(VK_TAB);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Shot("third statistical style");
    EXPECT_TRUE(Checked(dialog, "Statistical")) << "the arrows moved the category";
    const std::string third = ChosenStyle(dialog);
    EXPECT_NE(third, first) << "the arrows did not move the style";
    HWND combo = GetDlgItem(dialog, IDC_GS_STYLES);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << third;
    Key(VK_UP);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("Graph Selection to close", [] { return !Window("Graph Selection"); }));
    if (HWND hints = Window("Helpful Hints")) Click(Centre(ChildByText(hints, "Close")));
    EXPECT_TRUE(LastGraphAxis(kAxisRoleY).found) << "no graph was made";
    ExitProgram();
  });
}

}  // namespace
