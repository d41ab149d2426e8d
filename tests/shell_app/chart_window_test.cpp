// Chart windows in the running program: the untitled names, the close
// question, the document's name, creation failures and scrolling.
#include <cstring>
#include <random>
#include <string>

#include "base/EntryBar.h"
#include "chart/ArrowStyle.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/CurrentAttrs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/ViewMapping.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/window/SheetWindow.h"
#include "shell/DrawWnd.h"
#include "shell/DrawingTools.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/DataLock.h"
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

// A modified chart asks before it closes: Cancel keeps it, and so does Yes
// when the name it then asks for is cancelled; No closes it; an unmodified
// one closes without a question.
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
    bool asked_name = false;
    win::test::ScriptStep([&] {
      char caption[64] = "";
      GetWindowText(GetActiveWindow(), caption, sizeof caption);
      asked_name = std::string(caption) == "Save As";
      SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    }, "cancel the name");
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_TRUE(asked_name);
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
    ASSERT_TRUE(doc->session.windowBits & 1);  // the page is taller than the window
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

// A fixed-seed run of window sizes, zoom choices and scrolls of every kind:
// wherever a bar shows, the view's origin is its position, inside its range.
TEST_F(ChartWindowTest, RandomSizesZoomsAndScrollsKeepTheOriginInsideTheBars) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ASSERT_TRUE(chart);
    ChartDoc* doc = PageWindowDoc(chart);
    HWND hbar = GetDlgItem(chart, IDC_PAGE_HSCROLL), vbar = GetDlgItem(chart, IDC_PAGE_VSCROLL);
    std::mt19937 random(15);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM, SB_THUMBPOSITION};
    for (int step = 0; step < 300; ++step) {
      switch (pick(0, 3)) {
        case 0: MoveWindow(chart, 0, 0, pick(120, 1000), pick(120, 620), TRUE); break;
        case 1: ApplyPageZoom(pick(0, 4)); break;
        default: {
          const int code = codes[pick(0, 6)];
          const int pos = pick(-20000, 20000);
          SendMessage(chart, pick(0, 1) ? WM_HSCROLL : WM_VSCROLL, code, MAKELPARAM(pos & 0xFFFF, 0));
          break;
        }
      }
      int lo, hi;
      if (IsWindowVisible(hbar)) {
        GetScrollRange(hbar, SB_CTL, &lo, &hi);
        EXPECT_GE(doc->originX, lo) << step;
        EXPECT_LE(doc->originX, hi) << step;
        EXPECT_EQ(GetScrollPos(hbar, SB_CTL), doc->originX) << step;
      }
      if (IsWindowVisible(vbar)) {
        GetScrollRange(vbar, SB_CTL, &lo, &hi);
        EXPECT_GE(-doc->originY, lo) << step;
        EXPECT_LE(-doc->originY, hi) << step;
        EXPECT_EQ(GetScrollPos(vbar, SB_CTL), -doc->originY) << step;
      }
      if (HasFailure()) return;
    }
  });
}

// A chart window taking over from a spreadsheet window hides the entry bar
// (its edit emptied and disabled) and brings the drawing-tools palette back;
// losing activation closes the palette.
TEST_F(ChartWindowTest, ActivationHidesTheEntryBarAndBringsBackThePalette) {
  WriteSettings("drawingtools=1\n");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ASSERT_TRUE(chart);
    ASSERT_TRUE(AppDrawingPalette().window);
    ChartDoc* doc = PageWindowDoc(chart);
    HWND sheet = CreateSheetMdiChild("Sheet", nullptr, NewSheetWindow(doc, nullptr, 0, 0));
    ASSERT_TRUE(sheet);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, sheet.value, 0);
    HWND entry = GetDlgItem(AppFrame(), IDC_ENTRY_BAR);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(IsWindowVisible(entry));
    EXPECT_FALSE(AppDrawingPalette().window) << "closed with the chart window's activation";
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, chart.value, 0);
    EXPECT_FALSE(IsWindowVisible(entry));
    EXPECT_EQ(EntryBarText(), "");
    EXPECT_FALSE(IsWindowEnabled(AppEntryBar().edit));
    EXPECT_TRUE(AppDrawingPalette().window);
  });
}

HWND g_reworded;

// Each chart window made active shares its document's ten default colours
// as the colour scheme and has the File menu worded for it.
TEST_F(ChartWindowTest, ActivationSharesTheDocumentsColoursAndWordsTheFileMenu) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    AppFrameServices().updateEmbeddingMenus = [](HWND window) { g_reworded = window; };
    HWND first = ChartTitled("UNTITLED1");
    ASSERT_TRUE(first);
    HWND second = NewUntitledChart();
    ASSERT_TRUE(second);
    COLORREF greys[10];
    for (int i = 0; i < 10; ++i) greys[i] = RGB(i * 20, i * 20, i * 20);
    DocSetDefaultColors(PageWindowDoc(second), greys, 10);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, first.value, 0);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, second.value, 0);
    EXPECT_EQ(g_reworded, second);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(AppColorScheme().colors[i], greys[i]) << i;
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, first.value, 0);
    EXPECT_EQ(g_reworded, first);
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(AppColorScheme().colors[1], red);
    EXPECT_EQ(AppColorScheme().colors[9], white);
    AppFrameServices().updateEmbeddingMenus = nullptr;
  });
}

COLORREF PixelAt(HWND w, int x, int y) {
  HDC dc = GetDC(w);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(w, dc);
  return c;
}

// The page shows white on a light grey surround, edged grey at its top and
// left and white at its bottom and right. A paint that comes while a page is
// printed leaves the window as it was, and is painted when printing ends.
TEST_F(ChartWindowTest, PaintShowsThePageAndWaitsOutPrinting) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ASSERT_TRUE(chart);
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc && doc->view);
    UpdateWindow(draw);
    RECT page;
    SetCurrentView(doc);
    GetPageDeviceRect(doc, &page);
    ASSERT_GT(page.left, 2);
    const COLORREF grey = RGB(192, 192, 192), edge = RGB(127, 127, 127), white = RGB(255, 255, 255);
    EXPECT_EQ(PixelAt(draw, 1, 1), grey);
    EXPECT_EQ(PixelAt(draw, page.left - 2, page.top + 20), grey);
    EXPECT_EQ(PixelAt(draw, page.left - 1, page.top + 20), edge);
    EXPECT_EQ(PixelAt(draw, page.left, page.top + 20), edge);
    EXPECT_EQ(PixelAt(draw, page.left + 1, page.top + 20), white);
    EXPECT_EQ(PixelAt(draw, page.left + 20, page.top - 1), edge);
    EXPECT_EQ(PixelAt(draw, page.left + 20, page.bottom + 1), white);
    EXPECT_EQ(PixelAt(draw, page.right + 1, page.top + 20), white);
    EXPECT_EQ(PixelAt(draw, page.right + 2, page.top + 20), grey);

    HDC dc = GetDC(draw);
    RECT all;
    GetClientRect(draw, &all);
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(draw, dc);
    HDC printer = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    AppCurrentPrinterDC() = printer;
    InvalidateRect(draw, nullptr, FALSE);
    UpdateWindow(draw);
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(draw, &pending, FALSE));
    EXPECT_EQ(PixelAt(draw, 1, 1), RGB(0, 0, 0));
    EndPagePrinting();
    DeleteDC(printer);
    EXPECT_FALSE(AppCurrentPrinterDC());
    ASSERT_TRUE(GetUpdateRect(draw, &pending, FALSE));
    UpdateWindow(draw);
    EXPECT_EQ(PixelAt(draw, 1, 1), grey);
    EXPECT_EQ(PixelAt(draw, page.left + 20, page.top + 20), white);
  });
}

// Arrow Style shows the head size and the shaft in points and stores them
// on OK, each kept to its field: a head of 300 pt becomes 255, a shaft of
// 2000 pt 1638 pt (32,760 twips); Cancel changes nothing.
TEST_F(ChartWindowTest, ArrowStyleKeepsSizesToTheirFields) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(ChartTitled("UNTITLED1"));
    ASSERT_TRUE(doc);
    HGLOBAL arrow = DocNewObject(doc, OBJ_ARROW, 0, 0, 0);
    HGLOBAL data = PageObjGetData(arrow);
    {
      DataLock<ArrowRecord> r(data);
      r->headStyle = 1;
      r->headSize = 6;
      r->attrs.lineStyle =
          static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 40, RGB(0, 0, 255), doc->lineStyles.get()));
    }
    std::string head, shaft;
    win::test::ScriptAnswerWindow("Arrow Style", [&](HWND dlg) {
      head = win::test::TextOf(GetDlgItem(dlg, IDC_ARROW_HEAD));
      shaft = win::test::TextOf(GetDlgItem(dlg, IDC_ARROW_SHAFT));
      EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_ARROW_POINTED));
      SetDlgItemText(dlg, IDC_ARROW_HEAD, "300");
      SetDlgItemText(dlg, IDC_ARROW_SHAFT, "2000");
      CheckRadioButton(dlg, IDC_ARROW_STRAIGHT, IDC_ARROW_DOUBLE, IDC_ARROW_DOUBLE);
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(EditArrowStyle(doc, data), IDOK);
    EXPECT_EQ(head, "6");
    EXPECT_EQ(shaft, "2");
    int style, size, line;
    {
      DataLock<ArrowRecord> r(data);
      style = r->headStyle, size = r->headSize, line = r->attrs.lineStyle;
    }
    EXPECT_EQ(style, 2);
    EXPECT_EQ(size, kMaxHeadSize);
    const LineStyle* pooled = GetArrayElement(line, doc->lineStyles.get());
    ASSERT_TRUE(pooled);
    EXPECT_EQ(pooled->width, 32760);
    EXPECT_EQ(pooled->color, RGB(0, 0, 255));

    win::test::ScriptAnswerWindow("Arrow Style", [](HWND dlg) {
      SetDlgItemText(dlg, IDC_ARROW_HEAD, "9");
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(EditArrowStyle(doc, data), IDCANCEL);
    EXPECT_EQ(int{DataLock<ArrowRecord>(data)->headSize}, kMaxHeadSize);
    DocSetModified(doc, 0);
  });
}

// A graph is fitted with 1080 twips around it and centred the other way:
// at 96 dpi a 96-pixel square is 1440 twips each way.
TEST(GraphFit, FitsTheLongerSideAndCentresTheOther) {
  struct Case {
    RECT frame;
    int num, den, x, y;
  } cases[] = {
      {{0, 0, 2880, -720}, 1440, 5040, -1080, 2160},    // wide: fitted across, raised by half the spare height
      {{0, 0, 720, -2880}, 1440, 5040, -2160, 1080},    // tall: fitted down, moved left by half the spare width
      {{100, -100, 100, -100}, 1440, 2160, -980, 980},  // a point: the margins alone
  };
  for (const Case& c : cases) {
    const GraphFit f = FitGraphToBitmap(c.frame, 96, 96);
    EXPECT_EQ((std::vector<int>{f.zoomNum, f.zoomDen, f.originX, f.originY}),
              (std::vector<int>{c.num, c.den, c.x, c.y}))
        << c.frame.right;
  }
}

// An object drawn at once shows on the page without a paint; a graph
// rendered into a bitmap leaves its hit records and the current view as
// they were.
TEST_F(ChartWindowTest, DrawObjectNowAndRenderGraphToBitmap) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = ChartTitled("UNTITLED1");
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    UpdateWindow(draw);
    HGLOBAL frame = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    ViewParams v{};
    v.originX = 3000, v.originY = -3000, v.scaleX = 2000, v.scaleY = 2000, v.scaleZ = 1;
    PageObjSetViewParams(frame, v);
    {
      DataLock<StyleAttrs> a(PageObjGetData(frame));
      a->flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
      a->fillStyle = static_cast<uint8_t>(
          FillStylePoolFindOrAdd(0, 0, RGB(255, 0, 0), RGB(255, 255, 255), 0, doc->fillStyles.get()));
    }
    DrawObjectNow(chart, frame);
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(draw, &pending, FALSE));
    SetCurrentView(doc);
    POINT16 centre{3000, -3000};
    PageToDevicePoints(doc, &centre, 1);
    EXPECT_EQ(PixelAt(draw, centre.x, centre.y), RGB(255, 0, 0));

    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    AppendHitRecord(graph, 1, 2, 3, OBJ_GRAPH, 0, 0, 0, 0);
    const CurrentViewValues before = AppCurrentView();
    HBITMAP bitmap = RenderGraphToBitmap(DocObjectIndex(doc, graph), 120, 80);
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 120);
    EXPECT_EQ(info.bmHeight, 80);
    DeleteObject(bitmap);
    EXPECT_EQ(PageObjHitCount(graph), 1);
    EXPECT_EQ(AppCurrentView().zoomNum, before.zoomNum);
    EXPECT_EQ(AppCurrentView().originX, before.originX);
    EXPECT_FALSE(RenderGraphToBitmap(DocObjectIndex(doc, frame) + 100, 120, 80));
    DocSetModified(doc, 0);
  });
}

}  // namespace
