/*
 * Checks painting by reading pixels back from the screen and update areas back through
 * GetUpdateRect. The usual pattern is to let pending paints finish or validate the window, note
 * the pixels, act, and compare, so that a difference comes from the act alone. The cases cover
 * drawing across children, paint order, scrolling, menus, the caret and raising a window. Many
 * comparisons mask off the top byte and look at the colour only.
 */
#include "Fixture.h"

#include <cstring>

#include "win/gdi/Screen.h"

using namespace fixture;
using namespace win::test;

namespace {

// Copies row by row because stride counts bytes and need not equal width * 4. The result is
// packed, so comparing two copies compares pixels and not row padding.
std::vector<uint32_t> ScreenCopy() {
  auto s = win::gdi::Screen();
  std::vector<uint32_t> out(static_cast<size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * s.width],
                reinterpret_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.stride,
                static_cast<size_t>(s.width) * 4);
  return out;
}

// Steps down by bytes, since stride is in bytes, and only then indexes x in 32-bit pixels. There
// is no bounds check: p must lie on the screen.
uint32_t ScreenPixel(POINT p) {
  auto s = win::gdi::Screen();
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.pixels) +
                                           static_cast<size_t>(p.y) * s.stride)[p.x];
}

TEST_F(Frame, NotRectangleTwiceAcrossChildrenRestoresTheScreen) {
  // A parent that does not clip its children draws across them.
  HWND parent = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE, 220, 10, 260, 200, frame,
                             HMENU(uint16_t{9}), HINSTANCE(), nullptr);
  HWND a = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 100, parent,
                        HMENU(uint16_t{1}), HINSTANCE(), nullptr);
  HWND b = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 130, 10, 100, 100, parent,
                        HMENU(uint16_t{2}), HINSTANCE(), nullptr);
  UpdateWindow(frame);
  PumpUntilIdle();
  std::vector<uint32_t> before = ScreenCopy();
  uint32_t inside_a = ScreenPixel(OnScreen(a, {50, 50}));

  HDC dc = GetDC(parent);
  // R2_NOT inverts what is already there, so drawing the same outline a second time puts the old
  // pixels back. The null brush keeps the inside of the rectangle out of it.
  SetROP2(dc, R2_NOT);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  // The top edge is at y 40 in the parent. Each child starts at y 10 and has a one-pixel border,
  // so the line crosses its client at 40 - 10 - 1 = 29.
  Rectangle(dc, 5, 40, 250, 160);
  // The outline runs through both children (its top edge is row 29 of their clients).
  EXPECT_EQ(ScreenPixel(OnScreen(a, {50, 29})) & 0xFFFFFF, ~inside_a & 0xFFFFFF);
  EXPECT_EQ(ScreenPixel(OnScreen(b, {50, 29})) & 0xFFFFFF, ~inside_a & 0xFFFFFF);
  EXPECT_NE(ScreenCopy(), before);
  Rectangle(dc, 5, 40, 250, 160);
  ReleaseDC(parent, dc);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(Frame, ClippingChildrenKeepsTheParentOffThem) {
  // The frame clips its children: its DC leaves the child alone.
  uint32_t in_child = ScreenPixel(OnScreen(child, {50, 50}));
  HDC dc = GetDC(frame);
  RECT all{0, 0, 500, 300};
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(frame, dc);
  EXPECT_EQ(ScreenPixel(OnScreen(child, {50, 50})), in_child);
  // This point lies in the filled area but outside the child, which proves that the fill did draw.
  EXPECT_EQ(ScreenPixel(OnScreen(frame, {400, 250})) & 0xFFFFFF, 0u);
}

TEST_F(Frame, PaintReachesParentsBeforeChildrenAndErasesWithTheClassBrush) {
  HWND parent = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE, 220, 10, 260, 200, frame,
                             HMENU(uint16_t{9}), HINSTANCE(), nullptr);
  HWND kid = CreateWindow("TestChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent, HMENU(uint16_t{1}),
                          HINSTANCE(), nullptr);
  PumpUntilIdle();
  Log().clear();
  // Without WS_CLIPCHILDREN, invalidating the parent invalidates the child under it.
  RECT r{0, 0, 50, 50};
  InvalidateRect(parent, &r, TRUE);
  RECT upd;
  EXPECT_TRUE(GetUpdateRect(kid, &upd, FALSE));
  // The invalid area ends at x 50 in the parent and the kid starts at x 10, so in the kid's
  // coordinates it ends at 50 - 10 = 40.
  EXPECT_EQ(upd.right, 40);
  PumpUntilIdle();
  auto paints = Only({WM_PAINT});
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].hwnd, parent);
  EXPECT_EQ(paints[1].hwnd, kid);
  EXPECT_EQ(ScreenPixel(OnScreen(kid, {5, 5})) & 0xFFFFFF, GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  EXPECT_FALSE(GetUpdateRect(kid, &upd, FALSE));
}

// Pumps messages between BeginPaint and EndPaint. If BeginPaint left the window invalid,
// PeekMessage would hand out another WM_PAINT and this procedure would be entered again, raising
// the count.
LRESULT CALLBACK ModalInPaint(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  static int paints = 0;
  if (msg == WM_PAINT) {
    ++paints;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    // A modal loop inside painting: the window is already valid.
    MSG m;
    int turns = 0;
    while (turns++ < 5 && PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EndPaint(hwnd, &ps);
    // Stored after the inner loop, so nested paints would be included. The test reads the count
    // back from the window's extra word 0.
    SetWindowWord(hwnd, 0, static_cast<WORD>(paints));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(Frame, BeginPaintValidatesSoAModalLoopInsidePaintDoesNotRepaint) {
  SetWindowLong(child, GWL_WNDPROC, ProcToLong(ModalInPaint));
  InvalidateRect(child, nullptr, TRUE);
  PumpUntilIdle();
  EXPECT_EQ(GetWindowWord(child, 0), 1);
}

TEST_F(Frame, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HDC dc = GetDC(child);
  RECT mark{20, 40, 30, 50};
  FillRect(dc, &mark, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  // Clears any pending update area, so that what GetUpdateRect reports below comes from the scroll
  // alone.
  ValidateRect(child, nullptr);
  // Moving up by 20 takes the mark from rows 40-49 to rows 20-29, so (25, 25) turns black. The
  // bottom 20 rows have no source and become the update area.
  ScrollWindow(child, 0, -20, nullptr, nullptr);
  EXPECT_EQ(ScreenPixel(OnScreen(child, {25, 25})) & 0xFFFFFF, 0u);
  RECT upd;
  ASSERT_TRUE(GetUpdateRect(child, &upd, FALSE));
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(upd.top, client.bottom - 20);
  EXPECT_EQ(upd.bottom, client.bottom);
}

// A window over part of the area splits what moves into boxes that take
// their pixels from where others land: each row still arrives from the row
// it scrolled from.
TEST_F(Frame, ScrollWindowBesideACoveringWindowMovesEveryRowOnce) {
  HDC dc = GetDC(child);
  RECT client;
  GetClientRect(child, &client);
  // Gives every row its own colour, so a row copied from the wrong place or moved twice shows up
  // as a wrong value.
  for (int y = 0; y < client.bottom; ++y) {
    RECT row{0, y, client.right, y + 1};
    HBRUSH brush = CreateSolidBrush(RGB(y, 255 - y, 0));
    FillRect(dc, &row, brush);
    DeleteObject(brush);
  }
  ReleaseDC(child, dc);
  ValidateRect(child, nullptr);
  const POINT corner = OnScreen(child, {0, 0});
  // Covers the child's top left corner, 50 wide and 60 high. What can move is then no longer one
  // rectangle but the area beside the cover and the area below it.
  HWND cover = CreateWindow("TestChild", "", WS_POPUP | WS_VISIBLE, corner.x, corner.y, 50, 60, frame, HMENU(),
                            HINSTANCE(), nullptr);
  ASSERT_TRUE(cover);
  ValidateRect(child, nullptr);
  ScrollWindow(child, 0, 6, nullptr, nullptr);
  // Column 100 is to the right of the cover, and row 60 is the first below its lower edge. Rows 60
  // to 65 therefore take their pixels from rows 54 to 59, across the line where the area may be
  // split. Row 60 must show row 54's colour: red 54, green 201.
  for (int y = 60; y < 80; ++y) {
    SCOPED_TRACE(y);
    const uint32_t from =
        static_cast<uint32_t>(y - 6);  // red and green of the row it came from, as the screen keeps them
    EXPECT_EQ(ScreenPixel(OnScreen(child, {100, y})) & 0xFFFFFF, (from << 16) | ((255 - from) << 8));
  }
  DestroyWindow(cover);
}

TEST_F(Frame, MenuRestoresTheScreenUnderIt) {
  std::vector<uint32_t> before = ScreenCopy();
  // The Escapes are queued before the click because the open menu runs a loop of its own and needs
  // them to close.
  ScriptPress(VK_ESCAPE);
  ScriptPress(VK_ESCAPE);
  Click(MenuBarItemCentre(frame, 0));
  PumpUntilIdle();
  EXPECT_EQ(ScreenCopy(), before);
}

}  // namespace

namespace {

TEST_F(Frame, CaretInvertsItsPlaceCountsHidesAndSurvivesPainting) {
  POINT at = OnScreen(child, {30, 20});
  uint32_t plain = ScreenPixel(at);
  CreateCaret(child, HBITMAP(), 2, 16);
  // The caret is 2 wide and 16 high, so here it covers x 29-30 and y 12-27, which includes the
  // sampled point (30, 20).
  SetCaretPos(29, 12);
  EXPECT_EQ(ScreenPixel(at), plain);  // a new caret is hidden
  ShowCaret(child);
  EXPECT_EQ(ScreenPixel(at) & 0xFFFFFF, ~plain & 0xFFFFFF);
  HideCaret(child);
  HideCaret(child);
  ShowCaret(child);
  EXPECT_EQ(ScreenPixel(at), plain);  // still hidden once
  EXPECT_EQ(win::user::QueryCaret().hide_count, 1);
  ShowCaret(child);
  EXPECT_TRUE(win::user::QueryCaret().drawn);
  // Painting takes it off and puts it back: one caret, not two.
  InvalidateRect(child, nullptr, TRUE);
  PumpUntilIdle();
  EXPECT_EQ(ScreenPixel(at) & 0xFFFFFF, ~plain & 0xFFFFFF);
  // The caret now covers x 60-61. Its old place must be plain again, and (61, 20) is the point to
  // sample once the caret is destroyed.
  SetCaretPos(60, 12);
  EXPECT_EQ(ScreenPixel(at), plain);
  POINT p;
  GetCaretPos(&p);
  EXPECT_EQ(p.x, 60);
  DestroyCaret();
  EXPECT_EQ(ScreenPixel(OnScreen(child, {61, 20})), plain);
  EXPECT_FALSE(win::user::QueryCaret().owner);
}

}  // namespace

namespace {

TEST_F(Frame, RaisingAWindowPaintsOnlyWhatItUncovers) {
  HWND over = StartWindow("TestFrame", "Over", WS_OVERLAPPEDWINDOW, {400, 300, 800, 600});
  PumpUntilIdle();
  RECT upd;
  // The frame must start with nothing to paint, or the update area below could not be put down to
  // the raise.
  ASSERT_FALSE(GetUpdateRect(frame, &upd, FALSE));
  BringWindowToTop(frame);
  // The frame's client (100,100)-(600,400) lay under the other window's rectangle.
  RECT ow;
  GetWindowRect(over, &ow);
  ASSERT_TRUE(GetUpdateRect(frame, &upd, FALSE));
  POINT tl{ow.left, ow.top};
  ScreenToClient(frame, &tl);
  // The update area starts at the other window's corner and ends at the frame's own client corner:
  // 600 - 100 = 500 and 400 - 100 = 300.
  EXPECT_EQ(upd.left, tl.x);
  EXPECT_EQ(upd.top, tl.y);
  EXPECT_EQ(upd.right, 500);
  EXPECT_EQ(upd.bottom, 300);
  EXPECT_FALSE(GetUpdateRect(over, &upd, FALSE));  // now partly covered: nothing to paint
  PumpUntilIdle();
  DestroyWindow(over);
}

}  // namespace
