// Graphs and the worksheets they read: a graph made for a worksheet, Add
// Graph in a spreadsheet window, importing a data file into the worksheet
// list, and View > Spreadsheet bringing an open window to the curve.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "docio/DataFile.h"
#include "docio/WorksheetSection.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/ChartCommands.h"
#include "shell/FileCommands.h"
#include "shell/FrameProcs.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetWindow.h"
#include "base/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/commdlg.h"
#include "win/user/Controls.h"
#include "win/user/Menu.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using GraphSheetTest = AppTest;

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

Worksheet* AddSheet(ChartDoc* doc, const char* name) {
  int index = 0;
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  return DocAddWorksheet(doc, &index, ws, name) ? ws : nullptr;
}

std::vector<int> KindsOf(HGLOBAL list) {
  std::vector<int> kinds;
  for (HGLOBAL n = list; n; n = HandleListNext(n)) kinds.push_back(PageObjGetKind(HandleListItem(n)));
  return kinds;
}

void ChooseStyle(const char* name) {
  win::test::ScriptAnswerWindow("Graph Selection", [name](HWND dlg) {
    SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(name));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
}

// A graph for a worksheet: the graph, its two axes and its curve, handed
// back; placed in the default rectangle about its centre and as wide as it.
// Without a worksheet one is asked for, and Cancel makes nothing.
TEST_F(GraphSheetTest, AGraphForAWorksheetFillsTheDefaultRectangle) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    Worksheet* sheet = AddSheet(doc, "Data");
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_LINE_CHART, doc}), 1);
    EXPECT_EQ(KindsOf(list), (std::vector<int>{OBJ_GRAPH, OBJ_AXIS, OBJ_AXIS, OBJ_CURVE}));
    // Undo takes them away again.
    EXPECT_EQ(AppChartUndo().kind, kOperationNewObject);
    EXPECT_EQ(KindsOf(AppChartUndo().objects), KindsOf(list));
    HGLOBAL graph = HandleListItem(list);
    HGLOBAL curve = HandleListNth(list, 3);
    HandleListRemove(&list, HGLOBAL());
    int32_t rect[4], frame[4];
    GetDefaultGraphRect(doc, rect);
    ASSERT_TRUE(GetGraphFrameExtents(graph, frame));
    EXPECT_EQ(frame[2] - frame[0], rect[2] - rect[0]);
    ViewParams v;
    ASSERT_TRUE(PageObjGetViewParams(graph, &v));
    int32_t x = v.originX, y = v.originY;  // packed fields
    EXPECT_EQ(x, (rect[0] + rect[2]) / 2);
    EXPECT_EQ(y, (rect[1] + rect[3]) / 2);
    EXPECT_EQ(DocGetWorksheet(doc, CurveGetSourceSheet(PageObjGetData(curve))), sheet);

    // A 3-D graph's projected cube is scaled down to the rectangle too.
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_SURFACE_PLOT_FROM_MATRIX_3D, doc}), 1);
    graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    ASSERT_TRUE(GetGraphFrameExtents(graph, frame));
    EXPECT_NEAR(frame[2] - frame[0], rect[2] - rect[0], 10);  // integer scales

    // Without a list the objects stay on the page all the same.
    int before = DocObjectTotal(doc);
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, nullptr, sheet, IDS_STYLE_COLUMN_CHART, doc}), 1);
    EXPECT_EQ(DocObjectTotal(doc), before + 4);
    before = DocObjectTotal(doc);

    win::test::ScriptAnswerWindow("Select Spreadsheet Resource",
                                  [](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    list = HandleListItem(DocSelectionList(doc));  // anything: must come back empty
    EXPECT_EQ(CreateGraphFromSheet({-1, -1, &list, nullptr, IDS_STYLE_LINE_CHART, doc}), 0);
    EXPECT_FALSE(list);
    EXPECT_EQ(DocObjectTotal(doc), before);
    DocSetModified(doc, 0);
  });
}

// Add Graph in a spreadsheet window builds the graph on its worksheet and
// binds the window to the new curve, whose entry the curve list now holds.
TEST_F(GraphSheetTest, AddGraphInASpreadsheetWindowBindsItToTheNewCurve) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    Worksheet* other = AddSheet(doc, "Other");
    Worksheet* sheet = AddSheet(doc, "Data");
    // A graph on another worksheet that the new one must not replace.
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, nullptr, other, IDS_STYLE_LINE_CHART, doc}), 1);
    AddToSelection(PageDrawWindow(chart), DocGetObject(doc, 0));
    ASSERT_TRUE(ShowSheetWindow(chart, sheet, HGLOBAL()));
    HWND window = SheetWindowFor(sheet);
    ASSERT_TRUE(window);
    ChooseStyle("Column chart");
    SendMessage(window, WM_COMMAND, IDM_ADD_GRAPH, 0);
    ASSERT_EQ(DocObjectTotal(doc), 8);
    HGLOBAL curve = DocGetObject(doc, 7);
    ASSERT_EQ(PageObjGetKind(curve), OBJ_CURVE);
    EXPECT_EQ(DocGetWorksheet(doc, CurveGetSourceSheet(PageObjGetData(curve))), sheet);
    EXPECT_EQ(PageObjGetKind(DocGetObject(doc, 0)), OBJ_GRAPH);  // the first graph stays
    CSheetWindow* object = SheetWindowObject(window);
    EXPECT_EQ(object->boundCurve, curve.Word());
    EXPECT_EQ(object->dataSide, 0);
    EXPECT_EQ(HandleListCount(object->curveList), 1);
    DocSetModified(doc, 0);
  });
}

// The worksheet list's Import: the data file chosen becomes a worksheet of
// the document, linked to its file unless the user says No.
TEST_F(GraphSheetTest, ImportKeepsTheLinkOnlyWhenAsked) {
  WriteSettings("");
  std::string path = StartDir() + "/SALES.DAT";
  {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(ws, 0, 0, 0, 12.5);
    ASSERT_TRUE(WriteDataFile(path.c_str(), ws));
    WorksheetDelete(ws);
  }
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    struct Case {
      int answer;
      uint8_t type;
    } cases[] = {{IDYES, 0}, {IDNO, kNoDataFile}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.answer);
      win::test::ScriptAnswerWindow("Select Spreadsheet Resource",
                                    [](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDC_SS_IMPORT, 0); });
      win::test::ScriptAnswerWindow("Open", [](HWND dlg) {
        SetDlgItemText(dlg, edt1, "SALES.DAT");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
      });
      win::test::MessageBoxRecorder boxes;
      boxes.Answer(c.answer);
      Worksheet* sheet = nullptr;
      int index = -1;
      ASSERT_EQ(ChooseOrNewSheet(AppFrame(), doc, &sheet, &index), 1);
      ASSERT_TRUE(sheet);
      EXPECT_EQ(DocGetWorksheet(doc, index), sheet);
      EXPECT_EQ(sheet->file_type, c.type);
      double value = 0;
      EXPECT_TRUE(WorksheetGetNumber(sheet, 0, 0, 0, &value));
      EXPECT_DOUBLE_EQ(value, 12.5);
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text,
                "File '" + std::string(sheet->path) + "' imported successfully.\n\nMaintain permanent link to file?");
      EXPECT_NE(std::string(sheet->path).find("SALES.DAT"), std::string::npos);
    }
    // The second import of the file is the path with ";2".
    ASSERT_EQ(DocWorksheetCount(doc), 2);
    char first[128], second[128];
    DocWorksheetName(doc, 0, first, sizeof first);
    DocWorksheetName(doc, 1, second, sizeof second);
    EXPECT_EQ(std::string(second), std::string(first) + ";2");
    DocSetModified(doc, 0);
  });
}

// A document that takes no more worksheets refuses an imported one: the
// worksheet read for it is deleted and nothing comes back.
TEST_F(GraphSheetTest, ARefusedImportIsNotKept) {
  WriteSettings("");
  std::string path = StartDir() + "/SALES.DAT";
  {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(ws, 0, 0, 0, 1);
    ASSERT_TRUE(WriteDataFile(path.c_str(), ws));
    WorksheetDelete(ws);
  }
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    for (int i = 0; i < kMaxWorksheets; ++i) ASSERT_TRUE(AddSheet(doc, ("S" + std::to_string(i)).c_str()));
    win::test::ScriptAnswerWindow("Open", [](HWND dlg) {
      SetDlgItemText(dlg, edt1, "SALES.DAT");
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Worksheet* sheet = nullptr;
    int index = -1;
    EXPECT_EQ(ImportSheetFile(AppFrame(), &sheet, &index), 0);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(DocWorksheetCount(doc), kMaxWorksheets);
    DocSetModified(doc, 0);
  });
}

// Recalc Data is offered while a curve of the page waits for its
// processing, and runs it.
TEST_F(GraphSheetTest, RecalcDataRunsWaitingProcessing) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    Worksheet* sheet = AddSheet(doc, "Data");
    for (int r = 1; r <= 6; ++r) WorksheetSetNumber(sheet, 0, r, 0, r % 3);
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_HISTOGRAM, doc}), 1);
    HGLOBAL curve = HandleListNth(list, 3);
    HandleListRemove(&list, HGLOBAL());
    HMENU menu = GetMenu(AppFrame());
    auto offered = [&] {
      SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
      return !(GetMenuState(menu, IDM_RECALC_DATA, MF_BYCOMMAND) & MF_GRAYED);
    };
    ASSERT_TRUE(PageObjGetFlags(curve) & OF_PROCESSED);
    EXPECT_FALSE(offered());
    PageObjSetFlags(curve, PageObjGetFlags(curve) & ~OF_PROCESSED);
    EXPECT_TRUE(offered());
    EXPECT_EQ(HandleChartCommand(chart, IDM_RECALC_DATA, 0, 0), 1);
    EXPECT_TRUE(PageObjGetFlags(curve) & OF_PROCESSED);
    EXPECT_FALSE(offered());
    DocSetModified(doc, 0);
  });
}

// A data file of a type no reader knows says so before anything is read,
// even when the file cannot be found.
TEST_F(GraphSheetTest, AFileOfAnUnreadTypeReportsAnImportError) {
  WriteSettings("");
  std::string path = root_ + "/budget.wq1";
  Run("", SW_SHOWNORMAL, [path] {
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Worksheet* ws = WorksheetCreate(path.c_str(), 9, 0);
    EXPECT_EQ(ImportWholeFileData(path.c_str(), ws), 0);
    WorksheetDelete(ws);
    std::string shown = path;
    for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error importing " + shown);
  });
}

// View > Spreadsheet on a curve whose worksheet is open behind the chart
// brings that window forward bound to the curve.
TEST_F(GraphSheetTest, SpreadsheetBringsAnOpenWindowToTheCurve) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    Worksheet* sheet = AddSheet(doc, "Data");
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_LINE_CHART, doc}), 1);
    HGLOBAL curve = HandleListNth(list, 3);
    HandleListRemove(&list, HGLOBAL());
    ASSERT_TRUE(ShowSheetWindow(chart, sheet, HGLOBAL()));
    HWND window = SheetWindowFor(sheet);
    CSheetWindow* object = SheetWindowObject(window);
    object->boundCurve = 0;
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, chart.value, 0);
    ASSERT_EQ(HWND(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0)), chart);
    AddToSelection(PageDrawWindow(chart), curve);
    SendMessage(chart, WM_COMMAND, IDM_SPREADSHEET, 0);
    EXPECT_EQ(HWND(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0)), window);
    EXPECT_EQ(object->boundCurve, curve.Word());
    EXPECT_EQ(object->dataSide, 0);
    EXPECT_EQ(SheetCurveListIndex(object), 0);
    DocSetModified(doc, 0);
  });
}

// Save Data writes the selected curve's worksheet back to the .DAT file it
// was read from; a worksheet of no file, or nothing selected, writes nothing.
TEST_F(GraphSheetTest, SaveDataWritesTheCurvesDataFileBack) {
  WriteSettings("");
  std::string path = StartDir() + "/PRICES.DAT";
  {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(ws, 0, 1, 1, 3);
    ASSERT_TRUE(WriteDataFile(path.c_str(), ws));
    WorksheetDelete(ws);
  }
  Run("", SW_SHOWNORMAL, [path] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    int index = 0;
    Worksheet* file_sheet = LoadDataFileSheet(doc, path.c_str(), 0, &index);
    ASSERT_TRUE(file_sheet);
    Worksheet* plain = AddSheet(doc, "Plain");
    auto curve_on = [&](Worksheet* sheet) {
      HGLOBAL list = HGLOBAL();
      EXPECT_EQ(CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_LINE_CHART, doc}), 1);
      HGLOBAL curve = HandleListNth(list, 3);
      HandleListRemove(&list, HGLOBAL());
      return curve;
    };
    HGLOBAL on_file = curve_on(file_sheet), on_plain = curve_on(plain);
    WorksheetSetNumber(file_sheet, 0, 1, 1, 42);
    EXPECT_EQ(HandleChartCommand(chart, IDM_SAVE_DATA, 0, 0), 1);
    EXPECT_EQ(SaveCurveDataFile(), 0);  // nothing selected
    AddToSelection(PageDrawWindow(chart), on_plain);
    EXPECT_EQ(SaveCurveDataFile(), 0);
    ClearSelection(chart);
    AddToSelection(PageDrawWindow(chart), on_file);
    EXPECT_EQ(SaveCurveDataFile(), 1);
    Worksheet* back = WorksheetCreate(path.c_str(), 0, 0);
    ASSERT_TRUE(ReloadLinkedData(back));
    double value = 0;
    EXPECT_TRUE(WorksheetGetNumber(back, 0, 1, 1, &value));
    EXPECT_DOUBLE_EQ(value, 42);
    WorksheetDelete(back);
    DocSetModified(doc, 0);
  });
}

// The tool bar's new spreadsheet: a new worksheet of the chart's document in
// a window of its own, marked modified.
TEST_F(GraphSheetTest, NewSpreadsheetOpensANewWorksheet) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    EXPECT_EQ(HandleChartCommand(chart, IDM_NEW_SHEET_TOOL, 0, 0), 1);
    ASSERT_EQ(DocWorksheetCount(doc), 1);
    Worksheet* sheet = DocGetWorksheet(doc, 0);
    HWND window = SheetWindowFor(sheet);
    ASSERT_TRUE(window);
    EXPECT_EQ(win::test::TextOf(window), std::string(sheet->name));
    EXPECT_TRUE(SheetWindowObject(window)->state & CSheetWindow::kModified);
    SheetWindowSetModified(SheetWindowObject(window), false);
    DocSetModified(doc, 0);
  });
}

std::vector<std::string> ListedSheets(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_SS_LIST);
  std::vector<std::string> names;
  for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char name[128] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(name));
    names.push_back(name);
  }
  return names;
}

// Rename in the worksheet list: the name dialog starts with the current name
// selected; an empty name and another worksheet's are refused and the dialog
// stays; a new name renames the worksheet and its window (upper-cased), marks
// the document modified and shows in the list.
TEST_F(GraphSheetTest, RenameRefusesUsedNamesAndRetitlesTheWindow) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    Worksheet* alpha = AddSheet(doc, "Alpha");
    AddSheet(doc, "Beta");
    ASSERT_TRUE(ShowSheetWindow(chart, alpha, HGLOBAL()));
    HWND shown = SheetWindowFor(alpha);
    ASSERT_TRUE(shown);
    DocSetModified(doc, 0);
    std::vector<std::string> after;
    win::test::ScriptAnswerWindow("Select Spreadsheet Resource", [&](HWND dlg) {
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_SS_RENAME)));
      SendMessage(dlg, WM_COMMAND, IDC_SS_RENAME, 0);
      after = ListedSheets(dlg);
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    win::test::ScriptAnswerWindow("Spreadsheet Name", [](HWND dlg) {
      HWND edit = GetDlgItem(dlg, IDC_SN_NAME);
      EXPECT_EQ(win::test::TextOf(edit), "Alpha");
      const LRESULT selection = SendMessage(edit, EM_GETSEL, 0, 0);
      EXPECT_EQ(LOWORD(selection), 0);
      EXPECT_EQ(HIWORD(selection), 5);
      if (const char* png = std::getenv("QDV_SHEET_NAME_PNG")) win::test::WindowPng(dlg, png);
      win::test::MessageBoxRecorder boxes;
      boxes.Answer(IDOK);
      boxes.Answer(IDOK);
      for (const char* refused : {"Beta", ""}) {
        SetWindowText(edit, refused);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dlg)) << refused;
      }
      ASSERT_EQ(boxes.Boxes().size(), 2u);
      EXPECT_EQ(boxes.Boxes()[0].text, "Spreadsheet name invalid or already used!");
      SetWindowText(edit, "Gamma");
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    Worksheet* chosen = nullptr;
    EXPECT_EQ(ChooseSpreadsheetResource(chart, doc, &chosen), 0);
    EXPECT_EQ(after, (std::vector<std::string>{"Gamma", "Beta"}));
    char name[128];
    DocWorksheetName(doc, 0, name, sizeof name);
    EXPECT_STREQ(name, "Gamma");
    EXPECT_EQ(win::test::TextOf(shown), "GAMMA");
    EXPECT_TRUE(DocIsModified(doc));
    DocSetModified(doc, 0);
  });
}

}  // namespace
