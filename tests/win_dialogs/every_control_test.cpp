// A dialog holding every kind of control: made from its template, owner
// messages to the dialog procedure, and a picture of it for a person.
#include <filesystem>

#include "spin/ZgSpin.h"
#include "tests/win_dialogs/Fixture.h"

using namespace dlgtest;

namespace {

// Filled by EveryProc in order of arrival. The same pair may appear many times, so the tests
// search for a pair and do not count.
std::vector<std::pair<UINT, int>> g_owner;   // message, control id
HWND g_dlg;

// Fills the controls on WM_INITDIALOG and serves as the owner for the owner-drawn ones, noting
// each measure and draw request in g_owner.
BOOL CALLBACK EveryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      g_dlg = dlg;
      // Added out of order on purpose: the test later reads item 0 and expects "apple", which
      // needs a sorted list that ignores case, as "Kiwi" and "Lemon" begin with capitals.
      for (const char* s : {"Lemon", "apple", "Kiwi", "banana"}) SendDlgItemMessage(dlg, 308, LB_ADDSTRING, 0, PtrToLParam(s));
      for (const char* s : {"Small", "Medium", "Large"}) SendDlgItemMessage(dlg, 309, CB_ADDSTRING, 0, PtrToLParam(s));
      SendDlgItemMessage(dlg, 309, CB_SETCURSEL, 1, 0);
      for (const char* s : {"pear", "fig"}) SendDlgItemMessage(dlg, 310, CB_ADDSTRING, 0, PtrToLParam(s));
      // These are colours, not text. The value passed as lParam is kept as the item's data, and
      // WM_DRAWITEM below reads it back as the colour to fill with.
      for (DWORD c : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)}) SendDlgItemMessage(dlg, 311, CB_ADDSTRING, 0, c);
      SendDlgItemMessage(dlg, 311, CB_SETCURSEL, 2, 0);
      for (const char* s : {"one", "two", "three"}) SendDlgItemMessage(dlg, 312, CB_ADDSTRING, 0, PtrToLParam(s));
      SetDlgItemText(dlg, 316, "Several lines\r\nof text in a\r\nmulti-line edit");
      SetDlgItemText(dlg, 314, "12");
      CheckRadioButton(dlg, 303, 305, 304);
      CheckDlgButton(dlg, 306, 1);
      // The value 2 is the indeterminate state of a three-state button.
      CheckDlgButton(dlg, 307, 2);
      SetScrollPos(GetDlgItem(dlg, 313), SB_CTL, 30, FALSE);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* m = LParamToPtr<MEASUREITEMSTRUCT>(lp);
      // For the combo this arrives while the controls are being made, before WM_INITDIALOG, so the
      // answer cannot depend on anything set up there.
      g_owner.push_back({msg, static_cast<int>(m->CtlID)});
      // The height goes back to the control through the structure, not through the return value.
      m->itemHeight = 14;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* d = LParamToPtr<DRAWITEMSTRUCT>(lp);
      g_owner.push_back({msg, static_cast<int>(d->CtlID)});
      // An itemID of -1 means there is no item to draw, as with an empty combo. The cast makes it
      // negative, so no brush is made from meaningless data.
      if (d->CtlType == ODT_COMBOBOX && static_cast<int>(d->itemID) >= 0) {
        HBRUSH b = CreateSolidBrush(d->itemData);
        RECT r = d->rcItem;
        InflateRect(&r, -2, -2);
        FillRect(d->hDC, &r, b);
        // The brush is made for each drawing and has to be deleted each time; the stock brushes of
        // the button branch are not ours to delete.
        DeleteObject(b);
        // Inverts the whole item, including the two-pixel margin left around the colour, so the
        // selection shows as a frame as well.
        if (d->itemState & ODS_SELECTED) InvertRect(d->hDC, &d->rcItem);
      } else if (d->CtlType == ODT_BUTTON) {
        FillRect(d->hDC, &d->rcItem, HBRUSH(GetStockObject((d->itemState & ODS_SELECTED) ? BLACK_BRUSH : GRAY_BRUSH)));
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default:
      return FALSE;
  }
}

class EveryControlTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Has to come before any dialog is made from the template, because creation fails when a
    // control's window class is unknown.
    spin::RegisterLibrary();  // the template holds a spin control
    g_owner.clear();
  }
};

TEST_F(EveryControlTest, AllKindsAreMadeAndTheOwnerDrawnOnesAskTheDialog) {
  HWND dlg = CreateDialog(kModule, MAKEINTRESOURCE(103), owner_, EveryProc);
  ASSERT_TRUE(dlg);
  struct Kind {
    int id;
    const char* cls;
  } kinds[] = {{301, "Edit"},     {303, "Button"},  {308, "ListBox"},       {309, "ComboBox"},
               {313, "ScrollBar"}, {315, "ZGMicroScroll"}, {316, "Edit"}, {317, "Button"}};
  for (const Kind& k : kinds) {
    // Starts empty, so a missing control shows up as a mismatch with its id in the report.
    char name[32] = "";
    GetClassName(GetDlgItem(dlg, k.id), name, sizeof name);
    EXPECT_STREQ(name, k.cls) << k.id;
  }
  // The owner-drawn combo was measured while the dialog was made.
  EXPECT_NE(std::find(g_owner.begin(), g_owner.end(), std::pair<UINT, int>{WM_MEASUREITEM, 311}), g_owner.end());
  ShowWindow(dlg, SW_SHOW);
  // Paints the dialog itself at once; the pump that follows delivers the paints still waiting for
  // its controls, from which the WM_DRAWITEM requests come.
  UpdateWindow(dlg);
  win::test::PumpUntilIdle();
  EXPECT_NE(std::find(g_owner.begin(), g_owner.end(), std::pair<UINT, int>{WM_DRAWITEM, 311}), g_owner.end());
  EXPECT_NE(std::find(g_owner.begin(), g_owner.end(), std::pair<UINT, int>{WM_DRAWITEM, 317}), g_owner.end());
  char first[32];
  SendDlgItemMessage(dlg, 308, LB_GETTEXT, 0, PtrToLParam(first));
  EXPECT_STREQ(first, "apple");

  // For a person to look at.
  auto path = std::filesystem::temp_directory_path() / "qdv_every_control.png";
  EXPECT_TRUE(win::test::WindowPng(dlg, path.string()));
  DestroyWindow(dlg);
}

}  // namespace
