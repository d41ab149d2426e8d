/*
 * Lays out and paints a chart legend from the entries held by the legend collector. DrawLegend
 * handles an empty collector by itself, with a frame fitted to the title, and otherwise hands over
 * to DrawEntries. There the order matters: text is measured first, the legend's view is sized from
 * it, the frame and title are drawn through that view, and only then do the columns follow from
 * the projected top left corner. Heights are subtracted from y because output coordinates grow
 * upward. Colour bands also carry a running position from sample to sample, across columns.
 */
#include "axes/LegendDraw.h"

#include <algorithm>
#include <cstring>

#include "chart/FrameSeam.h"
#include "gfx/ColorMap.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "text/TextBlockSeam.h"

namespace {

// Equal to kLegendTextSize. The buffer allocated in DrawEntries and the size handed to
// BuildLegendColumnText are both the entry count times this, so they must change together.
constexpr int kTextBytesPerEntry = 128;
constexpr int kFrameRaised = 3;
constexpr int kHandleKindLegend = 5;
constexpr int kLineSampleWidths = 3;  // a line sample is three characters wide
constexpr int kAlignLeft = 0, kAlignRight = 1;
constexpr int kSymbolSizeUnit = 10;

enum LegendLayout : uint8_t { kOneColumn = 0, kOneRow = 1, kColumns = 2 };
constexpr uint8_t kInverted = 0x02;

HDC OutputDC() { return AppDrawContext().outputDC; }

// Width and height of the lines laid out as one block.
void MeasureLines(const StyleAttrs& attrs, const char* text, CTextBlock* b, int32_t size[2]) {
  // One block serves the "0", the title and the column texts in turn, so it is reset before each
  // new text.
  ResetTextBlock(b);
  SetTextBlockLines(&attrs, text, b);
  size[0] = size[1] = 0;
  MeasureTextBlock(OutputDC(), size, b);
}

// Sizes in output units, worked out once and used by both sizing and drawing, so that the frame
// and its contents agree. charH is the height of a measured "0", lineH a line without its
// paragraph spacing, and pitch the distance from one row to the next.
struct Measures {
  int32_t charH, lineH, pitch, sampleW;
  int margin;
};

// With automatic spacing the measured height already includes the space before and after, so both
// are taken off to get lineH and pitch comes back to the measured height. A single line entry
// widens the sample column for the whole legend, which keeps the texts aligned.
Measures Measure(const LegendRecord& l, CTextBlock* b, int count) {
  const ParagraphLayout& p = l.attrs.paragraph;
  int32_t zero[2];
  MeasureLines(l.attrs, "0", b, zero);
  Measures m{};
  m.charH = zero[1];
  m.lineH = p.autoFlag ? zero[1] - p.spaceBefore - p.spaceAfter : p.lineSpacing;
  m.pitch = p.spaceBefore + m.lineH + p.spaceAfter;
  m.sampleW = m.lineH;
  for (int i = 0; i < count; ++i) {
    LegendKind kind;
    if (GetLegendEntry(nullptr, &kind, nullptr, 0, i) && kind == LegendKind::Line) m.sampleW = kLineSampleWidths * m.charH;
  }
  m.margin = FrameStyleOf(l.attrs.flags) == kFrameRaised ? kLegendBevelMargin : kLegendMargin;
  return m;
}

// Works in the legend's own square from -0.5 to 0.5, so the view scale must have been set
// beforehand. The title hangs below the top edge at the left corner, the right corner or the
// middle, according to the paragraph alignment. The handles are added even when there is no title.
void DrawFrameAndTitle(const LegendDrawData& d, CTextBlock* b) {
  LegendRecord& l = *d.legend;
  SetObjectViewTransform(d.object);
  GfxSetBevelOutside(1);
  DrawFrameRect(d.doc, &l.attrs, -0.5, -0.5, 0.5, 0.5);
  AddRectHandles(d.object, kHandleKindLegend, -0.5, -0.5, 0.5, 0.5);
  if (!l.title[0]) return;
  const int align = l.attrs.paragraph.alignment;
  const double ax = align == kAlignLeft ? -0.5 : align == kAlignRight ? 0.5 : 0.0;
  const int h = align == kAlignLeft ? kAnchorAfter : align == kAlignRight ? kAnchorBefore : kAnchorCentre;
  POINT at;
  GfxProjectToPoint(ax, 0.5, 0.0, &at);
  ResetTextBlock(b);
  SetTextBlockPlacement(h, kAnchorBelow, FrameStyleOf(l.attrs.flags) == kFrameRaised ? 180 : 90, b);
  SetTextBlockLines(&l.attrs, l.title, b);
  SetTextBlockPosition(at.x, at.y, b);
  LayoutTextBlock(OutputDC(), b);
  AddTextBlockExtents(b);
}

// One row means one column per entry. A stored column count of zero becomes 1, because DrawEntries
// divides by the result.
int ColumnCount(const LegendRecord& l, int count) {
  switch (l.layout) {
    case kOneRow: return count;
    case kColumns: return l.columns ? l.columns : 1;
    default: return 1;
  }
}

// A filled swatch, its outline only when the entry has a frame style.
void DrawSwatch(const ElementAttrs& e, const RECT& box) {
  LegendCollector& c = AppLegendCollector();
  // No pools are passed here: the entry's style indexes name the collector's pools, not the
  // document's, so the two styles are selected separately afterwards.
  GfxApplyAttrs(nullptr, &e.attrs);
  GfxSelectLineStyle(c.lineStyles ? GetArrayElement(e.attrs.lineStyle, c.lineStyles.get()) : nullptr);
  GfxSelectFillStyle(c.fillStyles ? GetArrayElement(e.attrs.fillStyle, c.fillStyles.get()) : nullptr);
  GfxSetBevelOutside(0);
  // Has to follow the line style selection, which would otherwise bring the outline back.
  if (FrameStyleOf(e.attrs.flags) == 0) GfxSetPenStyle(kNoLine);
  const int cx = (box.left + box.right) / 2;
  GfxNewPath();
  GfxMoveTo(cx, box.top, 1);
  GfxLineTo(box.right, box.top, 1);
  GfxLineTo(box.right, box.bottom, 1);
  GfxLineTo(box.left, box.bottom, 1);
  GfxLineTo(box.left, box.top, 1);
  GfxClosePath();
  GfxFillStroke();
}

// Falls back to 0, black, when the collector has no line pool or the style isn't found.
COLORREF EntryColor(const ElementAttrs& e) {
  LegendCollector& c = AppLegendCollector();
  const LineStyle* s = c.lineStyles ? GetArrayElement(e.attrs.lineStyle, c.lineStyles.get()) : nullptr;
  return s ? s->color : 0;
}

// The symbol word packs class, type and font under separate masks. The size is capped at a tenth
// of the line height, so a line of 240 allows at most 24 and a larger plotted symbol is reduced to
// fit its row.
void DrawEntrySymbol(const LegendDrawData& d, const ElementAttrs& e, int32_t lineH, int cx, int cy) {
  GfxApplyAttrs(nullptr, &e.attrs);
  const auto kind = static_cast<SymbolClass>((e.symbolWord & kSymbolClassMask) >> kSymbolClassShift);
  const int shape = e.symbolWord & kSymbolTypeMask, font = (e.symbolWord & kSymbolFontMask) >> kSymbolFontShift;
  const int size = std::min<int>(e.symbolSize, lineH / kSymbolSizeUnit);
  DrawSymbolAt(d.pools, kind, shape, font, EntryColor(e), size, cx, cy);
}

// Colour bands: a run of band entries walks the colour map's levels down.
struct BandRun {
  // The entry that took the highest level of the current run; it has meaning only while inRun is
  // true.
  int start = -1;
  bool inRun = false;
};

// An entry's level comes from its distance to the start of the run, since band entries are
// collected highest level first. With five levels and a run starting at entry 2, entry 2 takes
// level 4 and entry 6 takes level 0; entry 7 then starts a new run.
void DrawBand(const LegendDrawData& d, int entry, BandRun* run, const RECT& box, int32_t y, int32_t lineH) {
  ColorMap map;
  std::memcpy(&map, d.graph->colorMap, sizeof map);
  const int n = std::clamp<int>(map.levelCount, 1, 16);
  if (!run->inRun || entry - run->start >= n) run->start = entry;
  run->inRun = true;
  const int level = n - (entry - run->start) - 1;
  const double v = map.levels[level];
  // A one-level map has no neighbour to span to: the band is flat.
  double span = 0.0;
  // The lowest level borrows the distance to the level above it. For levels 10, 20 and 40 the
  // bands run from 40 to 60, 20 to 30 and 10 to 20.
  if (level > 0)
    span = v - map.levels[level - 1];
  else if (n > 1)
    span = map.levels[1] - v;
  // The quad covers the full line height rather than the character height, so neighbouring bands
  // touch when the paragraph has no spacing.
  const ColorMapCorner corners[4] = {{box.left, ClampToShort(y - lineH), v},
                                     {box.left, y, v + span},
                                     {box.right, y, v + span},
                                     {box.right, ClampToShort(y - lineH), v}};
  ColorMapFillQuad(&map, corners);
}

void DrawSample(const LegendDrawData& d, int entry, const Measures& m, int32_t x, int32_t y, BandRun* run) {
  ElementAttrs e;
  LegendKind kind;
  if (!GetLegendEntry(&e, &kind, nullptr, 0, entry)) return;
  RECT box;
  // Centres a square of one character height in the sample column: with charH 200 and sampleW 600
  // it spans x + 200 to x + 400.
  box.left = ClampToShort(x + (m.sampleW - m.charH) / 2);
  box.right = ClampToShort(box.left + m.charH);
  box.top = ClampToShort(y);
  box.bottom = ClampToShort(y - m.charH);
  const int cx = ClampToShort(box.left + m.charH / 2), cy = ClampToShort(y - m.charH / 2);
  // Another kind of entry ends the run, so the next band starts again at the highest level.
  if (kind != LegendKind::Band) run->inRun = false;
  switch (kind) {
    case LegendKind::Fill: DrawSwatch(e, box); break;
    case LegendKind::Band: DrawBand(d, entry, run, box, y, m.lineH); break;
    case LegendKind::Symbol: DrawEntrySymbol(d, e, m.lineH, cx, cy); break;
    case LegendKind::Line: {
      LegendCollector& c = AppLegendCollector();
      GfxApplyAttrs(nullptr, &e.attrs);
      GfxSelectLineStyle(c.lineStyles ? GetArrayElement(e.attrs.lineStyle, c.lineStyles.get()) : nullptr);
      GfxNewPath();
      GfxMoveTo(ClampToShort(x), cy, 0);
      GfxLineTo(ClampToShort(x + m.sampleW), cy, 0);
      GfxStroke();
      // Drawn after the stroke, so the symbol lies over the middle of the line.
      DrawEntrySymbol(d, e, m.lineH, cx, cy);
      break;
    }
  }
}

// One column: its samples down from the row start, then its texts as one
// block beside them; the column's text width.
int32_t DrawColumn(const LegendDrawData& d, const Measures& m, int column, int rows, int count, char* text,
                   int32_t x, int32_t rowY, BandRun* run) {
  const LegendRecord& l = *d.legend;
  const bool inverted = l.orderFlags & kInverted;
  const ParagraphLayout& p = l.attrs.paragraph;
  int32_t y = rowY;
  // The last column may be short, hence the limit at count. Each pass moves y down by exactly one
  // pitch, in step with the lines of the text block.
  for (int n = column * rows; n < std::min((column + 1) * rows, count); ++n) {
    y -= p.spaceBefore;
    // When inverted, the first of five rows shows entry 4; BuildLegendColumnText gets the same
    // flag so that texts and samples stay paired.
    DrawSample(d, inverted ? count - n - 1 : n, m, x, y, run);
    y -= p.spaceAfter + m.lineH;
  }
  BuildLegendColumnText(text, count * kTextBytesPerEntry, column, rows, count, inverted);
  // The paragraph alignment places the title only; the entry texts are set left on a copy, leaving
  // the record unchanged.
  StyleAttrs attrs = l.attrs;
  attrs.paragraph.alignment = kAlignLeft;
  int16_t depth;
  int16_t cornerX, cornerY;
  // Only the depth is used: unprojecting the text's output position needs one, and the legend's
  // top left corner supplies it.
  GfxProjectPoint(-0.5, 0.5, 0.0, &cornerX, &cornerY, &depth);
  double wx, wy, wz;
  GfxUnprojectPoint(ClampToShort(x + m.sampleW + kLegendMargin), ClampToShort(rowY), depth, &wx, &wy, &wz);
  POINT at;
  GfxProjectToPoint(wx, wy, 0.0, &at);
  CTextBlock block;
  InitTextBlock(d.object, &block);
  SetTextBlockPlacement(kAnchorAfter, kAnchorBelow, 0, &block);
  SetTextBlockLines(&attrs, text, &block);
  SetTextBlockPosition(at.x, at.y, &block);
  LayoutTextBlock(OutputDC(), &block);
  AddTextBlockExtents(&block);
  int32_t size[2] = {0, 0};
  MeasureTextBlock(OutputDC(), size, &block);
  DestroyTextBlock(&block);
  return size[0];
}

// Sizes the legend to its columns and title.
void SizeLegend(const LegendDrawData& d, const Measures& m, int columns, int rows, int count, char* text,
                CTextBlock* b) {
  LegendRecord& l = *d.legend;
  int32_t width = 0, height = 0;
  // Widths add up while the tallest column sets the height. Two columns with texts 1000 and 800
  // wide and samples of 600 give 1690 + 1490, plus a gap of 360 and margins of 180: 3720.
  for (int j = 0; j < columns; ++j) {
    BuildLegendColumnText(text, count * kTextBytesPerEntry, j, rows, count, l.orderFlags & kInverted);
    int32_t size[2];
    MeasureLines(l.attrs, text, b, size);
    width += size[0] + m.sampleW + kLegendMargin;
    height = std::max(height, size[1]);
  }
  width += (columns - 1) * kLegendColumnGap;
  if (l.title[0]) {
    int32_t size[2];
    MeasureLines(l.attrs, l.title, b, size);
    width = std::max(width, size[0]);
    height += m.pitch;
  }
  l.view.scaleX = width + 2 * kLegendMargin;
  l.view.scaleY = height + 2 * kLegendMargin;
}

void DrawEntries(const LegendDrawData& d, CTextBlock* b, int count) {
  LegendRecord& l = *d.legend;
  // Sized for the case where a single column holds all entries; the same buffer is refilled for
  // each column. If the allocation fails, nothing is drawn.
  HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(count) * kTextBytesPerEntry);
  if (!buffer) return;
  char* text = static_cast<char*>(GlobalLock(buffer));
  const int columns = ColumnCount(l, count);
  // Rounds up: 7 entries in 3 columns make 3 rows, filled 3, 3 and 1.
  const int rows = (count + columns - 1) / columns;
  GfxApplyAttrs(d.pools, &l.attrs);
  const Measures m = Measure(l, b, count);
  SizeLegend(d, m, columns, rows, count, text, b);
  DrawFrameAndTitle(d, b);
  POINT corner;
  GfxProjectToPoint(-0.5, 0.5, 0.0, &corner);
  int32_t x = corner.x + m.margin;
  const int32_t rowY = corner.y - (l.title[0] ? m.pitch : 0) - m.margin;
  int resX, resY;
  GfxOutputResolution(&resX, &resY);
  // Must come before the first sample, as the samples are drawn with the collector's line styles.
  LegendSetDeviceScale(resX, resY);
  // Declared outside the loop so that a colour map split between two columns goes on at the next
  // level.
  BandRun run;
  for (int j = 0; j < columns; ++j) {
    const int32_t textWidth = DrawColumn(d, m, j, rows, count, text, x, rowY, &run);
    // The same terms as in SizeLegend; a change to one needs the other.
    x += textWidth + m.sampleW + kLegendMargin + kLegendColumnGap;
  }
  GlobalUnlock(buffer);
  GlobalFree(buffer);
}

}  // namespace

void DrawLegend(const LegendDrawData& d) {
  if (!d.legend || !d.graph) return;
  AppLegendCollector().currentLegend = d.legend;
  CTextBlock block;
  InitTextBlock(d.object, &block);
  // At the limit of 511 entries the text buffer is 65408 bytes, just under 64K.
  const int count = std::min<int>(static_cast<int>(AppLegendCollector().entries.size()), kLegendLayoutLimit);
  if (count == 0) {
    LegendRecord& l = *d.legend;
    GfxApplyAttrs(d.pools, &l.attrs);
    int32_t size[2];
    MeasureLines(l.attrs, l.title, &block, size);
    l.view.scaleX = size[0] + 2 * kLegendMargin;
    l.view.scaleY = size[1] + 2 * kLegendMargin;
    DrawFrameAndTitle(d, &block);
  } else {
    DrawEntries(d, &block, count);
  }
  DestroyTextBlock(&block);
}
