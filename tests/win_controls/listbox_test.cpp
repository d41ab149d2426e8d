// LISTBOX: sorting, the selection kinds, owner-drawn items, columns.
#include "tests/win_controls/Fixture.h"

using namespace ctltest;

namespace {

// Fills list boxes in several styles and checks order, selection, scrolling, owner drawing and
// columns through messages, clicks and keys. Items and Selected read a list's content and
// selection back as vectors, and ItemAt gives the screen point to click for an item. The fixture's
// parent answers the measuring and comparing of owner-drawn items, so those tests depend on
// MeasuredHeight and on ParentProc's numeric order. A test clears the log before the step whose
// events it counts.
class ListBoxTest : public ControlTest {
 protected:
  std::vector<std::string> Items(HWND lb) {
    std::vector<std::string> v;
    int n = static_cast<int>(SendMessage(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // LB_GETTEXT is given no buffer size, so an item's text may have at most 63 characters here.
      char buf[64];
      SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(buf));
      v.push_back(buf);
    }
    return v;
  }
  std::vector<int> Selected(HWND lb) {
    int items[32];
    int n = static_cast<int>(SendMessage(lb, LB_GETSELITEMS, 32, PtrToLParam(items)));
    // The count is negative for a list with single selection, and the result is then empty. Up to
    // 32 selected items are returned.
    return std::vector<int>(items, items + std::max(n, 0));
  }
  // The centre of item i on the screen.
  POINT ItemAt(HWND lb, int i) {
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), PtrToLParam(&r));
    return At(lb, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

TEST_F(ListBoxTest, SortedListsInsertInDictionaryOrderWithoutRegardToCase) {
  HWND lb = Make("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, {10, 10, 200, 200}, 60);
  // Capitals first would put Cherry and Date before apple: byte order is wrong here.
  for (const char* s : {"pear", "Apple", "banana", "Cherry", "apple", "Date"})
    SendMessage(lb, LB_ADDSTRING, 0, PtrToLParam(s));
  EXPECT_EQ(Items(lb), (std::vector<std::string>{"Apple", "apple", "banana", "Cherry", "Date", "pear"}))
      << "equal keys stay in the order they came";
  // LB_FINDSTRING matches the start of an item, so "ch" finds Cherry at 3. The exact search
  // ignores case too but needs the whole text, so "pea" does not find pear.
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), PtrToLParam("ch")), 3);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("PEAR")), 5);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("pea")), LB_ERR);
  // An unsorted insert goes where it is told.
  EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, PtrToLParam("zebra")), 0);
  EXPECT_EQ(Items(lb)[0], "zebra");
  // The list holds seven items by now, and an index past the end is refused.
  EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 99, PtrToLParam("x")), LB_ERR);
}

// A list made with a vertical bar shows it whenever its items outgrow it,
// also after it was emptied and the bar went away.
TEST_F(ListBoxTest, TheScrollBarComesBackWhenARefilledListOutgrowsItsBox) {
  // LBS_NOINTEGRALHEIGHT keeps the box at the height asked for, where a list box would otherwise
  // shrink to whole rows.
  HWND lb = Make("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {10, 10, 200, 80}, 60);
  // The second round empties a list that already has its bar, so the bar has to go and come back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL) << "no bar for an empty list";
    for (int i = 0; i < 20; ++i) SendMessage(lb, LB_ADDSTRING, 0, PtrToLParam(std::to_string(i).c_str()));
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    int lo = 0, hi = 0;
    GetScrollRange(lb, SB_VERT, &lo, &hi);
    RECT client;
    GetClientRect(lb, &client);
    // The division drops a row that is only partly visible. If 4 rows fit, the range ends at 20 -
    // 4 = 16, and with item 16 on top the last one shown is item 19.
    const int shown = client.bottom / static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(hi, 20 - shown) << "the last item can be scrolled to";
  }
}

TEST_F(ListBoxTest, SingleSelectionFollowsClicksKeysAndMessages) {
  HWND lb = Make("ListBox", "", WS_BORDER | LBS_NOTIFY, {10, 10, 200, 200}, 60);
  for (const char* s : {"a", "b", "c", "d"}) SendMessage(lb, LB_ADDSTRING, 0, PtrToLParam(s));
  SendMessage(lb, LB_SETITEMDATA, 2, 0xABCD1234);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  win::test::Click(ItemAt(lb, 1));
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  win::test::Press(VK_DOWN);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
  // The value has its top bit set, so the result is cast to DWORD before it is compared with an
  // unsigned number.
  EXPECT_EQ(static_cast<DWORD>(SendMessage(lb, LB_GETITEMDATA, 2, 0)), 0xABCD1234u);
  win::test::Press(VK_END);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
  win::test::DoubleClick(ItemAt(lb, 0));
  // The first click gives the focus and selects. Down, End and the first half of the double click
  // each change the selection again, which makes four changes before LBN_DBLCLK.
  EXPECT_EQ(Codes(60), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE,
                                          LBN_DBLCLK}));
  // Setting the selection by message does not notify; -1 clears it.
  Events().clear();
  EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 2, 0), 2);
  // LB_ERR is the normal answer to -1, even though the selection is cleared.
  EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_TRUE(Codes(60).empty());
  // Deleting answers with the number of items left, three of four, and an index past the end gives
  // LB_ERR.
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 9, 0), LB_ERR);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection) {
  HWND multi = Make("ListBox", "", WS_BORDER | LBS_MULTIPLESEL, {10, 10, 150, 200}, 61);
  HWND ext = Make("ListBox", "", WS_BORDER | LBS_EXTENDEDSEL, {200, 10, 350, 200}, 62);
  for (HWND lb : {multi, ext})
    for (const char* s : {"a", "b", "c", "d", "e"}) SendMessage(lb, LB_ADDSTRING, 0, PtrToLParam(s));
  win::test::Click(ItemAt(multi, 1));
  win::test::Click(ItemAt(multi, 3));
  win::test::Click(ItemAt(multi, 1));   // toggles off again
  // Each click toggles one item and leaves the others: {1}, then {1, 3}, then {3}.
  EXPECT_EQ(Selected(multi), (std::vector<int>{3}));
  // The last click was on item 1, so Down moves the focus to item 2 without selecting it, and
  // Space then toggles it on.
  win::test::Press(VK_DOWN);   // the focus moves from the last item clicked
  win::test::Press(VK_SPACE);
  EXPECT_EQ(Selected(multi), (std::vector<int>{2, 3}));

  win::test::Click(ItemAt(ext, 1));
  win::test::Click(ItemAt(ext, 3));   // a plain click selects only that item
  EXPECT_EQ(Selected(ext), (std::vector<int>{3}));
  // Item 0 is added by message so that the Shift click has something to drop. The range still runs
  // from item 3, the last one clicked, to item 1, which gives {1, 2, 3}.
  SendMessage(ext, LB_SETSEL, TRUE, 0);
  win::user::InjectKey(VK_SHIFT, true);
  win::test::Click(ItemAt(ext, 1));
  // The key stays down until it is released here; otherwise the next click would extend the
  // selection as well.
  win::user::InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Selected(ext), (std::vector<int>{1, 2, 3}));
  win::user::InjectKey(VK_CONTROL, true);
  // With Control held the click toggles item 2 alone, and {1, 3} remain.
  win::test::Click(ItemAt(ext, 2));
  win::user::InjectKey(VK_CONTROL, false);
  EXPECT_EQ(Selected(ext), (std::vector<int>{1, 3}));
  EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 2);
  // LB_SETCURSEL is for single-selection lists.
  EXPECT_EQ(SendMessage(ext, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredDrawnComparedAndDeleted) {
  MeasuredHeight() = 19;
  HWND fixed = Make("ListBox", "", WS_BORDER | LBS_OWNERDRAWFIXED | LBS_SORT, {10, 10, 150, 200}, 63);
  // Measured once, while the list is made.
  ASSERT_FALSE(Events().empty());
  // The log still holds what arrived during Make, so the request for the height is its first
  // entry.
  EXPECT_EQ(Events()[0].msg, static_cast<UINT>(WM_MEASUREITEM));
  EXPECT_EQ(Events()[0].code, ODT_LISTBOX);
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 19);
  for (DWORD data : {30u, 10u, 20u}) SendMessage(fixed, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
  // Without strings, the data are the items, sorted through WM_COMPAREITEM.
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMDATA, 0, 0), 10);
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMDATA, 2, 0), 30);
  // Without strings, lParam is the data to look for and not a pointer. The order is 10, 20, 30, so
  // 20 is at index 1.
  EXPECT_EQ(SendMessage(fixed, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);

  // Finishes painting that is still due, so that the count below covers just the one full redraw
  // of three items.
  UpdateWindow(fixed);
  Events().clear();
  InvalidateRect(fixed, nullptr, TRUE);
  UpdateWindow(fixed);
  int entire = 0;
  for (const Event& e : Events()) entire += e.msg == WM_DRAWITEM && e.code == ODA_DRAWENTIRE;
  EXPECT_EQ(entire, 3);

  // A change of selection with the focus: focus off, old unselected, new selected, focus on.
  SetFocus(fixed);
  SendMessage(fixed, LB_SETCURSEL, 0, 0);
  // Cleared once item 0 has the selection and the focus, so the log holds only the move to item 2.
  Events().clear();
  SendMessage(fixed, LB_SETCURSEL, 2, 0);
  // The state is reduced to the selected and focus bits, so that other bits cannot upset the
  // comparison.
  std::vector<std::tuple<UINT, UINT, UINT>> draws;   // action, item, state
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM) draws.push_back({e.code, e.item, e.state & (ODS_SELECTED | ODS_FOCUS)});
  EXPECT_EQ(draws, (std::vector<std::tuple<UINT, UINT, UINT>>{
                       {ODA_FOCUS, 0, ODS_SELECTED}, {ODA_SELECT, 0, 0}, {ODA_SELECT, 2, ODS_SELECTED},
                       {ODA_FOCUS, 2, ODS_SELECTED | ODS_FOCUS}}));

  Events().clear();
  // Emptying the list tells the parent about each item, which lets an owner release what its data
  // refer to.
  SendMessage(fixed, LB_RESETCONTENT, 0, 0);
  int deleted = 0;
  for (const Event& e : Events()) deleted += e.msg == WM_DELETEITEM;
  EXPECT_EQ(deleted, 3);

  // Variable items are measured one by one.
  HWND var = Make("ListBox", "", WS_BORDER | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, {200, 10, 350, 200}, 64);
  Events().clear();
  SendMessage(var, LB_ADDSTRING, 0, PtrToLParam("one"));
  SendMessage(var, LB_ADDSTRING, 0, PtrToLParam("two"));
  SendMessage(var, LB_SETITEMDATA, 1, 0);
  int measured = 0;
  for (const Event& e : Events()) measured += e.msg == WM_MEASUREITEM;
  // One request for each string added; changing an item's data asks for no new height.
  EXPECT_EQ(measured, 2);
  // The low word of lParam is the new height, and it applies to item 1 alone.
  SendMessage(var, LB_SETITEMHEIGHT, 1, MAKELPARAM(33, 0));
  EXPECT_EQ(SendMessage(var, LB_GETITEMHEIGHT, 1, 0), 33);
  RECT r0, r1;
  SendMessage(var, LB_GETITEMRECT, 0, PtrToLParam(&r0));
  SendMessage(var, LB_GETITEMRECT, 1, PtrToLParam(&r1));
  // Items are stacked without a gap, whatever height the parent gave to item 0.
  EXPECT_EQ(r1.top, r0.bottom);
  EXPECT_EQ(r1.bottom - r1.top, 33);
}

TEST_F(ListBoxTest, MultiColumnListsFillColumnsTopToBottom) {
  // Without a border and with LBS_NOINTEGRALHEIGHT the client area stays exactly 100 high, which
  // the row count below relies on.
  HWND lb = Make("ListBox", "", LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT, {10, 10, 310, 110}, 65);
  SendMessage(lb, LB_SETCOLUMNWIDTH, 100, 0);
  int h = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  int rows = 100 / h;
  // Fills two columns and starts a third. With rows 16 high, 100 / 16 = 6 fit, so 13 items are
  // added.
  for (int i = 0; i < rows * 2 + 1; ++i) SendMessage(lb, LB_ADDSTRING, 0, PtrToLParam("x"));
  RECT first, next_col;
  SendMessage(lb, LB_GETITEMRECT, 0, PtrToLParam(&first));
  // Counting from 0, the item with index rows is the first that no longer fits in column one.
  SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(rows), PtrToLParam(&next_col));
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(next_col.left, 100);
  EXPECT_EQ(next_col.top, 0);
  SetFocus(lb);
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  // Right moves a whole column across, from item 0 to the item beside it at index rows.
  win::test::Press(VK_RIGHT);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), rows);
}

}  // namespace
