// The pixel stage every drawing call ends in: spans and pixels, clipped to
// the DC's drawable region, painted with a pen colour or a brush through the
// DC's ROP2. Coordinates are device pixels of the DC.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "win/gdi/Dc.h"
#include "win/gdi/Region.h"

namespace win::gdi {

// A colour as a pixel value of the DC's surface.
uint32_t ResolveColor(const Dc& dc, COLORREF c);

struct Paint {
  bool none = true;        // paints nothing
  bool solid = true;
  uint32_t color = 0;
  std::array<uint32_t, 64> cells{};
  uint64_t painted = ~0ull;  // bit y*8+x: the cell is painted
  POINT org{0, 0};
};

Paint BrushPaint(const Dc& dc, HBRUSH brush);
Paint ColorPaint(uint32_t color);

class Painter {
 public:
  explicit Painter(Dc& dc);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool Active() const { return surface_ != nullptr && !clip_empty_; }
  // The drawable box in device coordinates of the DC.
  const RECT& ClipBox() const { return dev_clip_box_; }

  void SetRop(int rop2) { rop_ = rop2; }
  int Rop() const { return rop_; }
  // For painters that write rows themselves: the 32-bit surface when the
  // clip is its one box (else null), device to surface offset, and the
  // report of what they painted (surface pixels).
  Surface* DirectSurface() const { return Active() && clip_simple_ && surface_->bpp == 32 ? surface_ : nullptr; }
  POINT SurfaceOffset() const { return origin_; }
  void MarkPainted(int x0, int y0, int x1, int y1) { Touch(x0, y0, x1, y1); }
  void FillSpan(int y, int x0, int x1, const Paint& paint);
  // The same as FillSpan for each, in order.
  void FillSpans(const std::vector<Span>& spans, const Paint& paint);
  // The same as FillSpan for rows r.top .. r.bottom - 1.
  void FillBox(const RECT& r, const Paint& paint);
  void Pixel(int x, int y, uint32_t color);
  bool Visible(int x, int y) const;

 private:
  void RawSpan(int y, int x0, int x1, const Paint& paint);
  void Touch(int x0, int y0, int x1, int y1);

  Dc& dc_;
  Surface* surface_;
  int rop_;
  POINT origin_;
  bool clip_empty_ = false;
  bool clip_simple_ = true;
  RECT clip_box_{};       // surface pixels
  RECT dev_clip_box_{};   // device pixels
  const pixman_box32_t* boxes_ = nullptr;
  int box_count_ = 0;
  RECT dirty_{0, 0, 0, 0};
  bool dirty_any_ = false;
};

void PaintRegion(Painter& p, const Region& r, const Paint& paint);

// Reports drawing on a surface (the screen hooks it).
void NotifyDrawn(const Surface* surface, const RECT& rect);

}  // namespace win::gdi
