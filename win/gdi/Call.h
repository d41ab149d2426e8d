// The GDI calls a recorder sees (the metafile recorder, the trace device),
// each with its arguments in the call's own types. The list below is the one
// place a call is named: a recorder switches over `Op` with no default, so a
// call added here and forgotten there does not compile.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "win/gdi.h"

namespace win::gdi {

struct Dc;

// The argument shapes.
namespace args {
struct None {};
struct Value {  // a mode, an alignment, an extra, a saved state
  int value;
};
struct Color {
  COLORREF color;
};
struct Pair {  // a point, an origin, an extent, an offset
  int x, y;
};
struct Justify {
  int extra, breaks;
};
struct Scale {
  int xnum, xdenom, ynum, ydenom;
};
struct Box {
  RECT rect;
};
struct Rounded {
  RECT rect;
  int width, height;  // of the corner ellipse
};
struct Sector {  // Arc, Pie, Chord: the bounding box and the radial points
  RECT rect;
  POINT start, end;
};
struct Pixel {
  int x, y;
  COLORREF color;
};
struct Select {
  HGDIOBJ object;
};
struct Clip {
  HRGN region;  // null: no clip
};
struct PaintRegion {  // FillRgn, FrameRgn (with the frame's size), InvertRgn
  HRGN region;
  HBRUSH brush;
  int width, height;
};
struct Points {
  std::span<const POINT> points;
};
struct Polygons {
  std::span<const POINT> points;  // every polygon's, one after another
  std::span<const int> counts;
};
struct Text {
  int x, y;
  std::string_view text;
};
struct ExtText {
  int x, y;
  UINT options;
  const RECT* rect;  // may be null
  std::string_view text;
  const int* dx;  // null, or one width per character
};
struct Formatted {  // DrawText
  RECT rect;
  UINT format;
  std::string_view text;
};
struct BrushBox {  // FillRect, FrameRect
  RECT rect;
  HBRUSH brush;
};
struct Blit {  // BitBlt, StretchBlt, PatBlt (no source)
  int x, y, w, h;
  HDC source;
  int sx, sy, sw, sh;
  DWORD rop;
};
struct DibBlit {  // StretchDIBits, SetDIBitsToDevice
  int x, y, w, h, sx, sy, sw, sh;
  DWORD rop;
  UINT start, lines;
  const BITMAPINFO* info;  // the header and colour table, checked by the call
  const void* bits;        // the rows given
};
struct Escape {
  int escape, size;
  const void* in;
};
}  // namespace args

// Every recorded call with its argument shape.
#define QDV_GDI_CALLS(X)           \
  X(SaveDC, None)                  \
  X(RestoreDC, Value)              \
  X(SelectObject, Select)          \
  X(SelectPalette, Select)         \
  X(RealizePalette, None)          \
  X(SetTextColor, Color)           \
  X(SetBkColor, Color)             \
  X(SetTextAlign, Value)           \
  X(SetTextCharacterExtra, Value)  \
  X(SetTextJustification, Justify) \
  X(SetBkMode, Value)              \
  X(SetROP2, Value)                \
  X(SetPolyFillMode, Value)        \
  X(SetStretchBltMode, Value)      \
  X(SetBrushOrg, Pair)             \
  X(SetMapMode, Value)             \
  X(SetWindowOrg, Pair)            \
  X(SetWindowExt, Pair)            \
  X(SetViewportOrg, Pair)          \
  X(SetViewportExt, Pair)          \
  X(OffsetWindowOrg, Pair)         \
  X(OffsetViewportOrg, Pair)       \
  X(ScaleWindowExt, Scale)         \
  X(ScaleViewportExt, Scale)       \
  X(SelectClipRgn, Clip)           \
  X(IntersectClipRect, Box)        \
  X(ExcludeClipRect, Box)          \
  X(OffsetClipRgn, Pair)           \
  X(MoveTo, Pair)                  \
  X(LineTo, Pair)                  \
  X(Polyline, Points)              \
  X(Rectangle, Box)                \
  X(RoundRect, Rounded)            \
  X(Ellipse, Box)                  \
  X(Arc, Sector)                   \
  X(Pie, Sector)                   \
  X(Chord, Sector)                 \
  X(Polygon, Points)               \
  X(PolyPolygon, Polygons)         \
  X(SetPixel, Pixel)               \
  X(FillRect, BrushBox)            \
  X(FrameRect, BrushBox)           \
  X(InvertRect, Box)               \
  X(DrawFocusRect, Box)            \
  X(FillRgn, PaintRegion)          \
  X(FrameRgn, PaintRegion)         \
  X(InvertRgn, PaintRegion)        \
  X(TextOut, Text)                 \
  X(ExtTextOut, ExtText)           \
  X(DrawText, Formatted)           \
  X(BitBlt, Blit)                  \
  X(StretchBlt, Blit)              \
  X(PatBlt, Blit)                  \
  X(StretchDIBits, DibBlit)        \
  X(SetDIBitsToDevice, DibBlit)    \
  X(Escape, Escape)

enum class Op : uint8_t {
#define QDV_GDI_OP(name, shape) name,
  QDV_GDI_CALLS(QDV_GDI_OP)
#undef QDV_GDI_OP
};

// The call's name as the program writes it ("LineTo").
const char* OpName(Op op);

using Args =
    std::variant<args::None, args::Value, args::Color, args::Pair, args::Justify, args::Scale, args::Box, args::Rounded,
                 args::Sector, args::Pixel, args::Select, args::Clip, args::PaintRegion, args::Points, args::Polygons,
                 args::Text, args::ExtText, args::Formatted, args::BrushBox, args::Blit, args::DibBlit, args::Escape>;

// The argument shape of each call.
template <Op>
struct ArgsOf;
#define QDV_GDI_ARGS(name, shape) \
  template <>                     \
  struct ArgsOf<Op::name> {       \
    using type = args::shape;     \
  };
QDV_GDI_CALLS(QDV_GDI_ARGS)
#undef QDV_GDI_ARGS

// A call made on a DC; `args` holds the shape its op has.
struct Call {
  Op op;
  Args args;
  template <class Shape>
  const Shape& Get() const {
    return std::get<Shape>(args);
  }
};

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Answers true when the call must not reach the raster device.
  virtual bool Record(Dc& dc, const Call& call) = 0;
  // True when DrawText's lines are to reach it as the ExtTextOut calls that
  // draw them (a recording plays on devices that cannot lay text out).
  virtual bool RecordsLines() const { return false; }
};

}  // namespace win::gdi
