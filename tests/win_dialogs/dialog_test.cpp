// Dialog creation, the modal loop's nesting and the item calls.
#include "tests/win_dialogs/Fixture.h"

using namespace dlgtest;
using win::test::ScriptPress;
using win::test::ScriptStep;

namespace {

// What the dialog procedures leave behind for the test bodies to check. ManagerTest::SetUp resets
// it, so nothing carries over from one test to the next.
struct Seen {
  std::vector<UINT> messages;
  LPARAM init_param = 0;
  int init_focus_id = 0;
  int inner_result = 0;
  bool inner_was_visible = false;
};
Seen g;

// Records every message, then ends the dialog on OK or Cancel with the command id plus 40. The
// offset makes the result recognisable: IDOK (1) comes back as 41 and IDCANCEL (2) as 42, neither
// of which is a bare command id.
BOOL CALLBACK PlainProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  g.messages.push_back(msg);
  if (msg == WM_INITDIALOG) {
    g.init_param = lp;
    // For WM_INITDIALOG wParam is the handle of the control that is about to take the focus, here
    // turned into its id.
    g.init_focus_id = GetDlgCtrlID(HWND(static_cast<uint16_t>(wp)));
    // TRUE asks the dialog manager to set the focus to that control; FALSE would mean the
    // procedure had placed the focus itself.
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, static_cast<int>(wp) + 40);
    return TRUE;
  }
  return FALSE;
}

// Ends at once, from WM_INITDIALOG: the dialog is never shown.
BOOL CALLBACK EndAtOnceProc(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // lParam is the last argument of DialogBoxParam, so the caller picks the result: the 77 given
    // by OuterProc is what it gets back.
    EndDialog(dlg, static_cast<int>(lp));
    return TRUE;
  }
  if (msg == WM_SHOWWINDOW) g.inner_was_visible = true;
  return FALSE;
}

// Opens a second modal dialog from inside its own WM_INITDIALOG and leaves the rest to PlainProc.
BOOL CALLBACK OuterProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // The inner dialog is owned by the half-made outer one, and this call returns before the outer
    // dialog has finished initialising.
    g.inner_result = DialogBoxParam(kModule, MAKEINTRESOURCE(101), dlg, EndAtOnceProc, 77);
    // Returning here keeps WM_INITDIALOG from PlainProc, so this message is neither recorded nor
    // used to fill the init fields.
    return TRUE;
  }
  return PlainProc(dlg, msg, wp, lp);
}

class ManagerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Needed because g is a global that outlives each fixture object.
    g = Seen{};
  }
};

TEST_F(ManagerTest, InitDialogGetsTheParameterAndTheFirstTabStopWhichTakesTheFocus) {
  // The steps are queued before the dialog opens because DialogBoxParam does not return until the
  // dialog ends; they run from within its loop, in this order.
  ScriptStep([] { EXPECT_EQ(FocusId(), 201); }, "focus");
  ScriptPress(VK_ESCAPE);
  // Escape reaches PlainProc as an IDCANCEL command, so the result is 2 + 40 = 42.
  EXPECT_EQ(DialogBoxParam(kModule, MAKEINTRESOURCE(100), owner_, PlainProc, 1234), IDCANCEL + 40);
  EXPECT_EQ(g.init_param, 1234);
  EXPECT_EQ(g.init_focus_id, 201);
  // The dialog procedure hears WM_SETFONT before WM_INITDIALOG.
  auto font = std::find(g.messages.begin(), g.messages.end(), WM_SETFONT);
  auto init = std::find(g.messages.begin(), g.messages.end(), WM_INITDIALOG);
  // A WM_SETFONT that was never heard leaves font at end(), and the comparison then fails.
  EXPECT_LT(font, init);
}

TEST_F(ManagerTest, ADialogEndedInsideInitDialogIsNeverShownAndNestsInAnother) {
  // One Enter is enough for two dialogs: the inner one ends itself without input, and the key goes
  // to the outer one.
  ScriptPress(VK_RETURN);
  EXPECT_EQ(DialogBoxParam(kModule, MAKEINTRESOURCE(101), owner_, OuterProc, 0), IDOK + 40);
  EXPECT_EQ(g.inner_result, 77);
  EXPECT_FALSE(g.inner_was_visible);
  // A modal dialog disables its owner while it runs, so the owner has to be enabled again by now.
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(ManagerTest, MissingTemplatesAndUnknownClassesFailWithMinusOne) {
  // Resource 999 is the missing template and 102 the one with an unknown class. The modal calls
  // report both with -1, while CreateDialog returns a null handle.
  EXPECT_EQ(DialogBox(kModule, MAKEINTRESOURCE(999), owner_, PlainProc), -1);
  EXPECT_EQ(DialogBox(kModule, MAKEINTRESOURCE(102), owner_, PlainProc), -1);
  EXPECT_FALSE(CreateDialog(kModule, MAKEINTRESOURCE(102), owner_, PlainProc));
  // A failed creation must not leave the owner disabled, since no dialog would be there to enable
  // it again.
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A modal dialog opened while a window paints: BeginPaint has validated the
// window, so the dialog's loop does not paint it again.
int g_paints = 0;
int g_paint_result = 0;
LRESULT CALLBACK PaintingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    ++g_paints;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    // Only the first paint opens the dialog. A further WM_PAINT would still be counted, which is
    // what lets the test notice one, but would not nest another dialog.
    if (g_paints == 1) g_paint_result = DialogBox(kModule, MAKEINTRESOURCE(101), h, PlainProc);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(ManagerTest, AModalDialogNestsInsidePainting) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PaintingProc;
  wc.lpszClassName = "Painting";
  RegisterClass(&wc);
  g_paints = 0;
  // Queued before the window is made: the first paint, and with it the dialog's whole loop, has to
  // run inside StartWindow, as the result is checked straight after it.
  ScriptPress(VK_ESCAPE);
  HWND w = win::test::StartWindow("Painting", "P", WS_OVERLAPPEDWINDOW, {100, 100, 400, 300});
  EXPECT_EQ(g_paint_result, IDCANCEL + 40);
  EXPECT_EQ(g_paints, 1);
  DestroyWindow(w);
}

TEST_F(ManagerTest, ModelessDialogsTakeKeysThroughIsDialogMessage) {
  HWND dlg = CreateDialog(kModule, MAKEINTRESOURCE(100), owner_, PlainProc);
  ASSERT_TRUE(dlg);
  EXPECT_FALSE(IsWindowVisible(dlg));   // the template has no WS_VISIBLE
  EXPECT_TRUE(IsWindowEnabled(owner_));
  ShowWindow(dlg, SW_SHOW);
  // Gives Tab a known starting point; one press from 201 must then land on 203.
  SetFocus(GetDlgItem(dlg, 201));
  win::user::InjectKey(VK_TAB, true);
  win::user::InjectKey(VK_TAB, false);
  MSG m;
  // PeekMessage ends the loop when the queue is empty, where GetMessage would wait. Keys that
  // IsDialogMessage takes must not be dispatched again.
  while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  EXPECT_EQ(FocusId(), 203);
  // A message for another window is not the dialog's.
  MSG other{owner_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // The message is for the owner, which is neither the dialog nor a child of it, so it is left for
  // the caller to dispatch.
  EXPECT_FALSE(IsDialogMessage(dlg, &other));
  DestroyWindow(dlg);
  EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(ManagerTest, DefaultIdNextControlAndDialogUnits) {
  HWND dlg = CreateDialog(kModule, MAKEINTRESOURCE(100), owner_, PlainProc);
  ASSERT_TRUE(dlg);
  // The low word is the default id and the high word says that there is one.
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDCANCEL);
  // Changing the default id also moves the default style between the buttons: Cancel gains it and
  // OK loses it.
  EXPECT_EQ(SendDlgItemMessage(dlg, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendDlgItemMessage(dlg, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);

  SetFocus(GetDlgItem(dlg, 201));
  // With lParam FALSE, wParam is a direction: 0 goes to the next tab stop and 1 to the previous.
  // With TRUE, as in the third call, it is the handle of the control to focus.
  SendMessage(dlg, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(FocusId(), 203);
  SendMessage(dlg, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(FocusId(), 201);
  SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 207).value, TRUE);
  EXPECT_EQ(FocusId(), 207);

  // The controls are placed in dialog units of the template's font.
  RECT r{50, 6, 150, 18};
  // Converts the rectangle in place from dialog units to pixels, to be compared with where control
  // 201 really lies.
  MapDialogRect(dlg, &r);
  RECT edit;
  GetWindowRect(GetDlgItem(dlg, 201), &edit);
  // The client origin in screen coordinates, subtracted below because GetWindowRect answers in
  // screen coordinates too.
  POINT origin{};
  ClientToScreen(dlg, &origin);
  EXPECT_EQ(edit.left - origin.x, r.left);
  EXPECT_EQ(edit.bottom - origin.y, r.bottom);
  // The rectangle is 150 - 50 = 100 units wide, and must come out wider than 100 pixels.
  EXPECT_GT(r.right - r.left, 100);
  DestroyWindow(dlg);
}

TEST_F(ManagerTest, ItemIntegersReadSixteenBitNumbersOnly) {
  HWND dlg = CreateDialog(kModule, MAKEINTRESOURCE(100), owner_, PlainProc);
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL ok;
    int value;
  } cases[] = {
      {"12", FALSE, TRUE, 12},      {" 65535 ", FALSE, TRUE, 65535}, {"65536", FALSE, FALSE, 0},
      {"-5", TRUE, TRUE, -5},       {"-5", FALSE, FALSE, 0},         {"32768", TRUE, FALSE, 0},
      {"-32768", TRUE, TRUE, -32768}, {"12ab", FALSE, FALSE, 0},     {"", FALSE, FALSE, 0},
  };
  // Unsigned text reaches up to 65535 and signed text from -32768 to below 32768. Beyond that the
  // read fails with 0 instead of wrapping, as it does for trailing letters and empty text;
  // surrounding spaces are accepted.
  for (const Case& c : cases) {
    SetDlgItemText(dlg, 201, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails whichever answer is
    // expected.
    BOOL ok = -1;
    // The function returns an unsigned number; the cast brings -5 back as a negative value.
    int v = static_cast<int>(GetDlgItemInt(dlg, 201, &ok, c.is_signed));
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  SetDlgItemInt(dlg, 201, static_cast<UINT>(-7), TRUE);
  char buf[16];
  GetDlgItemText(dlg, 201, buf, sizeof buf);
  EXPECT_STREQ(buf, "-7");
  // A missing item reads as nothing.
  BOOL ok = TRUE;
  EXPECT_EQ(GetDlgItemInt(dlg, 999, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetDlgItemText(dlg, 999, buf, sizeof buf), 0);
  // The buffer still held "-7" from the read above, so an empty string shows that the failed call
  // cleared it.
  EXPECT_STREQ(buf, "");

  // Checks 204 and clears the others from 203 to 205. The second call shows that the mark moves
  // rather than adding up.
  CheckRadioButton(dlg, 203, 205, 204);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 203), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 204), 1u);
  CheckRadioButton(dlg, 203, 205, 205);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 204), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 205), 1u);
  DestroyWindow(dlg);
}

}  // namespace
