// The Print and Print Setup dialogs over WIN.INI's printer: range, copies,
// orientation, and the DEVNAMES and DEVMODE blocks they answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "win/commdlg.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace fs = std::filesystem;
using win::test::ScriptStep;

namespace {

// Runs PrintDlg against a printer entry written to the profile and checks the PRINTDLG fields and
// the two global memory blocks that come back. With PD_RETURNDEFAULT the call answers at once;
// otherwise a ScriptStep queued beforehand works the modal dialog and closes it through Command.
// The fixture's pd_ carries the state from one call to the next, including the DEVMODE and
// DEVNAMES handles, which the Name and Mode helpers read and TearDown frees.
void Command(HWND dlg, int id) { SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dlg, id).value, BN_CLICKED)); }

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    char tmpl[] = "/tmp/qdv_pd_XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // string literal.
    ASSERT_TRUE(mkdtemp(tmpl));
    // The directory is new for each test and TearDown removes it. Both variables below point into
    // it, and nothing here creates the socket that CUPS_SERVER names.
    cfg_ = tmpl;
    ::setenv("XDG_CONFIG_HOME", cfg_.c_str(), 1);
    ::setenv("CUPS_SERVER", (cfg_ / "no-cups.sock").c_str(), 1);
    pd_.lStructSize = sizeof pd_;
    pd_.nMinPage = 1;
    pd_.nMaxPage = 9;
    pd_.nFromPage = 1;
    pd_.nToPage = 9;
    pd_.nCopies = 1;
  }
  void TearDown() override {
    win::script::Clear();
    // The blocks belong to the caller of PrintDlg. A test whose calls all failed has null handles
    // here, which are skipped.
    if (pd_.hDevMode) GlobalFree(pd_.hDevMode);
    if (pd_.hDevNames) GlobalFree(pd_.hDevNames);
    fs::remove_all(cfg_);
  }
  // DEVNAMES holds offsets from the start of its block to zero-terminated strings, and the member
  // pointer picks which offset to follow. The string is copied before the block is unlocked.
  std::string Name(WORD DEVNAMES::*field) {
    const char* base = static_cast<const char*>(GlobalLock(pd_.hDevNames));
    std::string s = base + reinterpret_cast<const DEVNAMES*>(base)->*field;
    GlobalUnlock(pd_.hDevNames);
    return s;
  }
  DEVMODE Mode() {
    DEVMODE dm;
    std::memcpy(&dm, GlobalLock(pd_.hDevMode), sizeof dm);
    GlobalUnlock(pd_.hDevMode);
    return dm;
  }
  fs::path cfg_;
  PRINTDLG pd_;
};

TEST_F(PrintDialogTest, WithoutAPrinterEntryThePdfFileIsTheDefault) {
  pd_.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(Name(&DEVNAMES::wDriverOffset), "PDF");
  EXPECT_EQ(Name(&DEVNAMES::wDeviceOffset), "PDF file");
  EXPECT_EQ(Name(&DEVNAMES::wOutputOffset), "FILE:");
}

TEST_F(PrintDialogTest, APrinterNotPresentIsNotFound) {
  for (const char* entry : {"Office Laser,LASER5,LPT1:", "Gone queue,CUPS,CUPS:"}) {
    ASSERT_TRUE(WriteProfileString("windows", "device", entry));
    pd_.Flags = PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlg(&pd_)) << entry;
    EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND) << entry;
  }
  // An empty entry names no printer.
  ASSERT_TRUE(WriteProfileString("windows", "device", ""));
  // Flags still holds PD_RETURNDEFAULT from the loop, so no dialog opens.
  EXPECT_FALSE(PrintDlg(&pd_));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
}

TEST_F(PrintDialogTest, PagesAndCopiesComeBackWithThePrintersBlocks) {
  // The entry reads device, driver, port. The checks below expect "FILE:", without the blank
  // before it or the numbers after it.
  ASSERT_TRUE(WriteProfileString("windows", "device", "Office Laser,PDF, FILE:,15,45"));
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    char text[64];
    GetDlgItemText(dlg, stc1, text, sizeof text);
    EXPECT_STREQ(text, "Printer: Office Laser on FILE:");
    CheckRadioButton(dlg, rad1, rad3, rad3);
    SetDlgItemInt(dlg, edt1, 2, FALSE);
    // nMaxPage is 9, so 12 raises a message box, which the recorder answers, and the dialog stays
    // open. The count of one box below also shows that the second OK, with page 4, raised none.
    SetDlgItemInt(dlg, edt2, 12, FALSE);   // past the last page: refused
    Command(dlg, IDOK);
    EXPECT_TRUE(IsWindowVisible(dlg));
    SetDlgItemInt(dlg, edt2, 4, FALSE);
    SetDlgItemInt(dlg, edt3, 3, FALSE);
    Command(dlg, IDOK);
  }, "print pages 2 to 4 three times");
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(pd_.Flags & PD_PAGENUMS);
  EXPECT_EQ(pd_.nFromPage, 2);
  EXPECT_EQ(pd_.nToPage, 4);
  EXPECT_EQ(pd_.nCopies, 3);
  EXPECT_EQ(Name(&DEVNAMES::wDriverOffset), "PDF");
  EXPECT_EQ(Name(&DEVNAMES::wDeviceOffset), "Office Laser");
  EXPECT_EQ(Name(&DEVNAMES::wOutputOffset), "FILE:");
  EXPECT_EQ(Mode().dmCopies, 3);
  EXPECT_STREQ(Mode().dmDeviceName, "Office Laser");
}

TEST_F(PrintDialogTest, SetupChangesTheOrientationInTheGivenDevMode) {
  ASSERT_TRUE(WriteProfileString("windows", "device", "Office Laser,PDF, FILE:,15,45"));
  pd_.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(Mode().dmOrientation, DMORIENT_PORTRAIT);
  // The handles from the first call stay in pd_, so Setup starts from that DEVMODE: portrait shows
  // as rad1 checked, and rad2 turns it to landscape.
  pd_.Flags = PD_PRINTSETUP;
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    EXPECT_EQ(IsDlgButtonChecked(dlg, rad1), 1u);
    CheckRadioButton(dlg, rad1, rad2, rad2);
    Command(dlg, IDOK);
  }, "landscape");
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
}

}  // namespace
