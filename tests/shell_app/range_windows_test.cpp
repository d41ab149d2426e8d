// The Range Highlighter: opened for a spreadsheet window bound to a curve,
// one button per role of the curve's kind, the checked role coloured in the
// grid, the selection followed, Set and Default, and gone when a chart
// window is activated.
#include <cstdlib>
#include <string>

#include "calc/CellReference.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/RoleVariables.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "shell/RangeWindows.h"
#include "shell/SheetChooser.h"
#include "shell/SheetWindow.h"
#include "shell/services/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/display/Display.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using RangeWindowsTest = AppTest;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

HWND SheetWindowFor(const Worksheet* sheet) {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (CSheetWindow* s = SheetWindowObject(c); s && s->worksheet == sheet) return c;
  return HWND();
}

std::string EditText(HWND dialog) {
  char text[128] = {};
  GetDlgItemText(dialog, IDC_RH_RANGE, text, sizeof text);
  return text;
}

std::string ButtonText(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

CCurveRole* Role(HGLOBAL curve, int row) {
  HGLOBAL data = PageObjGetData(curve);
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int count = 0;
  LoadCurveRoles(rows, &count, CurveGetKind(data, 0));
  CurvePtrArray* roles = SideRoles(data, 0);
  int index = FindById(rows[row].slot, RoleKey::RoleId, roles);
  return index >= 0 ? RoleAt(roles, index) : nullptr;
}

bool SameRange(const CellRange& a, const CellRange& b) {
  return a.first_table == b.first_table && a.table_count == b.table_count && a.first_row == b.first_row &&
         a.row_count == b.row_count && a.first_column == b.first_column && a.column_count == b.column_count;
}

int ModelessSlotsHolding(HWND dialog) {
  int n = 0;
  for (HWND slot : g_appState.modeless.slots) n += slot == dialog;
  return n;
}

// A line chart made from a spreadsheet window binds the window to its curve:
// the Range Highlighter opens in the screen's corner with the kind's two
// roles, None checked and no colours; a role colours its range and shows
// it, a drag shows the dragged block, Set stores a typed range, a bad one
// warns, Default puts the kind's range back; 418 toggles the window and a
// chart window's activation closes it.
TEST_F(RangeWindowsTest, TheHighlighterShowsAndSetsTheBoundCurvesRoles) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    int index = 0;
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(DocAddWorksheet(doc, &index, sheet, "Data"));
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 3; ++column) WorksheetSetNumber(sheet, 0, row, column, row + column);
    ASSERT_TRUE(ShowSheetWindow(chart, sheet, HGLOBAL()));
    HWND window = SheetWindowFor(sheet);
    ASSERT_TRUE(window);
    EXPECT_FALSE(AppRangeWindows().highlighter);  // no association yet
    win::test::ScriptAnswerWindow("Graph Selection", [](HWND dlg) {
      SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam("Line chart"));
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_ADD_GRAPH, 0);
    CSheetWindow* object = SheetWindowObject(window);
    ASSERT_TRUE(object->boundCurve);
    HGLOBAL curve = HGLOBAL::FromWord(object->boundCurve);

    HWND dialog = AppRangeWindows().highlighter;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(ModelessSlotsHolding(dialog), 1);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));

    // A line chart's curve has two roles: the others' buttons go, and the
    // dialog loses their height.
    EXPECT_EQ(ButtonText(dialog, IDC_RH_ROLE_1), "&1  Axis Labels");
    EXPECT_EQ(ButtonText(dialog, IDC_RH_ROLE_2), "&2  Data Values");
    EXPECT_EQ(ButtonText(dialog, IDC_RH_ROLE_5), "&5  Legend Labels");
    EXPECT_FALSE(GetDlgItem(dialog, IDC_RH_ROLE_6));
    EXPECT_FALSE(GetDlgItem(dialog, IDC_RH_ROLE_11));
    RECT edit, kept;
    GetWindowRect(GetDlgItem(dialog, IDC_RH_RANGE), &edit);
    GetWindowRect(GetDlgItem(dialog, IDC_RH_ROLE_5), &kept);
    EXPECT_EQ(edit.top - kept.bottom, 6);  // the template's 4 units under the last button
    EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_RH_NONE));
    EXPECT_FALSE(object->highlightList);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_RH_SET)));

    // The Y role, fixed by column, in cyan over its range, its text shown.
    SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterCheckRole, 1);
    ASSERT_EQ(HandleListCount(object->highlightList), 1);
    CCurveRole* y = Role(curve, 1);
    ASSERT_TRUE(y);
    {
      DataLock<const SheetHighlight> h(HandleListItem(object->highlightList));
      EXPECT_EQ(h->color, y->PointDim() == ScanDim::Rows ? RGB(255, 255, 0) : RGB(0, 255, 255));
      EXPECT_TRUE(SameRange(h->range, y->given));
    }
    EXPECT_EQ(EditText(dialog), "$T1B2:$T1C6");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_RH_SET)));
    if (const char* png = std::getenv("QDV_RANGE_PNG")) {
      win::test::PumpUntilIdle();
      win::display::WriteScreenPng(png);
    }

    // A drag over the grid shows the dragged block.
    HWND grid = PaneGrid(GetDlgItem(window, object->activePane));
    RECT b2, c4;
    ASSERT_TRUE(GridCellRect(*SheetPaneRecord(GetParent(grid)), 1, 1, &b2));
    ASSERT_TRUE(GridCellRect(*SheetPaneRecord(GetParent(grid)), 3, 2, &c4));
    SendMessage(grid, WM_LBUTTONDOWN, 0, MAKELPARAM(b2.left + 2, b2.top + 2));
    SendMessage(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c4.left + 2, c4.top + 2));
    EXPECT_EQ(EditText(dialog), "$T1B2:$T1C4");
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(c4.left + 2, c4.top + 2));

    // Set stores the typed range; a text that is no range warns and changes nothing.
    DocSetModified(doc, 0);
    SetDlgItemText(dialog, IDC_RH_RANGE, "T1C1:T1C5");
    SendMessage(dialog, WM_COMMAND, IDC_RH_SET, 0);
    CellRange c1c5;
    ASSERT_TRUE(ParseRangeText(sheet, "T1C1:T1C5", &c1c5));
    EXPECT_TRUE(SameRange(Role(curve, 1)->given, c1c5));
    EXPECT_TRUE(DocIsModified(doc));
    {
      DataLock<const SheetHighlight> h(HandleListItem(object->highlightList));
      EXPECT_TRUE(SameRange(h->range, c1c5));
    }
    {
      win::test::MessageBoxRecorder boxes;
      boxes.Answer(IDOK);
      SetDlgItemText(dialog, IDC_RH_RANGE, "nothing here");
      SendMessage(dialog, WM_COMMAND, IDC_RH_SET, 0);
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, "Invalid range specification");
      EXPECT_TRUE(SameRange(Role(curve, 1)->given, c1c5));
    }
    SendMessage(dialog, WM_COMMAND, IDC_RH_DEFAULT, 0);
    EXPECT_EQ(EditText(dialog), "$T1B2:$T1C6");
    EXPECT_FALSE(SameRange(Role(curve, 1)->given, c1c5));

    // None clears the colours and the field.
    SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterCheckRole, -1);
    EXPECT_FALSE(object->highlightList);
    EXPECT_EQ(EditText(dialog), "");

    // 418 closes it and opens it again; a chart window's activation closes it.
    SendMessage(window, WM_COMMAND, IDM_RANGE_HIGHLIGHTER, 0);
    EXPECT_FALSE(AppRangeWindows().highlighter);
    EXPECT_EQ(ModelessSlotsHolding(dialog), 0);
    SendMessage(window, WM_COMMAND, IDM_RANGE_HIGHLIGHTER, 0);
    ASSERT_TRUE(AppRangeWindows().highlighter);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, chart.value, 0);
    EXPECT_FALSE(AppRangeWindows().highlighter);
    DocSetModified(doc, 0);
  });
}

}  // namespace
