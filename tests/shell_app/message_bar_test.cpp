// The message bar's panes: texts by string id, the END indicator, the
// interface font, and the layout of a frame narrower than the indicators.
#include <algorithm>

#include "base/MessageWindows.h"
#include "base/Status.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "tests/shell_app/AppFixture.h"
#include "win/windows.h"

namespace {

// Checks the message bar in the running application by its pane texts, the pixels it draws and its
// pane sizes. PaneText reaches a pane from the frame through the bar by control id. For the font,
// the same ink measurement is applied to the pane on screen and to a word drawn in memory, so the
// two sizes can be compared directly.
std::string PaneText(int id) {
  char text[256];
  GetWindowText(GetDlgItem(GetDlgItem(AppFrame(), IDC_MSG_BAR), id), text, sizeof text);
  return text;
}

TEST_F(AppTest, PanesTakeStringsByIdAndNegativeLeavesThem) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    SetStatusPanes(IDS_NO_MEMORY, IDS_NO_MEMORY, IDS_NO_MEMORY);
    // All three panes hold text by now, so each rule shows: -1 keeps the old text, 0 empties the
    // pane, and an id replaces it.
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

// The box of the black pixels in `area`.
RECT InkBox(HDC dc, const RECT& area) {
  // Starts inside out, so the first black pixel sets all four sides. With no black pixel it stays
  // so, and the width and height come out negative or zero.
  RECT ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
        // Right and bottom lie one past the last pixel: ink from x = 4 to x = 37 gives 4 and 38, a
        // width of 34.
        ink = RECT{std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x + 1),
                   std::max<int>(ink.bottom, y + 1)};
      }
  return ink;
}

// "Ready" in `font`, black on white: the size of its ink.
SIZE ReadyInk(HGDIOBJ font) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 80, 30);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, 80, 30};
  // A new bitmap's contents are not defined, so it is painted white before the ink is measured.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old_font = SelectObject(dc, font);
  TextOut(dc, 4, 4, "Ready", 5);
  const RECT ink = InkBox(dc, all);
  // Font and bitmap are deselected before the bitmap and the context are deleted; the font stays
  // the caller's.
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return SIZE{ink.right - ink.left, ink.bottom - ink.top};
}

TEST_F(AppTest, StatusTextIsDrawnInTheInterfaceFont) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND pane = AppMessageWindows().status_pane;
    ASSERT_TRUE(pane);
    // ReadyInk draws this same word, so the sizes compare only while the pane shows it.
    ASSERT_EQ(PaneText(IDC_PANE_MAIN), "Ready");
    RECT c;
    GetClientRect(pane, &c);
    HDC dc = GetDC(pane);
    const RECT shown = InkBox(dc, RECT{c.left + 4, c.top + 4, c.right - 5, c.bottom - 5});  // inside the sunken box
    ReleaseDC(pane, dc);
    const SIZE interface_ink = ReadyInk(AppMessageWindows().normal_font);
    const SIZE stock_ink = ReadyInk(GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(shown.right - shown.left, 34);
    EXPECT_EQ(shown.bottom - shown.top, 11);
    EXPECT_EQ(interface_ink.cx, 34);
    EXPECT_EQ(interface_ink.cy, 11);
    // The stock font gives 31 x 10 against 34 x 11, which proves that the measurement can tell the
    // fonts apart.
    EXPECT_EQ(stock_ink.cx, 31);  // what the pane showed in the stock font
    EXPECT_EQ(stock_ink.cy, 10);
  });
}

TEST_F(AppTest, ANarrowFrameKeepsTheIndicatorSizes) {
  WriteSettings("maximize=0\n");
  Run("", SW_SHOWNORMAL, [] {
    MoveWindow(AppFrame(), 0, 0, 200, 300, TRUE);
    HWND bar = GetDlgItem(AppFrame(), IDC_MSG_BAR);
    RECT main_pane, second;
    GetClientRect(GetDlgItem(bar, IDC_PANE_MAIN), &main_pane);
    GetClientRect(GetDlgItem(bar, IDC_PANE_2), &second);
    // A client rectangle starts at 0, so right is the width: the main pane gives up all its room
    // while the second pane keeps its 100 pixels.
    EXPECT_LE(main_pane.right, 0);
    EXPECT_EQ(second.right, 100);
    EXPECT_EQ(second.bottom, GetSystemMetrics(SM_CYCAPTION));
  });
}

}  // namespace
