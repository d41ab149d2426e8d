// Graph commands on graphs that exist: Change Graph on a graph of two
// curves, Transpose Data, and a worksheet the document refuses.
#include <cstdio>
#include <string>
#include <vector>

#include "calc/CurvePtrArray.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/FrameProcs.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "sheet/window/SheetChooser.h"
#include "base/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using GraphCommandsTest = AppTest;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// A line chart in the default rectangle with a second curve, on Spreadsheet1.
HGLOBAL LineChartOfTwoCurves(ChartDoc* doc) {
  int index = 0;
  DocAddWorksheet(doc, &index, WorksheetCreate(nullptr, kNoDataFile, 1), "Spreadsheet1");
  GraphRecreateRecord where = {};
  GetDefaultGraphRect(doc, where.rect);
  HGLOBAL list;
  if (!BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, where, index, -1, -1, &list)) return HGLOBAL();
  HGLOBAL graph = HandleListItem(list);
  HandleListRemove(&list, HGLOBAL());
  AddCurveToGraph(graph, DocGetWorksheet(doc, index), 0);
  return graph;
}

// "Histogram" attaches its processing without a dialog: the source side
// draws kind 10, the processed side kind 12 from "Histogram_Data1"; its
// "(no processing)" twin draws kind 12 on the source side alone.
TEST_F(GraphCommandsTest, AStyleWithProcessingAttachesAndRunsIt) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    int index = 0;
    Worksheet* data = WorksheetCreate(nullptr, kNoDataFile, 1);
    DocAddWorksheet(doc, &index, data, "Spreadsheet1");
    for (int r = 1; r <= 6; ++r) WorksheetSetNumber(data, 0, r, 0, r % 3);
    struct Case {
      int style, sourceKind, processedKind, processKind;
      const char* output;
    } cases[] = {
        {IDS_STYLE_HISTOGRAM, 10, 12, 4, "Histogram_Data1"},
        {IDS_STYLE_HISTOGRAM_NO_PROCESSING, 12, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.style);
      GraphRecreateRecord where = {};
      GetDefaultGraphRect(doc, where.rect);
      HGLOBAL list = HGLOBAL();
      ASSERT_EQ(BuildGraphFromStyle(doc, c.style, where, index, -1, -1, &list), 1);
      HGLOBAL curve = HGLOBAL();
      for (HGLOBAL o = HandleListItem(list); o && !curve; o = HandleListItemAfter(&list, o))
        if (PageObjGetKind(o) == OBJ_CURVE) curve = o;
      HandleListRemove(&list, HGLOBAL());
      ASSERT_TRUE(curve);
      DataLock<const CurveRecord> r(PageObjGetData(curve));
      EXPECT_EQ(r->curveKind[0], c.sourceKind);
      EXPECT_EQ(r->processKind, c.processKind);
      if (!c.output) continue;
      EXPECT_EQ(r->curveKind[1], c.processedKind);
      EXPECT_TRUE(PageObjGetFlags(curve) & OF_PROCESSED);
      Worksheet* out = DocFindWorksheet(doc, c.output);
      ASSERT_TRUE(out);
      EXPECT_EQ(DocGetWorksheet(doc, CurveGetOutputSheet(PageObjGetData(curve))), out);
    }
    // Add Data's histogram curve on the first graph gets its processing the
    // same way, into a worksheet of its own.
    GraphStyleRow row;
    ASSERT_GE(FindGraphStyleRow(IDS_STYLE_HISTOGRAM, &row), 0);
    HGLOBAL added = AddCurveToGraph(DocGetObject(doc, 0), data, row.record);
    ASSERT_TRUE(added);
    EXPECT_TRUE(PageObjGetFlags(added) & OF_PROCESSED);
    {
      DataLock<const CurveRecord> r(PageObjGetData(added));
      EXPECT_EQ(r->processKind, 4);
      EXPECT_EQ(r->curveKind[1], 12);
    }
    Worksheet* out = DocGetWorksheet(doc, CurveGetOutputSheet(PageObjGetData(added)));
    ASSERT_TRUE(out);
    EXPECT_NE(out, DocFindWorksheet(doc, "Histogram_Data1"));
    EXPECT_NE(out, data);
    DocSetModified(doc, 0);
  });
}

// Change Graph on a graph of two curves: one new graph per curve, each as
// wide as the old graph's projection; the old graph goes with its parts.
TEST_F(GraphCommandsTest, ChangeGraphRebuildsEachCurveAsAGraph) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    HGLOBAL old = LineChartOfTwoCurves(doc);
    ASSERT_TRUE(old);
    ASSERT_EQ(DocObjectTotal(doc), 5);
    int32_t was[4];
    GetGraphFrameExtents(old, was);
    AddToSelection(PageDrawWindow(chart), old);
    win::test::ScriptAnswerWindow("Graph Selection", [](HWND dlg) {
      SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                  PtrToLParam("Column chart"));
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    SendMessage(chart, WM_COMMAND, IDM_CHANGE_GRAPH, 0);
    EXPECT_EQ(DocObjectIndex(doc, old), DocObjectTotal(doc));  // gone
    EXPECT_EQ(AppChartUndo().kind, 0);                        // rebuilding is not undone
    std::vector<HGLOBAL> graphs;
    int curves = 0;
    for (int i = 0; i < DocObjectTotal(doc); ++i) {
      HGLOBAL o = DocGetObject(doc, i);
      if (PageObjGetKind(o) == OBJ_GRAPH) graphs.push_back(o);
      if (PageObjGetKind(o) == OBJ_CURVE) {
        ++curves;
        DataLock<CurveRecord> c(PageObjGetData(o));
        EXPECT_EQ(+c->curveKind[0], 2);  // vertical columns
      }
    }
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(curves, 2);
    for (HGLOBAL g : graphs) {
      int32_t now[4];
      GetGraphFrameExtents(g, now);
      EXPECT_EQ(now[2] - now[0], was[2] - was[0]);
      EXPECT_TRUE(PageObjGetFlags(g) & OF_SELECTED);
    }
    DocSetModified(doc, 0);
  });
}

// Transpose swaps the row and column scans of the curve's roles, and the
// ranges of its first two roles trade their identities.
TEST_F(GraphCommandsTest, TransposeSwapsScansAndTheFirstTwoRoles) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    HGLOBAL graph = LineChartOfTwoCurves(doc);
    ASSERT_TRUE(graph);
    HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
    CurvePtrArray* roles;
    {
      DataLock<CurveRecord> c(PageObjGetData(curve));
      roles = CurveArrayFromId(c->roles[0]);
    }
    ASSERT_TRUE(roles);
    auto facts = [&] {
      std::vector<int> out;
      for (int id : {0, 1}) {
        int at = FindById(id, RoleKey::RoleId, roles);
        CCurveRole* r = at >= 0 ? RoleAt(roles, at) : nullptr;
        out.push_back(r ? r->given.first_column : -1);
        out.push_back(r ? r->scanFlags : -1);
      }
      return out;
    };
    std::vector<int> before = facts();
    ASSERT_NE(before[0], before[2]);
    AddToSelection(PageDrawWindow(chart), curve);
    SendMessage(chart, WM_COMMAND, IDM_TRANSPOSE_DATA, 0);
    std::vector<int> after = facts();
    // The roles trade places: slot 0 now reads slot 1's column and back.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[2], before[0]);
    // Row and column scans exchanged: point dimension 1 <-> 2.
    for (int k : {1, 3}) {
      int point_before = before[k] & kScanPointMask, point_after = after[(k + 2) % 4] & kScanPointMask;
      if (point_before == 1 || point_before == 2) {
        EXPECT_EQ(point_after, 3 - point_before) << k;
      }
    }
    EXPECT_TRUE(PageObjGetFlags(curve) & (OF_SELECTED | OF_MULTI_SELECTED));
    DocSetModified(doc, 0);
  });
}

// A document that takes no more worksheets refuses New: nothing is added,
// nothing is handed back, and the worksheet made for it is deleted.
TEST_F(GraphCommandsTest, ARefusedNewWorksheetIsNotKept) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    for (int i = 0; i < kMaxWorksheets; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "S%d", i);
      int index;
      ASSERT_TRUE(DocAddWorksheet(doc, &index, WorksheetCreate(nullptr, kNoDataFile, 1), name));
    }
    win::test::ScriptAnswerWindow("Select Spreadsheet Resource",
                                  [](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDC_SS_NEW, 0); });
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Worksheet* sheet = nullptr;
    int index = -1;
    EXPECT_EQ(ChooseOrNewSheet(AppFrame(), doc, &sheet, &index), 0);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(DocWorksheetCount(doc), kMaxWorksheets);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Max resource count exceeded");
    DocSetModified(doc, 0);
  });
}

// View > Spreadsheet on a selected graph opens its first curve's worksheet.
TEST_F(GraphCommandsTest, SpreadsheetOpensTheSelectedCurvesWorksheet) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    HGLOBAL graph = LineChartOfTwoCurves(doc);
    ASSERT_TRUE(graph);
    AddToSelection(PageDrawWindow(chart), graph);
    SendMessage(chart, WM_COMMAND, IDM_SPREADSHEET, 0);
    bool shown = false;
    for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      shown = shown || win::test::TextOf(c) == "Spreadsheet1";
    EXPECT_TRUE(shown);
    DocSetModified(doc, 0);
  });
}

}  // namespace
