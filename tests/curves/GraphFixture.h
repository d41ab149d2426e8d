// A graph on the trace page for the renderer tests: a document with one
// worksheet, a graph of a chosen type with an X and a Y axis object in its
// group, curves placed in the group, and their drawing through a renderer.
#pragma once

#include <array>
#include <vector>

#include "chart/ObjectList.h"
#include "tests/curves/CurveFixture.h"

class GraphTest : public CurveDrawTest {
 protected:
  void SetUp() override {
    CurveDrawTest::SetUp();
    RegisterCurveRoles();
    RegisterElementOverrides();
    ResetCurveVariables();
    doc = NewChartDoc(nullptr, 0);
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = kGraphRect;
      g->view.scaleX = g->view.scaleY = g->view.scaleZ = 400;
    }
    for (int role : {kAxisRoleX, kAxisRoleY, kAxisRoleZ}) {
      axes[role] = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
      PlaceInGraphGroup(doc, graph, axes[role]);
      DataLock<AxisRecord> a(PageObjGetData(axes[role]));
      a->axisType = static_cast<uint8_t>(role);
      a->worldOrigin = -0.5, a->worldLength = 1.0;
    }
  }
  void TearDown() override {
    ClearUserAbort();
    delete doc;
    doc = nullptr;
    CurveDrawTest::TearDown();
  }

  void Column(int column, std::initializer_list<double> values) {
    int r = 0;
    for (double v : values) WorksheetSetNumber(sheet, 0, r++, column, v);
  }
  HGLOBAL Curve(int kind, uint8_t arrangement = 0, uint8_t flags = 0, uint8_t width = 60) {
    HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, c);
    HGLOBAL data = PageObjGetData(c);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->styleOptions = arrangement;
      r->curveFlags = flags;
      r->symbolWidth = width;
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      r->attrs.flags =
          static_cast<uint16_t>((r->attrs.flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    return c;
  }
  static void SetLabelByte(HGLOBAL curve, uint8_t label) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    ASSERT_NE(list, nullptr);
    int slot = FindOrAddOverride(-1, -1, -1, 0, list);
    ASSERT_GE(slot, 0);
    OverrideAt(list, slot)->record.elementMask |= kElemLabel;
    OverrideAt(list, slot)->record.labelByte = label;
  }
  // The X axis from x0 to x1, Y from y0 to y1, bound for the curve.
  void Axes(HGLOBAL curve, double x0, double x1, double y0, double y1, bool reverseY = false) {
    BindAxes(curve, {x0, x1, y0, y1, -1, 1}, kGraphRect, reverseY);
  }
  // A 3-D box graph whose X, Y and Z axes span these ranges.
  void Axes3D(HGLOBAL curve, double x0, double x1, double y0, double y1, double z0, double z1) {
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = kGraphBox3D;
    }
    BindAxes(curve, {x0, x1, y0, y1, z0, z1}, kGraphBox3D, false);
  }
  void BindAxes(HGLOBAL curve, std::array<double, 6> limits, int graphType, bool reverseY) {
    std::vector<AxisRecord*> list;
    for (int role : {kAxisRoleX, kAxisRoleY, kAxisRoleZ}) {
      auto* a = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(axes[role])));
      a->rangeStart = limits[2 * role], a->rangeEnd = limits[2 * role + 1];
      if (role == kAxisRoleY && reverseY) a->flags |= kAxisReverse;
      list.push_back(a);
    }
    LockGraphAxes(list);
    DataLock<CurveRecord> r(PageObjGetData(curve));
    PrepareGraphAxes(r.get(), graphType);
    for (int role : {kAxisRoleX, kAxisRoleY, kAxisRoleZ}) GlobalUnlock(PageObjGetData(axes[role]));
  }
  // A view turned about the vertical axis by `spin` degrees, tilted by `tilt`.
  static void TurnedView(int tilt, int spin) {
    ViewParams view{};
    view.originX = view.originY = 200;
    view.scaleX = view.scaleY = view.scaleZ = 400;
    view.angleX = static_cast<int16_t>(tilt), view.angleY = static_cast<int16_t>(spin);
    view.flags = VP_3D;
    GfxSetViewTransform(&view);
  }
  HGLOBAL Data(HGLOBAL curve) const { return PageObjGetData(curve); }
  // The hit records of an object, in order.
  std::vector<HitRecord> Hits(HGLOBAL object) {
    ObjectLock o(object);
    return std::vector<HitRecord>(o.Hits(), o.Hits() + o->hitCount);
  }
  void Draw(HGLOBAL curve, void (*render)(HGLOBAL, int)) {
    HGLOBAL context = CurveContextBuild(doc, curve);
    render(context, 0);
    CurveContextFree(context);
  }
  // The device boxes the bars were filled as (left, right, bottom, top).
  std::vector<std::array<int, 4>> Rects() const {
    std::vector<std::array<int, 4>> out;
    for (const auto& e : trace.Calls("Polygon")) {
      std::array<int, 4> b{1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
      for (size_t i = 0; i + 1 < e.args.size(); i += 2) {
        b[0] = std::min(b[0], e.args[i]), b[1] = std::max(b[1], e.args[i]);
        b[2] = std::min(b[2], e.args[i + 1]), b[3] = std::max(b[3], e.args[i + 1]);
      }
      out.push_back(b);
    }
    return out;
  }

  ChartDoc* doc = nullptr;
  Worksheet* sheet = nullptr;
  HGLOBAL graph, axes[3];
};
