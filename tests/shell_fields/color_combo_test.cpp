// Owner-drawn colour and pattern items painted on a memory DC from a
// hand-made draw record, probed pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/ColorCombo.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Calls the owner-draw routines directly on a 150 by 16 memory bitmap, with no window or control
// involved. Each test paints a known background, builds a draw record with an action, state and
// item data, calls the routine and then reads pixels back. Colour items pass a list handle as item
// data, while pattern items pass a pattern number. The last test is separate and compares the
// measured item height with the screen font's metrics.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
constexpr int kWidth = 150, kHeight = 16;

HGLOBAL NewItem(COLORREF color, bool swatch, const char* name) {
  // The name is stored in line at the end of the record, so the block is sized from the name's
  // offset plus its length and terminator: "Auto" needs 5 bytes there. The caller owns the block
  // until it is appended to a list.
  HGLOBAL h = GlobalAlloc(GHND, offsetof(ColorListItem, name) + std::strlen(name) + 1);
  auto* p = static_cast<ColorListItem*>(GlobalLock(h));
  p->color = color;
  p->showSwatch = swatch;
  std::strcpy(p->name, name);
  GlobalUnlock(h);
  return h;
}

class ComboItems : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    dc = CreateCompatibleDC(HDC());
    // A new memory DC holds a one-pixel monochrome bitmap, so a 32-bit one is selected to let
    // exact colours be read back.
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    BuildColorList(&list);
    ASSERT_EQ(HandleListCount(list), 16);
    red = HandleListNth(list, 5);
    auto_ = NewItem(RGB(1, 2, 3), false, "Auto");
    // Once appended, the item is released with the rest of the list in TearDown.
    ASSERT_TRUE(HandleListAppend(&list, auto_));
  }
  void TearDown() override {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    HandleListFreeAll(&list);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, kWidth, kHeight};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  DRAWITEMSTRUCT Item(UINT action, UINT state, DWORD data) {
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.itemAction = action;
    d.itemState = state;
    d.hDC = dc;
    d.rcItem = {0, 0, kWidth, kHeight};
    d.itemData = data;
    return d;
  }
  // Pixels of colour `c` in columns x0 .. x1 - 1.
  int Count(COLORREF c, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }

  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  HGLOBAL list, red, auto_;
};

TEST_F(ComboItems, InversionsFollowActionAndState) {
  // The far right of the item is background in every case: white, inverted
  // to black, or the highlight under a selected item with the focus.
  const COLORREF kHighlight = GetSysColor(COLOR_HIGHLIGHT);
  // A whole draw leaves white unless the item is selected, then black, or the highlight if it also
  // has the focus. A select action turns white to black whatever the state. A focus action does so
  // only for an unselected item and leaves a selected one as it was.
  struct Case {
    UINT action, state;
    COLORREF background;
  } cases[] = {
      {ODA_DRAWENTIRE, 0, kWhite},
      {ODA_DRAWENTIRE, ODS_FOCUS, kWhite},
      {ODA_DRAWENTIRE, ODS_SELECTED, kBlack},
      {ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS, kHighlight},
      {ODA_SELECT, 0, kBlack},
      {ODA_SELECT, ODS_SELECTED, kBlack},
      {ODA_SELECT, ODS_SELECTED | ODS_FOCUS, kBlack},
      {ODA_FOCUS, 0, kBlack},
      {ODA_FOCUS, ODS_FOCUS, kBlack},
      {ODA_FOCUS, ODS_SELECTED, kWhite},
      {ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, kWhite},
  };
  for (const Case& c : cases) {
    for (bool pattern : {false, true}) {
      // Inverting depends on the pixels already there, so each case must start from white again.
      Fill(kWhite);
      DRAWITEMSTRUCT d = Item(c.action, c.state, pattern ? 1 : red.Word());
      if (pattern) DrawFillListItem(&d, kBlack, kWhite);
      else DrawColorComboItem(&d, list);
      EXPECT_EQ(GetPixel(dc, kWidth - 1, kHeight - 1), c.background)
          << (pattern ? "pattern" : "colour") << " action " << c.action << " state " << c.state;
    }
  }
}

TEST_F(ComboItems, ColorItemSwatchAndName) {
  Fill(kWhite);
  SetWindowOrg(dc, 40, 40);  // the item is drawn in device pixels whatever the DC's origin
  DRAWITEMSTRUCT d = Item(ODA_DRAWENTIRE, 0, red.Word());
  DrawColorComboItem(&d, list);
  // GetPixel takes logical coordinates, so the origin has to be back at zero before probing.
  SetWindowOrg(dc, 0, 0);
  // Swatch (2, 1) - (15, 14): a black outline round the colour.
  EXPECT_EQ(GetPixel(dc, 2, 1), kBlack);
  EXPECT_EQ(GetPixel(dc, 14, 13), kBlack);
  EXPECT_EQ(GetPixel(dc, 8, 7), RGB(255, 0, 0));
  // The right and bottom edges are exclusive: the outline's last column is x = 14 and its last row
  // y = 13, leaving an interior of 11 by 11 pixels.
  EXPECT_EQ(GetPixel(dc, 15, 7), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 7), kWhite);
  EXPECT_EQ(Count(kBlack, 15, 17), 0) << "the name starts 2 pixels right of the swatch";
  EXPECT_GT(Count(kBlack, 17, kWidth), 10) << "the name \"Red\" in black";

  // Selected with the focus: a white name on the highlight.
  Fill(kWhite);
  d.itemState = ODS_SELECTED | ODS_FOCUS;
  DrawColorComboItem(&d, list);
  SetWindowOrg(dc, 0, 0);
  EXPECT_GT(Count(kWhite, 17, kWidth), 10);
  // Counting starts at column 17 to leave out the swatch's outline, which stays black when the
  // name turns white.
  EXPECT_EQ(Count(kBlack, 17, kWidth), 0);
  EXPECT_EQ(GetPixel(dc, 8, 7), RGB(255, 0, 0));

  // An item without a swatch: the name 2 pixels from the left edge.
  Fill(kWhite);
  d = Item(ODA_DRAWENTIRE, 0, auto_.Word());
  DrawColorComboItem(&d, list);
  EXPECT_EQ(GetPixel(dc, 2, 1), kWhite);
  EXPECT_EQ(Count(kBlack, 0, 2), 0);
  EXPECT_GT(Count(kBlack, 2, 15), 5) << "\"Auto\" from x = 2";
}

TEST_F(ComboItems, DataOutsideTheListDrawsNothing) {
  HGLOBAL stranger = NewItem(RGB(255, 0, 0), true, "Red");
  // The three values are a valid item that is not in the list, zero, and red's handle with bit 16
  // set. The last would pass for red if the data were cut to 16 bits before the lookup.
  for (DWORD data : {DWORD(stranger.Word()), DWORD(0), DWORD(0x10000) | red.Word()}) {
    Fill(kWhite);
    DRAWITEMSTRUCT d = Item(ODA_DRAWENTIRE, 0, data);
    DrawColorComboItem(&d, list);
    EXPECT_EQ(Count(kWhite, 0, kWidth), kWidth * kHeight) << data;
  }
  GlobalFree(stranger);
}

TEST_F(ComboItems, PatternSwatchesInTheGivenColours) {
  // Neither colour is black or white, so fill pixels cannot be confused with the outline, the name
  // or the background.
  const COLORREF fore = RGB(0, 128, 0), back = RGB(255, 255, 0);
  struct Case {
    DWORD pattern;
    int fore, back, white;  // interior pixels (3..13 x 2..12) of each colour
  } cases[] = {
      {0, 0, 0, 11 * 11},  // "Clear": an outline only
      {1, 11 * 11, 0, 0},  // "Solid"
  };
  for (const Case& c : cases) {
    Fill(kWhite);
    DRAWITEMSTRUCT d = Item(ODA_DRAWENTIRE, 0, c.pattern);
    DrawFillListItem(&d, fore, back);
    int f = 0, b = 0, w = 0;
    // These bounds cover just the interior, x 3 to 13 and y 2 to 12, so the three counts add up to
    // 121 when no other colour appears.
    for (int y = 2; y < 13; ++y)
      for (int x = 3; x < 14; ++x) {
        COLORREF p = GetPixel(dc, x, y);
        f += p == fore, b += p == back, w += p == kWhite;
      }
    EXPECT_EQ(f, c.fore) << c.pattern;
    EXPECT_EQ(b, c.back) << c.pattern;
    EXPECT_EQ(w, c.white) << c.pattern;
    EXPECT_EQ(GetPixel(dc, 2, 1), kBlack) << c.pattern;
    EXPECT_GT(Count(kBlack, 17, kWidth), 10) << "the pattern's name";
  }
  // "50%" mixes both colours.
  Fill(kWhite);
  DRAWITEMSTRUCT d = Item(ODA_DRAWENTIRE, 0, 8);
  DrawFillListItem(&d, fore, back);
  // The mix is checked with a loose lower bound, 30 of 121 pixels for each colour, so the exact
  // dot layout is left open.
  EXPECT_GT(Count(fore, 3, 14), 30);
  EXPECT_GT(Count(back, 3, 14), 30);
}

TEST(ComboItemHeight, DisplayFontAscentAndLeadingPlusTwo) {
  win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
  HDC screen = GetDC(HWND());
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  ReleaseDC(HWND(), screen);
  MEASUREITEMSTRUCT m;
  // A preset of 99 makes it visible if the routine leaves the field unset.
  m.itemHeight = 99;
  MeasureComboItem(&m);
  EXPECT_EQ(m.itemHeight, UINT(tm.tmAscent + tm.tmInternalLeading + 2));
  // The metrics start zeroed, so if they could not be read the expected height would be just 2;
  // this rules that out.
  EXPECT_GT(m.itemHeight, 2u);
}

}  // namespace
