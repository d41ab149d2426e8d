#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "win/gdi.h"
#include "win/kernel/Memory.h"

// A memory DC on a white colour bitmap; the GDI objects, DCs and blocks must
// be back where they started when the test ends.
class MetaTest : public ::testing::Test {
 public:
  static constexpr int kW = 160, kH = 120;
  void SetUp() override {
    objects_ = win::GdiObjectCount();
    dcs_ = win::DcCount();
    blocks_ = win::GlobalBlockCount();
  }
  void TearDown() override {
    EXPECT_EQ(win::GdiObjectCount(), objects_);
    EXPECT_EQ(win::DcCount(), dcs_);
    EXPECT_EQ(win::GlobalBlockCount(), blocks_);
  }

  struct Canvas {
    Canvas() {
      dc = CreateCompatibleDC(HDC());
      bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
      old = HBITMAP(SelectObject(dc, bitmap));
      RECT all{0, 0, kW, kH};
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    // Every device pixel, whatever mapping and clip a picture left.
    std::vector<COLORREF> Pixels() const {
      SaveDC(dc);
      SetMapMode(dc, MM_TEXT);
      SetWindowOrg(dc, 0, 0);
      SetViewportOrg(dc, 0, 0);
      SelectClipRgn(dc, HRGN());
      std::vector<COLORREF> v;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) v.push_back(GetPixel(dc, x, y));
      RestoreDC(dc, -1);
      return v;
    }
    int Count(COLORREF c) const {
      int n = 0;
      for (COLORREF p : Pixels()) n += p == c;
      return n;
    }
    HDC dc;
    HBITMAP bitmap, old;
  };

  size_t objects_ = 0, dcs_ = 0, blocks_ = 0;
};
