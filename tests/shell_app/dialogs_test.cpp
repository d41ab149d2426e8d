// The start-up dialogs: QuickStart with its picture buttons, the other-copy
// dialog, and the grey look of their controls.
#include <memory>

#include "res/misc.h"
#include "shell/AppOptions.h"
#include "ui/DialogLook.h"
#include "base/MessageWindows.h"
#include "tests/shell_app/AppFixture.h"
#include "win/gdi.h"
#include "win/user/Dialog.h"
#include "win/user/Instances.h"
#include "win/windows.h"

namespace {

// Drives the start-up dialogs through real program runs. Each test writes the settings, queues a
// ScriptStep before the call that opens the modal dialog, and checks the outcome afterwards from
// captured flags, the settings file or the other instance. ShownDialog is how the steps find their
// dialog: it takes the active window unless that is the frame, so null means that no dialog is up.
HWND ShownDialog() {
  HWND active = GetActiveWindow();
  return active && active != AppFrame() ? active : HWND();
}

TEST_F(AppTest, QuickStartOffersThreePictureButtonsAndSavesTheInverse) {
  Write(StartDir() + "/qdravimo.ini", "[Settings]\nQuickStart=1\nmaximize=0\nx=10\ny=10\nw=800\nh=600\n");
  // Proves that the step ran; without it, a start that showed no dialog could pass unnoticed. An
  // ASSERT inside the lambda leaves only the lambda.
  bool saw_dialog = false;
  win::test::ScriptStep([&] {
    HWND dlg = ShownDialog();
    ASSERT_TRUE(dlg);
    saw_dialog = true;
    char caption[64];
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quorvel Dravimo");
    // The button ids are consecutive and the label ids follow the same order, so the offset from
    // the first button also finds the label.
    for (int id = IDC_QS_BUTTON_NEW; id <= IDC_QS_BUTTON_GALLERY; ++id) {
      HWND b = GetDlgItem(dlg, id);
      ASSERT_TRUE(b) << id;
      char cls[32];
      GetClassName(b, cls, sizeof cls);
      EXPECT_STREQ(cls, "ZCPButton");
      EXPECT_EQ(SendMessage(b, WM_USER, 10, 0), 1) << "notifies on release";
      RECT br, lr;
      GetWindowRect(b, &br);
      GetWindowRect(GetDlgItem(dlg, id - IDC_QS_BUTTON_NEW + IDC_QS_LABEL_NEW), &lr);
      EXPECT_EQ(lr.top, br.bottom + 5);
    }
    EXPECT_FALSE(IsDlgButtonChecked(dlg, IDC_QS_DONT_SHOW));
    // The box means the opposite of the setting: QuickStart=1 shows it clear, and ticking it must
    // store QuickStart=0.
    win::test::Click(win::test::OnScreen(GetDlgItem(dlg, IDC_QS_DONT_SHOW), POINT{5, 5}));
    EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_QS_DONT_SHOW));
    win::test::Click(win::test::OnScreen(GetDlgItem(dlg, IDC_QS_BUTTON_OPEN), POINT{20, 20}));
  }, "press QuickStart's open button");
  Run("", SW_SHOWNORMAL, {});
  EXPECT_TRUE(saw_dialog);
  EXPECT_NE(Read(StartDir() + "/qdravimo.ini").find("QuickStart=0"), std::string::npos);
}

TEST_F(AppTest, QuickStartAtStartFollowsTheOptionButTheMenuAlwaysShowsIt) {
  WriteSettings("");  // QuickStart off: nothing comes up at start
  bool shown = false;
  Run("", SW_SHOWNORMAL, [&] {
    EXPECT_FALSE(ShownDialog());
    // This command follows the option, which is off, so it must bring up nothing.
    SendMessage(AppFrame(), WM_COMMAND, IDM_QUICKSTART_AT_START, 0);
    EXPECT_FALSE(ShownDialog());
    // Queued before IDM_QUICKSTART is sent, since the dialog comes up inside that SendMessage.
    win::test::ScriptStep([&] {
      HWND dlg = ShownDialog();
      ASSERT_TRUE(dlg);
      shown = true;
      EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_QS_DONT_SHOW));  // the option is off
      PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    }, "cancel QuickStart");
    SendMessage(AppFrame(), WM_COMMAND, IDM_QUICKSTART, 0);
  });
  EXPECT_TRUE(shown);
}

// The title that the other copy publishes and the text expected in the list: paths appear in upper
// case, and an empty title as UNTITLED.
struct OtherCopyCase {
  const char* title;
  const char* listed;
};

class OtherCopyTest : public AppTest, public ::testing::WithParamInterface<OtherCopyCase> {};

TEST_P(OtherCopyTest, ListsItsDocumentAndCancelEndsThisOne) {
  const OtherCopyCase& c = GetParam();
  WriteSettings("");
  // Joins a second instance from within the test process to play the other copy. It must stay
  // alive until WinMain has returned.
  auto other = win::instances::Join("qdravimo");
  ASSERT_TRUE(other);
  other->Publish(true, c.title);
  win::test::ScriptStep([&] {
    HWND dlg = ShownDialog();
    ASSERT_TRUE(dlg);
    HWND list = GetDlgItem(dlg, IDC_PI_LIST);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
    char text[128];
    SendMessage(list, LB_GETTEXT, 0, PtrToLParam(text));
    EXPECT_STREQ(text, c.listed);
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  }, "cancel the other-copy dialog");
  std::string line;
  // WinMain takes a writable command line, hence line.data(), which is a valid empty string here.
  // Cancelling must end the start with 0 and leave no frame window.
  EXPECT_EQ(WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL), 0);
  EXPECT_FALSE(AppFrame());
}

INSTANTIATE_TEST_SUITE_P(Titles, OtherCopyTest,
                         ::testing::Values(OtherCopyCase{"c:\\charts\\sales.qdx", "C:\\CHARTS\\SALES.QDX"},
                                           OtherCopyCase{"", "UNTITLED"}));

TEST_F(AppTest, ReturnToDocumentRaisesTheOtherCopy) {
  WriteSettings("");
  auto other = win::instances::Join("qdravimo");
  ASSERT_TRUE(other);
  other->Publish(true, "a.qdx");
  win::test::ScriptStep([&] {
    HWND dlg = ShownDialog();
    ASSERT_TRUE(dlg);
    SendDlgItemMessage(dlg, IDC_PI_LIST, LB_SETCURSEL, 0, 0);
    PostMessage(dlg, WM_COMMAND, IDC_PI_RETURN, 0);
  }, "return to the other copy's document");
  std::string line;
  EXPECT_EQ(WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL), 0);
  // Choosing to return leaves a raise request with the other instance, which is collected here.
  EXPECT_TRUE(other->TakeRaiseRequest());
}

}  // namespace
