#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "base/FillBitmaps.h"
#include "win/gdi.h"
#include "win/test/TraceDc.h"
#include "win/user/MessageBox.h"

// A white memory bitmap made the drawing layer's output; the GDI census must
// be back where it started, and no warning box shown, when the test ends.
class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(200, 200); }
  void TearDown() override { Close(); }

  void Open(int w, int h) {
    static bool loaded = LoadFillBitmaps() > 0;
    (void)loaded;
    w_ = w, h_ = h;
    objects_ = win::GdiObjectCount();
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old_bitmap = HBITMAP(SelectObject(dc, bitmap));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    Begin(dc);
  }
  // Makes `out` the output and starts a drawing pass on it.
  static void Begin(HDC out) {
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = out;
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxBeginDrawing(0);
  }
  void Close() {
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxFreeDrawingTools();
    AppDrawContext() = DrawContext{};
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(win::GdiObjectCount(), objects_);
    EXPECT_EQ(boxes.Boxes().size(), expected_boxes);
  }
  // 1 logical unit per pixel, y up, (0, 0) at pixel (ox, oy).
  void PixelsYUp(int ox, int oy) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, -1);
    SetViewportExt(dc, 1, 1);
    SetViewportOrg(dc, ox, oy);
  }
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return CLR_INVALID;
    if (bits_.empty()) Read();
    uint32_t p = bits_[size_t(y) * w_ + x] & 0xFFFFFF;
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Call after drawing, before reading pixels.
  void Fresh() { bits_.clear(); }
  // The 64-bit FNV-1a of the pixels' 0xRRGGBB words, row by row, low byte
  // first: a golden value pins a whole picture.
  uint64_t PixelChecksum() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const COLORREF c = At(x, y);
        const uint32_t word = (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
        for (int b = 0; b < 4; ++b) {
          h ^= (word >> (8 * b)) & 0xFF;
          h *= 0x100000001b3ull;
        }
      }
    return h;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += At(x, y) == c;
    return n;
  }

  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  HDC dc;
  HBITMAP bitmap, old_bitmap;
  win::test::MessageBoxRecorder boxes;
  size_t expected_boxes = 0;  // warning boxes the test expects

 private:
  void Read() const {
    bits_.resize(size_t(w_) * h_);
    GetBitmapBits(bitmap, static_cast<LONG>(bits_.size() * 4), bits_.data());
  }
  int w_ = 0, h_ = 0;
  size_t objects_ = 0;
  mutable std::vector<uint32_t> bits_;
};

// The same, drawing on a 400-pixel trace page that records every GDI call.
class TraceTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Begin(trace.hdc());
  }
  void TearDown() override {
    GfxFreeDrawingTools();
    GfxTest::TearDown();
  }
  win::test::TraceDc trace{400, 400};
};
