// A damaged file of each kind the program imports, opened as the user opens
// it: one box with the system's message and the file's name, no new window,
// no recent file, the open chart's document unchanged byte for byte and no
// handle left behind.
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "docio/DocumentFile.h"
#include "sheet/Worksheet.h"
#include "shell/FileCommands.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "tests/docio/DocumentImage.h"
#include "tests/docio/OlderChartFixtures.h"
#include "tests/shell_app/AppFixture.h"
#include "win/base/Census.h"
#include "win/commdlg.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

// Low byte first: 0x0406 becomes the bytes 06 04. Bits above the sixteenth are dropped.
std::string U16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// A record is its type, the length of its body and the body. Type 0x0E with three zero bytes gives
// 0E 00 03 00 00 00 00. The length is one 16-bit word, so a body must stay under 65536 bytes.
std::string Rec(int type, const std::string& body) { return U16(type) + U16(int(body.size())) + body; }

int Children() {
  int n = 0;
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

class BadImportOpenTest : public AppTest {
 protected:
  // Write takes the host's path, while the program's commands are given the DOS form of the same
  // file.
  std::string Dos(const std::string& name) { return win::HostPath::ToDos(StartDir() + "/" + name); }
};

TEST_F(BadImportOpenTest, OneBoxAndNothingChanged) {
  WriteSettings("");
  const std::string chart = older_fixtures::Fixture(2);
  Write(StartDir() + "/Sales.dat", older_fixtures::SalesData());
  // The first half of a whole chart file, so the reader starts on good data and runs out partway.
  Write(StartDir() + "/cut.cht", chart.substr(0, chart.size() / 2));
  // The text stops within the header, before any DATA section.
  Write(StartDir() + "/bad.dif", "TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\n");
  // The lengths in both record files match their bodies, so the records can be walked; the second
  // record's body holds nothing but zeros.
  Write(StartDir() + "/bad.wk1", Rec(0x00, U16(0x0406)) + Rec(0x0E, std::string(3, '\0')));
  Write(StartDir() + "/bad.xls", Rec(0x0409, U16(0) + U16(0x10) + U16(0)) + Rec(0x0203, std::string(14, '\0')));
  struct Case {
    const char* file;
    int type;  // -1: a chart document
    // Only the start of the box's text; the file's name is checked separately.
    const char* message;
  };
  const Case cases[] = {
      {"cut.cht", -1, "Unexpected end-of-file encountered!\n"},
      {"bad.dif", 2, "Error importing "},
      {"bad.wk1", 3, "Error importing "},
      {"bad.xls", 4, "Error importing "},
  };
  Run("", SW_SHOWNORMAL, [&] {
    HWND window = GetWindow(AppMdiClient(), GW_CHILD);
    ChartDoc* doc = PageWindowDoc(window);
    ASSERT_TRUE(doc);
    // Gives the document some content, so that the image comparison has an object to cover. It
    // comes before the census, which therefore counts the frame's handles in its baseline.
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    const std::string before = DocumentImage(doc);
    const int children = Children();
    const auto census = win::CensusSnapshot();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      const std::string path = Dos(c.file);
      // A new recorder for each file keeps the box count per case. Each box is answered OK, so an
      // unexpected second one shows up in the count.
      win::test::MessageBoxRecorder boxes;
      boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
      const int opened =
          c.type < 0 ? OpenDocumentCommand(0, path.c_str()) : OpenSpreadsheetFile(window, path.c_str(), c.type);
      EXPECT_EQ(opened, 0);
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      const std::string& text = boxes.Boxes()[0].text;
      // rfind with position 0 can match only at the very start, so this is a prefix test.
      EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
      std::string upper = path;
      for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      // The name may appear as it was passed or wholly in capitals; a mixture of the two fails.
      EXPECT_TRUE(text.find(path) != std::string::npos || text.find(upper) != std::string::npos) << text;
      EXPECT_EQ(Children(), children);
      char recent[kSettingsValueSize];
      ReadRecentFile(recent, 0);
      // Settings are fresh for each test, so the first recent entry is empty unless a failed open
      // added one.
      EXPECT_STREQ(recent, "");
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both document images on a
      // mismatch.
      EXPECT_TRUE(DocumentImage(doc) == before);
    }
    auto after = win::CensusSnapshot();
    for (const char* kind : {"global", "gdi", "window"})
      EXPECT_EQ(after[kind], census.count(kind) ? census.at(kind) : 0) << kind;
    DocSetModified(doc, 0);
  });
}

// An older chart whose data file has moved: Yes to the question opens the
// data files' dialog, whose one filter is the data files'; the file chosen
// there fills the curve's worksheet.
TEST_F(BadImportOpenTest, AMovedDataFileIsChosenInTheDataFilesDialog) {
  WriteSettings("");
  Write(StartDir() + "/old.cht", older_fixtures::Fixture(2));
  Write(StartDir() + "/Moved.dat", older_fixtures::SalesData());
  Run("", SW_SHOWNORMAL, [&] {
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    std::vector<std::string> filters;
    const std::string moved = Dos("Moved.dat");
    // The program may wait for input before the dialog comes up.
    std::function<void()> choose = [&] {
      // Until the active window is the one captioned "Open", the step queues itself again and
      // returns. It captures locals by reference, which is sound because the command below
      // finishes while they are still in scope.
      HWND dlg = GetActiveWindow();
      char caption[32] = "";
      GetWindowText(dlg, caption, sizeof caption);
      if (std::string(caption) != "Open") return win::test::ScriptStep(choose, "wait for the dialog");
      const int n = int(SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char text[128] = "";
        SendDlgItemMessage(dlg, cmb1, CB_GETLBTEXT, WPARAM(i), PtrToLParam(text));
        filters.push_back(text);
      }
      SetDlgItemText(dlg, edt1, moved.c_str());
      // Sending IDOK ends the dialog as its button would, with the name just put in the edit
      // field.
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    };
    // Has to be queued before the command, which does not return until the dialog has been
    // answered.
    win::test::ScriptStep(choose, "choose the moved data file");
    ASSERT_EQ(OpenDocumentCommand(0, Dos("old.cht").c_str()), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("File ", 0), 0u);
    EXPECT_EQ(filters, std::vector<std::string>{"Data Files (*.dat)"});
    // The first child is the topmost MDI window, here the chart just opened.
    ChartDoc* doc = PageWindowDoc(GetWindow(AppMdiClient(), GW_CHILD));
    ASSERT_TRUE(doc);
    ASSERT_EQ(DocWorksheetCount(doc), 1);
    Worksheet* ws = DocGetWorksheet(doc, 0);
    // The worksheet takes the chosen file's path, and the number read below shows that its data
    // came in too.
    EXPECT_EQ(std::string(ws->path), moved);
    double v = 0;
    EXPECT_TRUE(WorksheetGetNumber(ws, 0, 2, 4, &v));
    EXPECT_EQ(v, 15);
    DocSetModified(doc, 0);
  });
}

}  // namespace
