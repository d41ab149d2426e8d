// F3's full-screen preview: where the page goes on the screen, the keys and
// the click that end it, and what it leaves behind.
#include <cstdlib>
#include <string>

#include "base/AppState.h"
#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/Preview.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/base/Census.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using PreviewTest = ChartEditTest;

// Sizes are in twips, 1440 to the inch, and the one margin applies to all four sides: a 1440 page
// with margins of 800 is left with 1440 - 1600 = -160.
PrintSetup Page(int32_t width, int32_t height, int32_t margin = 0) {
  return PrintSetup{width, height, margin, margin, margin, margin};
}

TEST(PreviewFit, TheAreaFillsTheScreenOneWayAndIsCentredTheOther) {
  // 11 x 8.5 in is relatively taller than 1024 x 768: the full height, equal bands at the sides.
  const RECT tall = FitPreviewArea(Page(15840, 12240), 1024, 768, 96, 96);
  EXPECT_EQ(tall.top, 0);
  EXPECT_EQ(tall.bottom, 768);
  // Both extents count one twip more than the page size. 768 * 15841 / 12241 truncates to 993,
  // which leaves 31 pixels for the two side bands; an odd remainder cannot split evenly, so the
  // next check allows a difference of 1.
  EXPECT_EQ(tall.right - tall.left, 768 * 15841 / 12241);
  EXPECT_LE(std::abs(tall.left - (1024 - tall.right)), 1);
  // 20 x 8.5 in is wider: the full width, centred vertically.
  const RECT wide = FitPreviewArea(Page(28800, 12240), 1024, 768, 96, 96);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 1024);
  EXPECT_EQ(wide.bottom - wide.top, 1024 * 12241 / 28801);
  EXPECT_LE(std::abs(wide.top - (768 - wide.bottom)), 1);
  // Margins read from a file that leave no area give an empty preview.
  EXPECT_TRUE(IsRectEmpty(&(const RECT&)FitPreviewArea(Page(1440, 1440, 800), 1024, 768, 96, 96)));
  // Products that overflow 32 bits stay exact.
  const RECT huge = FitPreviewArea(PrintSetup{2000000000, 1000000000, 0, 0, 0, 0}, 1024, 768, 96, 96);
  EXPECT_EQ(huge.right, 1024);
  // 1024 * 1000000001 is about 1.02e12, far beyond 32 bits; divided by 2000000001 it gives exactly
  // 512.
  EXPECT_EQ(huge.bottom - huge.top, 512);
}

TEST_F(PreviewTest, F3ShowsThePageAloneUntilAnEndingKeyOrAClick) {
  OnChart([](HWND chart, ChartDoc*) {
    // Taken once before all seven rounds, so anything a single preview leaves behind makes the
    // comparison after the loop fail.
    const auto census = win::CensusSnapshot();
    const char* folder = std::getenv("QDV_JOURNEY_PNG");
    // The closing 0 is no key: that round ends the preview with a click.
    for (UINT end :
         {UINT{VK_F3}, UINT{VK_RETURN}, UINT{VK_ESCAPE}, UINT{VK_SPACE}, UINT{VK_PRIOR}, UINT{VK_NEXT}, 0u}) {
      bool shown = false;
      // The input is scripted before the command is sent, because SendMessage returns only once
      // the preview has ended. Had this key ended it, the next step would not find the preview
      // window.
      win::test::ScriptPress('A');  // dropped
      win::test::ScriptStep(
          [&] {
            HWND top = WindowFromPoint(POINT{512, 384});
            char cls[32] = "";
            GetClassName(top, cls, sizeof cls);
            shown = std::string(cls) == "QDVMPreview";
            RECT r;
            GetWindowRect(top, &r);
            EXPECT_EQ(r.right - r.left, 1024);
            EXPECT_EQ(r.bottom - r.top, 768);
            if (folder && end == VK_F3) win::test::ScreenPng(std::string(folder) + "/preview.png");
          },
          "look at the preview");
      if (end)
        win::test::ScriptPress(end);
      else
        win::test::ScriptClick(POINT{100, 100});
      // Gives the focus a known owner, so that its return can be checked after the preview.
      SetFocus(chart);
      SendMessage(AppFrame(), WM_COMMAND, IDM_FULL_SCREEN_PREVIEW, 0);
      EXPECT_TRUE(shown) << end;
      // IsChild is false for the frame itself, hence the separate comparison.
      EXPECT_EQ(WindowFromPoint(POINT{512, 384}) == AppFrame() || IsChild(AppFrame(), WindowFromPoint(POINT{512, 384})),
                true)
          << end;
      EXPECT_EQ(GetFocus(), chart) << end;
    }
    EXPECT_EQ(win::CensusSnapshot(), census);
  });
}

TEST_F(PreviewTest, F3InASpreadsheetShowsItsChartsPage) {
  OnChart([](HWND chart, ChartDoc*) {
    SendMessage(chart, WM_COMMAND, IDM_NEW_SHEET_TOOL, 0);
    HWND sheet = ActiveMdiChild();
    // Makes sure the command below really starts from a spreadsheet and not from the chart.
    ASSERT_EQ(ChildKind(sheet), KIND_SHEET);
    bool shown = false;
    win::test::ScriptStep(
        [&] {
          char cls[32] = "";
          GetClassName(WindowFromPoint(POINT{512, 384}), cls, sizeof cls);
          shown = std::string(cls) == "QDVMPreview";
        },
        "look at the preview");
    win::test::ScriptPress(VK_ESCAPE);
    SendMessage(AppFrame(), WM_COMMAND, IDM_FULL_SCREEN_PREVIEW, 0);
    EXPECT_TRUE(shown);
    SendMessage(sheet, WM_CLOSE, 0, 0);
  });
}

TEST_F(PreviewTest, AQuitRequestEndsThePreviewAndStaysPosted) {
  OnChart([](HWND, ChartDoc* doc) {
    win::test::ScriptStep([] { PostQuitMessage(3); }, "ask the program to end");
    EXPECT_EQ(ShowFullScreenPreview(doc), 1);
    MSG msg;
    // Removing the message also keeps it from ending a later message loop; the exit code 3 shows
    // it is the same request.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
  });
}

}  // namespace
