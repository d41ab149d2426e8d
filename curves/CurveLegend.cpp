/*
 * Turns curve data into legend entries, either the levels of the graph's colour map or one entry
 * with a text read from the legend-label range. The second function only reads such a text,
 * through the curve's roles instead of a snapshot.
 */
#include "curves/CurveLegend.h"

#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "curves/RoleVariables.h"
#include "axes/AxisMap.h"
#include "gfx/ColorMap.h"
#include "base/Abort.h"

#include <cstring>

namespace {
// A legend-label text holds 129 characters; the entry cuts it to its field.
constexpr int kLegendLabelChars = 129;
}  // namespace

int AddCurveLegendEntries(CurveData* data, int32_t point, const ElementAttrs& attrs, LegendKind kind) {
  // Drawing is repeated for each axis-break pass, so only pass 0 adds entries; otherwise they
  // would be repeated too.
  if (!data || !data->legend || AxisBreakPass() != 0) return 0;
  ChartDoc* doc = CurveContextDoc(data->context);
  if (kind == LegendKind::Band) {
    if (!data->graph || CheckUserAbort()) return 0;
    ColorMap map;
    std::memcpy(&map, data->graph->colorMap, sizeof map);
    StyleAttrs block = attrs.attrs;
    block.numberFormat = data->legend->attrs.numberFormat;  // levels read in the legend's format
    return AddColorMapLegendEntries(doc, &block, &map);
  }
  if (!(data->present & kPresentLegend) || !data->sheet) return 0;
  char text[kLegendLabelChars + 1];
  // An unreadable or empty label adds no entry.
  if (!RangeReadPointText(data->sheet, data->ranges[kBindLegend], data->shapes[kBindLegend], data->currentSeries, point,
                          text, sizeof text) ||
      !text[0])
    return 0;
  return AddLegendEntry(doc, attrs, kind, text) >= 0 ? 1 : 0;
}

bool GetCurveLegendLabel(ChartDoc* doc, const CurveRecord* curve, int side, int32_t point, char* text, int size) {
  if (!text || size <= 0) return false;
  // Emptied first, so the caller has a valid string even when false is returned.
  text[0] = 0;
  RoleVariable legend = FindRoleVariable(doc, SideRoles(curve, side), kRoleLegendLabels);
  return legend.Present() && legend.Text(0, point, text, static_cast<size_t>(size)) > 0 && text[0];
}
