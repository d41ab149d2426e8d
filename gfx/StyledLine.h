// Lines drawn with a LineStyle in software: widths, mitred and rounded
// joins, caps, dashes whose phase runs across vertices, and cross-mask strips.
#pragma once

#include "gfx/LineStyle.h"

int StyledPolyline(HDC hdc, const POINT* points, int count, LineStyle* style);
void StyledLineMoveTo(HDC hdc, int x, int y, LineStyle* style);
void StyledLineLineTo(HDC hdc, int x, int y, LineStyle* style);
void StyledLineFinish(HDC hdc, LineStyle* style);
void StyledLineClose(HDC hdc, LineStyle* style);
void StyledLineDot(HDC hdc, int x, int y, LineStyle* style);

// While one is open on a raster DC, the solid one-pixel lines of its style
// that StyledPolyline draws there are kept and drawn as one DrawPolylines
// call when it closes (or before any other line): the same pixels in the
// same order, without the selections and DC calls each line takes. A path's
// stroke opens one around its sub-paths.
class HairlineGather {
 public:
  HairlineGather(HDC dc, LineStyle* style);
  ~HairlineGather();
  HairlineGather(const HairlineGather&) = delete;
  HairlineGather& operator=(const HairlineGather&) = delete;

  // What the open gather on `dc` holds is drawn unless more lines of this
  // style with the same tools may join it.
  static void Before(HDC dc, const LineStyle* style);
  // The open gather taking this line of two or more points, or null (after
  // drawing what it held).
  static HairlineGather* For(HDC dc, LineStyle* style);
  void Add(const POINT* points, int count);

 private:
  void Flush();

  static thread_local HairlineGather* current_;
  HDC dc_;
  LineStyle* style_;
  HairlineGather* outer_;
  bool active_;
  POINT end_{};
};
