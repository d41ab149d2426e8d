// Graphs made through the running program: QuickStart, Graph Selection and
// the worksheet list, the list by category, and a typed name no style has;
// the dialog as the user sees it: the sample at once, every style reachable
// and readable, a graph of mixed styles preselecting none.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/DrawingTools.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/display/Display.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/user/Controls.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using GraphSelectionTest = AppTest;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[128] = "";
    SendMessage(combo, CB_GETLBTEXT, i, PtrToLParam(text));
    out.push_back(text);
  }
  return out;
}

// OK with no style current warns and keeps the dialog.
void ExpectOkRefused(HWND dlg) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  SendMessage(dlg, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Invalid data type.");
  EXPECT_TRUE(IsWindow(dlg));
}

void PickStyle(HWND dlg, const char* name) {
  SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(name));
  SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

// QuickStart's first picture, "Line chart", OK, then New in the worksheet
// list: a line graph of type 7 in the default rectangle, its X and Y axes,
// one curve of kind 0 on the new "Spreadsheet1", the graph selected.
TEST_F(GraphSelectionTest, QuickStartMakesALineChartOnANewWorksheet) {
  Write(StartDir() + "/qdravimo.ini", "[Settings]\nQuickStart=1\nmaximize=0\nx=0\ny=0\nw=1000\nh=760\n");
  win::test::ScriptStep(
      [] {
        HWND dlg = GetActiveWindow();
        ASSERT_NE(dlg, AppFrame());
        ASSERT_TRUE(GetDlgItem(dlg, IDC_QS_BUTTON_NEW));
      },
      "QuickStart is up");
  win::test::ScriptPress('C', win::test::kAlt);  // "&Create a new graph..."
  win::test::ScriptAnswerWindow("Graph Selection", [](HWND dlg) {
    EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_GS_BUSINESS));
    EXPECT_FALSE(IsDlgButtonChecked(dlg, IDC_GS_3D));
    PickStyle(dlg, "Line chart");
  });
  win::test::ScriptAnswerWindow("Select Spreadsheet Resource", [](HWND dlg) {
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_SS_NEW));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
    SendMessage(dlg, WM_COMMAND, IDC_SS_NEW, 0);
  });
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ASSERT_TRUE(chart);
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_EQ(DocObjectTotal(doc), 4);
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) kinds.push_back(PageObjGetKind(DocGetObject(doc, i)));
    EXPECT_EQ(kinds, (std::vector<int>{OBJ_GRAPH, OBJ_AXIS, OBJ_AXIS, OBJ_CURVE}));
    HGLOBAL graph = DocGetObject(doc, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      EXPECT_EQ(+g->graphType, 7);
      EXPECT_EQ(+g->view.originX, 7920);
      EXPECT_EQ(+g->view.originY, -6120);
      EXPECT_EQ(+g->view.scaleX, 8640);
      EXPECT_EQ(+g->view.scaleY, 5760);
      EXPECT_EQ(+g->view.perspective, 12000);  // the options' default
    }
    // Axes: X from template 5 (label scale, ticks, 0 to 10 by 2), Y from 2.
    struct {
      int type, scaleClass, lineFlags;
    } axes[] = {{0, 1, 4}, {1, 0, 5}};
    for (int i = 0; i < 2; ++i) {
      DataLock<AxisRecord> a(PageObjGetData(DocGetObject(doc, 1 + i)));
      EXPECT_EQ(+a->axisType, axes[i].type);
      EXPECT_EQ(+a->scaleClass, axes[i].scaleClass);
      EXPECT_EQ(+a->showFlags, axes[i].lineFlags);
      EXPECT_EQ(+a->rangeEnd, 10.0);
      EXPECT_EQ(+a->majorStep, 2.0);
    }
    HGLOBAL curve = DocGetObject(doc, 3);
    {
      DataLock<CurveRecord> c(PageObjGetData(curve));
      EXPECT_EQ(+c->curveKind[0], 0);
      EXPECT_EQ(+c->areaMode, 1);
      EXPECT_EQ(c->attrs.flags & SA_FILLED, 0);
    }
    char name[128];
    ASSERT_TRUE(DocWorksheetName(doc, CurveGetSourceSheet(PageObjGetData(curve)), name, sizeof name));
    EXPECT_STREQ(name, "Spreadsheet1");
    EXPECT_EQ(HandleListItem(DocSelectionList(doc)), graph);
    EXPECT_TRUE(PageObjGetFlags(graph) & OF_SELECTED);
    if (const char* png = std::getenv("QDV_GRAPH_PNG")) {
      SendMessage(AppMdiClient(), WM_MDIACTIVATE, chart.value, 0);
      win::test::PumpUntilIdle();
      win::display::WriteScreenPng(png);
    }
    DocSetModified(doc, 0);
  });
}

// Technical with 3-D Graphs lists exactly the nine 3-D technical styles,
// sorted; a typed name no style has is refused and the dialog stays.
TEST_F(GraphSelectionTest, TheListFollowsTheCategoryAndRefusesAnUnknownName) {
  WriteSettings("");
  bool answered = false;
  Run("", SW_SHOWNORMAL, [&] {
    win::test::ScriptAnswerWindow("Graph Selection", [&](HWND dlg) {
      SendMessage(dlg, WM_COMMAND, IDC_GS_TECHNICAL, 0);
      CheckRadioButton(dlg, IDC_GS_BUSINESS, IDC_GS_TECHNICAL, IDC_GS_TECHNICAL);
      CheckDlgButton(dlg, IDC_GS_3D, 1);
      SendMessage(dlg, WM_COMMAND, IDC_GS_3D, 0);
      HWND combo = GetDlgItem(dlg, IDC_GS_STYLES);
      EXPECT_EQ(ComboItems(combo),
                (std::vector<std::string>{"Contour plot from curves", "Parametric surface plot", "Polar plot",
                                          "Shadow-contour plot", "Smith chart", "Surface plot from matrix",
                                          "Surface plot from triplets", "Trajectory plot", "Vector plot"}));
      SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SetWindowText(combo, "Pie chart");
      ExpectOkRefused(dlg);
      answered = true;
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(FirstChart(), WM_COMMAND, IDM_ADD_GRAPH, 0);
    EXPECT_EQ(DocObjectTotal(PageWindowDoc(FirstChart())), 0);
  });
  EXPECT_TRUE(answered);
}

WPARAM g_pressed;
WNDPROC g_paletteProc;

LRESULT CALLBACK RecordingPalette(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PRESS_TOOL && !g_pressed) g_pressed = wp;
  return CallWindowProc(g_paletteProc, hwnd, msg, wp, lp);
}

// Add Graph on a chart shows itself as the drawing-tools palette's current
// tool while Graph Selection is open.
TEST_F(GraphSelectionTest, AddGraphPressesItsPaletteButton) {
  WriteSettings("drawingtools=1\n");
  bool answered = false;
  Run("", SW_SHOWNORMAL, [&] {
    HWND palette = AppDrawingPalette().window;
    ASSERT_TRUE(palette);
    g_paletteProc = LongToProc(SetWindowLong(palette, GWL_WNDPROC, ProcToLong(RecordingPalette)));
    win::test::ScriptAnswerWindow("Graph Selection", [&](HWND dlg) {
      EXPECT_EQ(g_pressed, WPARAM{IDM_ADD_GRAPH});
      answered = true;
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(FirstChart(), WM_COMMAND, IDM_ADD_GRAPH, 0);
  });
  EXPECT_TRUE(answered);
}

void Png(const std::string& name) {
  if (const char* folder = std::getenv("QDV_JOURNEY_PNG")) win::test::ScreenPng(std::string(folder) + "/" + name);
}

// The sample's pixels inside its inner border, where the style's picture goes.
std::vector<COLORREF> SamplePicture(HWND dlg) {
  HWND sample = GetDlgItem(dlg, IDC_GS_SAMPLE);
  HDC dc = GetDC(sample);
  std::vector<COLORREF> out;
  for (int y = 9; y < 81; ++y)
    for (int x = 9; x < 105; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(sample, dc);
  return out;
}

bool AllLightGrey(const std::vector<COLORREF>& pixels) {
  for (COLORREF c : pixels)
    if (c != RGB(192, 192, 192)) return false;
  return true;
}

HWND StyleList(HWND dlg) {
  HWND combo = GetDlgItem(dlg, IDC_GS_STYLES);
  for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(c, name, sizeof name);
    if (std::string(name) == "ListBox") return c;
  }
  return HWND();
}

// The sample shows the current style when the dialog opens, and another when
// the list's selection moves by a key.
TEST_F(GraphSelectionTest, TheSampleShowsAtOnce) {
  WriteSettings("");
  bool answered = false;
  Run("", SW_SHOWNORMAL, [&] {
    win::test::ScriptAnswerWindow("Graph Selection", [&](HWND dlg) {
      answered = true;
      Png("graph_selection_open.png");
      const std::vector<COLORREF> first = SamplePicture(dlg);
      EXPECT_FALSE(AllLightGrey(first)) << "no sample when the dialog opens";
      SetFocus(StyleList(dlg));
      win::test::Press(VK_DOWN);
      const std::vector<COLORREF> second = SamplePicture(dlg);
      EXPECT_FALSE(AllLightGrey(second));
      EXPECT_NE(first, second) << "the sample follows the selection";
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(FirstChart(), WM_COMMAND, IDM_ADD_GRAPH, 0);
  });
  EXPECT_TRUE(answered);
}

// In each category, 2-D and 3-D, a list longer than its box has a scroll bar
// whose range reaches the last style, and every name fits the list's width.
TEST_F(GraphSelectionTest, EveryStyleIsReachableAndReadable) {
  WriteSettings("");
  bool answered = false;
  Run("", SW_SHOWNORMAL, [&] {
    win::test::ScriptAnswerWindow("Graph Selection", [&](HWND dlg) {
      answered = true;
      HWND list = StyleList(dlg);
      ASSERT_TRUE(list);
      for (int category : {IDC_GS_BUSINESS, IDC_GS_STATISTICAL, IDC_GS_TECHNICAL}) {
        for (int three_d : {0, 1}) {
          SCOPED_TRACE(std::to_string(category) + (three_d ? " 3-D" : " 2-D"));
          CheckRadioButton(dlg, IDC_GS_BUSINESS, IDC_GS_TECHNICAL, category);
          CheckDlgButton(dlg, IDC_GS_3D, three_d);
          SendMessage(dlg, WM_COMMAND, IDC_GS_3D, 0);
          RECT client;
          GetClientRect(list, &client);
          const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
          const int item = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
          ASSERT_GT(item, 0);
          const int shown = client.bottom / item;
          int lo = 0, hi = 0;
          GetScrollRange(list, SB_VERT, &lo, &hi);
          if (count > shown) {
            EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << count << " styles, " << shown << " shown";
            EXPECT_EQ(hi, count - shown);
          }
          HDC dc = GetDC(list);
          HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(list, WM_GETFONT, 0, 0)));
          for (int i = 0; i < count; ++i) {
            char text[128] = "";
            SendMessage(list, LB_GETTEXT, i, PtrToLParam(text));
            SIZE size;
            GetTextExtentPoint(dc, text, static_cast<int>(std::string(text).size()), &size);
            EXPECT_LE(size.cx + 2, client.right) << "\"" << text << "\" is cut";
          }
          SelectObject(dc, old);
          ReleaseDC(list, dc);
          if (category == IDC_GS_STATISTICAL && !three_d) {
            win::test::PumpUntilIdle();
            Png("graph_selection_statistical.png");
          }
        }
      }
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(FirstChart(), WM_COMMAND, IDM_ADD_GRAPH, 0);
  });
  EXPECT_TRUE(answered);
}

// A selected graph of two curve kinds is "Mixed Format": Change Graph opens
// with that name typed and no style current, and OK then warns "Invalid data
// type." and keeps the dialog instead of rebuilding the graph.
TEST_F(GraphSelectionTest, AMixedGraphPreselectsNoStyle) {
  WriteSettings("");
  bool answered = false;
  Run("", SW_SHOWNORMAL, [&] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    int index = 0;
    DocAddWorksheet(doc, &index, WorksheetCreate(nullptr, kNoDataFile, 1), "Spreadsheet1");
    GraphRecreateRecord where = {};
    GetDefaultGraphRect(doc, where.rect);
    HGLOBAL list;
    ASSERT_TRUE(BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, where, index, -1, -1, &list));
    HGLOBAL graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    ASSERT_TRUE(AddCurveToGraph(graph, DocGetWorksheet(doc, index), 3));  // vertical columns
    HandleListAppend(&list, graph);
    DocSetSelectionList(doc, list);
    const int objects = DocObjectTotal(doc);
    win::test::ScriptAnswerWindow("Graph Selection", [&](HWND dlg) {
      answered = true;
      HWND combo = GetDlgItem(dlg, IDC_GS_STYLES);
      EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1) << "a style is preselected";
      EXPECT_EQ(win::test::TextOf(combo), "Mixed Format");
      Png("graph_selection_mixed.png");
      ExpectOkRefused(dlg);
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(chart, WM_COMMAND, IDM_CHANGE_GRAPH, 0);
    EXPECT_EQ(DocObjectTotal(doc), objects) << "the graph was rebuilt";
    DocSetModified(doc, 0);
  });
  EXPECT_TRUE(answered);
}

}  // namespace
