// Colour, pattern and string combo boxes of a window standing in for a
// dialog, filled and read through the combo box control, its items drawn by
// the owner-draw routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/oledlg.h"
#include "ui/ColorCombo.h"
#include "ui/DialogLists.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Runs the combo fill, select and read routines against real COMBOBOX controls on a plain host
// window that stands in for a dialog. Each test gets a fresh host, three child controls and a
// newly built colour list. The controls send their measure and draw messages to the host
// procedure, which passes them to the owner-draw routines, so the painted field can be checked by
// counting pixels. The colour list is a file-level global because the window procedure has no
// access to the fixture.
constexpr int kColors = 401, kPatterns = 402, kStrings = 403;
HGLOBAL g_list;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MEASUREITEM) {
    MeasureComboItem(LParamToPtr<MEASUREITEMSTRUCT>(l));
    return TRUE;
  }
  // Only the colour and pattern combos are owner-drawn, so any control other than the colour one
  // is the pattern combo here; the string combo paints itself.
  if (m == WM_DRAWITEM) {
    auto* d = LParamToPtr<DRAWITEMSTRUCT>(l);
    if (d->CtlID == kColors) DrawColorComboItem(d, g_list);
    else DrawFillListItem(d, RGB(0, 0, 0), RGB(255, 255, 255));
    return TRUE;
  }
  return DefWindowProc(h, m, w, l);
}

class ComboBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    // The class outlives each test, and registering the same name twice fails, so only the first
    // set-up in the process registers it.
    if (!GetClassInfo(HINSTANCE(), "ComboHost", &wc)) {
      wc.lpfnWndProc = HostProc;
      wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
      wc.lpszClassName = "ComboHost";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    dlg = win::test::StartWindow("ComboHost", "Combos", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    colors = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, kColors);
    patterns = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 50, kPatterns);
    strings = Make(CBS_DROPDOWNLIST, 90, kStrings);
    g_list = HGLOBAL();
    BuildColorList(&g_list);
  }
  void TearDown() override {
    // The window goes first: its colour items refer to blocks of the list, and a late draw message
    // would still look in g_list.
    DestroyWindow(dlg);
    HandleListFreeAll(&g_list);
  }
  HWND Make(DWORD style, int y, int id) {
    // For a child window the menu argument carries the control ID, which GetDlgItem and the draw
    // record's CtlID rely on. The height of 150 includes the drop-down list, not just the closed
    // field.
    HWND h = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, y, 200, 150, dlg,
                          HMENU(static_cast<uint16_t>(id)), HINSTANCE(), nullptr);
    EXPECT_TRUE(h);
    return h;
  }
  LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(h, m, w, l); }
  // Pixels of colour `c` in the combo box's field.
  int FieldPixels(HWND h, COLORREF c) {
    // Pending painting must finish before the pixels are read, otherwise the count reflects the
    // previous selection.
    UpdateWindow(h);
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    int n = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) n += GetPixel(dc, x, y) == c;
    ReleaseDC(h, dc);
    return n;
  }

  HWND dlg, colors, patterns, strings;
};

TEST_F(ComboBoxes, ColorValuesSelectAndRead) {
  ASSERT_EQ(FillComboFromList(dlg, kColors, g_list), 1);
  Send(colors, WM_SETREDRAW, TRUE);
  ASSERT_EQ(Send(colors, CB_GETCOUNT), 16);
  struct Case {
    COLORREF color;
    LRESULT index;
  } cases[] = {{RGB(255, 0, 0), 5}, {RGB(127, 127, 127), 14}, {RGB(0, 0, 0), 0}, {RGB(192, 192, 192), 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(SelectColorComboValue(dlg, kColors, g_list, c.color), 1);
    EXPECT_EQ(Send(colors, CB_GETCURSEL), c.index);
    EXPECT_EQ(GetColorComboValue(dlg, kColors, g_list), c.color);
  }
  // A colour not in the list clears the selection, which reads as black.
  SelectColorComboValue(dlg, kColors, g_list, RGB(255, 0, 0));
  // The result is 1 even without a match, so it does not tell whether the colour was found. Red
  // was selected just before, so a selection left untouched would show as index 5 instead of
  // CB_ERR.
  EXPECT_EQ(SelectColorComboValue(dlg, kColors, g_list, RGB(1, 2, 3)), 1);
  EXPECT_EQ(Send(colors, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(GetColorComboValue(dlg, kColors, g_list), 0u);

  // An item whose handle is not in the list is never read.
  HGLOBAL stranger = GlobalAlloc(GHND, sizeof(ColorListItem) + 8);
  static_cast<ColorListItem*>(GlobalLock(stranger))->color = RGB(9, 9, 9);
  GlobalUnlock(stranger);
  // An owner-drawn combo without CBS_HASSTRINGS stores the parameter itself as item data, so this
  // adds the bare handle as an item.
  LRESULT at = Send(colors, CB_ADDSTRING, 0, stranger.Word());
  Send(colors, CB_SETCURSEL, static_cast<WPARAM>(at));
  EXPECT_EQ(GetColorComboValue(dlg, kColors, g_list), 0u);
  SelectColorComboValue(dlg, kColors, g_list, RGB(9, 9, 9));
  EXPECT_EQ(Send(colors, CB_GETCURSEL), CB_ERR);
  // The block was never appended to g_list, so the list clean-up in TearDown would not release it.
  GlobalFree(stranger);
}

TEST_F(ComboBoxes, TheFieldShowsTheSelectedColour) {
  FillComboFromList(dlg, kColors, g_list);
  Send(colors, WM_SETREDRAW, TRUE);
  SelectColorComboValue(dlg, kColors, g_list, RGB(255, 0, 0));
  InvalidateRect(colors, nullptr, TRUE);
  EXPECT_GT(FieldPixels(colors, RGB(255, 0, 0)), 20) << "the red swatch";
  // With the focus the name is white on the highlight, never white on white.
  SetFocus(colors);
  InvalidateRect(colors, nullptr, TRUE);
  EXPECT_GT(FieldPixels(colors, GetSysColor(COLOR_HIGHLIGHT)), 100);
  EXPECT_GT(FieldPixels(colors, RGB(255, 0, 0)), 20);
}

TEST_F(ComboBoxes, PatternsAndStrings) {
  ASSERT_EQ(FillPatternCombo(dlg, kPatterns), 1);
  Send(patterns, WM_SETREDRAW, TRUE);
  ASSERT_EQ(Send(patterns, CB_GETCOUNT), 14);
  // The item data is the pattern number itself, which the draw routine receives; it has to equal
  // the index.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Send(patterns, CB_GETITEMDATA, i), i);
  Send(patterns, CB_SETCURSEL, 1);
  InvalidateRect(patterns, nullptr, TRUE);
  EXPECT_GT(FieldPixels(patterns, RGB(0, 0, 0)), 60) << "the solid swatch and its name";

  // The leftover string shows that filling empties the combo first: the count below would
  // otherwise be 11.
  Send(strings, CB_ADDSTRING, 0, PtrToLParam("left over"));
  ASSERT_EQ(FillComboFromStrings(dlg, kStrings, IDS_FILTER_DATA_IMPORT, 1), 1);
  ASSERT_EQ(Send(strings, CB_GETCOUNT), 10);
  EXPECT_EQ(Send(strings, CB_GETCURSEL), 1);
  char text[64];
  Send(strings, CB_GETLBTEXT, 1, PtrToLParam(text));
  EXPECT_STREQ(text, "*.dat");
}

}  // namespace
