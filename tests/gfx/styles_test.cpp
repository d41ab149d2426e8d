/*
 * Checks line and fill styles, their 32-byte records, the pools that share them by index, and the
 * pattern brushes built for shades and fills. The style tests turn arguments or records into a
 * LineStyle and compare fields or raw bytes. The pool tests add entries, then look them up by the
 * index the add returned, so equal indexes mean a shared entry. The brush tests paint an 8 by 8
 * memory bitmap and read pixels back, which needs the brush and bitmap selected first and
 * deselected before they are deleted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/BorderStyles.h"
#include "gfx/DashMasks.h"
#include "gfx/FillStylePool.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "base/ShadePool.h"
#include "base/FillBitmaps.h"
#include "win/gdi.h"

TEST(GfxStyles, DefaultRecordsAreByteExact) {
  // Comparing raw memory pins the field order and any filler bytes too, so a field that moves or a
  // byte left unset fails here.
  LineStyleRecord line;
  DefaultLineStyleRecord(&line);
  const uint8_t wantLine[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 32, 1, 0x35, 0, 20, 0, 10, 0,
                                0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0,    0,  0, 0,    0, 0,  0, 0,  0};
  EXPECT_EQ(std::memcmp(&line, wantLine, 32), 0);
  FillStyleRecord fill;
  DefaultFillStyleRecord(&fill);
  const uint8_t wantFill[32] = {0, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xA0, 0x05, 0, 0,
                                0xA0, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&fill, wantFill, 32), 0);
  // A style read from the default record writes it back unchanged.
  LineStyle s;
  LineStyleFromRecord(line, &s);
  LineStyleRecord again;
  LineStyleToRecord(&again, &s);
  EXPECT_EQ(std::memcmp(&again, &line, 32), 0);
}

TEST(GfxStyles, DashMasksExpandRepeatAndNamePenStyles) {
  EXPECT_EQ(ExpandDashMask(0xCC, 8), 0xCCCCCCCCu);
  EXPECT_EQ(ExpandDashMask(0x80, 1), 0xFFFFFFFFu);
  // The pattern is read from the top bit of the byte. 0xA0 with period 3 keeps 101, and
  // 101101101... cut at 32 bits is 0xB6DB6DB6. In the line above, period 1 keeps just the leading
  // 1 of 0x80, which gives all ones.
  EXPECT_EQ(ExpandDashMask(0xA0, 3), 0xB6DB6DB6u);
  // This one takes the low bits instead: the low 12 bits of 0xF0F0 are 0x0F0, and 0F0 0F0 0F fills
  // 32 bits.
  EXPECT_EQ(RepeatDashMask(0xF0F0, 12), 0x0F00F00Fu);
  EXPECT_EQ(DashMaskToPenStyle(0x33), 1);
  EXPECT_EQ(DashMaskToPenStyle(0x0F), 0);
  EXPECT_EQ(DashMaskToPenStyle(0), 5);
  // Going from pen style to mask and back must lose nothing for styles 0 to 5, so no two of them
  // may share a mask.
  for (int style = 0; style <= 5; ++style) EXPECT_EQ(DashMaskToPenStyle(DashMaskForPenStyle(style)), style);
}

TEST(GfxStyles, WidthsFitTheResolutionAndThePeriod) {
  struct Case {
    int width, period, res;
    int device, draw;
  } cases[] = {
      {20, 1, 96, 1, 20}, {20, 3, 96, 3, 45}, {100, 2, 96, 6, 100}, {100, 4, 96, 8, 120}, {0, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    LineStyle s;
    LineStyleInit(0xFF, 0x80, c.width, c.period, 0, 0, 1, 2, 2, 1, c.res, c.res, &s);
    EXPECT_EQ(s.deviceWidth, c.device) << c.width << "/" << c.period;
    EXPECT_EQ(s.drawWidth, c.draw) << c.width << "/" << c.period;
  }
}

TEST(GfxStyles, RecordsFromFilesKeepSoundPeriodsAndWidths) {
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  r.period = 0;
  // The stored width is read as a signed 16-bit value, so 0x8000 is -32768 and is raised to 0. The
  // period is held between 1 and 32, as the cases 0 and 200 show.
  r.width = 0x8000;  // negative as a width
  LineStyle s;
  LineStyleFromRecord(r, &s);
  EXPECT_EQ(s.period, 1);
  EXPECT_EQ(s.width, 0);
  r.period = 200;
  LineStyleFromRecord(r, &s);
  EXPECT_EQ(s.period, 32);
  // Cross mask 0x80 with period 1 is stored as all ones and reads back as 0xFF.
  LineStyleInit(0xFF, 0x80, 20, 1, 0, 0, 1, 2, 2, 1, 96, 96, &s);
  LineStyleToRecord(&r, &s);
  EXPECT_EQ(r.crossMask, 0xFFFFFFFFu);
  LineStyleFromRecord(r, &s);
  EXPECT_EQ(s.crossMask, 0xFF);
}

TEST(GfxPools, FindOrAddIgnoresWhatThePoolDoesNotCompare) {
  LineStylePool pool;
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  int first = LineStylePoolAddRecord(r, &pool);
  // Neither the miter limit nor the mask bit count takes part in the comparison, so the first
  // entry is returned. The colour does, and changing it appends a new entry.
  r.miterLimit = 3;
  r.maskBits = 8;
  EXPECT_EQ(LineStylePoolAddRecord(r, &pool), first);
  r.color = RGB(1, 0, 0);
  EXPECT_EQ(LineStylePoolAddRecord(r, &pool), first + 1);
  int two = LineStylePoolFindOrAdd(2, 0, 15, 0, &pool);
  LineStyle* s = GetArrayElement(two, &pool);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->crossMask, 0xAA);
  EXPECT_EQ(s->period, 3);
  EXPECT_EQ(s->dashMask, 0xFF);
  // The same arguments must find the entry that was just made, even though its masks and period
  // were derived from them.
  EXPECT_EQ(LineStylePoolFindOrAdd(2, 0, 15, 0, &pool), two);
  // Both ends of the index range are checked: -1 and Count() give null rather than an element.
  EXPECT_EQ(GetArrayElement(-1, &pool), nullptr);
  EXPECT_EQ(GetArrayElement(pool.Count(), &pool), nullptr);

  FillStylePool fills;
  FillStyleRecord f;
  DefaultFillStyleRecord(&f);
  int a = FillStylePoolAddRecord(f, &fills);
  f.flags |= 0x04;  // a picture placement flag
  // Adding by record compares more of the flags than bit 0, so the extra 0x04 makes a second
  // entry. Both entries now agree in what find-or-add looks at, and the earlier one is returned.
  EXPECT_NE(FillStylePoolAddRecord(f, &fills), a);
  int b = FillStylePoolFindOrAdd(0, 0, 0, RGB(255, 255, 255), 1, &fills);
  EXPECT_EQ(b, a) << "find-or-add looks at flag bit 0 only";
}

TEST(GfxPools, WritersEmitOneRecordPerStyleAndStopAtAFailedWrite) {
  LineStylePool pool;
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  LineStylePoolAddRecord(r, &pool);
  r.width = 45;
  LineStylePoolAddRecord(r, &pool);
  struct Sink {
    std::vector<uint8_t> bytes;
    int failAfter = -1;
  } sink;
  // Returns 1 for a write that succeeded and 0 for one that failed. failAfter is the number of
  // writes still allowed; starting at -1 it moves away from 0, so the writes in the first pass all
  // succeed.
  auto write = [](void* stream, const void* buf, long len, int) -> int {
    auto* s = static_cast<Sink*>(stream);
    if (s->failAfter == 0) return 0;
    --s->failAfter;
    s->bytes.insert(s->bytes.end(), static_cast<const uint8_t*>(buf), static_cast<const uint8_t*>(buf) + len);
    return 1;
  };
  long size = 0;
  EXPECT_EQ(WriteLineStylePool(write, &sink, &size, 0, &pool), 1);
  EXPECT_EQ(size, 64);
  // The second record starts at byte 32 and its width is at offset 12, low byte first, so 45 shows
  // up there.
  EXPECT_EQ(sink.bytes[32 + 12], 45);
  // One write is allowed, so the first record goes out, the second fails, and the pool writer must
  // report 0. The null size pointer shows that the byte count is optional.
  sink.failAfter = 1;
  EXPECT_EQ(WriteLineStylePool(write, &sink, nullptr, 0, &pool), 0);
}

TEST(GfxPools, DominantBorderFollowsTheRanking) {
  LineStylePool pool;
  int thin = LineStylePoolFindOrAddPreset(1, 0, 96, 96, &pool);
  int thick = LineStylePoolFindOrAddPreset(3, 0, 96, 96, &pool);
  int thick2 = LineStylePoolFindOrAddPreset(3, 1, 96, 96, &pool);
  int thin2 = LineStylePoolFindOrAddPreset(1, 2, 96, 96, &pool);
  int dotted = LineStylePoolFindOrAddPreset(5, 0, 96, 96, &pool);
  int none = LineStylePoolFindOrAddPreset(0, 0, 96, 96, &pool);
  EXPECT_EQ(LineStylePoolFindOrAddPreset(3, 0, 96, 96, &pool), thick);
  EXPECT_EQ(ChooseDominantBorder(thin, thick, &pool), thick);
  // Among presets with the same first argument the second decides, and not by plain size: 0 wins
  // over 1 here, while 2 wins over 0 in the next line.
  EXPECT_EQ(ChooseDominantBorder(thick, thick2, &pool), thick);
  EXPECT_EQ(ChooseDominantBorder(thin, thin2, &pool), thin2);
  EXPECT_EQ(ChooseDominantBorder(dotted, none, &pool), dotted);
  // An index outside the pool, below or above, loses to a valid one.
  EXPECT_EQ(ChooseDominantBorder(-1, dotted, &pool), dotted);
  EXPECT_EQ(ChooseDominantBorder(thin, 99, &pool), thin);
  LineStyle* dbl = GetArrayElement(LineStylePoolFindOrAddPreset(4, 0, 96, 96, &pool), &pool);
  EXPECT_EQ(dbl->period, 3);
  EXPECT_EQ(dbl->drawWidth, 3) << "45 twips at 96 dpi";
}

TEST(GfxPools, ShadesCutFromTheStripAndPastItGivePatternZero) {
  ShadePool pool;
  int a = ShadePoolFindOrAdd(8, 0, 7, 1, &pool);
  ASSERT_GE(a, 0);
  EXPECT_EQ(ShadePoolFindOrAdd(8, 0, 7, 1, &pool), a);
  EXPECT_NE(ShadePoolFindOrAdd(8, 0, 7, 0, &pool), a) << "opaque is another shade";
  ShadeEntry* e = ShadePoolAt(a, &pool);
  ASSERT_TRUE(e && e->brush);
  EXPECT_EQ(e->bkMode, TRANSPARENT);
  // Paint the checkerboard shade 8 (55 AA ...) opaque in black on white.
  HDC dc = CreateCompatibleDC(HDC());
  // A new memory DC holds a 1 by 1 monochrome bitmap, so a 32-bit bitmap is selected to give the
  // pixels room and real colours.
  HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  ShadeEntry* opaque = ShadePoolAt(ShadePoolFindOrAdd(8, 0, 7, 0, &pool), &pool);
  ApplyShadeToDC(dc, opaque);
  PatBlt(dc, 0, 0, 8, 8, PATCOPY);
  // GDI paints the 0 bits of a monochrome pattern in the text colour and the 1 bits in the
  // background colour. 0x55 is 0101 0101, so pixel 0 is foreground and pixel 1 background.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "row 55: bit 7 clear is the foreground";
  EXPECT_EQ(GetPixel(dc, 1, 0), opaque->backColor);
  HBRUSH past = CreateFillPatternBrush(63);
  ASSERT_TRUE(past) << "a pattern past the strip is shade 0";
  // The DC keeps the colours that ApplyShadeToDC set, which is why the result can be compared with
  // opaque->backColor.
  SelectObject(dc, past);
  PatBlt(dc, 0, 0, 8, 8, PATCOPY);
  EXPECT_EQ(GetPixel(dc, 3, 3), opaque->backColor) << "shade 0 is all background";
  // GDI does not delete a brush while it is selected, so a stock brush takes its place first.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  DeleteObject(past);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST(GfxStyles, FillBitmapsLoadAndPaintTheirTwoColours) {
  LoadFillBitmaps();
  // Valid bitmap indexes run from 0 to 19, and 20 is the first that must give nothing.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(FillBitmap(i)) << i;
  EXPECT_FALSE(FillBitmap(20));
  EXPECT_FALSE(FillBitmap(255));
  // Pattern 12, first row 66: 0110 0110.
  HBRUSH b = CreateTwoColorPatternBrush(12, RGB(0, 0, 255), RGB(255, 255, 0));
  ASSERT_TRUE(b);
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  HGDIOBJ oldBrush = SelectObject(dc, b);
  PatBlt(dc, 0, 0, 8, 8, PATCOPY);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255)) << "0 bits are the foreground";
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 255));
  EXPECT_FALSE(CreateTwoColorPatternBrush(40, 0, 0)) << "no bitmap, no brush";
  // The old brush goes back before b is deleted, and the old bitmap before bm.
  SelectObject(dc, oldBrush);
  DeleteObject(b);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}
