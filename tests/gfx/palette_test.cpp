/*
 * Checks how colours turn into palette indexes. Without a palette a colour passes through
 * unchanged; with one, the standard entries come first, added colours follow up to 256, and
 * shrinking goes back to the standard ones. The last test uses the application's palette, which
 * the drawing calls share, and follows a ramp colour from the palette through the brush to the
 * device. That palette outlives the test, so it is taken out of use and destroyed at the end.
 */
#include "tests/gfx/Fixture.h"

#include "gfx/AppPalette.h"
#include "gfx/Gradient.h"
#include "win/test/PaletteDevice.h"

TEST(GfxPalette, TrueColourScreensHaveNoPalette) {
  CAppPalette pal;
  PaletteCreate(&pal);
  EXPECT_FALSE(pal.palette);
  EXPECT_EQ(PaletteIndexForColor(RGB(1, 2, 3), &pal), RGB(1, 2, 3));
  EXPECT_FALSE(PaletteSelect(HDC(), false, &pal));
  EXPECT_FALSE(IsPaletteDevice(HDC(), &pal));
}

TEST(GfxPalette, StandardColoursNearestIndexesAndAddedColours) {
  win::test::PaletteDevice device(16, 16);
  CAppPalette pal;
  PaletteCreate(&pal, device.hdc());
  ASSERT_TRUE(pal.palette);
  // Nine rows of 13 entries; the index checks below count row * 13 + column.
  EXPECT_EQ(pal.baseCount, 117);
  EXPECT_EQ(pal.usedCount, 117);
  EXPECT_TRUE(IsPaletteDevice(device.hdc(), &pal));
  // Row 8 of the standard colours starts with white; exact colours map to their entry.
  EXPECT_EQ(PaletteIndexForColor(RGB(255, 255, 255), &pal), PALETTEINDEX(8 * 13));
  EXPECT_EQ(PaletteIndexForColor(RGB(255, 0, 0), &pal), PALETTEINDEX(4 * 13 + 1)) << "hue 0 at full saturation";
  EXPECT_EQ(PaletteIndexForColor(PALETTEINDEX(5), &pal), PALETTEINDEX(5)) << "already an index";
  COLORREF near = PaletteIndexForColor(RGB(250, 2, 3), &pal);
  EXPECT_EQ(near, PALETTEINDEX(4 * 13 + 1));

  std::vector<COLORREF> ramp(128);
  for (int i = 0; i < 128; ++i) ramp[i] = RGB(i, 7, 200);
  // Set by hand to leave 56 free entries. Colour i of the ramp goes to entry 200 + i, so entry 255
  // has a red of 55.
  pal.usedCount = 200;
  ASSERT_TRUE(PaletteAddColors(ramp.data(), 128, false, &pal));
  EXPECT_EQ(pal.usedCount, 256) << "56 added, then the palette is full";
  EXPECT_EQ(pal.colors[255][0], 55);
  EXPECT_FALSE(PaletteAddColors(ramp.data(), 1, false, &pal));
  // The 16 colours replace entries 240 to 255, which puts ramp colour 3 at 243. The same colour is
  // still at 203 from the first call, and the lookup returns the lower index.
  EXPECT_TRUE(PaletteAddColors(ramp.data(), 16, true, &pal)) << "making room overwrites the newest";
  EXPECT_EQ(pal.usedCount, 256);
  EXPECT_EQ(pal.colors[243][0], 3);
  EXPECT_EQ(PaletteIndexForColor(RGB(3, 7, 200), &pal), PALETTEINDEX(203)) << "the first entry of the colour";
  EXPECT_TRUE(PaletteShrink(&pal));
  EXPECT_EQ(pal.usedCount, 117);
  EXPECT_FALSE(PaletteAddColors(ramp.data(), 0, false, &pal));
  EXPECT_FALSE(PaletteAddColors(ramp.data(), 257, false, &pal));
}

TEST_F(GfxTest, RampsAreAddedOnceInEitherOrderAndBrushesUsePaletteIndexes) {
  win::test::PaletteDevice device(64, 64);
  PaletteCreate(&AppPalette(), device.hdc());
  ASSERT_TRUE(AppPalette().palette);
  Begin(device.hdc());
  EXPECT_EQ(GfxBeginDrawing(1), 1);
  EXPECT_TRUE(AppDrawContext().paletteInUse);
  EXPECT_EQ(PaletteAddRamp(RGB(255, 0, 0), RGB(0, 0, 255), 64), 1);
  int used = AppPalette().usedCount;
  EXPECT_EQ(used, 117 + 64);
  EXPECT_EQ(PaletteAddRamp(RGB(255, 0, 0), RGB(0, 0, 255), 64), 1);
  // The ends are swapped and the steps halved, yet the ramp already there serves.
  EXPECT_EQ(PaletteAddRamp(RGB(0, 0, 255), RGB(255, 0, 0), 32), 1);
  EXPECT_EQ(AppPalette().usedCount, used) << "found again, nothing added";
  EXPECT_EQ(PaletteAddRamp(RGB(0, 0, 255), RGB(255, 0, 0), 0), 0);
  // A brush of a ramp colour is the palette entry, and the device shows the colour.
  COLORREF mid = BlendColor(RGB(255, 0, 0), RGB(0, 0, 255), 20, 64);
  GfxSetFillColor(mid);
  // Makes the brush without drawing anything, so that its colour can be read.
  GfxRealizeTools();
  LOGBRUSH lb{};
  GetObject(AppDrawState().brush, sizeof lb, &lb);
  COLORREF color = lb.lbColor;
  EXPECT_EQ(color, PALETTEINDEX(117 + 20));
  RECT r{0, 0, 8, 8};
  FillRect(device.hdc(), &r, AppDrawState().brush);
  EXPECT_EQ(GetPixel(device.hdc(), 2, 2), mid);
  PaletteResetRamps();
  EXPECT_EQ(AppPalette().usedCount, 117);
  EXPECT_FALSE(*AppRampList());
  // The order matters: the brush that refers to the palette goes first, then the palette leaves
  // the device context, and only then is it destroyed.
  GfxFreeDrawingTools();
  SelectPalette(device.hdc(), HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
  PaletteDestroy(&AppPalette());
  Begin(dc);
  // Suppressed palettes are not selected.
  SetPaletteSuppressed(1);
  EXPECT_EQ(GfxBeginDrawing(0), 0);
  // The setting is global and would otherwise reach later tests.
  SetPaletteSuppressed(0);
}
