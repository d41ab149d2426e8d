// Export Picture against stand-in filters: the kit's answers in the
// program's words, the preference switch, the settings it keeps and the
// filter the next export starts with, and the cases that export nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/HandleList.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "filters/FilterKit.h"
#include "res/oledlg.h"
#include "shell/ChartCommandTargets.h"
#include "shell/ExportPicture.h"
#include "shell/Settings.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/commdlg.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"

namespace {

namespace fs = std::filesystem;
using win::test::MessageBoxRecorder;

// What the stand-in filter answers and saw.
struct StandIn {
  // The defaults describe a filter that accepts the export and converts without error, so
  // assigning {} gives a succeeding filter and clears the counters.
  int init = filters::kExportFilter;
  int convert = 0;
  int prefsCalls = 0, convertCalls = 0;
} g_standIn;

int StandInInit(int, int, int, HGLOBAL* prefs, int, int) {
  *prefs = GlobalAlloc(GMEM_MOVEABLE, 4);
  // The preferences block is handed out whatever the answer is, including answers that make the
  // caller refuse the filter.
  return g_standIn.init;
}
int StandInConvert(const filters::FilterFileSpec*, const filters::PictureDescriptor*, HGLOBAL) {
  ++g_standIn.convertCalls;
  return g_standIn.convert;
}
// Returns the updated count, so the answer is nonzero from the first call on.
int StandInPrefs(HINSTANCE, HWND, HGLOBAL, int) { return ++g_standIn.prefsCalls; }
int StandInImport(HDC, const filters::FilterFileSpec*, filters::PictureDescriptor*, HGLOBAL) {
  ++g_standIn.convertCalls;
  return g_standIn.convert;
}

void UseStandIn(const char* library) {
  static const win::ModuleExport exports[] = {
      {1, nullptr, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInInit))},
      {2, nullptr, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInConvert))},
      {3, nullptr, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInPrefs))},
  };
  win::RegisterModule(library, exports);
}

// Adds a frame object with the same box as its frame and its extents, so that there is something
// with a size to export. The object is a memory handle, so its fields are written through a lock
// that ends on return.
HGLOBAL AddBox(ChartDoc* doc) {
  HGLOBAL o = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
  const int32_t box[4] = {1440, -1440, 2880, -2160};
  ObjectLock h(o);
  std::memcpy(h->frame, box, sizeof box);
  std::memcpy(h->extents, box, sizeof box);
  return o;
}

void Select(ChartDoc* doc, HGLOBAL object) {
  HGLOBAL list = DocSelectionList(doc);
  // Appending takes the list's address and may change the head handle, for example when the
  // selection was empty, so the list has to be stored back afterwards.
  HandleListAppend(&list, object);
  DocSetSelectionList(doc, list);
}

// Answers the Export Picture As dialog with a file and a filter (1-based).
void AnswerExport(const std::string& dos_file, int filter) {
  // The step runs later, when the dialog is up, so the lambda copies its arguments instead of
  // referring to them.
  win::test::ScriptStep(
      [dos_file, filter] {
        HWND dlg = GetActiveWindow();
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(filter - 1), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand, with
        // the combo's handle in the low word and the code in the high word.
        SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1).value, CBN_SELCHANGE));
        SetDlgItemText(dlg, edt1, dos_file.c_str());
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
      },
      "export to " + dos_file);
}

// Reads the settings file afresh on each call; a missing key gives an empty string.
std::string Setting(const char* key) {
  char file[kSettingsPathSize], value[260] = "";
  GetSettingsFilePath(file);
  GetPrivateProfileString("Glyphmere Filter Settings", key, "", value, sizeof value, file);
  return value;
}

class ExportPictureTest : public ChartEditTest {};

TEST_F(ExportPictureTest, TheKitsAnswersInTheProgramsWords) {
  OnChart([this](HWND, ChartDoc* doc) {
    UseStandIn("ebbmp9.flt");
    const std::string dos = win::HostPath::ToDos(root_ + "/pic.bmp");
    MessageBoxRecorder boxes;
    EXPECT_EQ(ExportPicture(doc), 0) << "nothing selected: nothing asked, nothing written";
    Select(doc, AddBox(doc));
    // Each row gives the filter's init and convert answers and the box they must lead to. A null
    // text stands for "Error exporting " plus the path, which is known only at run time.
    struct Case {
      int init, convert;
      const char* text;  // "" for no box
      const char* caption;
    } cases[] = {
        {2, 0, "Wrong Filter Library", "Filter Error"},
        {4, 5355, "", ""},
        {4, 5302, "Bitmap or picture too big", "Filter Error"},
        {4, 7, nullptr, "Quorvel Dravimo"},
        {4, 0, "", ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.convert);
      g_standIn = {c.init, c.convert};
      size_t before = boxes.Boxes().size();
      // && binds before ||, so an answer is queued when the text is non-empty or null, that is,
      // whenever a box is expected. The null test on the left also guards the dereference.
      if (c.text && *c.text || !c.text) boxes.Answer(IDOK);
      AnswerExport(dos, 1);
      EXPECT_EQ(ExportPicture(doc), c.init == 4 && c.convert == 0 ? 1 : 0);
      const std::string expected = c.text ? c.text : "Error exporting " + dos;
      if (expected.empty()) {
        EXPECT_EQ(boxes.Boxes().size(), before);
      } else {
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(boxes.Boxes().back().text, expected);
        EXPECT_EQ(boxes.Boxes().back().caption, c.caption);
      }
      // An init answer of 2 stops the export before the preferences and the conversion, so both
      // counts stay 0; with 4, each runs once.
      EXPECT_EQ(g_standIn.convertCalls, c.init == 4 ? 1 : 0);
      EXPECT_EQ(g_standIn.prefsCalls, c.init == 4 ? 1 : 0);
    }
    // 5355 still wrote the settings, and every later export too.
    EXPECT_EQ(Setting("Current Export Filter"), "ebbmp9.flt");
  });
}

TEST_F(ExportPictureTest, TheNextExportStartsWhereTheLastOneWrote) {
  OnChart([this](HWND, ChartDoc* doc) {
    UseStandIn("ebtif9.flt");
    Select(doc, AddBox(doc));
    fs::create_directories(root_ + "/pictures");
    const std::string dir = win::HostPath::ToDos(root_ + "/pictures");
    g_standIn = {};
    // Filter 2 is index 1 in the combo box, the selection the second dialog must open with.
    AnswerExport(dir + "\\graph.tif", 2);
    ASSERT_EQ(ExportPicture(doc), 1);
    EXPECT_EQ(Setting("Exporting Path"), dir);
    EXPECT_EQ(Setting("Current Export Filter"), "ebtif9.flt");
    // The next dialog opens on the TIFF filter in that folder; "OFF" keeps the preferences closed.
    char file[kSettingsPathSize];
    GetSettingsFilePath(file);
    WritePrivateProfileString("Glyphmere Filter Settings", "Set Export Preferences", "OFF", file);
    g_standIn = {};
    win::test::ScriptStep(
        [dir] {
          HWND dlg = GetActiveWindow();
          EXPECT_EQ(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0), 1);
          char shown[260] = "";
          GetDlgItemText(dlg, stc1, shown, sizeof shown);
          EXPECT_STRCASEEQ(shown, dir.c_str());
          SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        },
        "look at the second dialog");
    // Cancelling the dialog counts as no export and returns 0.
    EXPECT_EQ(ExportPicture(doc), 0);
    g_standIn = {};
    AnswerExport(dir + "\\again.tif", 2);
    EXPECT_EQ(ExportPicture(doc), 1);
    EXPECT_EQ(g_standIn.prefsCalls, 0) << "the preferences switch is off";
    // The test wrote "OFF", so the lower-case value shows that the export wrote the switch back
    // itself.
    EXPECT_EQ(Setting("Set Export Preferences"), "off");
  });
}

TEST_F(ExportPictureTest, AMissingInterfaceSaysWhereItLooked) {
  OnChart([this](HWND, ChartDoc* doc) {
    char file[kSettingsPathSize];
    GetSettingsFilePath(file);
    WritePrivateProfileString("Glyphmere Filter Settings", "Interface", "nokit.dll", file);
    WritePrivateProfileString("Glyphmere Filter Settings", "Filter Path", "C:\\Filters\\", file);
    Select(doc, AddBox(doc));
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(ExportPicture(doc), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot find filter C:\\FILTERS\\NOKIT.DLL");
  });
}

TEST_F(ExportPictureTest, InsertPictureRefusesAWrongFilterAndACancel) {
  OnChart([this](HWND, ChartDoc* doc) {
    // The import table has its own convert entry, because that function takes a device context
    // first, and it has no preferences entry.
    static const win::ModuleExport exports[] = {
        {1, nullptr, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInInit))},
        {2, nullptr, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInImport))},
    };
    win::RegisterModule("irbmp9.flt", exports);
    std::ofstream(root_ + "/p.bmp") << "BM";
    const std::string dos = win::HostPath::ToDos(root_ + "/p.bmp");
    const int objects = DocObjectTotal(doc);
    struct Case {
      int init, convert;
      size_t boxes;
    } cases[] = {{filters::kExportFilter, 0, 1}, {filters::kImportFilter, filters::kFilterCancelled, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.init);
      g_standIn = {c.init, c.convert};
      MessageBoxRecorder boxes;
      if (c.boxes) boxes.Answer(IDOK);
      win::test::ScriptStep(
          [dos] {
            HWND dlg = GetActiveWindow();
            SetDlgItemText(dlg, edt1, dos.c_str());
            SendMessage(dlg, WM_COMMAND, IDOK, 0);
          },
          "import " + dos);
      EXPECT_EQ(AppChartCommandTargets().insertPicture(doc, 1), 0);
      ASSERT_EQ(boxes.Boxes().size(), c.boxes);
      if (c.boxes) EXPECT_EQ(boxes.Boxes()[0].text, "Wrong Filter Library");
      EXPECT_EQ(g_standIn.convertCalls, c.init == filters::kImportFilter ? 1 : 0);
      // Compared with the total taken before the loop, so an object left behind by either case
      // would show.
      EXPECT_EQ(DocObjectTotal(doc), objects) << "nothing inserted";
    }
  });
}

}  // namespace
