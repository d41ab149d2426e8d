// Hi-lo-close and candlestick charts.
#include "curves/StockChart.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Abort.h"
#include "calc/DataSeam.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/CurveLegend.h"
#include "curves/DeliverElement.h"
#include "curves/ExtentsOutput.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/Gradient.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "sheet/Dates.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

// Draws hi-lo-close and candlestick series and measures their extents. The walk reads one point
// per Dates row, drops hidden and unreadable ones and hands the rest to a callback. The renderer
// first walks to keep the points, which also gives the count that thins the hit records, then
// replays them for symbols and hits inside the plot clip, and walks again with label text if
// labels may show. Both chart kinds share one symbol routine, whose context flags say which of
// these passes it is in. A point's value counts only where its flag is set, since one StockPoint
// is reused along the walk.
constexpr uint8_t kShowOpen = 0x01, kShowClose = 0x02, kGainLossColors = 0x04;
constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr int kAbortPollPoints = 100;
// Divides the point count to give the hit step: up to 255 points the step is 1, and 1000 points
// give 1000 / 128 = 7, so indexes 0, 7, 14 and so on get hit records.
constexpr int kHitThinning = 128;
// Turns a symbol width into half a width in x units: a width of 80 gives 0.4 on either side of the
// point.
constexpr double kHalfWidthPerPercent = 0.005;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int kLabelGapUnit = 10;
constexpr int kMapLevels = 16;
constexpr int16_t kExtentsInCube = 2;
constexpr int kStyleIndexLimit = 255;  // style indexes are bytes in an attribute block
constexpr uint16_t kFrameSingle = 1 << SA_FRAME_STYLE_SHIFT;

// The cells a stock series reads, found for one side. Dates alone sets the number of points; the
// other roles may be absent or shorter and then just leave their flag clear.
struct StockRoles {
  RoleVariable dates, high, low, open, close, color, labels;
};

// The point's override: hidden, and whether it sets its own line style.
void ReadPointOverride(const CurveRecord* curve, int side, int32_t point, bool* hidden, bool* ownLine) {
  *hidden = *ownLine = false;
  int index;
  // No override leaves both outputs false: the point shows and follows the series' line style.
  if (!FindElementOverride(curve, 0, 0, point, side, &index)) return;
  // Hiding takes two bits of the element mask, kElemFlag2 and kElemFlag2Value; with one of them
  // missing the point stays visible.
  const CElementOverride* o = OverrideAt(CurveOverrideList(curve), index);
  if (!o) return;
  *hidden = (o->record.elementMask & kElemFlag2) && (o->record.elementMask & kElemFlag2Value);
  *ownLine = (o->record.attrs.mask & kAttrLineStyle) != 0;
}

// The numbers of the roles, read a block of points at a time.
struct StockReads {
  // Labels get no block here, because they are read as text and not as numbers.
  explicit StockReads(const StockRoles& r)
      : dates(r.dates), high(r.high), low(r.low), open(r.open), close(r.close), color(r.color) {}
  RoleNumbers dates, high, low, open, close, color;
};

// A role's number at point i from its block; what is no number is asked of
// the cell again, which leaves in *out what it always did.
bool ReadNumber(const RoleVariable& role, RoleNumbers& block, int32_t i, double* out) {
  return block.Number(0, i, out) || role.Number(0, i, out);
}

// x of a point from its Dates cell: a number, or a date text.
bool ReadDate(const RoleVariable& dates, RoleNumbers& block, int32_t i, double* x) {
  // Numbers are tried first; text is parsed only when the cell gives none. A text that does not
  // parse returns false, and ReadStockPoint then drops the whole point.
  if (ReadNumber(dates, block, i, x)) return true;
  char text[kStockDateChars + 1];
  if (!dates.Text(0, i, text, sizeof text)) return false;
  return ParseDateTime(text, x) > 0;
}

// Covers is asked first, so a row beyond the role's cells fails before anything is read, and the
// point loses this one value instead of being dropped.
bool ReadValue(const RoleVariable& role, RoleNumbers& block, int32_t i, double* out) {
  return role.Covers(0, i) && ReadNumber(role, block, i, out);
}

// Reads point i, its label text only with `labels`; false drops it.
bool ReadStockPoint(const StockRoles& r, StockReads& n, uint8_t options, bool labels, int32_t i, StockPoint* pt) {
  // The walk sets kStockOwnColor before this call, so that bit is kept; the other bits still
  // describe the previous point and must go.
  pt->flags &= kStockOwnColor;
  pt->x = i;
  if (!ReadDate(r.dates, n.dates, i, &pt->x)) return false;
  pt->flags |= kStockFromDates;
  // Both reads run whatever the first one gives, and the flags are set as a pair: a high without a
  // low makes no line. The fields may have been written even so, so test the flag before using a
  // value.
  const bool high = ReadValue(r.high, n.high, i, &pt->high), low = ReadValue(r.low, n.low, i, &pt->low);
  if (high && low) pt->flags |= kStockHigh | kStockLow;
  // Open and close are read only when the curve's style options show them, so a hidden tick
  // affects neither the drawing nor the extents.
  if ((options & kShowOpen) && ReadValue(r.open, n.open, i, &pt->open)) pt->flags |= kStockOpen;
  if ((options & kShowClose) && ReadValue(r.close, n.close, i, &pt->close)) pt->flags |= kStockClose;
  if (ReadValue(r.color, n.color, i, &pt->colorValue)) pt->flags |= kStockColor;
  // Emptied for each point, or the text of an earlier one would remain in the reused struct.
  pt->labelText[0] = 0;
  if (labels && r.labels.Covers(0, i) && r.labels.Text(0, i, pt->labelText, sizeof pt->labelText))
    pt->flags |= kStockLabel;
  // A point needs a high-low line, an open or a close. With just a date and a colour value the
  // flags are 0x01 | 0x20 = 0x21, which shares no bit with 0x02 | 0x08 | 0x10, so the point is
  // dropped. Low needs no test because it is set together with high.
  return pt->flags & (kStockHigh | kStockOpen | kStockClose);
}

// With `labels` false no label text is read and kStockLabel stays clear. The result is 0 after an
// abort, without roles or when a callback stops the walk.
int32_t WalkStockPoints(ChartDoc* doc, HGLOBAL curveData, int side, bool labels, StockPointFn callback, void* context);

// ---- One symbol ------------------------------------------------------------------------

struct SymbolBox {
  bool empty = true;
  // Bounds in world coordinates of what the symbol covers; z is that of the first point added.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
  void Grow(const double p[3]) {
    // The first point sets both corners; starting from the zeroes instead would stretch the box to
    // the origin.
    if (empty) x1 = x2 = p[0], y1 = y2 = p[1], z = p[2];
    x1 = std::min(x1, p[0]), x2 = std::max(x2, p[0]);
    y1 = std::min(y1, p[1]), y2 = std::max(y2, p[1]);
    empty = false;
  }
};

void Map(const StockContext& c, double x, double y, double out[3]) {
  MapDataPoint(c.frame->mapping, x, y, 0.0, &out[0], &out[1], &out[2]);
}

// Without a run the local one strokes the segment when it is destroyed on return. With a run the
// segment may wait, so the caller must end that run before changing the pen.
void StrokeSegment(const double a[3], const double b[3], StrokeRun* run = nullptr) {
  StrokeRun own;
  StrokeRun& r = run ? *run : own;
  r.Begin();
  GfxMoveTo3D(a[0], a[1], a[2], kExtentsInCube);
  GfxLineTo3D(b[0], b[1], b[2], kExtentsInCube);
  r.Finish();
}

// A body's path filled and outlined, as GfxFillStroke does it. With no
// shadow or bevel that is the fill, then the outline's stroke: the outline
// joins the run, to be stroked with the next wick.
void FillAndOutline(StrokeRun* run) {
  const DrawState& s = AppDrawState();
  // The fill and the outline can be split only when a joining run is there to take the outline and
  // no shadow or bevel has to be painted with them.
  if (!run || !run->Joins() || s.effect == kEffectShadow || s.effect == kEffectBevel) {
    GfxFillStroke();
    return;
  }
  if (s.fillKind != kNoFill) {
    // The counts are put back after the fill so that the path still stands for Adopt to take as
    // the outline.
    GfxSavePathCounts();
    GfxFill();
    GfxRestorePathCounts();
  }
  // Reached without a fill as well, so an unfilled body still gets its outline.
  run->Adopt();
}

// The world point inside the plot area's clip window.
bool InsideWindow(const StockContext& c, const double w[3]) { return FramePointInPlot2D(*c.frame, w[0], w[1]); }

void AddStockHit(const StockContext& c, int32_t point, const double p[3]) {
  const RendererFrame& f = *c.frame;
  AddHitPoint(f.curveObject, p[0], p[1], p[2], kHitKind, kHitSubKind, f.side, 0, 0, point);
}

// The ends of the high-low line, high first.
void AddLineHits(const StockContext& c, const StockPoint& pt, int* added) {
  // One flag covers both values, since high and low are set as a pair.
  if (!(pt.flags & kStockHigh)) return;
  for (double y : {pt.high, pt.low}) {
    double w[3];
    Map(c, pt.x, y, w);
    if (!InsideWindow(c, w)) continue;
    AddStockHit(c, pt.pointIndex, w);
    // Counts just the ends inside the plot window, so that the ticks or the body can supply hits
    // for an end that lies outside.
    ++*added;
  }
}

// Ticks fill up to two hits per symbol. With high and low both in the window no tick is added;
// with high outside, the open tick is tried first and the close tick only if a place is still
// free.
void AddTickHit(const StockContext& c, const StockPoint& pt, double x, double y, int* added) {
  double w[3];
  Map(c, x, y, w);
  if (*added >= 2 || !InsideWindow(c, w)) return;
  AddStockHit(c, pt.pointIndex, w);
  ++*added;
}

// The label at the symbol box's edge that the label byte chooses.
void DrawStockLabel(const StockContext& c, const StockPoint& pt, const ElementAttrs& attrs, const SymbolBox& box) {
  // An empty box means that nothing of the symbol was mapped, so there is no edge to place the
  // label at.
  if (!(pt.flags & kStockLabel) || !(attrs.labelByte & kLabelTextMask) || !c.label || box.empty) return;
  double x = (box.x1 + box.x2) / 2, y = (box.y1 + box.y2) / 2;
  int h = kAnchorCentre, v = kAnchorMiddle;
  // The position bits pick an edge and an anchor that points away from the symbol; other values
  // centre the label on the box.
  switch (attrs.labelByte & kLabelPositionMask) {
    case 0: y = box.y2, v = kAnchorAbove; break;
    case 1: y = box.y1, v = kAnchorBelow; break;
    case 2: x = box.x1, h = kAnchorBefore; break;
    case 3: x = box.x2, h = kAnchorAfter; break;
    default: break;
  }
  // The percentage is close relative to open: open 40 and close 50 give 125. Without both values,
  // or with an open of 0 that would be divided by, it is 100.
  const bool both = (pt.flags & kStockOpen) && (pt.flags & kStockClose) && pt.open != 0.0;
  const double percent = both ? 100.0 * pt.close / pt.open : 100.0;
  const RendererFrame& f = *c.frame;
  int16_t dx, dy, depth;
  GfxProjectPoint(x, y, box.z, &dx, &dy, &depth);
  // One block serves all labels of the pass, so the previous label's state is cleared before this
  // one is placed and formatted.
  ResetTextBlock(c.label);
  SetTextBlockPlacement(h, v, kLabelGapUnit * f.curve->labelDistance, c.label);
  FormatNumberLabel(&attrs.attrs, attrs.labelByte, pt.labelText, pt.close, percent, c.label);
  SetTextBlockPosition(dx, dy, c.label);
  LayoutTextBlock(AppDrawContext().outputDC, c.label);
  AddTextBlockExtents(c.label);
}

// The colour a point takes instead of its style's, if any.
bool PointColor(const StockContext& c, const StockPoint& pt, const ElementAttrs& attrs, COLORREF* color) {
  // The flag is set when the point's override has no line style; an overridden line style
  // therefore wins over gain and loss colours and over the colour map.
  if (!(pt.flags & kStockOwnColor)) return false;
  if ((c.flags & kStockColorMap) && (pt.flags & kStockColor)) {
    *color = ColorMapLookup(&c.colorMap, pt.colorValue);
    return true;
  }
  // A loss needs both values and an open above the close: 12 to 10 takes the second colour, while
  // 10 to 10 keeps the style's own, as a rise does.
  const bool both = (pt.flags & kStockOpen) && (pt.flags & kStockClose);
  if ((c.flags & kStockGainLoss) && both && pt.open > pt.close) {
    *color = attrs.attrs.secondColor;
    return true;
  }
  return false;
}

enum class StockSymbol { HiLoClose, Candle };

// Draws, records hits for or labels one point, as the context's pass flags ask. The box is built
// in every pass, so the label pass can place text without stroking anything. Returns 1 to go on
// and 0 for a null argument, which stops the walk.
int32_t DrawStockSymbol(StockPoint* pt, void* context, StockSymbol kind) {
  auto* c = static_cast<StockContext*>(context);
  if (!pt || !c) return 0;
  RendererFrame& f = *c->frame;
  ElementAttrs attrs;
  FrameElementAttrs(f, 0, 0, pt->pointIndex, &attrs);
  // Stands in when the pass shares no styles, so this point then selects its styles afresh.
  AttrsOnce own;
  AttrsOnce& styles = c->styles ? *c->styles : own;
  // Candle lines stroked together share the pen their attributes make.
  StrokeRun* run = kind == StockSymbol::Candle ? c->strokes : nullptr;
  // A hi-lo-close symbol consists of lines, so it needs no fill style.
  if (kind == StockSymbol::HiLoClose) {
    styles.SelectLine(f.doc, attrs.attrs.lineStyle);
  } else {
    // Outlines and wicks still waiting belong to the old pen. They must be stroked before Apply
    // changes it, or they would come out in this point's style.
    if (run && !styles.Holds(attrs.attrs)) run->End();
    styles.Apply(f, attrs.attrs);
  }
  COLORREF color;
  if (PointColor(*c, *pt, attrs, &color)) {
    if (kind == StockSymbol::HiLoClose) {
      // The pen no longer matches the line style that AttrsOnce remembers. Without Forget the next
      // point of the same style would skip its selection and inherit this colour.
      GfxSetPenColor(color);
      styles.Forget();
    } else {
      // Changes the body's fill alone; the wick and the outline keep the pen, so the waiting
      // strokes need not be ended here.
      styles.FillColor(color);
    }
  }
  const bool draw = c->flags & kStockDrawPass;
  const double h = c->halfWidth;
  SymbolBox box;
  if (pt->flags & kStockHigh) {
    double hi[3], lo[3];
    Map(*c, pt->x, pt->high, hi);
    Map(*c, pt->x, pt->low, lo);
    if (draw) StrokeSegment(hi, lo, run);
    box.Grow(hi), box.Grow(lo);
  }
  if (kind == StockSymbol::HiLoClose) {
    // Open points left and close points right: at x = 10 with a half width of 0.4 the ticks run
    // from 9.6 to 10 and from 10 to 10.4.
    const struct {
      uint8_t flag;
      double outer, value;
    } ticks[] = {{kStockOpen, pt->x - h, pt->open}, {kStockClose, pt->x + h, pt->close}};
    for (const auto& t : ticks) {
      if (!(pt->flags & t.flag)) continue;
      double a[3], b[3];
      Map(*c, t.outer, t.value, a);
      Map(*c, pt->x, t.value, b);
      if (draw) StrokeSegment(a, b);
      box.Grow(a), box.Grow(b);
    }
  } else if ((pt->flags & kStockOpen) && (pt->flags & kStockClose)) {
    // Two opposite corners, left at the close and right at the open; the other two are put
    // together from their x and y.
    double a[3], b[3];
    Map(*c, pt->x - h, pt->close, a);
    Map(*c, pt->x + h, pt->open, b);
    if (draw) {
      // The wick goes first, under the body.
      if (run) run->End();
      GfxNewPath();
      GfxMoveTo3D(a[0], a[1], a[2], kExtentsInCube);
      GfxLineTo3D(b[0], a[1], a[2], kExtentsInCube);
      GfxLineTo3D(b[0], b[1], a[2], kExtentsInCube);
      GfxLineTo3D(a[0], b[1], a[2], kExtentsInCube);
      GfxClosePath();
      FillAndOutline(run);
    }
    // Outside the draw test, because the label pass needs the body's extent too.
    box.Grow(a), box.Grow(b);
  }
  // Thinned by row index, not by the number of points delivered, so hidden rows do not shift the
  // pattern. hitStep must be at least 1 for the remainder to be defined.
  if ((c->flags & kStockHitPass) && pt->pointIndex % c->hitStep == 0) {
    int added = 0;
    AddLineHits(*c, *pt, &added);
    if (kind == StockSymbol::HiLoClose) {
      if (pt->flags & kStockOpen) AddTickHit(*c, *pt, pt->x - h, pt->open, &added);
      if (pt->flags & kStockClose) AddTickHit(*c, *pt, pt->x + h, pt->close, &added);
    } else if ((pt->flags & kStockOpen) && (pt->flags & kStockClose) && added < 2) {
      // When fewer than two line ends were recorded, the left edge of the body gives its close and
      // open corners, provided the close corner is in the window.
      double corner[3], other[3];
      Map(*c, pt->x - h, pt->close, corner);
      Map(*c, pt->x - h, pt->open, other);
      if (InsideWindow(*c, corner)) {
        AddStockHit(*c, pt->pointIndex, corner);
        AddStockHit(*c, pt->pointIndex, other);
      }
    }
  }
  if (c->flags & kStockLabelPass) DrawStockLabel(*c, *pt, attrs, box);
  return 1;
}

// ---- The renderer ------------------------------------------------------------------------

// A point's values as the walk delivered them (without its label text), kept
// by the counting walk so that the drawing pass reads no cell again.
struct KeptStockPoint {
  // The flags travel with the values, as they alone say which of the numbers were read.
  int32_t pointIndex, delivered;
  uint8_t flags;
  double x, high, low, open, close, colorValue;
};

// Copies the values because the walk reuses its point. The result 1 keeps the walk going and is
// what the renderer takes as a completed walk.
int32_t KeepStockPoint(StockPoint* pt, void* context) {
  static_cast<std::vector<KeptStockPoint>*>(context)->push_back(
      {pt->pointIndex, pt->delivered, pt->flags, pt->x, pt->high, pt->low, pt->open, pt->close, pt->colorValue});
  return 1;
}

// The kept points through the callback as the walk delivers them, polling
// for an abort at the start and every 100 points; what `strokes` holds is
// drawn before each poll, as it would have been stroked by itself.
int32_t ReplayStockPoints(const std::vector<KeptStockPoint>& kept, StockPointFn callback, void* context,
                          StrokeRun* strokes = nullptr) {
  if (CheckUserAbort()) return 0;
  StockPoint pt;
  // The label text stays empty during the replay, which matches the kept flags: they come from a
  // walk that read no labels.
  std::memset(&pt, 0, sizeof pt);
  int32_t nextPoll = kAbortPollPoints, result = 0;
  for (const KeptStockPoint& k : kept) {
    // Kept indexes can have gaps, so a threshold is used and not a remainder. If the first kept
    // index from 100 on is 250, it polls there and the next threshold becomes (250 / 100 + 1) *
    // 100 = 300.
    if (k.pointIndex >= nextPoll) {
      if (strokes) strokes->End();
      if (CheckUserAbort()) return 0;
      nextPoll = (k.pointIndex / kAbortPollPoints + 1) * kAbortPollPoints;
    }
    pt.pointIndex = k.pointIndex, pt.delivered = k.delivered, pt.flags = k.flags;
    pt.x = k.x, pt.high = k.high, pt.low = k.low, pt.open = k.open, pt.close = k.close, pt.colorValue = k.colorValue;
    if (!DeliverElement(callback, &pt, context, &result)) return 0;
  }
  return result;
}

// The buffer is emptied first, so a string that does not load yields an empty text and not stack
// contents.
char* LoadText(UINT id, char* buffer, int size) {
  buffer[0] = 0;
  LoadString(HINSTANCE(), id, buffer, size);
  return buffer;
}

// The series' line style in its second fill colour, found or added; -1 when
// it cannot be had or its index does not fit an attribute block.
int LossLineStyle(ChartDoc* doc, const ElementAttrs& attrs) {
  const LineStyle* style = DocGetLineStyle(doc, attrs.attrs.lineStyle);
  StylePools pools = DocStylePools(doc);
  if (!style || !pools.lineStyles) return -1;
  // The colour is changed in a record copied from the style, so the series' own style stays as it
  // is.
  LineStyleRecord record;
  LineStyleToRecord(&record, style);
  record.color = attrs.attrs.secondColor;
  const int index = LineStylePoolAddRecord(record, pools.lineStyles);
  // Index 256 would wrap to 0 in the one-byte field and name another style, so it counts as a
  // failure.
  return index >= 0 && index <= kStyleIndexLimit ? index : -1;
}

// The fill counterpart of LossLineStyle, with the same -1 for a missing style or pool or an index
// above 255.
int LossFillStyle(ChartDoc* doc, const ElementAttrs& attrs) {
  const FillStyle* style = DocGetFillStyle(doc, attrs.attrs.fillStyle);
  StylePools pools = DocStylePools(doc);
  if (!style || !pools.fillStyles) return -1;
  FillStyleRecord record;
  FillStyleToRecord(&record, style);
  record.color = attrs.attrs.secondColor;
  const int index = FillStylePoolAddRecord(record, pools.fillStyles);
  return index >= 0 && index <= kStyleIndexLimit ? index : -1;
}

// Gain and loss give two entries and a colour map gives bands; a uniformly coloured series adds
// nothing here.
void AddStockLegend(const StockContext& c, StockSymbol kind) {
  RendererFrame& f = *c.frame;
  ElementAttrs attrs;
  // Point index -1 asks for the attributes of the series as a whole.
  FrameElementAttrs(f, 0, 0, -1, &attrs);
  char text[kCurveTextChars + 1];
  if (c.flags & kStockGainLoss) {
    if (kind == StockSymbol::HiLoClose) {
      AddLegendEntry(f.doc, attrs, LegendKind::Line, LoadText(IDS_STOCK_GAIN, text, sizeof text));
      const int loss = LossLineStyle(f.doc, attrs);
      // Without a loss style the legend ends with the gain entry already added.
      if (loss < 0) return;
      attrs.attrs.lineStyle = static_cast<uint8_t>(loss);
      AddLegendEntry(f.doc, attrs, LegendKind::Line, LoadText(IDS_STOCK_LOSS, text, sizeof text));
    } else {
      // The frame bits are replaced, not added to, so both candle swatches have a single frame
      // whatever the series uses.
      attrs.attrs.flags = static_cast<uint16_t>((attrs.attrs.flags & ~SA_FRAME_STYLE_MASK) | kFrameSingle);
      AddLegendEntry(f.doc, attrs, LegendKind::Fill, LoadText(IDS_CANDLE_GAIN, text, sizeof text));
      const int loss = LossFillStyle(f.doc, attrs);
      if (loss < 0) return;
      attrs.attrs.fillStyle = static_cast<uint8_t>(loss);
      AddLegendEntry(f.doc, attrs, LegendKind::Fill, LoadText(IDS_CANDLE_LOSS, text, sizeof text));
    }
  } else if (c.flags & kStockColorMap) {
    AddCurveLegendEntries(f.data, 0, attrs, LegendKind::Band);
  }
}

// Runs the whole drawing of one side. The label block is set up before the frame and destroyed
// after it, whether or not the frame could be opened.
void RenderStock(HGLOBAL context, int side, StockSymbol kind) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  RendererFrame frame;
  if (BeginRendererFrame(context, side, kFrameNoStatus | kFrameNoColorMap, nullptr, &frame)) {
    StockContext c{};
    c.frame = &frame;
    c.label = &label;
    c.halfWidth = frame.curve->symbolWidth * kHalfWidthPerPercent;
    c.colorMap = frame.colorMap;
    // Gain and loss colouring takes precedence over the colour map, so at most one of the two
    // flags is set. The map is also left out while a scene is captured.
    if (frame.curve->styleOptions & kGainLossColors) {
      c.flags |= kStockGainLoss;
    } else if ((frame.curve->colorOptions & kColorOptionColorMap) && !AppDrawContext().capture) {
      c.flags |= kStockColorMap;
      PaletteAddColorMapRamp(c.colorMap.colors, std::min<int16_t>(c.colorMap.levelCount, kMapLevels));
    }
    const HGLOBAL kindData = frame.data->curveData;
    std::vector<KeptStockPoint> kept;
    // The cells are read before anything is drawn, because the hit step depends on how many points
    // there are.
    const bool walked = WalkStockPoints(frame.doc, kindData, side, false, KeepStockPoint, &kept);
    const int32_t count = walked ? static_cast<int32_t>(kept.size()) : 0;
    c.hitStep = std::max(1, count / kHitThinning);
    AddStockLegend(c, kind);
    StockPointFn symbol = kind == StockSymbol::HiLoClose ? DrawHiLoCloseSymbol : DrawCandlestickSymbol;
    BeginPlotAreaClip(frame.mapping);
    c.flags = static_cast<uint8_t>((c.flags & ~kStockLabelPass) | kStockHitPass | kStockDrawPass);
    {
      // Both objects live for the drawing pass alone; the context borrows pointers to them.
      AttrsOnce drawn;
      StrokeRun strokes;
      c.styles = &drawn;
      c.strokes = &strokes;
      ReplayStockPoints(kept, symbol, &c, &strokes);
      // The last strokes must go out while the clip and their pen are still in force.
      strokes.End();
      // The pointers are cleared before the objects they name go out of scope, since the label
      // pass uses the same context.
      c.styles = nullptr;
      c.strokes = nullptr;
    }
    EndPlotAreaClip();
    // The label pass draws nothing else: without labels to show it is left
    // out (the styles it would make current are those the last point left).
    if (SideMayShowLabels(frame.curve, side)) {
      // Swapping the pass flags lets the same symbol routine compute its box and draw nothing but
      // the label, now outside the plot clip.
      c.flags = static_cast<uint8_t>((c.flags & ~(kStockHitPass | kStockDrawPass)) | kStockLabelPass);
      c.styles = nullptr;
      WalkStockPoints(frame.doc, kindData, side, true, symbol, &c);
    }
    EndRendererFrame(&frame);
  }
  DestroyTextBlock(&label);
}

int32_t WalkStockPoints(ChartDoc* doc, HGLOBAL curveData, int side, bool labels, StockPointFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  StockRoles r;
  uint8_t options;
  {
    // The curve is locked just while its roles and options are read, so no lock of this walk is
    // held during a callback.
    DataLock<CurveRecord> c(curveData);
    if (!FindSideRoles(doc, c.get(), side,
                       {{&r.dates, kRoleX},
                        {&r.high, kRoleHighValues},
                        {&r.low, kRoleLowValues},
                        {&r.open, kRoleOpenValues},
                        {&r.close, kRoleCloseValues},
                        {&r.color, kRoleColorCoding},
                        {&r.labels, kRoleDataLabels}}))
      return 0;
    options = c->styleOptions;
  }
  // Without a Dates role there are no points, however many values the other roles hold.
  const int32_t n = r.dates.Present() ? r.dates.points : 0;
  StockReads reads(r);
  // Without overrides no point is hidden or sets its own line.
  const bool overrides = CurveHasOverrides(curveData);
  StockPoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int32_t i = 0; i < n; ++i) {
    // A long series stays abortable.
    if (i % kAbortPollPoints == 0 && i > 0 && CheckUserAbort()) return 0;
    bool hidden = false, ownLine = false;
    if (overrides) {
      DataLock<CurveRecord> c(curveData);
      ReadPointOverride(c.get(), side, i, &hidden, &ownLine);
    }
    if (hidden) continue;
    // Starts the flags over for this row; ReadStockPoint keeps this bit and adds the rest.
    pt.flags = ownLine ? 0 : kStockOwnColor;
    pt.pointIndex = i;
    if (!ReadStockPoint(r, reads, options, labels, i, &pt)) continue;
    if (!DeliverElement(callback, &pt, context, &result)) return 0;
    // Advances for delivered points alone: with row 1 of rows 0 to 3 hidden, row 3 arrives with
    // delivered = 2.
    ++pt.delivered;
  }
  return result;
}

}  // namespace

// Outside callers get the label texts as well, at the cost of formatting a cell for each point.
int32_t ForEachStockPoint(ChartDoc* doc, HGLOBAL curveData, int side, StockPointFn callback, void* context) {
  return WalkStockPoints(doc, curveData, side, true, callback, context);
}

int32_t AccumulateStockExtents(StockPoint* pt, void* context) {
  auto* e = static_cast<StockExtents*>(context);
  if (!pt || !e) return 0;
  if (pt->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  const bool first = e->pointCount == 0;
  if (first || pt->x < e->xMin) e->xMin = pt->x;
  if (first || pt->x > e->xMax) e->xMax = pt->x;
  // Whether the y limits hold a value yet. They start from the first value flagged: a first point
  // with high 12 and low 8 sets both limits to 12, then lowers the minimum to 8. Each point the
  // walk delivers has some y value, so later points can rely on them.
  bool seen = !first;
  auto widen = [&](uint8_t flag, double v) {
    if (!(pt->flags & flag)) return;
    if (!seen || v < e->yMin) e->yMin = v;
    if (!seen || v > e->yMax) e->yMax = v;
    seen = true;
  };
  widen(kStockHigh, pt->high);
  widen(kStockLow, pt->low);
  widen(kStockOpen, pt->open);
  widen(kStockClose, pt->close);
  ++e->pointCount;
  return 1;
}

int32_t GetStockChartExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                             double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  StockExtents e{};
  WalkStockPoints(doc, curveData, side, false, AccumulateStockExtents, &e);
  // With no points the outputs keep the 0.0 they were given at the start.
  if (e.pointCount == 0) return 0;
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  return e.pointCount;
}

int32_t DrawHiLoCloseSymbol(StockPoint* point, void* context) {
  return DrawStockSymbol(point, context, StockSymbol::HiLoClose);
}

int32_t DrawCandlestickSymbol(StockPoint* point, void* context) {
  return DrawStockSymbol(point, context, StockSymbol::Candle);
}

void DrawHiLoClose(HGLOBAL context, int side) { RenderStock(context, side, StockSymbol::HiLoClose); }

void DrawCandlesticks(HGLOBAL context, int side) { RenderStock(context, side, StockSymbol::Candle); }
