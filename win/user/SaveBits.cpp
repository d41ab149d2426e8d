/*
 * Copies the screen pixels under a window into the window itself and later puts them back, so the
 * area need not be repainted. An empty saved_bits means nothing is saved, and each saved copy can
 * be restored only once.
 */
#include <algorithm>
#include <cstring>

#include "win/gdi/Screen.h"
#include "win/user/Backend.h"
#include "win/user/Internal.h"
#include "win/user/Rect.h"

namespace win::user {

void ScreenChanged(const RECT& r) {
  if (Backend* b = CurrentBackend()) b->Dirty(r);
}

void SaveBitsUnder(Wnd* w) {
  auto s = gdi::Screen();
  RECT screen{0, 0, s.width, s.height};
  RECT wr = ScreenWindowRect(w);
  RECT r;
  w->saved_bits.clear();
  // A window wholly off the screen leaves the buffer empty, which makes the restore answer false.
  if (!IntersectRect(&r, &wr, &screen)) return;
  int cw = r.right - r.left, ch = r.bottom - r.top;
  w->saved_bits.resize(static_cast<size_t>(cw * ch));
  for (int y = 0; y < ch; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.pixels) +
                                                            static_cast<size_t>(r.top + y) * s.stride);
    // Rows are packed without the screen's stride, at four bytes a pixel.
    std::memcpy(&w->saved_bits[static_cast<size_t>(y * cw)], row + r.left, static_cast<size_t>(cw) * 4);
  }
  w->saved_rect = r;
}

bool RestoreBitsUnder(Wnd* w) {
  if (w->saved_bits.empty()) return false;
  auto s = gdi::Screen();
  RECT r = w->saved_rect;
  // Moved out first, so the copy is spent even if the size check below refuses it.
  std::vector<uint32_t> bits = std::move(w->saved_bits);
  w->saved_bits.clear();
  if (r.right > s.width || r.bottom > s.height) return false;
  int cw = r.right - r.left, ch = r.bottom - r.top;
  for (int y = 0; y < ch; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(s.pixels) +
                                                static_cast<size_t>(r.top + y) * s.stride);
    std::memcpy(row + r.left, &bits[static_cast<size_t>(y * cw)], static_cast<size_t>(cw) * 4);
  }
  ScreenChanged(r);
  return true;
}

}  // namespace win::user
