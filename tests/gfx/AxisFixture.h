// What the axis tests draw on: a 400-pixel trace page with the plot cube 1000
// page units across about (5000, 4000), a graph and the axes a test adds,
// locked as the graph's current axes, and readers of the traced segments,
// label texts and the last axis's hit points.
#pragma once

#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "axes/AxisDraw.h"
#include "axes/AxisMarks.h"
#include "gfx/View.h"
#include "tests/gfx/Fixture.h"

class AxisTraceTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Begin(trace.hdc());
    ViewParams v{};
    v.originX = 5000, v.originY = 4000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    GfxSetViewTransform(&v);
    SetPlotCubeBounds(AppView().cube);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    record.graphType = kGraphRect;
    pools = DocStylePools(doc);
  }
  void TearDown() override {
    UnlockGraphAxes();
    for (HGLOBAL o : objects) GlobalUnlock(PageObjGetData(o));
    delete doc;
    GfxFreeDrawingTools();
    GfxTest::TearDown();
  }
  // A new axis of the role over the whole cube, locked with those before it.
  AxisRecord* Axis(uint8_t role, double start, double end, double major, double minor) {
    HGLOBAL o = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    objects.push_back(o);
    auto* a = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(o)));
    a->axisType = role;
    a->worldOrigin = -0.5, a->worldLength = 1.0;
    a->rangeStart = start, a->rangeEnd = end, a->majorStep = major, a->minorStep = minor;
    records.push_back(a);
    LockGraphAxes(records);
    return a;
  }
  // The drawing data of the i-th axis added (the last one by default).
  AxisDrawData Data(size_t i = size_t(-1)) {
    AxisDrawData d;
    d.object = i < objects.size() ? objects[i] : objects.back();
    d.graph = &record;
    d.pools = &pools;
    d.numberFormats = &doc->numberFormats;
    return d;
  }
  // Each MoveTo and its LineTo: x0, y0, x1, y1.
  std::vector<std::vector<int>> Segments() const {
    std::vector<std::vector<int>> out;
    const auto& calls = trace.calls();
    for (size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i].call == "MoveTo" && calls[i + 1].call == "LineTo")
        out.push_back({calls[i].args[0], calls[i].args[1], calls[i + 1].args[0], calls[i + 1].args[1]});
    return out;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& e : trace.Calls("TextOut")) out.push_back(e.text);
    return out;
  }
  // The last axis's own hit points, without those of its labels (kind 0).
  std::vector<HitRecord> Hits() const {
    ObjectLock o(objects.back());
    std::vector<HitRecord> out;
    for (int i = 0; i < o->hitCount; ++i)
      if (o.Hits()[i].kind != 0) out.push_back(o.Hits()[i]);
    return out;
  }

  win::test::TraceDc trace{400, 400};
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL graph;
  std::vector<HGLOBAL> objects;
  std::vector<AxisRecord*> records;
  GraphRecord record{};
  StylePools pools;
};
