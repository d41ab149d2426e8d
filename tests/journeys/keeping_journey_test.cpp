// Keeping work: Save As by keys, Close with the worksheet window open, Open
// and the command line bringing back both windows as they were, Exit with
// unsaved changes.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// The question about unsaved changes, naming the file.
auto SaveQuestion() {
  return ::testing::AllOf(::testing::StartsWith("Do you want to save changes to "), ::testing::EndsWith("KEEP.QDX?"));
}

// X and Y over three rows of numbers, from A1.
void TypeSmallTable() { TypeTable({{"X", "Y"}, {"1", "10"}, {"2", "20"}, {"3", "30"}}); }

// The file dialog's File Name field: the edit after its label.
HWND FileNameField(HWND dialog) {
  HWND label = ChildByText(dialog, "File Name:");
  return label ? GetWindow(label, GW_HWNDNEXT) : HWND();
}

// Alt+F and a mnemonic open a file dialog with this caption, its File Name
// field focused.
HWND OpenFileDialogByKeys(char mnemonic, const std::string& caption) {
  Key('F', kAlt);
  Key(static_cast<UINT>(mnemonic));
  HWND dialog = WaitForWindow(caption, "the " + caption + " dialog");
  if (dialog) EXPECT_EQ(GetFocus(), FileNameField(dialog)) << "the File Name field has not the focus";
  return dialog;
}

// The saved chart and its worksheet window are back, the one that was
// active when it was saved active again and on top, holding what was saved.
void ExpectRestored(bool sheet_on_top) {
  HWND sheet;
  ASSERT_TRUE(
      WaitFor("the worksheet window back", [&] { return static_cast<bool>(sheet = SheetWindow("Spreadsheet1")); }));
  HWND chart = ChildByText(Frame(), "KEEP.QDX");
  ASSERT_TRUE(chart);
  HWND client = GetParent(sheet);
  HWND top = sheet_on_top ? sheet : chart;
  EXPECT_EQ(HWND(static_cast<uint16_t>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))), top) << "not active";
  EXPECT_EQ(GetWindow(client, GW_CHILD), top) << "not on top";
  EXPECT_TRUE(CaptionActive(top));
  EXPECT_TRUE(IsWindowVisible(sheet_on_top ? chart : sheet));
  double y = 0;
  EXPECT_TRUE(CellNumber(sheet, "B3", &y));
  EXPECT_EQ(y, 99);
}

TEST_F(Journey, SavedWorkComesBackWithItsWorksheetWindowOnTop) {
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeSmallTable();

    // Save As by keys: Esc leaves the worksheet taking keys; typing names the file.
    HWND dialog = OpenFileDialogByKeys('A', "Save As");
    ASSERT_TRUE(dialog);
    Shot("save as");
    Key(VK_ESCAPE);
    EXPECT_FALSE(Window("Save As"));
    EXPECT_EQ(GetActiveWindow(), Frame());
    Key(VK_DOWN);
    EXPECT_EQ(ReferenceField(), "T1A2") << "the worksheet does not take keys after Save As was cancelled";
    dialog = OpenFileDialogByKeys('A', "Save As");
    ASSERT_TRUE(dialog);
    Type("KEEP");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the Save As dialog to close", [] { return !Window("Save As"); }));
    // The start folder is known once the program runs (the first journey
    // of a run makes its own after a warm-up).
    EXPECT_TRUE(std::filesystem::exists(StartDir() + "/KEEP.QDX"));
    HWND chart = ChildByText(Frame(), "KEEP.QDX");
    EXPECT_TRUE(chart) << "the chart window is not called KEEP.QDX";

    // Close the chart with its worksheet window open: one question, then both go.
    Click(CellCentre(sheet, "B3"));
    Type("99");
    Key(VK_RETURN);
    Key(VK_F6, kCtrl);
    ASSERT_TRUE(WaitFor("the chart window active", [&] { return CaptionActive(chart); }));
    Menu({"File", "Close"});
    ASSERT_TRUE(WaitFor("the save question", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_THAT(BoxText(ShownBox()), SaveQuestion());
    AnswerBox("Yes");
    EXPECT_TRUE(WaitFor("both windows to close",
                        [] { return !ChildByText(Frame(), "KEEP.QDX") && !SheetWindow("Spreadsheet1"); }));
    EXPECT_FALSE(EntryBarShown()) << "the entry bar stayed with no window to edit";
    EXPECT_EQ(PixelsUnlikeAFreshPaint("closed"), 0);

    // Open by keys brings both back as they were saved, the chart on top.
    dialog = OpenFileDialogByKeys('O', "Open");
    ASSERT_TRUE(dialog);
    Type("KEEP.QDX");
    Key(VK_RETURN);
    ExpectRestored(false);
    Shot("opened");

    // Saved again with the worksheet window on top.
    Key(VK_F6, kCtrl);
    sheet = SheetWindow("Spreadsheet1");
    ASSERT_TRUE(WaitFor("the worksheet window active", [&] { return CaptionActive(sheet); }));
    EXPECT_EQ(ReferenceField(), "T1B3") << "the reference field does not name the active cell";
    EXPECT_TRUE(ReferenceFieldShown()) << "the reference field shows nothing";
    Key('S', kCtrl);

    // Exit with an unsaved change asks, and ends.
    Key(VK_DOWN);
    Type("5");
    Key(VK_RETURN);
    Menu({"File", "Exit"});
    ASSERT_TRUE(WaitFor("the save question at Exit", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_THAT(BoxText(ShownBox()), SaveQuestion());
    AnswerBox("No");
    EXPECT_TRUE(WaitFor("the program to end", [] { return ProgramEnded(); }));
  });
  // The command line brings them back the same way, the worksheet window on top.
  Run(
      [] {
        ExpectRestored(true);
        EXPECT_EQ(ReferenceField(), "T1B3") << "the reference field does not name the active cell";
        EXPECT_TRUE(ReferenceFieldShown()) << "the reference field shows nothing";
        HWND sheet = SheetWindow("Spreadsheet1");
        // The drawing tools dragged aside by their caption, off the headers.
        if (HWND tools = Window("Tools")) {
          RECT t;
          GetWindowRect(tools, &t);
          Drag({(t.left + t.right) / 2, t.top + 6}, {700, 500});
        }
        EXPECT_TRUE(CellFramed(sheet, "B3")) << "the current cell's frame is not at B3";
        EXPECT_FALSE(CellFramed(sheet, "C4")) << "the frame is elsewhere too";
        Shot("from the command line");
        ExitProgram();
      },
      "KEEP.QDX");
}

// A save into a folder that has gone since says it cannot open the file,
// and keeps the work.
TEST_F(Journey, ASaveIntoAFolderThatIsGoneSaysSo) {
  const std::string folder = StartDir() + "/GONE";
  std::filesystem::create_directory(folder);
  Run([&] {
    CloseQuickStart();
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    TypeSmallTable();
    ASSERT_TRUE(OpenFileDialogByKeys('A', "Save As"));
    Type("GONE\\KEEP");
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor("the Save As dialog to close", [] { return !Window("Save As"); }));
    EXPECT_TRUE(std::filesystem::exists(folder + "/KEEP.QDX"));
    // Another program takes the folder away.
    std::filesystem::remove_all(folder);
    Click(CellCentre(sheet, "B3"));
    Type("99");
    Key(VK_RETURN);
    Key('S', kCtrl);
    ASSERT_TRUE(WaitFor("the message that the file cannot be made", [] { return static_cast<bool>(ShownBox()); }));
    EXPECT_THAT(BoxText(ShownBox()),
                ::testing::AllOf(::testing::StartsWith("Cannot open "), ::testing::EndsWith("\\GONE\\KEEP.QDX")));
    Shot("cannot open");
    AnswerBox("OK");
    double y = 0;
    EXPECT_TRUE(CellNumber(sheet, "B3", &y));
    EXPECT_EQ(y, 99);
    ExitProgram();
  });
}

}  // namespace
