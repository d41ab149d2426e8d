// The File commands in the running program: opening a chart document into
// its window, the recent files, data files into new worksheets, saving
// under a chosen name, Close All and the document named at start.
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/DataFile.h"
#include "docio/DocumentFile.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/FileCommands.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "base/HandleList.h"
#include "sheet/SheetWindow.h"
#include "win/kernel/DataLock.h"
#include "sheet/window/SheetWindow.h"
#include "tests/docio/DifFixtures.h"
#include "tests/docio/OlderFixtures.h"
#include "tests/shell_app/AppFixture.h"
#include "win/commdlg.h"
#include "win/display/Display.h"
#include "win/kernel/HostPath.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

std::string Title(HWND w) {
  char text[256] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}

std::vector<std::string> ChildTitles() {
  std::vector<std::string> out;
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(Title(c));
  return out;
}

HWND ChartTitled(const std::string& title) {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c) && Title(c) == title) return c;
  return HWND();
}

class FileCommandsTest : public AppTest {
 protected:
  // A saved chart of two frames, at `name` in the start folder; its DOS path.
  std::string SavedChart(const std::string& name) {
    ChartDoc* doc = NewChartDoc(nullptr, 0);
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    DocNewObject(doc, OBJ_ARC, 0, 0, 0);
    const std::string dos = win::HostPath::ToDos(StartDir() + "/" + name);
    EXPECT_EQ(SaveDocumentFile(doc, dos.c_str()), 1);
    DocDeleteContents(doc);
    delete doc;
    return dos;
  }
  std::string Dos(const std::string& name) { return win::HostPath::ToDos(StartDir() + "/" + name); }
};

// Opened by path, a chart takes the place of the untouched first chart, is
// titled with its upper-cased name and goes first in the recent files, from
// which it opens again; a recent file that is gone says so.
TEST_F(FileCommandsTest, OpenTakesThePlaceOfTheUntouchedFirstChart) {
  WriteSettings("");
  const std::string path = SavedChart("Sales.qdx");
  Run("", SW_SHOWNORMAL, [&] {
    ASSERT_TRUE(ChartTitled("UNTITLED1"));
    ASSERT_EQ(OpenDocumentCommand(0, path.c_str()), 1);
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{"SALES.QDX"});
    HWND chart = ChartTitled("SALES.QDX");
    ChartDoc* doc = PageWindowDoc(chart);
    EXPECT_EQ(DocObjectTotal(doc), 2);
    EXPECT_FALSE(DocIsModified(doc));
    char recent[kSettingsValueSize];
    ReadRecentFile(recent, 0);
    EXPECT_EQ(std::string(recent), path);
    // A named chart stays when the next one opens.
    ASSERT_EQ(OpenRecentFile(0), 1);
    EXPECT_EQ(ChildTitles().size(), 2u);
    WriteRecentFile("C:\\GONE\\old.qdx", 1);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(OpenRecentFile(1), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot open C:\\GONE\\OLD.QDX");
  });
}

// A damaged file shows one box, opens no window and adds no recent file.
TEST_F(FileCommandsTest, ADamagedChartOpensNothing) {
  WriteSettings("");
  Write(StartDir() + "/bad.qdx", std::string("4KRMZCPC-DOCUMNT-V300001") + std::string(700, '\0'));
  Run("", SW_SHOWNORMAL, [&] {
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(OpenDocumentCommand(0, Dos("bad.qdx").c_str()), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.substr(0, boxes.Boxes()[0].text.find('\n')),
              "Unexpected end-of-file encountered!");
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{"UNTITLED1"});
    char recent[kSettingsValueSize];
    ReadRecentFile(recent, 0);
    EXPECT_STREQ(recent, "");
  });
}

// A DIF file opens into a new worksheet of the current chart in its own
// window; the same file again is "path;2"; a bad one leaves the chart as it was.
TEST_F(FileCommandsTest, DataFilesOpenIntoNewWorksheets) {
  WriteSettings("");
  Write(StartDir() + "/table.dif", dif_fixtures::Fixture());
  Write(StartDir() + "/broken.dif", "TABLE\n0,1\n");
  Run("", SW_SHOWNORMAL, [&] {
    HWND chart = ChartTitled("UNTITLED1");
    ChartDoc* doc = PageWindowDoc(chart);
    const std::string dif = Dos("table.dif");
    ASSERT_EQ(OpenSpreadsheetFile(chart, dif.c_str(), -1), 1);
    ASSERT_EQ(DocWorksheetCount(doc), 1);
    double v = 0;
    EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(doc, 0), 0, 0, 0, &v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(DocIsModified(doc));
    ASSERT_EQ(OpenSpreadsheetFile(chart, dif.c_str(), 2), 1);
    char name[300] = "";
    DocWorksheetName(doc, 1, name, sizeof name);
    EXPECT_EQ(std::string(name), dif + ";2");
    EXPECT_EQ(ChildTitles().size(), 3u);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(OpenSpreadsheetFile(chart, Dos("broken.dif").c_str(), -1), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(DocWorksheetCount(doc), 2);
    EXPECT_EQ(ChildTitles().size(), 3u);
    EXPECT_EQ(OpenSpreadsheetFile(chart, Dos("notes.grf").c_str(), -1), 0);  // no data file type
  });
}

// Saving an unnamed chart asks its name: Cancel changes nothing; a name is
// written, titles the window and clears the modified flag.
TEST_F(FileCommandsTest, SavingAnUnnamedChartAsksItsName) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    HWND chart = ChartTitled("UNTITLED1");
    ChartDoc* doc = PageWindowDoc(chart);
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    DocSetModified(doc, 1);
    win::test::ScriptStep([] { SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); }, "cancel the name");
    EXPECT_EQ(SaveChartCommand(chart, 0), 0);
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_EQ(Title(chart), "UNTITLED1");
    const std::string dos = Dos("Budget.qdx");
    win::test::ScriptStep([&] {
      HWND dlg = GetActiveWindow();
      SetDlgItemText(dlg, edt1, dos.c_str());
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    }, "name the chart");
    ASSERT_EQ(SaveChartCommand(chart, 0), 1);
    EXPECT_EQ(Title(chart), "BUDGET.QDX");
    EXPECT_FALSE(DocIsModified(doc));
    ChartDoc* back = NewChartDoc(nullptr, 0);
    EXPECT_EQ(ReadDocument(back, dos.c_str()), 1);
    EXPECT_EQ(DocObjectTotal(back), 1);
    DocDeleteContents(back);
    delete back;
  });
}

// Ctrl+S in a spreadsheet window saves the chart document the worksheet
// belongs to, under the chart's name.
TEST_F(FileCommandsTest, SaveFromASpreadsheetWindowSavesItsChart) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    const std::string dos = Dos("Ledger.qdx");
    ChartDoc* doc = NewChartDoc(nullptr, 1);
    HWND chart = CreatePageWindow(doc, dos.c_str(), nullptr);
    ASSERT_TRUE(chart);
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    DocSetModified(doc, 1);
    CSheetWindow* object = NewSheetWindow(doc, nullptr, 0, 0);
    ASSERT_TRUE(object);
    HWND sheet = CreateSheetMdiChild("Sheet", nullptr, object);
    ASSERT_TRUE(sheet);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, sheet.value, 0);
    SendMessage(AppFrame(), WM_COMMAND, IDM_SAVE, 0);
    EXPECT_FALSE(DocIsModified(doc));
    ChartDoc* back = NewChartDoc(nullptr, 0);
    EXPECT_EQ(ReadDocument(back, dos.c_str()), 1);
    EXPECT_EQ(DocObjectTotal(back), 1);
    DocDeleteContents(back);
    delete back;
  });
}

// Save Data takes the overlays into the cells and rewrites the data file the
// worksheet came from; Save Data As writes it where the dialog says.
TEST_F(FileCommandsTest, SaveDataWritesTheWorksheetsDataFile) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    const std::string dat = Dos("values.dat"), copy = Dos("copy.dat");
    Worksheet* source = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(source, 0, 0, 0, 1.5);
    WorksheetSetNumber(source, 0, 1, 0, 2.5);
    ASSERT_EQ(WriteDataFile(dat.c_str(), source), 1);
    WorksheetDelete(source);
    ChartDoc* doc = PageWindowDoc(ChartTitled("UNTITLED1"));
    ASSERT_EQ(OpenSpreadsheetFile(ChartTitled("UNTITLED1"), dat.c_str(), -1), 1);
    ASSERT_TRUE(WorksheetSetOverlayNumber(DocGetWorksheet(doc, 0), 0, 1, 0, 9.0));
    auto number = [](const std::string& path, int32_t row) {
      Worksheet* back = WorksheetCreate(nullptr, kNoDataFile, 1);
      double v = -1;
      if (ReadDataFile(path.c_str(), back)) WorksheetGetNumber(back, 0, row, 0, &v);
      WorksheetDelete(back);
      return v;
    };
    SendMessage(AppFrame(), WM_COMMAND, IDM_SHEET_SAVE_DATA, 0);
    EXPECT_EQ(number(dat, 0), 1.5);
    EXPECT_EQ(number(dat, 1), 9.0);
    win::test::ScriptStep([&] {
      HWND dlg = GetActiveWindow();
      SetDlgItemText(dlg, edt1, copy.c_str());
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    }, "name the copy");
    SendMessage(AppFrame(), WM_COMMAND, IDM_SHEET_SAVE_DATA_AS, 0);
    EXPECT_EQ(number(copy, 1), 9.0);
  });
}

// File > New asks with a window open: a chart (checked first) or a new
// worksheet of the current chart; Cancel makes nothing; with no window it
// opens a chart without asking. QDV_SHELL_PNG=folder writes the dialog.
TEST_F(FileCommandsTest, NewAsksForAChartOrAWorksheetOfTheCurrentChart) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    HWND first = ChartTitled("UNTITLED1");
    ChartDoc* doc = PageWindowDoc(first);
    const int sheets = DocWorksheetCount(doc);
    auto choose = [&](int button, int pick) {
      win::test::ScriptAnswerWindow("New File", [&, button, pick](HWND dlg) {
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_NEW_CHART), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_NEW_SHEET), BST_UNCHECKED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_NEW_SHEET)));
        if (const char* folder = std::getenv("QDV_SHELL_PNG")) {
          RECT r;
          GetWindowRect(dlg, &r);
          win::display::WriteScreenPng(std::string(folder) + "/new_file.png", r);
        }
        if (pick) win::test::Click(win::test::OnScreen(GetDlgItem(dlg, pick), POINT{4, 4}));
        SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(button), 0);
      });
    };
    choose(IDCANCEL, IDC_NEW_SHEET);
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW, 0);
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{"UNTITLED1"});
    EXPECT_EQ(DocWorksheetCount(doc), sheets);

    choose(IDOK, IDC_NEW_SHEET);
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW, 0);
    ASSERT_EQ(DocWorksheetCount(doc), sheets + 1);
    CSheetWindow* object = SheetWindowObject(GetWindow(AppMdiClient(), GW_CHILD));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->document, doc);

    choose(IDOK, 0);
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW, 0);
    EXPECT_TRUE(ChartTitled("UNTITLED2"));
    EXPECT_EQ(DocWorksheetCount(doc), sheets + 1);

    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    CloseAllDocuments();
    ASSERT_EQ(CountMdiChildren(AppMdiClient()), 0);
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW, 0);
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{"UNTITLED1"});
  });
}

// Close All closes chart windows in order and stops at the one whose save
// question is cancelled; it and the later ones stay.
TEST_F(FileCommandsTest, CloseAllStopsAtACancelledQuestion) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    HWND second = NewUntitledChart();
    HWND third = NewUntitledChart();
    ASSERT_TRUE(second && third);
    // The MDI order puts the newest first: third, second, UNTITLED1.
    DocSetModified(PageWindowDoc(second), 1);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    CloseAllDocuments();
    EXPECT_FALSE(IsWindow(third));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_TRUE(ChartTitled("UNTITLED1"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    DocSetModified(PageWindowDoc(second), 0);
  });
}

// A chart document named on the command line opens at start instead of an
// untitled chart.
TEST_F(FileCommandsTest, TheDocumentNamedAtStartOpens) {
  WriteSettings("");
  SavedChart("sales.qdx");
  Run("sales.qdx", SW_SHOWNORMAL, [&] {
    EXPECT_EQ(ChildTitles(), std::vector<std::string>{"SALES.QDX"});
    ASSERT_TRUE(ChartTitled("SALES.QDX"));
    EXPECT_EQ(DocObjectTotal(PageWindowDoc(ChartTitled("SALES.QDX"))), 2);
  });
}

// Saving records the chart window and its spreadsheet windows, topmost
// first; opening the file brings the spreadsheet window back.
TEST_F(FileCommandsTest, SavedSpreadsheetWindowsComeBack) {
  WriteSettings("");
  Write(StartDir() + "/table.dif", dif_fixtures::Fixture());
  Run("", SW_SHOWNORMAL, [&] {
    HWND chart = ChartTitled("UNTITLED1");
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_EQ(OpenSpreadsheetFile(chart, Dos("table.dif").c_str(), -1), 1);
    const std::string saved = Dos("Kept.qdx");
    BuildWindowRecords(doc);
    ASSERT_EQ(SaveDocumentFile(doc, saved.c_str()), 1);
    ASSERT_EQ(HandleListCount(doc->windowRecords), 2);
    {
      DataLock<const uint8_t> r(HandleListItem(doc->windowRecords));
      const uint8_t* p = r.get();
      EXPECT_EQ(p[0] | (p[1] << 8), 132);
      EXPECT_EQ(p[2], 2);
      EXPECT_EQ(p[26] | (p[27] << 8), 0);  // the document's first worksheet
      EXPECT_EQ(p[44], 4);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(p[52 + 16 * i], 10 + i);
    }
    EXPECT_EQ(DataLock<const uint8_t>(HandleListItem(HandleListNext(doc->windowRecords))).get()[2], 1);
    ASSERT_EQ(OpenDocumentCommand(0, saved.c_str()), 1);
    HWND reopened = ChartTitled("KEPT.QDX");
    ASSERT_TRUE(reopened);
    int sheets = 0;
    for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      CSheetWindow* object = SheetWindowObject(c);
      if (object && object->document == PageWindowDoc(reopened)) ++sheets;
    }
    EXPECT_EQ(sheets, 1);
  });
}

// A predecessor presentation of an older version opens in the running
// program under the native extension, without its objects off layer 0.
TEST_F(FileCommandsTest, AnOlderPresentationOpensAsANativeChart) {
  WriteSettings("");
  Write(StartDir() + "/Old Sales.zgx", older_fixtures::Chart(200000));
  Run("", SW_SHOWNORMAL, [&] {
    ASSERT_EQ(OpenDocumentCommand(0, Dos("Old Sales.zgx").c_str()), 1);
    HWND chart = ChartTitled("OLD SALES.QDX");
    ASSERT_TRUE(chart);
    ChartDoc* doc = PageWindowDoc(chart);
    EXPECT_EQ(DocObjectTotal(doc), 12);
    EXPECT_EQ(std::string(doc->path), Dos("Old Sales.QDX"));
    ASSERT_EQ(DocWorksheetCount(doc), 1);
    EXPECT_STREQ(DocGetWorksheet(doc, 0)->name, "Regional Sales");
    DocSetModified(doc, 0);  // its conversion added fonts and formats
  });
}

}  // namespace
