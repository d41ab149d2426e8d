// Building a native graph from an older graph record: the graph's own data,
// its axes from the 86-byte axis records, its curves and its legend.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/FontRecord.h"
#include "base/LittleEndian.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/OlderChart.h"
#include "docio/OlderChartParts.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "win/kernel/DataLock.h"

namespace {

// Offsets in the older axis record.
constexpr int kAxConversion = 0;
constexpr int kAxLineColour = 2;
constexpr int kAxMultiplier = 20;
constexpr int kAxPenPattern = 26;
constexpr int kAxLabelForm = 28;
constexpr int kAxScale = 30;
constexpr int kAxTicks = 32;
constexpr int kAxOrientation = 34;
constexpr int kAxFontColour = 48;
constexpr int kAxOffset = 52;
// The last four fields are doubles placed back to back; the one at 78 ends exactly at the record's
// 86 bytes.
constexpr int kAxStart = 54;
constexpr int kAxEnd = 62;
constexpr int kAxMajorStep = 70;
constexpr int kAxMinorStep = 78;

// Coordinate-system types the graph types map to.
constexpr uint16_t kCoordRect3D = 8;
constexpr uint16_t kCoordGrouped3D = 9;
constexpr uint16_t kCoordNone = 1;
constexpr int16_t kAxisFontHeight = 280;
constexpr int16_t kLabelFontHeight = 320;
constexpr double kPowerLimit = 300;  // 10^x kept within the doubles
constexpr double kProbabilityLow = 0.0001, kProbabilityHigh = 0.9999;
constexpr COLORREF kWhite = 0xFFFFFF;

double Double(const uint8_t* r, int at) {
  // Copied bytewise because these offsets are not aligned for a double.
  double d;
  std::memcpy(&d, r + at, sizeof d);
  return d;
}

// Replaces NaN and infinities from the file, so they don't reach the axis fields.
double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// An exponent of 1000 is held at 300, and NaN counts as 0 and gives 1.
double PowerOfTen(double x) { return std::pow(10.0, std::clamp(Finite(x, 0), -kPowerLimit, kPowerLimit)); }

// Grouping matters only for graph types 1 and 4, where one grouped curve is enough to change the
// coordinate type and, through AxisCount, the number of axes.
uint16_t CoordinateType(int graphType, bool grouped) {
  switch (graphType) {
    case 1:
    case 4: return grouped ? kCoordGrouped3D : kCoordRect3D;
    case 5: return 3;
    case 8: return kCoordNone;
    case 10: return 5;
    default: return 7;
  }
}

// The grouped 3D type gets two axes, not three; the type for graph type 8 gets none.
int AxisCount(uint16_t coord) { return coord == kCoordRect3D ? 3 : coord == kCoordNone ? 0 : 2; }

// The frame and fill of the graph and its legend from the settings.
bool GraphAttrs(ChartDoc* doc, const OlderGraphSettings& s, bool nullPen, StyleAttrs* a) {
  const COLORREF frame = OlderColour(s.w[3] & 0xFF), fill = OlderColour(s.w[4] >> 8);
  int line = LineStylePoolFindOrAdd(1, nullPen ? 5 : 0, 0, frame, doc->lineStyles.get());
  int f = FillStylePoolFindOrAdd(0, 0, fill, kWhite, 0, doc->fillStyles.get());
  if (line < 0 || f < 0) return false;
  // Clears what the new object came with, so that fill and frame depend on the file's settings
  // alone.
  uint16_t flags = a->flags & ~(SA_FILLED | SA_FRAME_STYLE_MASK | kFlagsGradientMask);
  // Tests the whole word, while the colour is only its high byte: 0x0300 fills with colour 3, and
  // 0x0001 still fills, with colour 0.
  if (s.w[4] != 0) flags |= SA_FILLED;
  if (s.w[3] & 0xFF) flags |= 1 << SA_FRAME_STYLE_SHIFT;
  a->flags = flags | SA_TRANSPARENT;
  a->mask |= kAttrLineStyle;
  a->lineStyle = static_cast<uint8_t>(line);
  a->fillStyle = static_cast<uint8_t>(f);
  a->secondColor = a->shadowColor = fill;
  return true;
}

bool FillGraph(ChartDoc* doc, HGLOBAL graph, const OlderImportContext& c, uint16_t coord) {
  DataLock<GraphRecord> g(PageObjGetData(graph));
  if (!g) return false;
  g->view = c.graphView;
  g->graphType = coord;
  g->graphByte = static_cast<uint8_t>(c.settings.w[11] & 0xFF);
  InitDefaultColorMap(g->colorMap);
  return GraphAttrs(doc, c.settings, coord == kCoordNone, &g->attrs);
}

bool AxisFont(ChartDoc* doc, int16_t height, COLORREF colour, uint8_t* index) {
  FontRecord font;
  InitDefaultFont(&font);
  font.lfHeight = height;
  return DocFindOrAddFont(doc, index, font, colour) != 0;
}

// Type 4 gives both of its first two axes class 2, types 3 and 6 only the first, type 7 only the
// second.
uint8_t AxisScaleClass(int t, int i) {
  if (i == 0 && (t == 3 || t == 4 || t == 6)) return 2;
  if (i == 1 && (t == 4 || t == 7)) return 2;
  return 0;
}

// Types 5 and 10 have axis types of their own, 3 and 4 or 5 and 6. For the others the index is the
// type, so a third axis gets 2, which FillAxis also uses as its location.
uint8_t AxisTypeOf(int t, int i) {
  if (t == 5 && i < 2) return static_cast<uint8_t>(3 + i);
  if (t == 10 && i < 2) return static_cast<uint8_t>(5 + i);
  return static_cast<uint8_t>(i);
}

// Switches on the scale, so FillAxis must set that first. Values that are not finite leave the new
// axis's defaults in place.
void AxisRange(const uint8_t* r, AxisRecord* a) {
  const double start = Double(r, kAxStart), end = Double(r, kAxEnd);
  switch (a->scale) {
    case 1:
      a->rangeStart = PowerOfTen(start);
      // On scale 1 the file gives the end as decades above the start: start 1 and end 3 make a
      // range from 10 to 1000 * 10 = 10000.
      a->rangeEnd = PowerOfTen(end) * a->rangeStart;
      break;
    case 2:
      // This scale ignores the stored start and end and takes a fixed range that stops short of 0
      // and 1.
      a->rangeStart = kProbabilityLow;
      a->rangeEnd = kProbabilityHigh;
      break;
    default: a->rangeStart = Finite(start, a->rangeStart); a->rangeEnd = Finite(end, a->rangeEnd);
  }
  a->majorStep = Finite(Double(r, kAxMajorStep), a->majorStep);
  a->minorStep = Finite(Double(r, kAxMinorStep), a->minorStep);
}

// Reads the scale and multiplier already stored in the axis, so it has to come after them in
// FillAxis.
void AxisTicksAndLabels(const uint8_t* r, const OlderGraphSettings& s, int i, AxisRecord* a) {
  const int t = s.w[0];
  a->autoscale = static_cast<uint8_t>(a->autoscale & ~0x0F);
  // Sets all four low bits together, except for the second axis of type 5, which keeps them off.
  if (GetU16(r + kAxTicks) != 0 && !(t == 5 && i == 1)) a->autoscale |= 0x0F;
  if (t == 7 && i == 1) a->flags |= 0x02;
  if (a->multiplier != 1.0 && a->multiplier != 0.0) a->flags |= 0x04;
  a->conversion = static_cast<uint8_t>(GetU16(r + kAxConversion));
  a->tickFlags = s.w[1] ? (t == 1 || t == 4 ? 13 : 12) : 0;
  a->unnamed152 = 0;
  a->majorTickLength = 14;
  a->minorTickLength = 7;
  // With both settings on, scale 1 and a major step other than 0, the flags come to 3 | 4 = 7; on
  // another scale they are 1 | 4 = 5.
  a->showFlags = s.w[2] ? (a->scale == 1 && Double(r, kAxMajorStep) != 0 ? 3 : 1) : 0;
  if (s.w[1]) a->showFlags |= 0x04;
  a->unnamed155 = 0;
  // Bit 0x04 is the normal case. Label forms 1 and 2 add a bit to it, form 3 takes it away, and
  // other values leave it as it is.
  a->labelFlags |= 0x04;
  switch (GetU16(r + kAxLabelForm)) {
    case 1: a->labelFlags |= 0x01; break;
    case 2: a->labelFlags |= 0x02; break;
    case 3: a->labelFlags &= ~0x04; break;
    default: break;
  }
  a->labelOrientation = static_cast<uint8_t>(GetU16(r + kAxOrientation));
  a->seriesLabels = 0;
  a->labelDistance = 16;
  a->labelIncrement = 1;
}

bool FillAxis(ChartDoc* doc, HGLOBAL axis, OlderImportContext* c, int i) {
  const uint8_t* r = c->axes[i];
  const int t = c->settings.w[0];
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!a) return false;
  int line = LineStylePoolFindOrAdd(1, OlderPenStyle(GetU16(r + kAxPenPattern)), 0,
                                    OlderColour(GetU16(r + kAxLineColour)), doc->lineStyles.get());
  if (line < 0 || !AxisFont(doc, kAxisFontHeight, OlderColour(GetU16(r + kAxFontColour)), &a->titleAttrs.font) ||
      !AxisFont(doc, kLabelFontHeight, 0, &a->attrs.font))
    return false;
  a->attrs.lineStyle = static_cast<uint8_t>(line);
  a->attrs.mask |= kAttrLineStyle | kAttrFont;
  a->titleAttrs.mask |= kAttrFont;
  a->scaleClass = AxisScaleClass(t, i);
  // An unknown scale number becomes 0, so AxisRange takes the start and end as plain values.
  a->scale = r[kAxScale] <= 2 ? r[kAxScale] : 0;
  a->axisType = AxisTypeOf(t, i);
  a->location = a->axisType == 2 ? 2 : 0;
  // Stored in hundredths as a signed word, hence the cast before the multiplication: 0xFF9C is
  // -100 and gives -1.0.
  a->offset = static_cast<int16_t>(GetU16(r + kAxOffset)) * 0.01;
  a->worldOrigin = -0.5;
  a->worldLength = 1.0;
  a->multiplier = Finite(Double(r, kAxMultiplier), 1.0);
  AxisRange(r, a.get());
  AxisTicksAndLabels(r, c->settings, i, a.get());
  // The title's text moves into the axis.
  FreeTextData(&a->title);
  a->title = c->titles[i];
  // Ownership has passed to the axis. Without this reset the context's destructor would free the
  // same text again.
  c->titles[i] = TextData{};
  return true;
}

// Titles of axes that the coordinate type doesn't have stay in the context, which frees them.
bool MakeAxes(ChartDoc* doc, HGLOBAL graph, OlderImportContext* c, uint16_t coord) {
  for (int i = 0; i < AxisCount(coord); ++i) {
    HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    if (!axis || !FillAxis(doc, axis, c, i)) return false;
    PlaceInGraphGroup(doc, graph, axis);
  }
  return true;
}

bool IsLineLegendKind(int kind) {
  switch (kind) {
    case 4:
    case 9:
    case 10:
    case 16:
    case 20:
    case 21:
    case 22:
    case 29: return true;
    default: return false;
  }
}

// The first curve made decides the entry form for the whole legend.
bool MakeLegend(ChartDoc* doc, HGLOBAL graph, const OlderImportContext& c, int firstKind) {
  HGLOBAL legend = DocNewObject(doc, OBJ_LEGEND, 0, 0, 0);
  if (!legend) return false;
  {
    DataLock<LegendRecord> l(PageObjGetData(legend));
    if (!l) return false;
    l->view = c.legendView;
    l->entryKind = IsLineLegendKind(firstKind) ? 0 : 1;
    if (!GraphAttrs(doc, c.settings, false, &l->attrs)) return false;
  }
  PlaceInGraphGroup(doc, graph, legend);
  return true;
}

}  // namespace

int ConvertOlderGraph(ChartDoc* doc, HGLOBAL graph, OlderImportContext* context) {
  if (!doc || !graph || !context || !doc->lineStyles || !doc->fillStyles) return 0;
  const int t = context->settings.w[0];
  // Kept in step with the context's curves, as MakeOlderCurves pairs the two by index.
  std::vector<OlderCurveSpec> specs(context->curves.size());
  bool grouped = false;
  for (size_t i = 0; i < specs.size(); ++i) {
    // All specifications are parsed before anything is built, because a group mark in any of them
    // affects the coordinate type and so the axes. The call also adjusts the display type in the
    // context for the later steps.
    ParseCurveSpec(context->curves[i].spec, t, &context->curves[i].displayType, &specs[i]);
    grouped = grouped || specs[i].grouped;
  }
  const uint16_t coord = CoordinateType(t, grouped);
  if (!FillGraph(doc, graph, *context, coord) || !MakeAxes(doc, graph, context, coord)) return NoMemoryMessage(), 0;
  int first = -1;
  // No message here: the helpers have already given one, or the user cancelled.
  if (!MakeOlderCurves(doc, graph, *context, specs, &first)) return 0;
  // Comes last because it needs the kind of the first curve made.
  if (context->settings.w[5] && first >= 0 && !MakeLegend(doc, graph, *context, first)) return NoMemoryMessage(), 0;
  return 1;
}
