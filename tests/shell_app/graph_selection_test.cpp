// Graphs made through the running program: QuickStart, Graph Selection and
// the worksheet list, the list by category, and a typed name no style has.
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "shell/DrawingTools.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "base/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/display/Display.h"
#include "win/kernel/DataLock.h"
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
      {
        win::test::MessageBoxRecorder boxes;
        boxes.Answer(IDOK);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Invalid data type.");
      }
      EXPECT_TRUE(IsWindow(dlg));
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

}  // namespace
