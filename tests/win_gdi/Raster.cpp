/*
 * Checks raster operations, blits, region and clip arithmetic, DC save and restore, and handle
 * checks pixel by pixel on the fixture's dc. A typical test prepares known pixels, makes one kind
 * of GDI call and reads the result back through GetPixel, Count or Pixels, comparing it with a
 * rule worked out in the test itself. Memory DCs and bitmaps serve as sources, masks and patterns.
 * Selection state matters throughout: objects are taken out of their DC before they are deleted,
 * and a clip has to be lifted before pixels outside it can be read.
 */
#include "tests/win_gdi/Fixture.h"
#include "win/base/Faults.h"

TEST_F(GdiTest, EveryRop3CodeAppliesItsTruthTable) {
  // Pixel i of the row holds pattern, source and destination bits of index
  // i = P*4 + S*2 + D; the result must be white exactly where bit i is set.
  const COLORREF w = kWhite;
  HBITMAP src_bm = CreateBitmap(8, 1, 1, 32, nullptr);
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old_src = SelectObject(src, src_bm);
  HBITMAP pat_bm = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC pat = CreateCompatibleDC(dc);
  HGDIOBJ old_pat = SelectObject(pat, pat_bm);
  for (int i = 0; i < 8; ++i) {
    SetPixel(src, i, 0, (i & 2) ? w : 0);
    // The pattern is the same in all eight rows, so only the column decides which pattern bit a
    // destination pixel meets.
    for (int y = 0; y < 8; ++y) SetPixel(pat, i, y, (i & 4) ? w : 0);
  }
  SelectObject(pat, old_pat);
  HBRUSH brush = CreatePatternBrush(pat_bm);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  for (unsigned code = 0; code < 256; ++code) {
    // Each blit overwrites the row, so the destination bits are laid out again for every code.
    for (int i = 0; i < 8; ++i) SetPixel(dc, i, 0, (i & 1) ? w : 0);
    // The truth table sits in bits 16 to 23 of the raster operation. SRCCOPY has code 0xCC, binary
    // 11001100: bits 2, 3, 6 and 7 are set, exactly the indices whose S bit is 1, so those four
    // pixels turn white.
    BitBlt(dc, 0, 0, 8, 1, src, 0, 0, code << 16);
    for (int i = 0; i < 8; ++i)
      ASSERT_EQ(GetPixel(dc, i, 0), ((code >> i) & 1) ? w : 0) << "code " << code << " pixel " << i;
  }
  SelectObject(dc, old_brush);
  DeleteObject(brush);
  // The source bitmap leaves its DC here, as the pattern bitmap did before the brush was made, so
  // both can be deleted below.
  SelectObject(src, old_src);
  DeleteDC(src);
  DeleteDC(pat);
  DeleteObject(src_bm);
  DeleteObject(pat_bm);
}

TEST_F(GdiTest, EveryRop2ModeAppliesItsTruthTable) {
  // Pixel d of the line starts as d (0 black, 1 white); the pen is p.
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    for (int p = 0; p < 2; ++p) {
      HPEN pen = CreatePen(PS_SOLID, 0, p ? kWhite : 0);
      HGDIOBJ old = SelectObject(dc, pen);
      SetPixel(dc, 0, 5, 0);
      SetPixel(dc, 1, 5, kWhite);
      SetROP2(dc, rop);
      MoveTo(dc, 0, 5);
      // LineTo leaves out its end point, so a line to x = 2 touches just the two prepared pixels,
      // 0 and 1.
      LineTo(dc, 2, 5);
      SetROP2(dc, R2_COPYPEN);
      for (int d = 0; d < 2; ++d) {
        // Mode numbers start at 1, so rop - 1 is the four-bit truth table, indexed by pen * 2 +
        // destination. R2_COPYPEN is 13: 12 is binary 1100, white at indices 2 and 3, that is
        // wherever the pen is white.
        bool white = ((rop - 1) >> (p * 2 + d)) & 1;
        EXPECT_EQ(GetPixel(dc, d, 5), white ? kWhite : 0) << "rop " << rop << " pen " << p << " dst " << d;
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
}

TEST_F(GdiTest, MaskCompositionThroughMonochromeMask) {
  const COLORREF green = RGB(0, 128, 0), red = RGB(255, 0, 0);
  RECT all{0, 0, kW, kH};
  HBRUSH g = CreateSolidBrush(green);
  FillRect(dc, &all, g);
  DeleteObject(g);
  // The picture: a red square on black.
  HBITMAP pic_bm = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC pic = CreateCompatibleDC(dc);
  HGDIOBJ old_pic = SelectObject(pic, pic_bm);
  // The pixels around the square are never set. The mask check at (0, 0) and the final picture
  // both rest on them being black.
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) SetPixel(pic, x, y, red);
  // Its mask: colour onto monochrome makes 1 where the picture has its DC's
  // background colour (black here), 0 elsewhere.
  HBITMAP mask_bm = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC mask = CreateCompatibleDC(dc);
  HGDIOBJ old_mask = SelectObject(mask, mask_bm);
  // With a white background colour no pixel of the picture would match, and the mask would come
  // out all 0.
  SetBkColor(pic, 0);
  BitBlt(mask, 0, 0, 8, 8, pic, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mask, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mask, 3, 3), 0u);
  // Monochrome onto colour: 0 bits in the text colour, 1 bits in the background colour.
  SetTextColor(dc, 0);
  SetBkColor(dc, kWhite);
  // ANDing with white keeps the green and ANDing with black cuts a hole where the square goes. The
  // OR that follows puts red into the hole, while the picture's black surroundings change nothing.
  // Swapping the two steps would let the mask erase the red again.
  BitBlt(dc, 10, 10, 8, 8, mask, 0, 0, SRCAND);
  BitBlt(dc, 10, 10, 8, 8, pic, 0, 0, SRCPAINT);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The square covers 2 to 5 in the picture and is blitted to (10, 10), so it lands on 12 to
      // 15 both ways.
      bool inside = x >= 12 && x < 16 && y >= 12 && y < 16;
      ASSERT_EQ(GetPixel(dc, x, y), inside ? red : green) << x << "," << y;
    }
  SelectObject(pic, old_pic);
  SelectObject(mask, old_mask);
  DeleteDC(pic);
  DeleteDC(mask);
  DeleteObject(pic_bm);
  DeleteObject(mask_bm);
}

TEST_F(GdiTest, OverlappingBlitOnOneSurfaceMovesThePicture) {
  for (int x = 0; x < 10; ++x) SetPixel(dc, x, 0, RGB(x * 20, 0, 0));
  // Source columns 0 to 9 overlap destination columns 3 to 12. A plain left-to-right copy would
  // overwrite pixel 3 before reading it, and pixel 6 would then show the colour of pixel 0 instead
  // of pixel 3.
  BitBlt(dc, 3, 0, 10, 1, dc, 0, 0, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(GetPixel(dc, x + 3, 0), RGB(x * 20, 0, 0));
}

TEST_F(GdiTest, StretchBltScalesAndMirrors) {
  for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, RGB(x * 60, 0, 0));
  StretchBlt(dc, 0, 10, 8, 2, dc, 0, 0, 4, 1, SRCCOPY);
  // Four pixels become eight, so destination x takes source x / 2: 4 and 5 both show pixel 2. Row
  // 11 is the second of the two stretched rows.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(dc, x, 11), RGB((x / 2) * 60, 0, 0));
  StretchBlt(dc, 3, 20, -4, 1, dc, 0, 0, 4, 1, SRCCOPY);  // from pixel 3 leftwards
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc, 3 - x, 20), RGB(x * 60, 0, 0));
  // Shrinking a one-pixel black line by 4: kept by BLACKONWHITE, maybe lost otherwise.
  struct {
    int mode;
    COLORREF expect;
  } modes[] = {{BLACKONWHITE, kBlack}, {WHITEONBLACK, kWhite}, {COLORONCOLOR, kWhite}};
  for (auto m : modes) {
    RECT all{0, 30, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetPixel(dc, 2, 40, kBlack);
    SetStretchBltMode(dc, m.mode);
    // Eight pixels shrink to two, so destination pixel 0 stands for source pixels 0 to 3, with the
    // black one at 2. BLACKONWHITE combines them by AND, which keeps black; WHITEONBLACK uses OR,
    // which gives white.
    StretchBlt(dc, 0, 50, 2, 1, dc, 0, 40, 8, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 50), m.expect) << m.mode;
  }
}

TEST_F(GdiTest, ClipRegionsLimitDrawing) {
  HRGN a = CreateEllipticRgn(0, 0, 20, 20);
  HRGN b = CreateRectRgn(10, 0, 30, 30);
  HRGN c = CreateRectRgn(0, 0, 0, 0);
  // CombineRgn writes into an existing region, which is why c is created empty first. The
  // difference keeps the part of the ellipse left of x = 10, so (5, 10) is in and (15, 10) is out.
  EXPECT_EQ(CombineRgn(c, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(c, 5, 10));
  EXPECT_FALSE(PtInRegion(c, 15, 10));
  SelectClipRgn(dc, c);
  DeleteObject(c);  // the DC keeps a copy
  RECT all{0, 0, kW, kH};
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 5, 10), kBlack);
  EXPECT_EQ(GetPixel(dc, 15, 10), CLR_INVALID) << "outside the clip";
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  // A null region handle removes the clip. Only then can (15, 10) be read, and it is still white
  // because the fill never reached it.
  SelectClipRgn(dc, HRGN());
  EXPECT_EQ(GetPixel(dc, 15, 10), kWhite);
  // An empty clip draws nothing.
  HRGN empty = CreateRectRgn(5, 5, 5, 5);
  // An empty region is not the same as a null handle: it shuts out every pixel, whereas the null
  // handle lets all of them through.
  EXPECT_EQ(SelectClipRgn(dc, empty), NULLREGION);
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(dc, HRGN());
  EXPECT_EQ(GetPixel(dc, 15, 10), kWhite);
  DeleteObject(empty);
  DeleteObject(a);
  DeleteObject(b);
  // A far too large ellipse is cut to the coordinate space, not walked row by row.
  HRGN huge = CreateEllipticRgn(-2000000000, -2000000000, 2000000000, 2000000000);
  ASSERT_TRUE(huge);
  EXPECT_TRUE(PtInRegion(huge, 0, 0));
  EXPECT_NE(GetRgnBox(huge, &box), ERROR);
  EXPECT_GE(box.left, -32768);
  EXPECT_LE(box.bottom, 32768);
  DeleteObject(huge);
}

// Rectangles sharing rows but no pixels: their intersection is empty, and
// equal to an empty region made directly.
TEST_F(GdiTest, EmptyRegionsAreEqualHoweverMade) {
  HRGN a = CreateRectRgn(5, 4, 7, 27);
  HRGN b = CreateRectRgn(37, 22, 38, 23);
  HRGN more = CreateRectRgn(16, 40, 25, 41);
  HRGN c = CreateRectRgn(0, 0, 0, 0);
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // b becomes two separate rectangles, on rows 22 and 40. Only row 22 falls within the rows of a,
  // and there the columns are 37 against 5 and 6, so the intersection has no pixel.
  CombineRgn(b, b, more, RGN_OR);
  EXPECT_EQ(CombineRgn(c, a, b, RGN_AND), NULLREGION);
  EXPECT_TRUE(EqualRgn(c, none));
  EXPECT_FALSE(EqualRgn(a, none));
  for (HRGN r : {a, b, more, c, none}) DeleteObject(r);
}

TEST_F(GdiTest, RegionCreationFailsWhenInjected) {
  // The count runs over region creations of any shape: the rectangle is the first, the polygon the
  // second and the one that fails, and the ellipse after it succeeds again.
  win::faults::FailNth(win::faults::Kind::Region, 2);
  HRGN first = CreateRectRgn(0, 0, 5, 5);
  POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN second = CreatePolygonRgn(tri, 3, ALTERNATE);
  HRGN third = CreateEllipticRgn(0, 0, 5, 5);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(third);
  DeleteObject(first);
  DeleteObject(third);
  win::faults::Reset();
}

TEST_F(GdiTest, SaveAndRestoreBringBackTheWholeState) {
  HPEN pen = CreatePen(PS_DOT, 0, RGB(1, 2, 3));
  SelectObject(dc, pen);
  SetROP2(dc, R2_XORPEN);
  int saved = SaveDC(dc);
  EXPECT_EQ(saved, 1);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetMapMode(dc, MM_TWIPS);
  // MM_TWIPS has y pointing up, so the bottom of the clip rectangle is negative. RestoreDC must
  // undo this clip too, which the box check further down confirms.
  IntersectClipRect(dc, 0, 0, 100, -100);
  SetTextColor(dc, RGB(9, 9, 9));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  // -1 names the most recently saved state. Restoring also removes it, so the second call below
  // has nothing to go back to.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetTextColor(dc), 0u);
  // SelectObject returns the object it replaces, which shows that the dotted pen came back. It
  // also takes the pen out of the DC, so that DeleteObject can succeed at the end.
  EXPECT_EQ(HPEN(SelectObject(dc, GetStockObject(BLACK_PEN))), pen);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, kW);
  EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(GdiTest, BadHandlesAndCoordinatesFailQuietly) {
  HDC stale = CreateCompatibleDC(dc);
  DeleteDC(stale);
  RECT r{0, 0, 5, 5};
  // A null handle and the handle of a deleted DC must fail in the same way, each call giving its
  // own failure value: false, 0 or CLR_INVALID.
  for (HDC bad : {HDC(), stale}) {
    POINT pts[] = {{0, 0}, {5, 5}, {0, 5}};
    EXPECT_FALSE(Rectangle(bad, 0, 0, 5, 5));
    EXPECT_FALSE(LineTo(bad, 5, 5));
    EXPECT_FALSE(Polygon(bad, pts, 3));
    EXPECT_FALSE(Ellipse(bad, 0, 0, 5, 5));
    EXPECT_EQ(FillRect(bad, &r, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(TextOut(bad, 0, 0, "x", 1));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 5, 5, bad, 0, 0, SRCCOPY));
    EXPECT_FALSE(SelectObject(bad, GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(bad, LOGPIXELSX), 0);
  }
  // Small values are never GDI objects: USER reads them as system colours.
  for (int i = WHITE_BRUSH; i <= SYSTEM_FIXED_FONT; ++i) {
    // The stock numbers have a gap at 9, so a null result is skipped.
    if (HGDIOBJ s = GetStockObject(i)) {
      EXPECT_GT(s.value, 32) << i;
    }
  }
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(uint16_t(6))), 0);
  HPEN gone = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(gone);
  EXPECT_FALSE(SelectObject(dc, gone));
  EXPECT_FALSE(DeleteObject(gone));
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(gone.value)), 0);
  EXPECT_FALSE(CreateBitmap(-5, 5, 1, 1, nullptr));
  // 2^20 by 2^20 pixels of 4 bytes would need 2^42 bytes, a size that does not fit in 32 bits.
  EXPECT_FALSE(CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr));
  // Huge and negative coordinates draw what falls on the surface, at once.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The width is 4000000000, more than a 32-bit int holds, so the box has to be cut to the surface
  // without that difference overflowing.
  Rectangle(dc, -2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(Count(kBlack), kW * kH);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, -1000000000, 10);
  LineTo(dc, 1000000000, 10);
  EXPECT_EQ(GetPixel(dc, 30, 10), kWhite);
  Ellipse(dc, -1000000000, -1000000000, 1000000000, 1000000000);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // A selected object cannot be deleted.
  HBRUSH b = CreateSolidBrush(0);
  SelectObject(dc, b);
  EXPECT_FALSE(DeleteObject(b));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(b));
}

TEST_F(GdiTest, InvertingCallsUndoThemselves) {
  for (int i = 0; i < 30; ++i) SetPixel(dc, i * 2, i, RGB(i * 8, 255 - i * 8, 77));
  auto before = Pixels();
  HRGN rgn = CreateEllipticRgn(5, 5, 40, 30);
  HBITMAP src_bm = CreateBitmap(16, 16, 1, 32, nullptr);
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old_src = SelectObject(src, src_bm);
  SetPixel(src, 3, 3, RGB(10, 20, 30));
  RECT r{3, 4, 50, 41};
  HPEN xor_pen = CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
  // Each call flips bits by a fixed amount, so the second pass cancels the first. Exclusive or
  // does not depend on order, so it does not matter that the shapes overlap.
  for (int pass = 0; pass < 2; ++pass) {
    DrawFocusRect(dc, &r);
    InvertRect(dc, &r);
    InvertRgn(dc, rgn);
    PatBlt(dc, 10, 10, 20, 7, DSTINVERT);
    BitBlt(dc, 20, 20, 16, 16, src, 0, 0, SRCINVERT);
    HGDIOBJ old = SelectObject(dc, xor_pen);
    // The mode stores NOT (destination XOR pen). A channel of 77 under the pen's 192 becomes 114,
    // and drawing again turns 114 back into 77.
    SetROP2(dc, R2_NOTXORPEN);
    POINT pl[] = {{0, 0}, {60, 30}, {10, 60}};
    Polyline(dc, pl, 3);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, old);
  }
  EXPECT_EQ(Pixels(), before);
  DeleteObject(xor_pen);
  DeleteObject(rgn);
  SelectObject(src, old_src);
  DeleteDC(src);
  DeleteObject(src_bm);
}

TEST_F(GdiTest, MonochromeBitmapsTakeTheNearerOfBlackAndWhite) {
  HBITMAP mono = CreateBitmap(16, 8, 1, 1, nullptr);
  HDC m = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(m, mono);
  RECT left{0, 0, 8, 8}, right{8, 0, 16, 8};
  // Light gray is 192 in each channel and dark gray 64, so they fall on opposite sides of the
  // middle: white on the left, black on the right.
  FillRect(m, &left, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  FillRect(m, &right, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
  EXPECT_EQ(GetPixel(m, 3, 3), kWhite);
  EXPECT_EQ(GetPixel(m, 12, 3), kBlack);
  BITMAP bm;
  GetObject(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidthBytes, 2) << "rows aligned to 16 bits";
  uint8_t bits[16];
  // Eight rows of two bytes make 16. In each row the first byte holds x from 0 to 7 and the second
  // x from 8 to 15.
  EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 16);
  EXPECT_EQ(bits[0], 0xFF) << "the most significant bit is the left pixel";
  EXPECT_EQ(bits[1], 0x00);
  SelectObject(m, old);
  DeleteDC(m);
  DeleteObject(mono);
}

TEST_F(GdiTest, NarrowBoxesFillTheirRowsAndColumnsInsideTheClip) {
  // A box fills x from left to right - 1 and y from top to bottom - 1, the
  // clip box cutting it; one and two pixels wide, tall and short, cut on
  // each side and wholly outside.
  struct Case {
    RECT box, clip;
  } cases[] = {
      {{10, 5, 11, 40}, {0, 0, kW, kH}}, {{10, 5, 12, 40}, {0, 0, kW, kH}},          {{10, 5, 11, 6}, {0, 0, kW, kH}},
      {{10, 5, 11, 40}, {0, 8, kW, 30}}, {{10, 5, 13, 40}, {11, 0, 12, kH}},         {{10, 5, 11, 40}, {11, 0, kW, kH}},
      {{3, 0, 4, kH}, {0, 0, kW, kH}},   {{kW - 1, 20, kW + 5, 22}, {0, 0, kW, kH}},
  };
  const COLORREF red = RGB(255, 0, 0);
  HBRUSH brush = CreateSolidBrush(red);
  for (const Case& c : cases) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HRGN clip = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    SelectClipRgn(dc, clip);
    FillRect(dc, &c.box, brush);
    // The clip goes before the check because GetPixel answers CLR_INVALID outside it, and because
    // the next case has to whiten the whole surface.
    SelectClipRgn(dc, HRGN());
    DeleteObject(clip);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Box and clip are both half-open, and a pixel must lie in both. The box from 10 to 13
        // under a clip from 11 to 12 leaves column 11 alone; the box from 10 to 11 under a clip
        // starting at 11 paints nothing.
        const bool in = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom && x >= c.clip.left &&
                        x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        ASSERT_EQ(GetPixel(dc, x, y), in ? red : kWhite)
            << "box " << c.box.left << "," << c.box.top << "-" << c.box.right << "," << c.box.bottom << " pixel " << x
            << "," << y;
      }
  }
  DeleteObject(brush);
}
