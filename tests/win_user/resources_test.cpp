#include "Fixture.h"

#include <cstring>

#include "win/base/Census.h"
#include "win/user/Cursor.h"

using namespace fixture;

namespace {

// A menu template: "&File" { "&Open" 11, separator, "E&xit" 12 (greyed) }, "&Help" 21 (last).
const unsigned char kMenu[] = {
    0, 0, 0, 0,                                   // header
    0x10, 0, '&', 'F', 'i', 'l', 'e', 0,          // MF_POPUP
    0, 0, 11, 0, '&', 'O', 'p', 'e', 'n', 0,
    0, 0, 0, 0, 0,                                // separator
    0x81, 0, 12, 0, 'E', '&', 'x', 'i', 't', 0,   // MF_GRAYED | MF_END
    0x80, 0, 21, 0, '&', 'H', 'e', 'l', 'p', 0,   // MF_END
};
// Cut in the middle of its last item.
const unsigned char kBadMenu[] = {0, 0, 0, 0, 0x10, 0, 'A', 0, 0x80, 0, 5, 0, 'x'};

// A 2 x 2 cursor, hot spot (1, 0): black and white above, clear and black below.
const unsigned char kCursorImage[] = {
    1, 0, 0, 0,                                             // hot spot
    40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0,        // header: 2 x (2 + 2), 1 bit
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,                        // palette: black, white
    0x00, 0, 0, 0, 0x40, 0, 0, 0,                           // colours, bottom row first
    0x80, 0, 0, 0, 0x00, 0, 0, 0,                           // mask: the bottom-left pixel is clear
};
const unsigned char kCursorGroup[] = {0, 0, 2, 0, 1, 0, 2, 0, 4, 0, 1, 0, 1, 0, 64, 0, 0, 0, 7, 0};

const HINSTANCE kModule(uint16_t{91});

void RegisterTestResources() {
  static unsigned char bytes[1024];
  static win::ResourceEntry entries[4];
  static bool done = false;
  if (done) return;
  size_t at = 0;
  auto add = [&](int i, uint16_t type, uint16_t id, const unsigned char* b, size_t n) {
    std::memcpy(bytes + at, b, n);
    entries[i] = {type, id, nullptr, static_cast<uint32_t>(at), static_cast<uint32_t>(n)};
    at += n;
  };
  add(0, 4, 1, kMenu, sizeof kMenu);
  add(1, 4, 2, kBadMenu, sizeof kBadMenu);
  add(2, 12, 3, kCursorGroup, sizeof kCursorGroup);
  add(3, 1, 7, kCursorImage, sizeof kCursorImage);
  static const win::ResourceTable table{entries, 4, bytes};
  ASSERT_TRUE(win::RegisterResourceTable(kModule, table));
  done = true;
}

TEST_F(Frame, LoadMenuReadsTheTemplate) {
  RegisterTestResources();
  HMENU m = LoadMenu(kModule, MAKEINTRESOURCE(1));
  ASSERT_TRUE(m);
  EXPECT_EQ(GetMenuItemCount(m), 2);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 11u);
  EXPECT_NE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(m, 1), 21u);
  auto menus = win::CensusCount("menu");
  EXPECT_FALSE(LoadMenu(kModule, MAKEINTRESOURCE(2)));   // malformed: refused, nothing left over
  EXPECT_FALSE(LoadMenu(kModule, MAKEINTRESOURCE(99)));  // missing
  EXPECT_EQ(win::CensusCount("menu"), menus);
  DestroyMenu(m);
}

TEST_F(Frame, CursorsFromStockAndResources) {
  RegisterTestResources();
  HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(LoadCursor(HINSTANCE(), IDC_ARROW), arrow);
  for (LPCSTR id : {IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZE, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS})
    EXPECT_TRUE(LoadCursor(HINSTANCE(), id));
  EXPECT_FALSE(LoadCursor(HINSTANCE(), MAKEINTRESOURCE(5)));
  HCURSOR own = LoadCursor(kModule, MAKEINTRESOURCE(3));
  ASSERT_TRUE(own);
  const win::user::Picture* p = win::user::CursorPicture(own);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 2);
  EXPECT_EQ(p->height, 2);
  EXPECT_EQ(p->hot_x, 1);
  EXPECT_EQ(p->argb[0], 0xFF000000u);             // top left: black
  EXPECT_EQ(p->argb[1], 0xFFFFFFFFu);             // top right: white
  EXPECT_EQ(p->argb[2], 0u);                      // bottom left: clear
  SetCursor(own);
  EXPECT_EQ(GetCursor(), own);
  EXPECT_EQ(SetCursor(arrow), own);
  // The class cursor is set over the client area.
  SetCursor(HCURSOR());
  win::test::MoveMouse(win::test::OnScreen(frame, {400, 250}));
  EXPECT_EQ(GetCursor(), arrow);
  SetClassWord(frame, GCW_HCURSOR, own.value);
  win::test::MoveMouse(win::test::OnScreen(frame, {401, 250}));
  EXPECT_EQ(GetCursor(), own);
}

}  // namespace
