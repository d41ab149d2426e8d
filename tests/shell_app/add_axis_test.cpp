// Graph > Add Axis with a z axis on a flat graph: the graph turns 3-D, and
// one Undo takes the axis away and gives the graph its type back; Redo
// brings both again.
#include <gtest/gtest.h>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "dialogs/NewAxis.h"
#include "shell/ChartCommands.h"
#include "shell/FormatCommands.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// The live graph's type and its live axes.
struct GraphSeen {
  int type = -1;
  int axes = 0;
};
GraphSeen Seen(ChartDoc* doc) {
  GraphSeen seen;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjIsUndoCopy(o)) continue;
    if (PageObjGetKind(o) == OBJ_AXIS) ++seen.axes;
    if (PageObjGetKind(o) != OBJ_GRAPH) continue;
    DataLock<GraphRecord> g(PageObjGetData(o));
    if (g) seen.type = g->graphType;
  }
  return seen;
}

TEST_F(ChartEditTest, AZAxisTurnsTheGraph3DAndOneUndoTakesBothBack) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, axis);
    DataLock<GraphRecord>(PageObjGetData(graph))->graphType = 7;
    HGLOBAL selection;
    HandleListAppend(&selection, axis);
    DocSetSelectionList(doc, selection);
    win::test::ScriptStep(
        [] {
          HWND dialog = GetActiveWindow();
          win::test::Click(win::test::OnScreen(GetDlgItem(dialog, IDC_NEW_AXIS_Z), {4, 4}));
          win::test::Click(win::test::OnScreen(GetDlgItem(dialog, IDOK), {4, 4}));
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "New Axis Alignment, Z");
    ASSERT_TRUE(AddAxisCommand(chart));
    GraphSeen seen = Seen(doc);
    EXPECT_EQ(seen.type, 8);
    EXPECT_EQ(seen.axes, 2);
    EXPECT_EQ(UndoItemText(), "&Undo New Object\tAlt+Bksp");
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    seen = Seen(doc);
    EXPECT_EQ(seen.type, 7) << "the graph's type comes back with the same Undo";
    EXPECT_EQ(seen.axes, 1);
    HandleChartCommand(chart, IDM_UNDO, 0, 0);  // Redo
    seen = Seen(doc);
    EXPECT_EQ(seen.type, 8);
    EXPECT_EQ(seen.axes, 2);
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    seen = Seen(doc);
    EXPECT_EQ(seen.type, 7);
    EXPECT_EQ(seen.axes, 1);
  });
}

// The Axis and Axis Title dialogs record their undo step only on OK: a
// Cancel leaves the step before it to Undo.
TEST_F(ChartEditTest, ACancelledAxisDialogKeepsTheLastStepsUndo) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL frame = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    ASSERT_EQ(SaveObjectUndoState(chart, kOperationMovement, frame), 1);
    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, axis);
    HGLOBAL selection;
    HandleListAppend(&selection, axis);
    DocSetSelectionList(doc, selection);
    const auto answer = [](int button) {
      win::test::ScriptStep(
          [button] {
            win::test::Click(win::test::OnScreen(GetDlgItem(GetActiveWindow(), button), {4, 4}));
            PostMessage(HWND(), WM_NULL, 0, 0);
          },
          "the dialog answered");
    };
    answer(IDCANCEL);
    FormatSelection(chart);
    EXPECT_EQ(UndoItemText(), "&Undo Movement\tAlt+Bksp") << "the Axis dialog";
    // Selected on its title, the axis opens the Axis Title dialog.
    HGLOBAL title_part = GlobalAlloc(GHND, sizeof(HitRecord));
    DataLock<HitRecord>(title_part)->word = 2;
    HGLOBAL elements;
    HandleListAppend(&elements, title_part);
    PageObjSetElements(axis, elements);
    answer(IDCANCEL);
    FormatSelection(chart);
    EXPECT_EQ(UndoItemText(), "&Undo Movement\tAlt+Bksp") << "the Axis Title dialog";
    answer(IDOK);
    FormatSelection(chart);
    EXPECT_EQ(UndoItemText(), "&Undo Formatting\tAlt+Bksp");
  });
}

}  // namespace
