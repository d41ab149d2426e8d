// Keyboard navigation in a modal dialog: tab stops, radio groups, mnemonics,
// Enter and Esc, and the owner disabled meanwhile.
#include "tests/win_dialogs/Fixture.h"

using namespace dlgtest;
using win::test::ScriptPress;
using win::test::ScriptStep;

namespace {

std::vector<std::pair<int, UINT>> g_commands;   // id, notification
HWND g_dlg;

BOOL CALLBACK NavProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      g_dlg = dlg;
      // TRUE leaves the initial focus to the dialog manager, which is why the walks below start at
      // 201.
      return TRUE;
    case WM_COMMAND:
      // The id is in wp and the notification in the high word of lp, the 16-bit packing of
      // WM_COMMAND.
      g_commands.push_back({static_cast<int>(wp), HIWORD(lp)});
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default:
      return FALSE;
  }
}

class NavigationTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_commands.clear();
    g_dlg = HWND();
  }
  // The modal loop plays the presses and steps queued beforehand, so each test scripts first and
  // calls this last. Locals the steps capture by reference must outlive the call. The result is
  // the id NavProc gave EndDialog.
  int Run() { return DialogBoxParam(kModule, MAKEINTRESOURCE(100), owner_, NavProc, 0); }
};

TEST_F(NavigationTest, TabWalksTheTabStopsInOrderAndShiftTabGoesBack) {
  std::vector<int> seen;
  ScriptStep([&] {
    EXPECT_FALSE(IsWindowEnabled(owner_));
    EXPECT_TRUE(IsWindowVisible(g_dlg));
    seen.push_back(FocusId());
  }, "first focus");
  for (int i = 0; i < 6; ++i) {
    ScriptPress(VK_TAB);
    ScriptStep([&] { seen.push_back(FocusId()); }, "focus after Tab");
  }
  ScriptPress(VK_TAB, win::test::kShift);
  ScriptStep([&] { seen.push_back(FocusId()); }, "focus after Shift+Tab");
  ScriptPress(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  // One entry at the start, six after Tab and one after Shift+Tab. The radios 203 to 205 count as
  // one stop, so Tab goes from 203 to 206; after 2 it wraps to 201, and Shift+Tab wraps back to 2.
  EXPECT_EQ(seen, (std::vector<int>{201, 203, 206, 207, 1, 2, 201, 2}));
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(IsWindow(g_dlg));
}

TEST_F(NavigationTest, ArrowsMoveWithinTheRadioGroupAndCheckTheButton) {
  std::vector<std::pair<int, int>> seen;   // focus, checked radio
  auto record = [&] {
    int checked = 0;
    // Leaves 0 when no radio is checked and -1 when two are, so a group that is not exclusive
    // cannot match an expected id.
    for (int id = 203; id <= 205; ++id)
      if (IsDlgButtonChecked(g_dlg, id)) checked = checked ? -1 : id;
    seen.push_back({FocusId(), checked});
  };
  ScriptPress(VK_TAB);
  // Starting from 203, Down gives 204, 205 and then wraps to 203; Up wraps back to 205 and Right
  // to 203.
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RIGHT}) {
    ScriptPress(key);
    ScriptStep(record, "radio state");
  }
  ScriptPress(VK_ESCAPE);
  Run();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{204, 204}, {205, 205}, {203, 203}, {205, 205}, {203, 203}}));
}

TEST_F(NavigationTest, AltMnemonicsFocusLabelledControlsAndPressButtons) {
  std::vector<int> focus;
  ScriptPress(VK_TAB);   // away from the edit, which takes plain letters
  // A label cannot hold the focus, so its mnemonic lands on the edit, 201.
  ScriptPress('N', win::test::kAlt);
  ScriptStep([&] { focus.push_back(FocusId()); }, "label mnemonic");
  ScriptPress('L', win::test::kAlt);
  ScriptStep([&] {
    focus.push_back(FocusId());
    EXPECT_EQ(IsDlgButtonChecked(g_dlg, 206), 1u);
  }, "check box mnemonic");
  ScriptPress('G');   // a plain letter works while a button has the focus
  ScriptStep([&] {
    focus.push_back(FocusId());
    EXPECT_EQ(IsDlgButtonChecked(g_dlg, 204), 1u);
  }, "radio mnemonic");
  ScriptPress(VK_ESCAPE);
  Run();
  EXPECT_EQ(focus, (std::vector<int>{201, 206, 204}));
  // The check box and the radio button told the dialog they were clicked.
  EXPECT_NE(std::find(g_commands.begin(), g_commands.end(), std::pair<int, UINT>{206, BN_CLICKED}), g_commands.end());
  EXPECT_NE(std::find(g_commands.begin(), g_commands.end(), std::pair<int, UINT>{204, BN_CLICKED}), g_commands.end());
}

TEST_F(NavigationTest, EnterPressesTheDefaultOrTheFocusedPushButton) {
  // Without Tab the focus is in the edit and Enter falls to the default, OK. Four Tabs reach OK
  // itself, and five reach Cancel, which then takes Enter instead of the default.
  struct Case {
    int tabs;
    int expected;
  } cases[] = {{0, IDOK}, {4, IDOK}, {5, IDCANCEL}};
  for (const Case& c : cases) {
    // SetUp clears the list once per test, but this loop runs three dialogs.
    g_commands.clear();
    for (int i = 0; i < c.tabs; ++i) ScriptPress(VK_TAB);
    ScriptPress(VK_RETURN);
    EXPECT_EQ(Run(), c.expected) << c.tabs << " tabs";
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), std::pair<int, UINT>{c.expected, BN_CLICKED}), 1);
  }
}

TEST_F(NavigationTest, EnterWithADisabledDefaultBeepsAndKeepsTheDialog) {
  win::test::MessageBoxRecorder beeps;
  // Must be a step: the OK button does not exist until Run has created the dialog.
  ScriptStep([&] { EnableWindow(GetDlgItem(g_dlg, IDOK), FALSE); }, "disable OK");
  ScriptPress(VK_RETURN);
  ScriptStep([&] { EXPECT_TRUE(IsWindow(g_dlg)); }, "still open");
  ScriptPress(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(beeps.Beeps().size(), 1u);
}

}  // namespace
