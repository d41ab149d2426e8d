// The Range Highlighter: opened for a spreadsheet window bound to a curve,
// one button per role of the curve's kind, the checked role coloured in the
// grid, the selection followed, Set and Default, and gone when a chart
// window is activated.
#include <cstdlib>
#include <string>

#include "base/AppState.h"
#include "base/HandleList.h"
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
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetWindow.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/display/Display.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"
#include "win/user/Menu.h"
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

// A worksheet of the document with numbers in A1:C6, shown in its window.
HWND ShowFilledSheet(HWND chart, const char* name) {
  ChartDoc* doc = PageWindowDoc(chart);
  int index = 0;
  Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
  if (!DocAddWorksheet(doc, &index, sheet, name)) return HWND();
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 3; ++column) WorksheetSetNumber(sheet, 0, row, column, row + column);
  return ShowSheetWindow(chart, sheet, HGLOBAL()) ? SheetWindowFor(sheet) : HWND();
}

// Add Graph in the window with the style of that category's list.
void AddGraph(HWND window, int category, const char* style) {
  win::test::ScriptAnswerWindow("Graph Selection", [category, style](HWND dlg) {
    CheckRadioButton(dlg, IDC_GS_BUSINESS, IDC_GS_TECHNICAL, category);
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(category), 0);
    SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(style));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  SendMessage(window, WM_COMMAND, IDM_ADD_GRAPH, 0);
}

// Right and bottom edges on the screen's; the window's rectangle.
RECT ExpectInScreenCorner(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  return r;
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
  for (HWND slot : AppModelessDialogs().slots) n += slot == dialog;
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
    HWND window = ShowFilledSheet(chart, "Data");
    ASSERT_TRUE(window);
    Worksheet* sheet = SheetWindowObject(window)->worksheet;
    EXPECT_FALSE(AppRangeWindows().highlighter);  // no association yet
    AddGraph(window, IDC_GS_BUSINESS, "Line chart");
    CSheetWindow* object = SheetWindowObject(window);
    ASSERT_TRUE(object->boundCurve);
    HGLOBAL curve = HGLOBAL::FromWord(object->boundCurve);

    HWND dialog = AppRangeWindows().highlighter;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(ModelessSlotsHolding(dialog), 1);
    ExpectInScreenCorner(dialog);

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

struct MenuItem {
  bool present, grey, checked;
  std::string text;
};
MenuItem ItemOf(HMENU menu, UINT id) {
  UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return {false, false, false, ""};
  char text[128] = {};
  GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
  return {true, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0, text};
}

// The menu the frame shows for the active spreadsheet window, as it opens.
HMENU OpenedMenu() {
  HMENU menu = GetMenu(AppFrame());
  SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
  return menu;
}

// The spreadsheet menu follows the window: before a graph, no association
// ("&None" checked, Default Ranges and Range Highlighter grey); after Add
// Graph the curve is listed and checked, Default Ranges names one item per
// role and the Highlighter is checked; "&None" (600) drops the association
// and 601 takes it again; Default Ranges puts every role's range back. Paste
// follows the clipboard's text, the Data items their switches.
TEST_F(RangeWindowsTest, TheSheetMenuFollowsTheWindowsAssociation) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    HWND window = ShowFilledSheet(chart, "Data");
    ASSERT_TRUE(window);
    CSheetWindow* object = SheetWindowObject(window);
    HMENU menu = OpenedMenu();
    EXPECT_TRUE(ItemOf(menu, IDM_RANGE_ASSOCIATION_NONE).checked);
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_ASSOCIATION_FIRST).present);
    EXPECT_TRUE(ItemOf(menu, IDM_DEFAULT_RANGES).grey);
    EXPECT_TRUE(ItemOf(menu, IDM_RANGE_HIGHLIGHTER).grey);
    EXPECT_TRUE(ItemOf(menu, IDM_SHEET_SAVE_DATA).grey) << "no data file";
    EXPECT_TRUE(ItemOf(menu, IDM_CLEAR_TAG).grey);
    EXPECT_TRUE(ItemOf(menu, IDM_CLEAR_LINK).grey);
    EXPECT_TRUE(ItemOf(menu, IDM_UNDO).grey);
    EXPECT_TRUE(ItemOf(menu, IDM_AUTO_RECALC).checked);
    EXPECT_FALSE(ItemOf(menu, IDM_AUTO_REDRAW).checked);
    EXPECT_TRUE(ItemOf(menu, IDM_DISPLAY_GRIDLINES).checked);
    ASSERT_TRUE(OpenClipboard(AppFrame()));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_TRUE(ItemOf(OpenedMenu(), IDM_PASTE).grey);
    ASSERT_TRUE(OpenClipboard(AppFrame()));
    SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4));
    CloseClipboard();
    EXPECT_FALSE(ItemOf(OpenedMenu(), IDM_PASTE).grey);
    EXPECT_TRUE(ItemOf(OpenedMenu(), IDM_PASTE_LINK).grey) << "text without a link";
    SendMessage(window, WM_COMMAND, IDM_DISPLAY_GRIDLINES, 0);
    SendMessage(window, WM_COMMAND, IDM_AUTO_REDRAW, 0);
    menu = OpenedMenu();
    EXPECT_FALSE(ItemOf(menu, IDM_DISPLAY_GRIDLINES).checked);
    EXPECT_TRUE(ItemOf(menu, IDM_AUTO_REDRAW).checked);

    AddGraph(window, IDC_GS_BUSINESS, "Line chart");
    ASSERT_TRUE(object->boundCurve);
    HGLOBAL curve = HGLOBAL::FromWord(object->boundCurve);
    menu = OpenedMenu();
    MenuItem first = ItemOf(menu, IDM_RANGE_ASSOCIATION_FIRST);
    EXPECT_EQ(first.text, "&1  Lines");
    EXPECT_TRUE(first.checked);
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_ASSOCIATION_NONE).checked);
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_ASSOCIATION_FIRST + 1).present);
    EXPECT_FALSE(ItemOf(menu, IDM_DEFAULT_RANGES).grey);
    EXPECT_EQ(ItemOf(menu, IDM_DEFAULT_RANGE_FIRST).text, "&1  Axis Labels...");
    EXPECT_EQ(ItemOf(menu, IDM_DEFAULT_RANGE_FIRST + 1).text, "&2  Data Values...");
    EXPECT_EQ(ItemOf(menu, IDM_DEFAULT_RANGE_FIRST + 5).text, "");
    const MenuItem highlighter = ItemOf(menu, IDM_RANGE_HIGHLIGHTER);
    EXPECT_FALSE(highlighter.grey);
    EXPECT_TRUE(highlighter.checked);
    const int roles = GetMenuItemCount(GetSubMenu(menu, 3));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(OpenedMenu(), 3)), roles) << "the role items replace the last ones";

    // None: no association, the curve still listed, its role items gone.
    SendMessage(window, WM_COMMAND, IDM_RANGE_ASSOCIATION_NONE, 0);
    EXPECT_EQ(object->boundCurve, 0);
    EXPECT_FALSE(AppRangeWindows().highlighter);
    menu = OpenedMenu();
    EXPECT_TRUE(ItemOf(menu, IDM_RANGE_ASSOCIATION_NONE).checked);
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_ASSOCIATION_FIRST).checked);
    EXPECT_TRUE(ItemOf(menu, IDM_DEFAULT_RANGES).grey);
    EXPECT_FALSE(ItemOf(menu, IDM_DEFAULT_RANGE_FIRST).present);
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_HIGHLIGHTER).grey) << "the sheet still has a curve list";
    EXPECT_FALSE(ItemOf(menu, IDM_RANGE_HIGHLIGHTER).checked);
    SendMessage(window, WM_COMMAND, IDM_RANGE_ASSOCIATION_FIRST, 0);
    EXPECT_EQ(HGLOBAL::FromWord(object->boundCurve), curve);
    EXPECT_TRUE(AppRangeWindows().highlighter);

    // Default Ranges: a moved role goes back to the kind's range.
    CellRange c1c5;
    ASSERT_TRUE(ParseRangeText(object->worksheet, "T1C1:T1C5", &c1c5));
    const CellRange given = Role(curve, 1)->given;
    SetDataVariableRange(PageWindowDoc(chart), c1c5, Role(curve, 1));
    ASSERT_TRUE(SameRange(Role(curve, 1)->given, c1c5));
    SheetWindowSetModified(object, false);
    SendMessage(window, WM_COMMAND, IDM_DEFAULT_RANGES, 0);
    EXPECT_TRUE(SameRange(Role(curve, 1)->given, given));
    EXPECT_TRUE(SheetWindowIsModified(object));
    DocSetModified(PageWindowDoc(chart), 0);
  });
}

// The hints table: the first row for the graph type and processing kind,
// so the 3-D contour row hides the shadow-contour one; none for a kind
// without hints.
TEST(HelpfulHintsTable, TheFirstMatchingRowWins) {
  struct Case {
    int graphType, processKind;
    bool found;
    int title, text, picture, sample;
  } cases[] = {
      {7, 4, true, IDS_HINT_HISTOGRAM_2D, IDS_HINT_TEXT_HISTOGRAM_2D, IDB_HINT_HISTOGRAM, IDB_SAMPLE_HISTOGRAM_NO_PROCESSING},
      {8, 2, true, IDS_HINT_CONTOUR_3D, IDS_HINT_TEXT_CONTOUR_3D, IDB_HINT_CONTOUR, IDB_SAMPLE_CONTOUR_PLOT_FROM_CURVES_3D},
      {13, 6, true, IDS_HINT_BOX_WHISKER_3D, IDS_HINT_TEXT_BOX_WHISKER, IDB_HINT_BOX_WHISKER,
       IDB_SAMPLE_BOX_WHISKER_PLOT_NO_PROCESSING_3D},
      {8, 5, true, IDS_HINT_SURFACE, IDS_HINT_TEXT_SURFACE, IDB_HINT_SURFACE, IDB_SAMPLE_SURFACE_PLOT_FROM_MATRIX_3D},
      {7, 1, false, 0, 0, 0, 0},
      {8, 7, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.graphType << "/" << c.processKind);
    HelpfulHintsRow row{};
    ASSERT_EQ(FindHelpfulHintsRow(c.graphType, c.processKind, &row), c.found);
    if (!c.found) continue;
    EXPECT_EQ(row.title, c.title);
    EXPECT_EQ(row.text, c.text);
    EXPECT_EQ(row.picture, c.picture);
    EXPECT_EQ(row.sample, c.sample);
  }
}

// A histogram made from a spreadsheet window binds it to the raw data of a
// processed curve: Helpful Hints opens in the screen's corner with the
// 2-D histogram's title and text instead of the Range Highlighter; Close
// takes it away with its slot, and 418 brings it back.
TEST_F(RangeWindowsTest, RawDataOfAProcessedCurveShowsHelpfulHints) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    HWND window = ShowFilledSheet(chart, "Raw");
    ASSERT_TRUE(window);
    AddGraph(window, IDC_GS_STATISTICAL, "Histogram");
    EXPECT_FALSE(AppRangeWindows().highlighter);
    HWND hints = AppRangeWindows().hints;
    ASSERT_TRUE(hints);
    EXPECT_TRUE(IsWindowVisible(hints));
    EXPECT_EQ(ModelessSlotsHolding(hints), 1);
    ExpectInScreenCorner(hints);
    char text[300] = {};
    GetDlgItemText(hints, IDC_HINT_TEXT, text, sizeof text);
    EXPECT_STREQ(text,
                 "This type of graph automatically processes, then plots, your raw data.  Place the values for the "
                 "input variable in Column A, then choose OK.  The resulting graph automatically displays the "
                 "frequency distribution of your data.");
    if (const char* png = std::getenv("QDV_HINTS_PNG")) {
      win::test::PumpUntilIdle();
      win::display::WriteScreenPng(png);
    }
    SendMessage(hints, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(AppRangeWindows().hints);
    EXPECT_EQ(ModelessSlotsHolding(hints), 0);
    SendMessage(window, WM_COMMAND, IDM_RANGE_HIGHLIGHTER, 0);
    ASSERT_TRUE(AppRangeWindows().hints);
    SendMessage(window, WM_COMMAND, IDM_RANGE_HIGHLIGHTER, 0);
    EXPECT_FALSE(AppRangeWindows().hints);
    DocSetModified(doc, 0);
  });
}

// Graph > 2  Data Values... on the associated window: the Graph Range
// dialog shows the role's range for a single cell and the block for a block,
// refuses a bad range and stores a good one with the scans checked.
TEST_F(RangeWindowsTest, GraphRangeSetsOneRoleOfTheAssociation) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    HWND window = ShowFilledSheet(chart, "Data");
    ASSERT_TRUE(window);
    AddGraph(window, IDC_GS_BUSINESS, "Line chart");
    CSheetWindow* object = SheetWindowObject(window);
    ASSERT_TRUE(object->boundCurve);
    HGLOBAL curve = HGLOBAL::FromWord(object->boundCurve);
    const CellRange given = Role(curve, 1)->given;
    RangeToSelection(CellRange{0, 1, kRangeFormCell, 0, 4, 4, 1, 1}, &object->selection);  // E5 alone
    std::string shown, caption;
    win::test::ScriptAnswerWindow("Data Values Range", [&](HWND dialog) {
      caption = win::test::TextOf(dialog);
      shown = win::test::TextOf(GetDlgItem(dialog, IDC_GRAPH_RANGE_TEXT));
      SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_DEFAULT_RANGE_FIRST + 1, 0);
    EXPECT_EQ(caption, "Data Values Range");
    EXPECT_EQ(shown, "$T1B2:$T1C6") << "the role's own range";
    EXPECT_TRUE(SameRange(Role(curve, 1)->given, given)) << "Cancel changes nothing";

    // A block selected shows the block; a bad text warns and stays, a good
    // one is stored with By Row for the series.
    RangeToSelection(CellRange{0, 1, kRangeFormBlock, 0, 0, 2, 5, 1}, &object->selection);  // C1:C5
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    bool stayed = false;
    win::test::ScriptAnswerWindow("Data Values Range", [&](HWND dialog) {
      shown = win::test::TextOf(GetDlgItem(dialog, IDC_GRAPH_RANGE_TEXT));
      SetDlgItemText(dialog, IDC_GRAPH_RANGE_TEXT, "T1A1:");
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      stayed = IsWindow(dialog) && IsWindowVisible(dialog);
      SetDlgItemText(dialog, IDC_GRAPH_RANGE_TEXT, shown.c_str());
      CheckRadioButton(dialog, IDC_SERIES_SCAN_FIXED, IDC_SERIES_SCAN_TABLE, IDC_SERIES_SCAN_ROW);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_DEFAULT_RANGE_FIRST + 1, 0);
    EXPECT_EQ(shown, "$T1$C1:$T1$C5") << "the selected block";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Invalid range specification");
    EXPECT_TRUE(stayed);
    CellRange c1c5;
    ASSERT_TRUE(ParseRangeText(object->worksheet, "T1C1:T1C5", &c1c5));
    EXPECT_TRUE(SameRange(Role(curve, 1)->given, c1c5));
    EXPECT_EQ(Role(curve, 1)->scanFlags & kScanPointMask, 1) << "series by row";
    DocSetModified(PageWindowDoc(chart), 0);
  });
}

}  // namespace
