// The message bar's panes: texts by string id, the END indicator, and the
// layout of a frame narrower than the indicators.
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "tests/shell_app/AppFixture.h"
#include "win/windows.h"

namespace {

std::string PaneText(int id) {
  char text[256];
  GetWindowText(GetDlgItem(GetDlgItem(g_appState.frame, IDC_MSG_BAR), id), text, sizeof text);
  return text;
}

TEST_F(AppTest, PanesTakeStringsByIdAndNegativeLeavesThem) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    SetStatusPanes(IDS_NO_MEMORY, IDS_NO_MEMORY, IDS_NO_MEMORY);
    SetStatusPanes(-1, 0, IDS_REDRAW_ABORTED);
    EXPECT_EQ(PaneText(IDC_PANE_MAIN), "Insufficient memory");
    EXPECT_EQ(PaneText(IDC_PANE_2), "");
    EXPECT_EQ(PaneText(IDC_PANE_3), "Redraw aborted by user.");
    ShowEndModeIndicator(TRUE);
    EXPECT_EQ(PaneText(IDC_PANE_END), "END");
    ShowEndModeIndicator(FALSE);
    EXPECT_EQ(PaneText(IDC_PANE_END), "");
  });
}

TEST_F(AppTest, ANarrowFrameKeepsTheIndicatorSizes) {
  WriteSettings("maximize=0\n");
  Run("", SW_SHOWNORMAL, [] {
    MoveWindow(g_appState.frame, 0, 0, 200, 300, TRUE);
    HWND bar = GetDlgItem(g_appState.frame, IDC_MSG_BAR);
    RECT main_pane, second;
    GetClientRect(GetDlgItem(bar, IDC_PANE_MAIN), &main_pane);
    GetClientRect(GetDlgItem(bar, IDC_PANE_2), &second);
    EXPECT_LE(main_pane.right, 0);
    EXPECT_EQ(second.right, 100);
    EXPECT_EQ(second.bottom, GetSystemMetrics(SM_CYCAPTION));
  });
}

}  // namespace
