/*
 * Gives each test a fresh drawing surface and reads it back with GetPixel; the counts are taken
 * before anything is created, so a test must delete its own pens and brushes.
 */
#pragma once

#include <gtest/gtest.h>

#include "win/gdi.h"

// A memory DC on a white colour bitmap; the GDI census must be back where it
// started when the test ends.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    objects_ = win::GdiObjectCount();
    dcs_ = win::DcCount();
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    old_bitmap = HBITMAP(SelectObject(dc, bitmap));
    RECT all{0, 0, kW, kH};
    // The bitmap was created without initial bits, so this fill sets the known starting colour.
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    // Deselects the bitmap first, as GDI does not delete one still selected into a DC.
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(win::GdiObjectCount(), objects_);
    EXPECT_EQ(win::DcCount(), dcs_);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }
  // Row by row: (x, y) lands at y * kW + x, so (3, 2) is at 131.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> v;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) v.push_back(GetPixel(dc, x, y));
    return v;
  }

  static constexpr int kW = 64, kH = 64;
  static constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0;
  HDC dc;
  HBITMAP bitmap, old_bitmap;
  size_t objects_ = 0, dcs_ = 0;
};
