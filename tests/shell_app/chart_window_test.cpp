// Chart windows in the running program: the untitled names, the close
// question, the document's name, creation failures and scrolling.
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

std::string Title(HWND w) {
  char text[256] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}

HWND ChartTitled(const char* title) {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c) && Title(c) == title) return c;
  return HWND();
}

using ChartWindowTest = AppTest;

TEST_F(ChartWindowTest, UntitledNamesFillTheFirstGap) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ASSERT_TRUE(ChartTitled("UNTITLED1"));
    HWND second = NewUntitledChart();
    HWND third = NewUntitledChart();
    EXPECT_EQ(Title(second), "UNTITLED2");
    EXPECT_EQ(Title(third), "UNTITLED3");
    SendMessage(AppMdiClient(), WM_MDIDESTROY, second.value, 0);
    EXPECT_EQ(Title(NewUntitledChart()), "UNTITLED2");
    EXPECT_EQ(CountMdiChildren(AppMdiClient()), 3);
  });
}

// A modified chart asks before it closes: Cancel (and Yes, until saving
// exists) keep it, No closes it; an unmodified one closes without a question.
TEST_F(ChartWindowTest, CloseAsksForAModifiedChart) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ASSERT_TRUE(chart);
    DocSetModified(PageWindowDoc(chart), 1);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(chart));
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(chart));
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(chart));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Do you want to save changes to UNTITLED1?");
    EXPECT_EQ(boxes.Boxes()[0].style, MB_ICONQUESTION | MB_YESNOCANCEL);

    HWND fresh = NewUntitledChart();
    SendMessage(fresh, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(fresh));
    EXPECT_EQ(boxes.Boxes().size(), 3u);
  });
}

// The window shows the file's name; the document keeps the path in its own
// case for saving, and only the question shows it upper-cased.
TEST_F(ChartWindowTest, OpenedPathKeepsItsCase) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = NewChartDoc(nullptr, 1);
    HWND chart = CreatePageWindow(doc, "/home/Ann/Charts/Sales.qdx", nullptr);
    ASSERT_TRUE(chart);
    EXPECT_EQ(Title(chart), "Sales.qdx");
    EXPECT_STREQ(doc->title, "/home/Ann/Charts/Sales.qdx");
    EXPECT_EQ(FindPageWindow(doc), chart);
    DocSetModified(doc, 1);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    SendMessage(chart, WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Do you want to save changes to /HOME/ANN/CHARTS/SALES.QDX?");
  });
}

// At 100 % a line down moves the view 90 twips (6 pixels at 96 dpi) and only
// the uncovered strip repaints; the thumb alone moves while it is dragged.
TEST_F(ChartWindowTest, ScrollingByLinesAndThumb) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ASSERT_TRUE(chart);
    ApplyPageZoom(4);
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc->windowBits & 1);  // the page is taller than the window
    HWND bar = GetDlgItem(chart, IDC_PAGE_VSCROLL), draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    ASSERT_TRUE(IsWindowVisible(bar));
    SendMessage(chart, WM_VSCROLL, SB_TOP, 0);
    win::test::PumpUntilIdle();
    ValidateRect(draw, nullptr);
    const int32_t y = doc->originY;
    SendMessage(chart, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(doc->originY, y - 90);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);
    RECT client, strip;
    GetClientRect(draw, &client);
    ASSERT_TRUE(GetUpdateRect(draw, &strip, FALSE));
    EXPECT_EQ(strip.top, client.bottom - 6);
    EXPECT_EQ(strip.bottom, client.bottom);

    win::test::PumpUntilIdle();
    SendMessage(chart, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(500, bar.value));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 500);
    EXPECT_EQ(doc->originY, y - 90);
    SendMessage(chart, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, bar.value));
    EXPECT_EQ(doc->originY, -500);
  });
}

}  // namespace
