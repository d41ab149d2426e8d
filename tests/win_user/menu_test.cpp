#include "Fixture.h"

#include "win/user/Frame.h"
#include "win/user/MenuStore.h"
#include "win/user/Internal.h"

using namespace fixture;
using namespace win::test;

namespace {

// The popup item is only there once the menu loop runs, so its click is a
// step the loop feeds itself.
void ScriptClickPopupItem(int position) {
  ScriptStep([=] {
    POINT p = PopupItemCentre(position);
    win::user::InjectMouseMove(p.x, p.y);
    win::user::InjectButton(win::user::Button::Left, true, p.x, p.y);
    win::user::InjectButton(win::user::Button::Left, false, p.x, p.y);
  }, "click a pop-up item");
}

void ExpectPopupThenCommand(HWND frame, UINT id) {
  auto seen = Only({WM_INITMENUPOPUP, WM_COMMAND});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_INITMENUPOPUP));
  EXPECT_EQ(seen[0].wp, GetSubMenu(GetMenu(frame), 0).value);
  EXPECT_EQ(LOWORD(seen[0].lp), 0u);  // position in the bar
  EXPECT_EQ(HIWORD(seen[0].lp), 0u);  // not the system menu
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(seen[1].wp, id);
  EXPECT_EQ(seen[1].lp, 0);  // from a menu: no control, code 0
  EXPECT_EQ(seen[1].hwnd, frame);
}

TEST_F(Frame, ClickOnTitleAndItemSendsInitPopupThenCommand) {
  ScriptClickPopupItem(0);
  Click(MenuBarItemCentre(frame, 0));
  EXPECT_FALSE(PopupShown());
  ExpectPopupThenCommand(frame, kOpen);
  auto init = Only({WM_INITMENU, WM_INITMENUPOPUP});
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(init[0].msg, static_cast<UINT>(WM_INITMENU));
  EXPECT_EQ(init[0].wp, menu.value);
  // The menu loop ends with the "menu closed" select.
  auto sel = Only({WM_MENUSELECT});
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(LOWORD(sel.back().lp), 0xFFFFu);
}

TEST_F(Frame, GreyedAndSeparatorItemsChooseNothing) {
  ScriptClickPopupItem(1);  // greyed "Save"
  ScriptClickPopupItem(2);  // separator
  ScriptPress(VK_ESCAPE);  // closes the pop-up, the title stays selected
  ScriptPress(VK_ESCAPE);  // leaves the menu
  Click(MenuBarItemCentre(frame, 0));
  EXPECT_TRUE(Only({WM_COMMAND}).empty());
  EXPECT_FALSE(PopupShown());
}

TEST_F(Frame, AltMnemonicAndEnterChooseFromTheKeyboard) {
  ScriptPress('F');
  ScriptPress(VK_RETURN);
  Press(VK_MENU);
  EXPECT_FALSE(PopupShown());
  ExpectPopupThenCommand(frame, kOpen);
}

TEST_F(Frame, AltLetterOpensThePopupDirectly) {
  ScriptPress(VK_DOWN);  // to the greyed Save
  ScriptPress(VK_DOWN);  // over the separator to Exit
  ScriptPress(VK_RETURN);
  Press('F', kAlt);
  auto cmd = Only({WM_COMMAND});
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(cmd[0].wp, kExit);
}

TEST_F(Frame, EscapeLeavesTheMenuWithoutACommand) {
  ScriptPress(VK_ESCAPE);
  ScriptPress(VK_ESCAPE);
  Press('E', kAlt);
  EXPECT_TRUE(Only({WM_COMMAND}).empty());
  EXPECT_FALSE(PopupShown());
}

TEST_F(Frame, TrackPopupMenuPostsTheCommandToItsOwner) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 301, "One");
  AppendMenu(popup, MF_STRING, 302, "Two");
  ScriptClickPopupItem(1);
  POINT at = OnScreen(frame, {50, 50});
  TrackPopupMenu(popup, TPM_LEFTALIGN, at.x, at.y, 0, frame, nullptr);
  PumpUntilIdle();
  auto seen = Only({WM_INITMENUPOPUP, WM_COMMAND});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].wp, popup.value);
  EXPECT_EQ(seen[1].wp, 302u);
  DestroyMenu(popup);
}

TEST_F(Frame, MenuStateQueries) {
  HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) >> 8, 4u);  // a pop-up: its item count
  EXPECT_EQ(CheckMenuItem(menu, kCopy, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu, kCopy, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), -1);
  char text[32];
  EXPECT_EQ(GetMenuString(menu, kExit, text, sizeof text, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "E&xit");
  EXPECT_TRUE(DeleteMenu(menu, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(menu));  // a window takes its menu with it
}

// A pop-up's id is its handle: one whose handle equals a command id further
// on still leaves that command's item to be found and changed by command.
TEST(MenuById, ACommandItemComesBeforeAPopupOfTheSameNumber) {
  HMENU bar = CreateMenu(), first = CreatePopupMenu(), second = CreatePopupMenu();
  const UINT id = first.value;
  AppendMenu(second, MF_STRING, id, "&Item");
  AppendMenu(bar, MF_POPUP, first.value, "&Edit");
  AppendMenu(bar, MF_POPUP, second.value, "&Graph");
  EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND), 0u);  // the item, not the pop-up's count
  EXPECT_TRUE(ModifyMenu(bar, id, MF_BYCOMMAND | MF_STRING, id, "&Changed"));
  EXPECT_EQ(GetSubMenu(bar, 0), first);
  char text[32];
  GetMenuString(second, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Changed");
  DestroyMenu(bar);
}

}  // namespace

namespace {

TEST_F(Frame, SystemMenuBoxDoubleClickClosesAndItsMenuCommandsArriveAsSysCommands) {
  win::user::FrameLayout f = win::user::LayoutFrame(win::user::GetWnd(frame));
  RECT wr;
  GetWindowRect(frame, &wr);
  POINT box{wr.left + (f.sysbox.left + f.sysbox.right) / 2, wr.top + (f.sysbox.top + f.sysbox.bottom) / 2};
  // A click opens the system menu; "Maximize" is its fifth item.
  ScriptClickPopupItem(4);
  Click(box);
  auto sys = Only({WM_SYSCOMMAND});
  ASSERT_FALSE(sys.empty());
  EXPECT_EQ(sys.back().wp & 0xFFF0, SC_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(frame));
  ShowWindow(frame, SW_RESTORE);
  PumpUntilIdle();
  Log().clear();
  DoubleClick(box);
  EXPECT_FALSE(IsWindow(frame));
  // The window saw the double click on its box before closing.
  auto seen = Only({WM_NCLBUTTONDBLCLK, WM_SYSCOMMAND});  // SC_MOUSEMENU, the double click, SC_CLOSE
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].wp & 0xFFF0, SC_MOUSEMENU);
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_NCLBUTTONDBLCLK));
  EXPECT_EQ(seen[1].wp, static_cast<WPARAM>(HTSYSMENU));
  EXPECT_EQ(seen[2].wp & 0xFFF0, SC_CLOSE);
}

}  // namespace

namespace {

TEST_F(Frame, BitmapItemsAndTheHelpItemInTheBar) {
  HBITMAP picture = CreateBitmap(20, 16, 1, 1, nullptr);
  ASSERT_TRUE(InsertMenu(menu, 0, MF_BYPOSITION | MF_BITMAP, 401, BitmapItem(picture)));
  ASSERT_TRUE(AppendMenu(menu, MF_STRING | MF_HELP, 402, "&Help"));
  DrawMenuBar(frame);
  win::user::Menu* m = win::user::GetMenuObj(menu);
  win::user::FrameLayout f = win::user::LayoutFrame(win::user::GetWnd(frame));
  EXPECT_EQ(m->items[0].rect.right - m->items[0].rect.left, 20);
  EXPECT_EQ(m->items.back().rect.right, f.menubar.right);
  EXPECT_LT(m->items[2].rect.right, m->items.back().rect.left);
  Click(MenuBarItemCentre(frame, 0));
  Click(MenuBarItemCentre(frame, 3));
  auto cmds = Only({WM_COMMAND});
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].wp, 401u);
  EXPECT_EQ(cmds[1].wp, 402u);
  DestroyWindow(frame);
  DeleteObject(picture);
}

}  // namespace
