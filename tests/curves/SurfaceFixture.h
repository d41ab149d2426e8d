// A chart with one worksheet, a graph and its curves for the surface,
// contour, scatter, vector and table renderers: role ranges set by hand,
// axes of chosen limits locked, a view, and the trace DC as the output.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "win/kernel/DataLock.h"
#include "tests/curves/CurveFixture.h"
#include "win/test/TraceDc.h"

namespace surface_test {

inline CellRange Block(int32_t row, int16_t column, int32_t rows, int16_t columns) {
  return Columns(row, column, rows, columns);
}

inline AxisRecord Axis(double start, double end, uint8_t role) {
  AxisRecord a{};
  a.axisType = role;
  a.worldOrigin = -0.5, a.worldLength = 1.0;
  a.rangeStart = start, a.rangeEnd = end;
  return a;
}

// A flat view of the unit square, `scale` twips across, about (2000, 2000).
inline void FlatView(int scale = 1000) {
  ViewParams v{};
  v.originX = 2000, v.originY = 2000;
  v.scaleX = v.scaleY = v.scaleZ = scale;
  GfxSetViewTransform(&v);
}

struct Chart {
  Chart() {
    RegisterCurveRoles();
    RegisterElementOverrides();
    ResetCurveVariables();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  }
  ~Chart() {
    UnlockGraphAxes();
    delete doc;
  }
  // A curve of that kind in the graph, which takes the graph type.
  HGLOBAL GraphCurve(int kind, int graphType) {
    HGLOBAL c = Curve(kind);
    PlaceInGraphGroup(doc, graph, c);
    Graph().graphType = static_cast<uint16_t>(graphType);
    GraphDone();
    return c;
  }
  HGLOBAL Curve(int kind) {
    HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(c);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(kind);
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    return c;
  }
  void Role(HGLOBAL curve, int code, const CellRange& range) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    int index = FindById(code, RoleKey::RoleCode, roles);
    ASSERT_GE(index, 0) << "role " << code;
    RoleAt(roles, index)->given = range;
  }
  void NoRole(HGLOBAL curve, int code) { Role(curve, code, CellRange{}); }
  void Set(int32_t row, int column, double v) { WorksheetSetNumber(sheet, 0, row, column, v); }
  void Text(int32_t row, int column, const char* t) { WorksheetSetText(sheet, 0, row, column, t); }
  CurveRecord& CurveRec(HGLOBAL curve) { return *static_cast<CurveRecord*>(GlobalLock(PageObjGetData(curve))); }
  void Done(HGLOBAL curve) { GlobalUnlock(PageObjGetData(curve)); }
  GraphRecord& Graph() { return *static_cast<GraphRecord*>(GlobalLock(PageObjGetData(graph))); }
  void GraphDone() { GlobalUnlock(PageObjGetData(graph)); }

  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = nullptr;
  HGLOBAL graph;
};

// A plain surface grid: X down column 0 from row 1, Y across row 0 from
// column 1, z(s, p) at row 1 + p, column 1 + s.
struct Grid {
  Grid(Chart& c, HGLOBAL curve, int points, int series) {
    for (int p = 0; p < points; ++p) c.Set(1 + p, 0, 10.0 * p);
    for (int s = 0; s < series; ++s) c.Set(0, 1 + s, 100.0 * s);
    for (int p = 0; p < points; ++p)
      for (int s = 0; s < series; ++s) c.Set(1 + p, 1 + s, p + 0.5 * s);
    c.Role(curve, kRoleX, Block(1, 0, points, 1));
    c.Role(curve, kRoleY, Block(0, 1, 1, static_cast<int16_t>(series)));
    c.Role(curve, kRoleZ, Block(1, 1, points, static_cast<int16_t>(series)));
  }
};

using ::Side;

// Hides element (part 0, series, point) of side 0.
inline void Hide(HGLOBAL curve, int series, int32_t point) { HideElement(curve, series, point); }

}  // namespace surface_test
