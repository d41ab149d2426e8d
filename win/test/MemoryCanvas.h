// A memory DC with a fresh 32-bit colour bitmap selected into it, for tests
// and benchmarks that draw off the screen; freed with the object.
#pragma once

#include "win/gdi.h"

namespace win::test {

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, bool white = false) {
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    old_ = SelectObject(dc, bitmap);
    if (white) {
      RECT all{0, 0, width, height};
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
  }
  ~MemoryCanvas() {
    SelectObject(dc, old_);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc;
  HBITMAP bitmap;

 private:
  HGDIOBJ old_;
};

}  // namespace win::test
