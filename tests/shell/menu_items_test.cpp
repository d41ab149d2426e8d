// Command items are found in the pop-up that holds them: a pop-up whose
// handle equals the id is not taken for the item, as a by-command call on
// the whole bar takes it.
#include <gtest/gtest.h>

#include "base/MenuItems.h"
#include "win/user.h"

namespace {

TEST(MenuItems, APopupWhoseHandleEqualsTheIdIsNotTheItem) {
  HMENU bar = CreateMenu(), edit = CreatePopupMenu(), help = CreatePopupMenu(), nested = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, 201, "&Undo");
  AppendMenu(nested, MF_STRING, 301, "&Deep");
  AppendMenu(edit, MF_POPUP, nested.value, "&More");
  AppendMenu(help, MF_STRING, 401, "&About");
  AppendMenu(bar, MF_POPUP, edit.value, "&Edit");
  AppendMenu(bar, MF_POPUP, help.value, "&Help");
  const UINT popup_id = help.value;
  ASSERT_NE(GetMenuState(bar, popup_id, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the bar takes the pop-up for it";
  EXPECT_FALSE(HasCommandItem(bar, popup_id));
  EXPECT_FALSE(ModifyCommandItem(bar, popup_id, popup_id, "Replaced"));
  EXPECT_FALSE(EnableCommandItem(bar, popup_id, MF_GRAYED));
  EXPECT_EQ(GetSubMenu(bar, 1), help) << "the Help pop-up stays";
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED, 0u);

  int at = -1;
  EXPECT_EQ(FindCommandItem(bar, 301, &at), nested);
  EXPECT_EQ(at, 0);
  EXPECT_TRUE(ModifyCommandItem(bar, 201, 202, "&Redo"));
  char text[16] = "";
  GetMenuString(edit, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Redo");
  EXPECT_EQ(GetMenuItemID(edit, 0), 202u);
  EXPECT_TRUE(EnableCommandItem(bar, 401, MF_GRAYED));
  EXPECT_NE(GetMenuState(help, 401, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_TRUE(CheckCommandItem(bar, 301, MF_CHECKED));
  EXPECT_NE(GetMenuState(nested, 301, MF_BYCOMMAND) & MF_CHECKED, 0u);
  DestroyMenu(bar);
}

}  // namespace
