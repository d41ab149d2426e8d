// The Open and Save As dialogs driven from a script: file types, folders,
// the answer in the file's real case, the overwrite question, the hook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win/commdlg.h"
#include "win/kernel/HostPath.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace fs = std::filesystem;
using win::test::ScriptStep;

namespace {

// Reads a list box as the user sees it, in its displayed order.
std::vector<std::string> Items(HWND dlg, int id) {
  std::vector<std::string> v;
  int n = static_cast<int>(SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[260];
    SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(buf));
    v.push_back(buf);
  }
  return v;
}

// Sends what a control would send its dialog: the id in wParam, the control's handle in the low
// word of lParam and the notification code in the high word. SendMessage returns only after the
// dialog has handled it, so the result can be checked on the next line.
void Command(HWND dlg, int id, UINT code = BN_CLICKED) {
  SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dlg, id).value, code));
}

int g_hook_inits = 0;
UINT CALLBACK Hook(HWND, UINT msg, WPARAM, LPARAM lp) {
  // At WM_INITDIALOG lParam points to the caller's structure, so the 42 shows that the custom data
  // reached the hook. Returning 0 leaves the message to the dialog.
  if (msg == WM_INITDIALOG && LParamToPtr<OPENFILENAME>(lp)->lCustData == 42) ++g_hook_inits;
  return 0;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    char tmpl[] = "/tmp/qdv_ofn_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    root_ = tmpl;
    for (const char* f : {"Report.QDX", "notes.txt", "Data.qdx"}) std::ofstream(root_ / f) << "x";
    fs::create_directory(root_ / "Sub");
    std::ofstream(root_ / "Sub" / "Inner.QDX") << "x";
    dos_root_ = win::HostPath::ToDos(root_.string());
    ofn_.lStructSize = sizeof ofn_;
    // Pairs of description and pattern, each closed by a NUL. The literal's own terminator
    // supplies the second NUL that ends the list.
    ofn_.lpstrFilter = "Charts (*.QDX)\0*.QDX\0All Files (*.*)\0*.*\0";
    ofn_.nFilterIndex = 1;
    file_[0] = '\0';
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    // The structure keeps only a pointer, so dos_root_ must stay unchanged while a dialog uses it.
    ofn_.lpstrInitialDir = dos_root_.c_str();
    ofn_.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  }
  void TearDown() override {
    // Drops steps that never ran, so they cannot fire in the next test's dialog.
    win::script::Clear();
    fs::remove_all(root_);
  }

  fs::path root_;
  std::string dos_root_;
  OPENFILENAME ofn_;
  char file_[256];
  char title_[128];
};

TEST_F(FileDialogTest, OpenListsByFileTypeChangesFolderAndAnswersInTheRealCase) {
  ofn_.Flags |= OFN_FILEMUSTEXIST;
  // The step is queued before the dialog exists and runs while GetOpenFileName is waiting in its
  // own message loop.
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"Data.qdx", "Report.QDX"}));
    EXPECT_EQ(Items(dlg, lst2), (std::vector<std::string>{"[..]", "[Sub]"}));
    char dir[260];
    GetDlgItemText(dlg, stc1, dir, sizeof dir);
    EXPECT_EQ(dir, dos_root_);
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 1, 0);
    // Setting the selection by message sends no notification, so the test sends it, as a user's
    // choice would.
    Command(dlg, cmb1, CBN_SELCHANGE);
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"Data.qdx", "notes.txt", "Report.QDX"}));
    // A folder typed as the name opens it.
    SetDlgItemText(dlg, edt1, "sub");
    Command(dlg, IDOK);
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"Inner.QDX"}));
    GetDlgItemText(dlg, stc1, dir, sizeof dir);
    EXPECT_EQ(std::string(dir), dos_root_ + "\\Sub");
    // Typed in another case than on disk; the answer must carry the file's real name, Inner.QDX.
    SetDlgItemText(dlg, edt1, "INNER.qdx");
    Command(dlg, IDOK);
  }, "choose a file");
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(std::string(file_), dos_root_ + "\\Sub\\Inner.QDX");
  EXPECT_STREQ(title_, "Inner.QDX");
  // The name starts after the root and the five characters of "\Sub\".
  EXPECT_EQ(ofn_.nFileOffset, dos_root_.size() + 5);
  EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), "QDX");
  // The combo box counts from 0 and the filter index from 1, so entry 1 comes back as 2.
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWhenItMustExistAndCancelAnswersFalse) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  ofn_.Flags |= OFN_FILEMUSTEXIST;
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    SetDlgItemText(dlg, edt1, "absent.qdx");
    Command(dlg, IDOK);
    EXPECT_TRUE(IsWindowVisible(dlg));
    Command(dlg, IDCANCEL);
  }, "try a missing file");
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  // Cancel also returns false, and only an error code of 0 tells it from a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find("File not found."), std::string::npos);
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  win::test::MessageBoxRecorder boxes;
  // The answers are used in order: No keeps the dialog open, Yes lets the second attempt through.
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  ofn_.Flags |= OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK;
  ofn_.lpfnHook = Hook;
  ofn_.lCustData = 42;
  ofn_.lpstrDefExt = "QDX";
  ofn_.nFilterIndex = 3;   // one past the last: the first
  g_hook_inits = 0;
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    EXPECT_EQ(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0), 0);
    SetDlgItemText(dlg, edt1, "report");
    Command(dlg, IDOK);   // answered No: stays
    EXPECT_TRUE(IsWindowVisible(dlg));
    Command(dlg, IDOK);   // answered Yes
  }, "save over a file");
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  // "report" gets the default extension, matches the existing file without regard to case and
  // takes over its spelling.
  EXPECT_EQ(std::string(file_), dos_root_ + "\\Report.QDX");
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(g_hook_inits, 1);
  EXPECT_EQ(ofn_.Flags & OFN_EXTENSIONDIFFERENT, 0u);

  // A new name keeps the case typed, and a buffer too small is an error. The
  // dialog reads the buffer's starting name no further than its size: what
  // lies past it (here a path) must not choose the folder.
  char small[16] = "report\\x\\y";
  ofn_.lpstrFile = small;
  // The six characters of "report" fill this size exactly, with no NUL inside it.
  ofn_.nMaxFile = 6;
  ofn_.Flags &= ~OFN_OVERWRITEPROMPT;
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    SetDlgItemText(dlg, edt1, "NewOne.dat");
    Command(dlg, IDOK);
  }, "save as a new name");
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  WORD need;
  std::memcpy(&need, small, sizeof need);
  // On this error the buffer's first two bytes hold the size needed: the root, the 11 characters
  // of "\NewOne.dat" and a NUL, which makes 12 more than the root.
  EXPECT_EQ(need, dos_root_.size() + 12);
}

}  // namespace
