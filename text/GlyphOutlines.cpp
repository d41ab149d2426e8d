// 3-D labels from glyph outlines: each character's native outline is read on
// the measuring context from a font made tall enough to carry detail, its
// splines flattened, its points brought back to page units and mapped into
// the label's projected quadrilateral, and the contours filled together.
#include "text/GlyphOutlines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/MessageBox.h"
#include "text/ReferenceIC.h"
#include "text/StoryLayout.h"
#include "text/TextStory.h"
#include "win/kernel/Strings.h"

namespace {

constexpr int kPointLimit = 2000;
constexpr int kPolygonLimit = 50;
constexpr int kSplineSteps = 20;
// Outlines are read from a font this many page units tall.
constexpr int kOutlineHeight = 8640;
constexpr int kShadowShift = 180;

// Integer part plus the fraction's top bit: rounded.
int FixedToInt(FIXED f) { return f.value + ((f.fract >> 15) & 1); }
double FixedToDouble(FIXED f) { return f.value + f.fract / 65536.0; }
LONG Clamp16(double v) { return static_cast<LONG>(std::clamp(v, -32768.0, 32767.0)); }

FIXED ToFixed(double v) {
  const auto f = static_cast<int32_t>(v * 65536.0);
  return FIXED{static_cast<WORD>(f & 0xFFFF), static_cast<int16_t>(f >> 16)};
}

// Walks the native outline records into closed polygons; false on a record
// it does not know or when a limit is reached.
class OutlineWalk {
 public:
  OutlineWalk(POINT* points, int pointLimit, int* counts, int polygonLimit)
      : points_(points), pointLimit_(pointLimit), counts_(counts), polygonLimit_(polygonLimit) {}

  bool Run(const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
      TTPOLYGONHEADER h;
      std::memcpy(&h, data + at, sizeof h);
      if (h.dwType != TT_POLYGON_TYPE || h.cb < sizeof h || at + h.cb > size) return false;
      if (!Polygon(data + at + sizeof h, h.cb - sizeof h, h.pfxStart)) return false;
      at += h.cb;
    }
    for (int i = 0; i < count_; ++i) points_[i].y = -points_[i].y;
    return true;
  }
  int points() const { return count_; }
  int polygons() const { return polygons_; }

 private:
  bool Append(POINT p) {
    if (count_ >= pointLimit_) return false;
    points_[count_++] = p;
    return true;
  }
  bool Polygon(const uint8_t* data, size_t size, POINTFX start) {
    if (polygons_ >= polygonLimit_) return false;
    const int first = count_;
    POINTFX previous = start;
    size_t at = 0;
    while (at + 4 <= size) {
      WORD type, n;
      std::memcpy(&type, data + at, 2);
      std::memcpy(&n, data + at + 2, 2);
      at += 4;
      if (at + n * sizeof(POINTFX) > size) return false;
      std::vector<POINTFX> fx(n);
      std::memcpy(fx.data(), data + at, n * sizeof(POINTFX));
      at += n * sizeof(POINTFX);
      if (type == TT_PRIM_LINE) {
        for (const POINTFX& p : fx)
          if (!Append(POINT{FixedToInt(p.x), FixedToInt(p.y)})) return false;
        if (n) previous = fx.back();
      } else if (type == TT_PRIM_QSPLINE) {
        if (!Splines(fx, &previous)) return false;
      } else {
        return false;
      }
    }
    if (count_ == first) return true;
    const POINT firstPoint = points_[first];
    if (!Append(POINT{FixedToInt(start.x), FixedToInt(start.y)}) || !Append(firstPoint)) return false;
    counts_[polygons_++] = count_ - first;
    return true;
  }
  // Each control point but the last bends a segment ending at the next
  // on-curve point: the last control point, or the midpoint of two.
  bool Splines(const std::vector<POINTFX>& fx, POINTFX* previous) {
    for (size_t i = 0; i + 1 < fx.size(); ++i) {
      POINTFX end = fx[i + 1];
      if (i + 2 < fx.size())
        end = POINTFX{ToFixed((FixedToDouble(fx[i].x) + FixedToDouble(fx[i + 1].x)) / 2),
                      ToFixed((FixedToDouble(fx[i].y) + FixedToDouble(fx[i + 1].y)) / 2)};
      const int room = pointLimit_ - count_;
      if (room <= 0) return false;
      const int added = FlattenQuadSpline(points_ + count_, room, *previous, fx[i], end);
      count_ += added;
      if (added < kSplineSteps) return false;
      *previous = end;
    }
    return true;
  }

  POINT* points_;
  int pointLimit_;
  int* counts_;
  int polygonLimit_;
  int count_ = 0;
  int polygons_ = 0;
};

// The metrics of the font of the story's first run, else of the context.
TEXTMETRIC FirstRunMetrics(HDC measure, CTextBlock* b) {
  TEXTMETRIC tm{};
  if (Paragraph* p = StoryParagraph(0, b))
    if (p->pieces)
      if (const Piece* pc = p->pieces->As<Piece>(); pc->run)
        if (FontCacheEntry* e = RunFontEntry(pc->run->As<Run>(), b); e && (e->flags & kFontMetricsFilled))
          return e->metrics;
  GetTextMetrics(measure, &tm);
  return tm;
}

// Glyph outlines need a TrueType font: another one is replaced in the cache
// by a copy that asks for TrueType only.
void RequireTrueType(HDC dc, HDC measure, FontCacheEntry* e, CTextBlock* b) {
  if (FirstRunMetrics(measure, b).tmPitchAndFamily & TMPF_TRUETYPE) return;
  LOGFONT lf = e->requested;
  lf.lfHeight = std::abs(lf.lfHeight);
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = 0x30;
  HFONT copy = CreateFontIndirect(&lf);
  if (!copy) return;
  SelectObject(dc, copy);
  SelectObject(measure, copy);
  DeleteObject(e->font);
  e->font = copy;
}

// Puts `previous` back, or the stock object when there is none.
void RestoreObject(HDC dc, HGDIOBJ previous, int stock) { SelectObject(dc, previous ? previous : GetStockObject(stock)); }

struct Mapping {
  int winX, winY, vpX, vpY;
};

// The glyph's points from the scaled font's device units to page units at the
// pen, then into the label's quadrilateral.
void PlaceGlyph(const Mapping& m, int penX, int baseY, POINT* points, int n, const CTextBlock* b) {
  for (int i = 0; i < n; ++i) {
    const int x = penX + MulDiv(points[i].x, m.winX, m.vpX);
    const int y = baseY + MulDiv(points[i].y, m.winY, m.vpY);
    points[i] = MapToTextQuad(x, y, b);
  }
}

}  // namespace

int FlattenQuadSpline(POINT* out, int room, const POINTFX& a, const POINTFX& b, const POINTFX& c) {
  const int n = std::min(kSplineSteps, room);
  const double x0 = FixedToDouble(a.x), y0 = FixedToDouble(a.y);
  const double x1 = FixedToDouble(b.x), y1 = FixedToDouble(b.y);
  const double x2 = FixedToDouble(c.x), y2 = FixedToDouble(c.y);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    out[i - 1] = POINT{Clamp16(x0 + 2 * t * (x1 - x0) + t * t * (x0 - 2 * x1 + x2)),
                       Clamp16(y0 + 2 * t * (y1 - y0) + t * t * (y0 - 2 * y1 + y2))};
  }
  return std::max(n, 0);
}

bool GetGlyphPolygons(HDC measure, UINT ch, POINT* points, int pointLimit, int* pointCount, int* counts,
                      int polygonLimit, int* polygonCount) {
  *pointCount = *polygonCount = 0;
  GLYPHMETRICS gm;
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const DWORD size = GetGlyphOutline(measure, ch, GGO_NATIVE, &gm, 0, nullptr, &identity);
  if (size == 0 || size == GDI_ERROR) return false;
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();  // the glyph is left out
    return false;
  }
  if (GetGlyphOutline(measure, ch, GGO_NATIVE, &gm, size, buffer.data(), &identity) != size) return false;
  OutlineWalk walk(points, pointLimit, counts, polygonLimit);
  if (!walk.Run(buffer.data(), size)) return false;
  *pointCount = walk.points();
  *polygonCount = walk.polygons();
  return true;
}

int DrawGlyphOutlineText(HDC dc, HDC measure, int x, int y, const char* text, int length, CTextBlock* b) {
  std::vector<POINT> points;
  std::vector<int> counts;
  try {
    points.resize(kPointLimit);
    counts.resize(kPolygonLimit);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  const TEXTMETRIC tm = FirstRunMetrics(measure, b);
  LOGFONT lf{};
  GetObject(GetCurrentObject(measure, OBJ_FONT), sizeof lf, &lf);
  const int height = std::abs(static_cast<int>(lf.lfHeight));
  const int c = height ? std::max(1, kOutlineHeight / height) : 1;
  lf.lfHeight *= c;
  HFONT scaled = CreateFontIndirect(&lf);
  if (!scaled) return 0;
  HGDIOBJ previous = SelectObject(measure, scaled);
  const DWORD window = GetWindowExt(measure), viewport = GetViewportExt(measure);
  Mapping m{static_cast<int16_t>(LOWORD(window)) / c, static_cast<int16_t>(HIWORD(window)) / c,
            static_cast<int16_t>(LOWORD(viewport)), static_cast<int16_t>(HIWORD(viewport))};
  if (!m.vpX) m.vpX = 1;
  if (!m.vpY) m.vpY = 1;
  HGDIOBJ oldBrush = SelectObject(dc, (b->blockFlags & kBlockHollow) ? GetStockObject(HOLLOW_BRUSH)
                                     : b->brush                     ? HGDIOBJ(b->brush)
                                                                    : GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, b->pen ? HGDIOBJ(b->pen) : GetStockObject(BLACK_PEN));
  int penX = x;
  const int baseY = y - tm.tmAscent;
  for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
    if (!text[i]) break;
    const auto ch = static_cast<uint8_t>(text[i]);
    int n = 0, polygons = 0;
    if (GetGlyphPolygons(measure, ch, points.data(), kPointLimit, &n, counts.data(), kPolygonLimit, &polygons) &&
        n && polygons) {
      PlaceGlyph(m, penX, baseY, points.data(), n, b);
      PolyPolygon(dc, points.data(), counts.data(), polygons);
    }
    ABC abc;
    penX += GetCharABCWidths(measure, ch, ch, &abc) ? (abc.abcA + static_cast<int>(abc.abcB) + abc.abcC) / c
                                                    : tm.tmAveCharWidth + 2;
  }
  // The drawing layer keeps its own objects selected: they go back, not the
  // stock black ones, so its record of the selection stays true.
  RestoreObject(dc, oldBrush, BLACK_BRUSH);
  RestoreObject(dc, oldPen, BLACK_PEN);
  SelectObject(measure, previous);
  DeleteObject(scaled);
  return 1;
}

int DrawTextBlockOutlines(HDC dc, HDC measure, CTextBlock* b) {
  if (!dc || !measure) return 0;
  const HGDIOBJ oldBrush = GetCurrentObject(dc, OBJ_BRUSH), oldPen = GetCurrentObject(dc, OBJ_PEN);
  const HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT), oldMeasureFont = GetCurrentObject(measure, OBJ_FONT);
  for (int i = 0; i < ParagraphCount(b); ++i) {
    Paragraph* p = StoryParagraph(i, b);
    for (BlockNode* node = p->pieces; node; node = node->next) {
      const Piece* pc = node->As<Piece>();
      const char* text;
      int32_t len;
      PieceSpan(p, node, &text, &len);
      FontCacheEntry* e = RunFontEntry(pc->run ? pc->run->As<Run>() : nullptr, b);
      if (len <= 0 || !e || !e->font) continue;
      const int x = Clamp16(p->x + pc->x), y = Clamp16(p->y + pc->y);
      SelectObject(dc, e->font);
      SelectObject(measure, e->font);
      RequireTrueType(dc, measure, e, b);
      if (b->effects & kStoryShadow) {
        SetTextBlockBrush(dc, b->shadowColor, b);
        SetTextBlockPen(dc, b->shadowColor, b);
        DrawGlyphOutlineText(dc, measure, x + kShadowShift, y - kShadowShift, text, len, b);
      }
      SetTextBlockBrush(dc, e->color, b);
      SetTextBlockPen(dc, e->color, b);
      DrawGlyphOutlineText(dc, measure, x, y, text, len, b);
    }
  }
  RestoreObject(dc, oldBrush, BLACK_BRUSH);
  RestoreObject(dc, oldPen, BLACK_PEN);
  // A metafile gives back no old font: the default font takes its place.
  RestoreObject(dc, TextRecordingMetafile(dc) ? HGDIOBJ() : oldFont, SYSTEM_FONT);
  if (measure != dc) RestoreObject(measure, oldMeasureFont, SYSTEM_FONT);
  return 1;
}

void SetTextBlockBrush(HDC dc, COLORREF color, CTextBlock* b) {
  if (!b->brush || b->brushColor != color) {
    if (b->brush) DeleteObject(b->brush);
    b->brush = CreateSolidBrush(color);
    b->brushColor = color;
  }
  if (b->brush) SelectObject(dc, b->brush);
}

void SetTextBlockPen(HDC dc, COLORREF color, CTextBlock* b) {
  if (!b->pen || b->penColor != color) {
    if (b->pen) DeleteObject(b->pen);
    b->pen = CreatePen(PS_SOLID, 0, color);
    b->penColor = color;
  }
  if (b->pen) SelectObject(dc, b->pen);
}
