// The grey look of dialogs: pictures of check boxes and radio buttons,
// grey text when disabled, the pressed picture at once, control colours.
#include <gtest/gtest.h>

#include "base/AppState.h"
#include "res/misc.h"
#include "shell/Application.h"
#include "tests/shell_app/data/ids.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel/ResourceTable.h"
#include "win/test/Harness.h"
#include "win/user/Dialog.h"
#include "win/windows.h"

// Opens the IDD_LOOK dialog and inspects its controls from inside while it is up. SetUp registers
// the resource table and starts the harness, Run scripts an answer and then opens the dialog, and
// LookDlgProc offers each message to DialogLookMessage first. The tests read back pixels, brushes
// and button states. The splash test uses no dialog of its own and measures the window's lifetime
// with the harness's Wait.
extern const win::ResourceTable qdv_shell_app_resources;

namespace {

BOOL LookDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  // result is left unset until DialogLookMessage returns true, so it may be read only on that
  // path.
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  if (msg == WM_INITDIALOG) {
    // By WM_INITDIALOG the child controls exist, so their procedures can be replaced here.
    SubclassDialogButtons(dlg);
    return TRUE;
  }
  if (msg == WM_COMMAND && wp == IDOK) {
    EndDialog(dlg, IDOK);
    return TRUE;
  }
  return FALSE;
}

// Counts exact colour matches in the client area. The default first column of 18 leaves out the
// picture at the left, which the press test samples at x = 7, so that only the caption counts;
// pass 0 to count the full width.
int CountPixels(HWND w, COLORREF colour, int x0 = 18) {
  HDC dc = GetDC(w);
  RECT rc;
  GetClientRect(w, &rc);
  int n = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = x0; x < rc.right; ++x)
      if (GetPixel(dc, x, y) == colour) ++n;
  ReleaseDC(w, dc);
  return n;
}

class DialogLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test, but the static registers the table once per process and keeps
    // the result for the later assertions.
    static bool registered = win::RegisterResourceTable(HINSTANCE(), qdv_shell_app_resources);
    ASSERT_TRUE(registered);
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    SetInterfaceObjects({});
  }
  // The answer is scripted before DialogBox, because that call does not return until EndDialog.
  void Run(std::function<void(HWND)> look) {
    win::test::ScriptAnswerWindow("Look", [look](HWND dlg) {
      look(dlg);
      // Posted rather than sent, so the dialog closes after look has returned and its window
      // handles stay valid throughout.
      PostMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    DialogBox(HINSTANCE(), MAKEINTRESOURCE(IDD_LOOK), HWND(), LookDlgProc);
  }
};

TEST_F(DialogLookTest, DisabledTextIsGreyAndPressingShowsAtOnce) {
  Run([](HWND dlg) {
    HWND enabled = GetDlgItem(dlg, IDC_LOOK_ENABLED), disabled = GetDlgItem(dlg, IDC_LOOK_DISABLED);
    UpdateWindow(dlg);
    EXPECT_GT(CountPixels(enabled, RGB(0, 0, 0)), 0);
    EXPECT_EQ(CountPixels(enabled, RGB(127, 127, 127)), 0);
    EXPECT_GT(CountPixels(disabled, RGB(127, 127, 127)), 0);
    EXPECT_EQ(CountPixels(disabled, RGB(0, 0, 0)), 0);

    // The pressed picture shows without waiting for a paint.
    HDC dc = GetDC(enabled);
    RECT rc;
    GetClientRect(enabled, &rc);
    // Middle row of a 14-pixel picture centred vertically: a client height of 20 gives (20 - 14) /
    // 2 + 7 = 10.
    const int y = (rc.bottom - 14) / 2 + 7;
    const COLORREF up = GetPixel(dc, 7, y);
    SendMessage(enabled, BM_SETSTATE, TRUE, 0);
    const COLORREF pressed = GetPixel(dc, 7, y);
    ReleaseDC(enabled, dc);
    EXPECT_NE(up, pressed);
    SendMessage(enabled, BM_SETSTATE, FALSE, 0);

    // Subclassing twice keeps the class's own procedure.
    SubclassDialogButtons(dlg);
    // If the second call had saved the replacement procedure as the original, this message would
    // no longer reach the button class and the check would not stick.
    SendMessage(enabled, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(enabled, BM_GETCHECK, 0, 0), 1);
  });
}

TEST_F(DialogLookTest, ControlColours) {
  Run([](HWND dlg) {
    HDC dc = GetDC(dlg);
    struct Case {
      int control;
      UINT type;
      bool grey;
    } cases[] = {{IDC_LOOK_ENABLED, CTLCOLOR_BTN, true}, {0, CTLCOLOR_DLG, true}, {IDC_LOOK_GROUP, CTLCOLOR_STATIC, true},
                 {IDC_LOOK_EDIT, CTLCOLOR_EDIT, false}, {IDC_LOOK_EDIT, CTLCOLOR_LISTBOX, false}};
    for (const Case& c : cases) {
      // Control id 0 stands for the dialog itself.
      HWND control = c.control ? GetDlgItem(dlg, c.control) : dlg;
      // The 16-bit message form: the window handle in the low word and the control type in the
      // high word.
      HBRUSH b = DialogCtlColor(dlg, WM_CTLCOLOR, dc, MAKELPARAM(control.value, c.type));
      EXPECT_EQ(b == HBRUSH(GetStockObject(LTGRAY_BRUSH)), c.grey) << c.type;
      // Together with the check above, this leaves two allowed answers: the stock light grey brush
      // or a null one.
      EXPECT_EQ(b == HBRUSH(), !c.grey) << c.type;
    }
    ReleaseDC(dlg, dc);

    // A group box without a caption is only its etched frame.
    HWND group = GetDlgItem(dlg, IDC_LOOK_GROUP);
    UpdateWindow(dlg);
    HDC gdc = GetDC(group);
    HFONT font(static_cast<uint16_t>(SendMessage(group, WM_GETFONT, 0, 0)));
    // A zero WM_GETFONT answer means the system font, which a fresh DC already has, so nothing is
    // selected or restored.
    HGDIOBJ old = font ? SelectObject(gdc, font) : HGDIOBJ();
    SIZE a{};
    GetTextExtentPoint(gdc, "A", 1, &a);
    if (old) SelectObject(gdc, old);
    RECT rc;
    GetClientRect(group, &rc);
    // The frame's top edge runs at half the text height. With a height of 16, the dark line is row
    // 7 and the white line row 8.
    const int mid = a.cy / 2;
    EXPECT_EQ(GetPixel(gdc, rc.right / 2, mid - 1), RGB(127, 127, 127));
    EXPECT_EQ(GetPixel(gdc, rc.right / 2, mid), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(gdc, rc.right / 2, rc.bottom / 2), RGB(192, 192, 192));
    ReleaseDC(group, gdc);
    EXPECT_EQ(CountPixels(group, RGB(0, 0, 0), 0), 0);
    BOOL handled = FALSE;
    EXPECT_TRUE(DialogLookMessage(dlg, WM_ACTIVATE, 1, 0, &handled));
    EXPECT_TRUE(handled);
  });
}

}  // namespace

namespace {

TEST_F(DialogLookTest, TheSplashLastsFourteenSecondsUnderItsPicture) {
  HWND splash = ShowSplash();
  ASSERT_TRUE(splash);
  RECT client;
  GetClientRect(splash, &client);
  EXPECT_EQ(client.right, 360);  // the picture's width
  EXPECT_EQ(win::test::TextOf(GetDlgItem(splash, IDC_SPLASH_VERSION)), "Version 1.0");
  RECT version;
  GetWindowRect(GetDlgItem(splash, IDC_SPLASH_VERSION), &version);
  POINT top{version.left, version.top};
  ScreenToClient(splash, &top);
  EXPECT_GE(top.y, 150);  // below the picture
  EXPECT_EQ(top.x + (version.right - version.left) / 2, 180);
  // The two waits bracket the limit: still there after 13999 ms, gone after 14001.
  win::test::Wait(13999);
  EXPECT_TRUE(IsWindow(splash));
  win::test::Wait(2);
  EXPECT_FALSE(IsWindow(splash));
}

}  // namespace
