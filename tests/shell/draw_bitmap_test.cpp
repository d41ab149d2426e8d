/*
 * Draws a small picture with DrawBitmapAt into a white 16 x 16 memory bitmap, then probes pixels
 * inside and just outside the target area and tries a null device context and a null bitmap.
 */
#include <gtest/gtest.h>

#include "shell/Messages.h"
#include "win/gdi.h"

TEST(DrawBitmapAt, CopiesTheWholeBitmapAtThePoint) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP target = CreateBitmap(16, 16, 1, 32, nullptr);
  HGDIOBJ old_target = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 16, 16, WHITENESS);

  // A 3 x 2 picture, red with one blue pixel.
  HDC src = CreateCompatibleDC(HDC());
  HBITMAP picture = CreateBitmap(3, 2, 1, 32, nullptr);
  HGDIOBJ old_src = SelectObject(src, picture);
  PatBlt(src, 0, 0, 3, 2, BLACKNESS);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(src, x, y, RGB(255, 0, 0));
  SetPixel(src, 2, 1, RGB(0, 0, 255));
  // A bitmap can be selected into only one device context at a time, so the picture is released
  // here before DrawBitmapAt gets its handle.
  SelectObject(src, old_src);
  DeleteDC(src);

  // The blue pixel at (2, 1) must land at (5 + 2, 7 + 1) = (7, 8). The three white probes touch
  // the right, bottom and left edges.
  EXPECT_TRUE(DrawBitmapAt(dc, 5, 7, picture));
  EXPECT_EQ(GetPixel(dc, 5, 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 7, 8), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 8, 7), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 9), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 4, 7), RGB(255, 255, 255));

  EXPECT_FALSE(DrawBitmapAt(HDC(), 0, 0, picture));
  EXPECT_FALSE(DrawBitmapAt(dc, 0, 0, HBITMAP()));
  // A bitmap can't be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, old_target);
  DeleteDC(dc);
  DeleteObject(picture);
  DeleteObject(target);
}
