// Command items are found in the pop-up that holds them: a pop-up whose
// handle equals the id is not taken for the item, as a by-command call on
// the whole bar takes it.
#include <gtest/gtest.h>

#include "base/MenuItems.h"
#include "res/misc.h"
#include "win/user.h"

namespace {

TEST(MenuItems, APopupWhoseHandleEqualsTheIdIsNotTheItem) {
  HMENU bar = CreateMenu(), edit = CreatePopupMenu(), help = CreatePopupMenu(), nested = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, IDM_UNDO, "&Undo");
  AppendMenu(nested, MF_STRING, IDM_CUT, "&Deep");
  AppendMenu(edit, MF_POPUP, nested.value, "&More");
  AppendMenu(help, MF_STRING, IDM_ABOUT, "&About");
  AppendMenu(bar, MF_POPUP, edit.value, "&Edit");
  AppendMenu(bar, MF_POPUP, help.value, "&Help");
  const UINT popup_id = help.value;
  ASSERT_NE(GetMenuState(bar, popup_id, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the bar takes the pop-up for it";
  EXPECT_FALSE(HasCommandItem(bar, popup_id));
  EXPECT_FALSE(ModifyCommandItem(bar, popup_id, popup_id, "Replaced"));
  EXPECT_FALSE(EnableCommandItem(bar, popup_id, MF_GRAYED));
  constexpr int kHelpPosition = 1;
  EXPECT_EQ(GetSubMenu(bar, kHelpPosition), help) << "the Help pop-up stays";
  EXPECT_FALSE(GetMenuState(bar, kHelpPosition, MF_BYPOSITION) & MF_GRAYED);

  int at = -1;
  EXPECT_EQ(FindCommandItem(bar, IDM_CUT, &at), nested);
  EXPECT_EQ(at, 0);
  EXPECT_TRUE(ModifyCommandItem(bar, IDM_UNDO, IDM_REDO, "&Redo"));
  char text[16] = "";
  GetMenuString(edit, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Redo");
  EXPECT_EQ(GetMenuItemID(edit, 0), IDM_REDO);
  EXPECT_TRUE(EnableCommandItem(bar, IDM_ABOUT, MF_GRAYED));
  EXPECT_TRUE(GetMenuState(help, IDM_ABOUT, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(CheckCommandItem(bar, IDM_CUT, MF_CHECKED));
  EXPECT_TRUE(GetMenuState(nested, IDM_CUT, MF_BYCOMMAND) & MF_CHECKED);
  DestroyMenu(bar);
}

}  // namespace
