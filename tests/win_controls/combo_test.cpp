// COMBOBOX: the three kinds, owner drawing, the dropped list's notifications.
#include "tests/win_controls/Fixture.h"

using namespace ctltest;

namespace {

// Opens, types into and selects from combo boxes, then compares their selection and text with the
// notifications the parent logged; one test does the same for a scroll bar control. Fill loads a
// combo, and Button and DroppedItem work out the screen points to click. A test clears the log
// just before the action it checks, so that events from making and filling the control do not
// count.
class ComboTest : public ControlTest {
 protected:
  // Returns the combo so that a call can wrap Make. With CBS_SORT the items do not stay in the
  // order given.
  HWND Fill(HWND cb, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(cb, CB_ADDSTRING, 0, PtrToLParam(s));
    return cb;
  }
  // The centre of item i of the dropped list, on the screen.
  POINT DroppedItem(HWND cb, int i) {
    RECT drop;
    SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, PtrToLParam(&drop));
    RECT field;
    GetWindowRect(cb, &field);
    int h = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
    // Counts down from the field's lower edge: one pixel for the list's border, i whole rows, then
    // half a row. With the edge at 34, rows of 16 and i = 2 this is 34 + 1 + 32 + 8 = 75. The list
    // must hang below the field and be scrolled to its top.
    return {(drop.left + drop.right) / 2, field.bottom + 1 + h * i + h / 2};
  }
  POINT Button(HWND cb) {
    RECT r;
    GetWindowRect(cb, &r);
    return {r.right - 5, (r.top + r.bottom) / 2};
  }
};

TEST_F(ComboTest, AnOwnerDrawnComboIsMeasuredWhenMadeAndDrawsThroughItsParent) {
  // Must be set before Make, since the parent is asked for the heights while the combo is being
  // made.
  MeasuredHeight() = 17;
  HWND cb = Make("ComboBox", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, {10, 10, 200, 200}, 40);
  std::vector<std::pair<UINT, UINT>> measured;   // type, item
  for (const Event& e : Events())
    if (e.msg == WM_MEASUREITEM) measured.push_back({e.code, e.item});
  // Two questions are expected in this order: -1 for the field, then 0 for the rows of the list.
  EXPECT_EQ(measured, (std::vector<std::pair<UINT, UINT>>{{ODT_COMBOBOX, static_cast<UINT>(-1)}, {ODT_COMBOBOX, 0}}));
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0), 17);
  // An owner-drawn combo without CBS_HASSTRINGS stores lParam itself as the item's data, so plain
  // numbers can be added.
  for (DWORD handle : {0x21u, 0x22u, 0x23u}) SendMessage(cb, CB_ADDSTRING, 0, static_cast<LPARAM>(handle));
  EXPECT_EQ(SendMessage(cb, CB_GETITEMDATA, 1, 0), 0x22);
  // Index -1 addresses the field's height, apart from that of the list's rows.
  SendMessage(cb, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), MAKELPARAM(19, 0));
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 19);

  Events().clear();
  SendMessage(cb, CB_SETCURSEL, 1, 0);
  UpdateWindow(cb);
  bool field_drawn = false;
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM && e.id == 40 && e.item == 1 && e.code == ODA_DRAWENTIRE) field_drawn = true;
  EXPECT_TRUE(field_drawn);

  // The dropped list's items are the combo's, drawn with its id.
  Events().clear();
  win::test::Click(Button(cb));
  ASSERT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  std::vector<UINT> items;
  bool list_colour_is_the_combos = false;
  for (const Event& e : Events()) {
    if (e.msg == WM_DRAWITEM && e.id == 40 && e.code == ODA_DRAWENTIRE) items.push_back(e.item);
    // The fixture keeps the window handle in the item field. It must be the combo's handle, not
    // that of the list.
    if (e.msg == WM_CTLCOLOR && e.code == CTLCOLOR_LISTBOX && e.item == cb.value) list_colour_is_the_combos = true;
  }
  // The field shows item 1, so a draw of item 2 can only come from the dropped list.
  EXPECT_NE(std::find(items.begin(), items.end(), 2u), items.end());
  EXPECT_TRUE(list_colour_is_the_combos);
  win::test::Press(VK_ESCAPE);
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboTest, ADropDownListNotifiesInThePlatformsOrder) {
  HWND cb = Fill(Make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 200, 200}, 41), {"one", "two", "three"});
  SendMessage(cb, CB_SETCURSEL, 0, 0);
  Events().clear();
  win::test::Click(Button(cb));
  EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  win::test::Click(DroppedItem(cb, 2));
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Text(cb), "three");
  // With the mouse, the list closes before the change of selection is reported.
  EXPECT_EQ(Codes(41), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

  // Cancelled: the selection goes back.
  Events().clear();
  // F4 opens the list with item 2 selected, and Up moves to item 1 and notifies. Escape then puts
  // item 2 back and sends CBN_SELENDCANCEL in place of CBN_SELENDOK.
  win::test::Press(VK_F4);
  win::test::Press(VK_UP);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
  win::test::Press(VK_ESCAPE);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(41), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // Closed, the arrows change the selection at once; -1 clears it.
  Events().clear();
  win::test::Press(VK_UP);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Codes(41), (std::vector<UINT>{CBN_SELCHANGE}));
  // CB_ERR is the normal answer when -1 clears the selection, not a sign of failure.
  EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(cb), "");
}

TEST_F(ComboTest, AnEditableDropDownKeepsTypedTextAndShowsChosenItems) {
  HWND cb = Fill(Make("ComboBox", "", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL, {10, 10, 200, 200}, 42),
                 {"pear", "apple", "fig"});
  char buf[32];
  // CBS_SORT orders the items apple, fig, pear: index 0 is apple, 1 is fig, and 2 is pear with its
  // 4 letters.
  SendMessage(cb, CB_GETLBTEXT, 0, PtrToLParam(buf));
  EXPECT_STREQ(buf, "apple");
  EXPECT_EQ(SendMessage(cb, CB_GETLBTEXTLEN, 2, 0), 4);
  SendMessage(cb, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Text(cb), "fig");
  SetFocus(cb);
  Events().clear();
  // The start is in the low word and the end in the high word; 0xFFFF stands for the end of the
  // text. With "fig" selected whole, the first typed letter replaces it.
  SendMessage(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  win::test::Type("kiwi");
  EXPECT_EQ(Text(cb), "kiwi");
  std::vector<UINT> codes = Codes(42);
  // One change per typed character, so four for "kiwi".
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 4);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("PEAR")), 2);
  // The arrows in the edit move the list's selection.
  win::test::Press(VK_DOWN);
  // The selection was still on item 1, fig, although the text read "kiwi", so Down leads to item
  // 2.
  EXPECT_EQ(Text(cb), "pear");
}

TEST_F(ComboTest, ASimpleComboShowsItsListAndReportsDoubleClicks) {
  HWND cb = Fill(Make("ComboBox", "", CBS_SIMPLE | CBS_SORT, {10, 10, 200, 200}, 43), {"b", "a", "c"});
  RECT drop;
  SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, PtrToLParam(&drop));
  RECT field;
  GetWindowRect(cb, &field);
  // The window of a simple combo includes its list, so it keeps the full height asked for: 200 -
  // 10 = 190.
  EXPECT_EQ(field.bottom - field.top, 190);
  // The list is a child of the combo with the control id 1000.
  HWND list = GetDlgItem(cb, 1000);
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT r;
  // The rectangle is in the list's own coordinates, so At is given the list and not the combo.
  // Item 1 is "b" after sorting.
  SendMessage(list, LB_GETITEMRECT, 1, PtrToLParam(&r));
  POINT p = At(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Events().clear();
  win::test::DoubleClick(p);
  EXPECT_EQ(Text(cb), "b");
  std::vector<UINT> codes = Codes(43);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
  EXPECT_EQ(codes.back(), CBN_DBLCLK);
}

TEST_F(ComboTest, ScrollBarControlsReportToTheirParent) {
  HWND sb = Make("ScrollBar", "", SBS_VERT, {300, 10, 316, 200}, 44);
  // The range comes first, because a position is held within the range in force when it is set.
  SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
  SetScrollPos(sb, SB_CTL, 4, TRUE);
  Events().clear();
  win::test::Click(At(sb, 8, 185));   // the down arrow
  SetFocus(sb);
  win::test::Press(VK_HOME);
  std::vector<std::tuple<UINT, UINT, UINT>> seen;   // code, position, window
  for (const Event& e : Events())
    if (e.msg == WM_VSCROLL) seen.push_back({e.code, e.item, e.state});
  ASSERT_GE(seen.size(), 2u);
  // The position is taken from the entry itself, so this compares the action and the window alone.
  EXPECT_EQ(seen[0], std::make_tuple(static_cast<UINT>(SB_LINEDOWN), std::get<1>(seen[0]), static_cast<UINT>(sb.value)));
  // The parent logs scroll messages but does not move the thumb, so the position is still the 4
  // set above.
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_tuple(static_cast<UINT>(SB_TOP), 4u, static_cast<UINT>(sb.value))),
            seen.end());
  EXPECT_EQ(SendMessage(sb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

}  // namespace
