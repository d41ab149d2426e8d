// Table charts: the sizes of every row and column from their attributes,
// the graph's frame set to the whole table, then fills, lines and texts.
#include "curves/TableChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/Abort.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/ColorMapShading.h"
#include "curves/CurveLegend.h"
#include "curves/LockedCurveData.h"
#include "curves/RoleVariables.h"
#include "curves/SurfaceGrid.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Strings.h"

namespace {

// Sizes a table from its element attributes, stores that size in the graph's view and then paints
// the cells. TableRoles finds the data and its row and column counts, TableGeometry turns widths
// and heights into page edges, and TableDraw reads both for its fill, line and text passes. A
// sizing call with draw 0 follows the same path but stops before painting. Rescaling runs that
// sizing first, because the old size it divides by is read back from the view.
constexpr int kTableKind = 17;
constexpr uint8_t kHorizontalLines = 0x04, kVerticalLines = 0x08, kTitleSeparators = 0x10, kAlternateRows = 0x20,
                  kAlternateColumns = 0x40;
constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr int32_t kRowPadding = 180;   // twips above the tallest font of a row
constexpr int32_t kTextInset = 90;     // twips between a text and its cell's edges
constexpr int32_t kSeparatorGap = 45;  // twips between a title separator and its line
constexpr double kTwipsPerHundredth = 1440 * 0.01;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int kTextChars = 255;
constexpr uint8_t kAlignLeft = 0, kAlignRight = 1, kAlignAuto = 4;
constexpr int16_t kExtentsDevice = 1;

ChartDoc* DocOf(const CurveData* d) { return CurveContextDoc(d->context); }

// Keys are one higher than the cell indexes used for drawing: series 0 is the label column and
// point 0 the header row. A key of -1 stands for the whole row or column, which is how the two
// size functions ask for a row's height or a column's width.
void Attrs(const CurveData* d, int series, int32_t point, ElementAttrs* out) {
  GetElementAttrs(DocOf(d), d->curve, 0, series, point, d->side, out);
}

int32_t FontHeight(ChartDoc* doc, int index) {
  FontRecord font{};
  COLORREF color;
  if (!DocGetFont(doc, index, &font, &color)) return 0;
  // A font record's height may be negative, which marks character height rather than cell height,
  // so only its size counts here.
  return std::abs(int32_t{font.lfHeight});
}

struct TableRoles {
  RoleVariable rows, columns, values, colors;
  int32_t n = 0;  // data rows
  int m = 0;      // data columns
  bool Load(ChartDoc* doc, HGLOBAL curveData, int side) {
    // the cells are the data-label role
    if (!FindSideRoles(doc, curveData, side,
                       {{&rows, kRoleRowLabels},
                        {&columns, kRoleColumnLabels},
                        {&values, kRoleDataLabels},
                        {&colors, kRoleColorCoding}}))
      return false;
    // The larger of the two counts wins, so labels without data still get a column. With 3 value
    // series and 5 column labels m is 5, and the last two columns show only their labels because
    // Read finds no value there.
    m = std::max(values.HasCells() ? values.series : 0, columns.HasCells() ? columns.series : 0);
    n = std::max(values.HasCells() ? values.points : 0, rows.HasCells() ? rows.points : 0);
    // A table without a data row or a data column counts as not loaded, so neither drawing nor
    // scaling goes on with it.
    return n > 0 && m > 0;
  }
};

// Every row and column edge in page twips, y up; the table centred on the
// view origin, each coordinate within 16 bits.
struct TableGeometry {
  // Holds m + 2 entries once built: one left edge for the label column, one for each data column,
  // and the table's right edge.
  std::vector<int32_t> x;  // left edges of columns -1 .. M, then the right edge
  std::vector<int32_t> y;  // top edges of rows -1 .. N, then the bottom edge
  int32_t width = 0, height = 0;

  // Fills an empty geometry once; a second call would add to the old totals and edges. The
  // snapshot's totalSeries must already hold the column count, because TableRowHeight looks
  // through that many columns for the tallest font.
  void Build(CurveData* d, const TableRoles& t) {
    std::vector<int32_t> w(t.m + 1), h(t.n + 1);
    for (int k = 0; k <= t.m; ++k) width += w[k] = TableColumnWidth(d, k);
    for (int32_t k = 0; k <= t.n; ++k) height += h[k] = TableRowHeight(d, k);
    const ViewTransform& v = AppView();
    int64_t at = int64_t{v.originX} - width / 2;
    // The step expression runs after k has grown, so w[k - 1] is the column just stored, and after
    // the loop the running position is the right edge. With origin 0 and widths 1000, 2000 and
    // 2000 the edges are -2500, -1500, 500 and 2500.
    for (int k = 0; k <= t.m; ++k, at += w[k - 1]) x.push_back(ClampToShort(ClampWide(at)));
    x.push_back(ClampToShort(ClampWide(at)));
    // Starts at the top and subtracts, since y grows upwards; the stored row edges therefore fall
    // from one entry to the next.
    at = int64_t{v.originY} + height / 2;
    for (int32_t k = 0; k <= t.n; ++k, at -= h[k - 1]) y.push_back(ClampToShort(ClampWide(at)));
    y.push_back(ClampToShort(ClampWide(at)));
  }
  // Limits the 64-bit running position to 32 bits before ClampToShort gets it, so a huge table
  // ends up at the limit instead of wrapping round.
  static int32_t ClampWide(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
  // Edges of column c and row r (-1 the labels).
  int32_t Left(int c) const { return x[c + 1]; }
  // A cell's right edge is the next column's left edge; for the last column, m - 1, this reads the
  // closing entry x[m + 1].
  int32_t Right(int c) const { return x[c + 2]; }
  int32_t Top(int32_t r) const { return y[r + 1]; }
  int32_t Bottom(int32_t r) const { return y[r + 2]; }
};

void Segment(int x1, int y1, int x2, int y2) {
  GfxNewPath();
  GfxMoveTo(x1, y1, kExtentsDevice);
  GfxLineTo(x2, y2, kExtentsDevice);
  GfxStroke();
}

// Lives for one drawing call and keeps references to the roles and geometry, so both must outlive
// it.
struct TableDraw {
  ChartDoc* doc;
  CurveData* d;
  HGLOBAL curveObject;
  const TableRoles& t;
  const TableGeometry& g;
  StylePools pools;
  ColorMap map;
  bool shading;
  CTextBlock* block;

  void Fills() {
    const uint8_t options = d->curve->styleOptions;
    for (int32_t r = -1; r < t.n; ++r) {
      if (CheckUserAbort()) return;
      for (int c = -1; c < t.m; ++c) {
        // The corner where the header row meets the label column belongs to neither, so it gets no
        // fill, and Texts skips it too.
        if (r < 0 && c < 0) continue;
        // The alternate options leave out even indexes. Because -1 & 1 is 1, the header row and
        // label column count as odd and keep their fill, as do 1, 3 and so on. With both options
        // set a cell needs an odd row and an odd column.
        if (((options & kAlternateRows) && !(r & 1)) || ((options & kAlternateColumns) && !(c & 1))) continue;
        ElementAttrs a;
        Attrs(d, c + 1, r + 1, &a);
        if (!(a.attrs.flags & SA_FILLED)) continue;
        GfxApplyAttrs(&pools, &a.attrs);
        // The path is also stroked below, so the pen is turned off here; the rules between cells
        // come from Lines.
        GfxSetPenStyle(kNoLine);
        double v;
        // The colour-coding value replaces the cell's own fill colour, but only for data cells.
        // Labels, and cells without a number there, keep the colour just applied.
        if (shading && r >= 0 && c >= 0 && t.colors.Covers(c, r) && t.colors.Number(c, r, &v))
          GfxSetFillColor(ColorMapLookup(&map, v));
        GfxNewPath();
        GfxMoveTo(g.Left(c), g.Top(r), kExtentsDevice);
        GfxLineTo(g.Right(c), g.Top(r), kExtentsDevice);
        GfxLineTo(g.Right(c), g.Bottom(r), kExtentsDevice);
        GfxLineTo(g.Left(c), g.Bottom(r), kExtentsDevice);
        GfxClosePath();
        GfxFillStroke();
      }
    }
  }

  void Lines() {
    const uint8_t options = d->curve->styleOptions;
    ElementAttrs a;
    // Keys of -1 for both series and point fetch the attributes of the whole curve, so the grid
    // has one line style whatever the cells override.
    GetElementAttrs(doc, d->curve, 0, -1, -1, d->side, &a);
    GfxApplyAttrs(&pools, &a.attrs);
    const int32_t headerBottom = g.Bottom(-1), labelRight = g.Right(-1);
    const int32_t top = g.Top(-1), bottom = g.Bottom(t.n - 1), left = g.Left(-1), right = g.Right(t.m - 1);
    if (options & kVerticalLines) {
      // Runs over all m + 2 edges. The outermost left line starts below the header because the
      // corner cell stays open; the horizontal lines leave out the same corner by starting their
      // top line at labelRight.
      for (int c = -1; c <= t.m; ++c) Segment(g.x[c + 1], c < 0 ? headerBottom : top, g.x[c + 1], bottom);
      if (options & kTitleSeparators)
        Segment(g.Left(0) - kSeparatorGap, headerBottom, g.Left(0) - kSeparatorGap, bottom);
    }
    if (options & kHorizontalLines) {
      for (int32_t r = -1; r <= t.n; ++r) Segment(r < 0 ? labelRight : left, g.y[r + 1], right, g.y[r + 1]);
      if (options & kTitleSeparators) Segment(labelRight, g.Top(0) + kSeparatorGap, right, g.Top(0) + kSeparatorGap);
    }
  }

  // The cell's element as a number, else as a text; false when it is neither.
  bool Read(int32_t r, int c, double* value, bool* number, char* text) const {
    // Column labels are spread over the series at point 0, row labels run down the points of
    // series 0, and values use both indexes. So r = -1, c = 2 reads column label (2, 0), and r =
    // 4, c = -1 reads row label (0, 4).
    const RoleVariable& role = r < 0 ? t.columns : c < 0 ? t.rows : t.values;
    const int s = r < 0 ? c : c < 0 ? 0 : c;
    const int32_t p = r < 0 ? 0 : r;
    text[0] = 0;
    if (!role.Covers(s, p)) return false;
    *number = role.Number(s, p, value);
    // A number wins, and the text is then left empty; an empty text counts as no content, so such
    // a cell gets neither label nor hit record.
    return *number || role.Text(s, p, text, kTextChars + 1) > 0;
  }

  void Texts() {
    char text[kTextChars + 1];
    for (int32_t r = -1; r < t.n; ++r) {
      if (CheckUserAbort()) return;
      for (int c = -1; c < t.m; ++c) {
        double value = 0;
        bool number = false;
        if ((r < 0 && c < 0) || !Read(r, c, &value, &number, text)) continue;
        Text(r, c, value, number, text);
      }
    }
  }

  void Text(int32_t r, int c, double value, bool number, const char* text) {
    ElementAttrs a;
    Attrs(d, c + 1, r + 1, &a);
    uint8_t align = a.attrs.paragraph.alignment;
    // Automatic alignment depends on what Read found: numbers go to the right edge, texts to the
    // left.
    if (align == kAlignAuto) align = number ? kAlignRight : kAlignLeft;
    ResetTextBlock(block);
    FormatNumberLabel(&a.attrs, number ? kLabelValue : kLabelPrefix, number ? "" : text, value, 100.0, block);
    const int32_t l = g.Left(c), rt = g.Right(c), b = g.Bottom(r), tp = g.Top(r);
    // Recorded at the middle of the cell whatever the alignment, with the same one-based keys that
    // Attrs uses, so a hit leads back to the cell's attributes.
    AppendHitRecord(curveObject, (l + rt) / 2, (b + tp) / 2, kHitKind, kHitSubKind, d->side, 0, c + 1, r + 1);
    // The clip keeps a long text from running into neighbouring cells, and must be restored before
    // the next cell is drawn.
    GfxSaveClip();
    GfxClipRect(l, tp, rt, b);
    int32_t x = (l + rt) / 2;
    int h = kAnchorCentre;
    if (align == kAlignLeft) x = l + kTextInset, h = kAnchorAfter;
    if (align == kAlignRight) x = rt - kTextInset, h = kAnchorBefore;
    SetTextBlockPlacement(h, kAnchorAbove, 0, block);
    // The text stands 90 twips above the bottom edge. An automatic row adds 180 twips to its
    // tallest font, which leaves about as much room above it.
    SetTextBlockPosition(x, b + kTextInset, block);
    LayoutTextBlock(AppDrawContext().outputDC, block);
    GfxRestoreClip();
  }
};

// Keeps a sized value positive: a shrunken height or width of 0 would mean
// "automatic" and a negative one would turn the table inside out.
int32_t AtLeastOne(int32_t v) { return std::max<int32_t>(v, 1); }

// A font size scaled, never 0 (the default size) and keeping its sign.
int32_t ScaledFontHeight(int32_t old, int newSize, int oldSize) {
  // Works on the size alone and puts the sign back afterwards: -240 scaled from 200 to 300 gives
  // -360. MulDiv reports overflow as -1, which becomes 1 here.
  const int32_t scaled = AtLeastOne(MulDiv(std::abs(old), newSize, oldSize));
  return old < 0 ? -scaled : scaled;
}

void ScaleFont(ChartDoc* doc, uint8_t* index, int newSize, int oldSize) {
  FontRecord font{};
  COLORREF color = 0;
  if (!DocGetFont(doc, *index, &font, &color)) return;
  font.lfHeight = static_cast<decltype(font.lfHeight)>(
      std::clamp<int32_t>(ScaledFontHeight(font.lfHeight, newSize, oldSize), -32767, 32767));
  // The new font is looked up through a copy, so the element keeps its old font index when no
  // entry can be found or added.
  uint8_t found = *index;
  if (DocFindOrAddFont(doc, &found, font, color) >= 0) *index = found;
}

}  // namespace

// An override that stores 0 counts as no width, and the curve's common width applies.
int32_t TableColumnWidth(CurveData* d, int32_t k) {
  if (!d || !d->curve) return 0;
  ElementAttrs a;
  Attrs(d, k, -1, &a);
  if ((a.elementMask & kElemValue4) && a.values[3] != 0) return a.values[3];
  // The common width is kept in hundredths of an inch, 14.4 twips each; 33 gives 475 twips.
  return static_cast<int32_t>(std::trunc(d->curve->symbolWidth * kTwipsPerHundredth));
}

int32_t TableRowHeight(CurveData* d, int32_t k) {
  if (!d || !d->curve) return 0;
  ElementAttrs a;
  Attrs(d, -1, k, &a);
  if ((a.elementMask & kElemValue3) && a.values[2] != 0) return a.values[2];
  ChartDoc* doc = DocOf(d);
  int32_t tallest = FontHeight(doc, a.attrs.font);
  // Runs up to and including totalSeries because key 0 is the label column. One large font in any
  // cell thus raises the whole row: a tallest font of 240 twips gives a row of 420.
  for (int s = 0; s <= d->totalSeries; ++s) {
    Attrs(d, s, k, &a);
    tallest = std::max(tallest, FontHeight(doc, a.attrs.font));
  }
  return kRowPadding + tallest;
}

void DrawTableCurveCells(HGLOBAL context, int side, int draw) {
  ChartDoc* doc = CurveContextDoc(context);
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock block;
  InitTextBlock(curveObject, &block);
  LockedCurveData locked(context, side);
  CurveData* d = locked.get();
  TableRoles t;
  if (d && t.Load(doc, d->curveData, side)) {
    // Must come before Build, whose row heights depend on this count.
    d->totalSeries = static_cast<int16_t>(std::min(t.m, 32767));
    d->totalPoints = t.n;
    TableGeometry g;
    g.Build(d, t);
    // The table dictates the size of its graph. The new view is set only after Build, which
    // centred the table on the origin of the view in force until then.
    d->graph->view.scaleX = g.width;
    d->graph->view.scaleY = g.height;
    GfxSetViewTransform(&d->graph->view);
    if (draw) {
      TableDraw td{doc,
                   d,
                   curveObject,
                   t,
                   g,
                   DocStylePools(doc),
                   GraphColorMap(d->graph),
                   (d->curve->colorOptions & kColorOptionColorMap) != 0,
                   &block};
      if (td.shading) {
        ElementAttrs whole;
        GetElementAttrs(doc, d->curve, 0, -1, -1, side, &whole);
        AddCurveLegendEntries(d, 0, whole, LegendKind::Band);
      }
      GfxSetBevelOutside(0);
      // The order matters: fills would cover the lines and texts if they came later.
      td.Fills();
      td.Lines();
      td.Texts();
    }
  }
  DestroyTextBlock(&block);
}

void DrawTableCurve(ChartDoc* doc, HGLOBAL graph) {
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  if (!curve) return;
  {
    // The lock is confined to this block, so the record is released before the style and the
    // context are set up from the same object.
    DataLock<CurveRecord> c(PageObjGetData(curve));
    if (!c || c->curveKind[0] != kTableKind) return;
  }
  ApplyObjectStyle(doc, curve);
  // Must precede the sizing call, since the geometry is centred on the view this sets.
  SetObjectViewTransform(curve);
  HGLOBAL context = CurveContextBuild(doc, curve);
  if (!context) return;
  DrawTableCurveCells(context, 0, 0);
  CurveContextFree(context);
}

namespace {

// Every font, row height and column width scaled from the graph's old size to
// the new one.
void ScaleTable(ChartDoc* doc, CurveData* d, int16_t width, int16_t height) {
  TableRoles t;
  if (d && t.Load(doc, d->curveData, 0)) {
    // The old size is the one the last sizing stored in the view. A zero width or height switches
    // off scaling in that direction, as it would be the divisor.
    const int oldW = ClampToShort(d->graph->view.scaleX), oldH = ClampToShort(d->graph->view.scaleY);
    d->graph->view.scaleX = width;
    d->graph->view.scaleY = height;
    CurveRecord* c = d->curve;
    CurvePtrArray* list = CurveOverrideList(c);
    const size_t count = list ? list->items.size() : 0;
    for (size_t i = 0; i < count; ++i) {
      CElementOverride* o = OverrideAt(list, i);
      if (!o) continue;
      ElementAttrs& r = o->record;
      // Keys start at 0 for the labels, so n and m themselves are still valid; overrides kept for
      // rows or columns beyond the present data are not resized.
      const bool rowKey = r.keySeries == -1 && r.keyPoint <= t.n, columnKey = r.keyPoint == -1 && r.keySeries <= t.m;
      // Fonts follow the height alone; a change of width only moves the column edges.
      if (oldH != 0 && (r.attrs.mask & kAttrFont)) ScaleFont(doc, &r.attrs.font, height, oldH);
      if (oldH != 0 && rowKey && (r.elementMask & kElemValue3) && r.values[2])
        r.values[2] = static_cast<uint16_t>(
            std::clamp<int32_t>(AtLeastOne(MulDiv(r.values[2] + kRowPadding, height, oldH) - kRowPadding), 1, 65535));
      // A stored 0 means the common width and must stay 0. Others scale in proportion: 1440 twips
      // going from 5000 to 7500 becomes 2160.
      if (oldW != 0 && columnKey && (r.elementMask & kElemValue4) && r.values[3])
        r.values[3] =
            static_cast<uint16_t>(std::clamp<int32_t>(AtLeastOne(MulDiv(r.values[3], width, oldW)), 1, 65535));
    }
    if (oldH != 0) ScaleFont(doc, &c->attrs.font, height, oldH);
    // This is the common column width, held in one byte, so it cannot grow past 255, or 3672
    // twips.
    if (oldW != 0) c->symbolWidth = static_cast<uint8_t>(std::clamp(MulDiv(c->symbolWidth, width, oldW), 1, 255));
  }
}

}  // namespace

void ScaleTableChart(ChartDoc* doc, HGLOBAL graph, int16_t width, int16_t height) {
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  if (!curve) return;
  // Brings the size in the view up to date with the present fonts and data before it serves as the
  // old size.
  DrawTableCurve(doc, graph);
  HGLOBAL context = CurveContextBuild(doc, curve);
  if (!context) return;
  {
    // The inner block ends the lock before the context it was taken from is freed.
    LockedCurveData locked(context, 0);
    ScaleTable(doc, locked.get(), width, height);
  }
  CurveContextFree(context);
}
