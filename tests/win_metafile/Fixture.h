#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "win/gdi.h"
#include "win/kernel/Memory.h"
#include "win/test/MemoryCanvas.h"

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

  struct Canvas : win::test::MemoryCanvas {
    Canvas() : MemoryCanvas(kW, kH, true) {}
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
  };

  size_t objects_ = 0, dcs_ = 0, blocks_ = 0;
};
