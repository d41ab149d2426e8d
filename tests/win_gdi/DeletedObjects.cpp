// What a deleted pen or brush leaves behind: nothing its handle still
// reaches, and nothing a tool made after it inherits.
#include "tests/win_gdi/Fixture.h"

TEST_F(GdiTest, ToolsMadeAfterADeletionStartFromNothing) {
  HBRUSH hatched = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  HPEN dashed = CreatePen(PS_DASH, 7, RGB(0, 255, 0));
  ASSERT_TRUE(DeleteObject(hatched));
  ASSERT_TRUE(DeleteObject(dashed));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 255));
  HPEN plain = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));

  EXPECT_FALSE(DeleteObject(hatched)) << "the old handle reaches nothing";
  EXPECT_EQ(GetObject(dashed, 0, nullptr), 0);
  EXPECT_EQ(GetObjectType(hatched), 0u);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(solid, sizeof lb, &lb), int{sizeof lb});
  const int brushStyle = lb.lbStyle, hatch = lb.lbHatch;  // packed: copy the fields out
  const COLORREF brushColor = lb.lbColor;
  EXPECT_EQ(brushStyle, BS_SOLID);
  EXPECT_EQ(hatch, 0);
  EXPECT_EQ(brushColor, RGB(0, 0, 255));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(plain, sizeof lp, &lp), int{sizeof lp});
  const int penStyle = lp.lopnStyle, width = lp.lopnWidth.x;
  EXPECT_EQ(penStyle, PS_SOLID);
  EXPECT_EQ(width, 0);

  // Every pixel of a fill takes the new brush's colour: no hatch is left.
  RECT box{0, 0, 16, 16};
  FillRect(dc, &box, solid);
  int blue = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) blue += GetPixel(dc, x, y) == RGB(0, 0, 255);
  EXPECT_EQ(blue, 256);
  EXPECT_TRUE(DeleteObject(solid));
  EXPECT_TRUE(DeleteObject(plain));
}
