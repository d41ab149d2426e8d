// What the curve tests share: a worksheet filled from a rule or a table, a
// graph with chosen axes, curves whose roles come from the role tables, a
// side's data snapshot, and a 400-pixel trace page with the plot cube on it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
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
#include "win/test/MemoryCanvas.h"
#include "win/test/TraceDc.h"

constexpr int kLines = 0, kXYCurve = 4, kXYZCurve = 22;

// A worksheet whose cell (r, c) holds 100 * c + r unless set, a graph and
// its curves.
struct Doc {
  Doc() {
    RegisterCurveRoles();
    RegisterElementOverrides();
    ResetCurveVariables();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    SetGraphType(kGraphRect);
  }
  ~Doc() { delete doc; }
  void Fill(int rows, int columns) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) WorksheetSetNumber(sheet, 0, r, c, 100 * c + r);
  }
  // Column `column` from row 0 holds the values.
  void Column(int column, std::initializer_list<double> values) {
    int r = 0;
    for (double v : values) WorksheetSetNumber(sheet, 0, r++, column, v);
  }
  HGLOBAL Curve(int kind) {
    HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(c);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;  // the first axis of each role
      // The style a curve is made with: straight lines, a symbol and a label
      // at every point, labels 160 twips away.
      r->lineMode = 1;
      r->symbolIncrement = 1;
      r->labelIncrement = 1;
      r->labelDistance = 16;
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    return c;
  }
  void SetGraphType(int type) {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->graphType = static_cast<uint16_t>(type);
  }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = nullptr;
  HGLOBAL graph;
};

// Rows and columns from 0, series along columns.
inline CellRange Columns(int32_t row, int16_t column, int32_t rows, int16_t columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormBlock;
  r.first_row = row;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = columns;
  return r;
}

inline void SetRole(HGLOBAL curve, int code, const CellRange& range) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
  int index = FindById(code, RoleKey::RoleCode, roles);
  ASSERT_GE(index, 0) << "role " << code;
  RoleAt(roles, index)->given = range;
}

// Hides a series (point -1) or a point of side 0 by its override.
inline void HideElement(HGLOBAL curve, int series, int32_t point) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(r.get());
  ASSERT_NE(list, nullptr);
  int slot = FindOrAddOverride(0, series, point, 0, list);
  ASSERT_GE(slot, 0);
  OverrideAt(list, slot)->record.elementMask |= kElemFlag2 | kElemFlag2Value;
}

// A side's data snapshot, locked while the test reads it.
struct Side {
  Side(ChartDoc* doc, HGLOBAL curve, int side = 0) {
    context = CurveContextBuild(doc, curve);
    handle = GetCurveData(context, side);
    d = handle ? static_cast<CurveData*>(GlobalLock(handle)) : nullptr;
  }
  ~Side() {
    if (handle) GlobalUnlock(handle);
    ReleaseCurveData(handle);
    CurveContextFree(context);
  }
  HGLOBAL context, handle;
  CurveData* d;
};

// A linear axis of the role over the plot cube from `start` to `end`.
inline AxisRecord LinearAxis(uint8_t role, double start, double end) {
  AxisRecord a{};
  a.axisType = role;
  a.worldOrigin = -0.5, a.worldLength = 1.0;
  a.rangeStart = start, a.rangeEnd = end;
  return a;
}

// A white 400 x 400 raster page mapped as the trace page below, drawn on
// instead of it while it lives: a recording DC keeps each call as made,
// a raster one lets strokes join. Pixels are read in page units.
class RasterPage {
 public:
  RasterPage() : previous_(AppDrawContext().outputDC) {
    SetMapMode(canvas_.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas_.dc, 1, -1);
    SetViewportExt(canvas_.dc, 1, 1);
    SetViewportOrg(canvas_.dc, 0, 400);
    AppDrawContext().outputDC = canvas_.dc;
  }
  ~RasterPage() { AppDrawContext().outputDC = previous_; }
  RasterPage(const RasterPage&) = delete;
  RasterPage& operator=(const RasterPage&) = delete;
  void Clear() {
    const RECT all{0, 0, 400, 400};
    FillRect(canvas_.dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  COLORREF At(int x, int y) const { return GetPixel(canvas_.dc, x, y); }

 private:
  win::test::MemoryCanvas canvas_{400, 400, true};
  HDC previous_;
};

// A 400 x 400 trace page, one unit a pixel, y up, the plot cube's x and y
// from -0.5 to 0.5 filling it (world (0, 0) at pixel (200, 200)); the axes
// given are the graph's, locked for the drawing.
class CurveDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    census_ = win::GdiObjectCount();
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = trace.hdc();
    SetMapMode(trace.hdc(), MM_ANISOTROPIC);
    SetWindowExt(trace.hdc(), 1, -1);
    SetViewportExt(trace.hdc(), 1, 1);
    SetViewportOrg(trace.hdc(), 0, 400);
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxBeginDrawing(0);
    ViewParams view{};
    view.originX = view.originY = 200;
    view.scaleX = view.scaleY = view.scaleZ = 400;
    GfxSetViewTransform(&view);
    UnlockGraphAxes();
  }
  void TearDown() override {
    UnlockGraphAxes();
    shell::testing::InjectAbortAtPoll(0);
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxFreeDrawingTools();
    AppDrawContext() = DrawContext{};
    EXPECT_EQ(win::GdiObjectCount(), census_);
  }
  // Side 0 of the curve through a renderer, the graph's axes bound for it.
  void Render(ChartDoc* doc, HGLOBAL curve, void (*renderer)(HGLOBAL context, int side), int side = 0) {
    {
      DataLock<CurveRecord> c(PageObjGetData(curve));
      DataLock<GraphRecord> g(PageObjGetData(DocGetObject(doc, 0)));
      PrepareGraphAxes(c.get(), g->graphType);
    }
    HGLOBAL context = CurveContextBuild(doc, curve);
    renderer(context, side);
    CurveContextFree(context);
  }
  // X from x0 to x1 and Y from y0 to y1, taken by the graph's curves.
  void Axes(double x0, double x1, double y0, double y1) {
    axes_[0] = LinearAxis(kAxisRoleX, x0, x1);
    axes_[1] = LinearAxis(kAxisRoleY, y0, y1);
    axes_[2] = LinearAxis(kAxisRoleZ, -1, 1);
    AxisRecord* list[] = {&axes_[0], &axes_[1], &axes_[2]};
    LockGraphAxes(list);
  }
  win::test::TraceDc trace{400, 400};
  AxisRecord axes_[3];

 private:
  size_t census_ = 0;
};
