// The page the curve benchmarks draw on: a 1600 x 1200 memory canvas mapped in
// twips at 96 dpi, as the page window maps a page at 100 %, a document with one
// worksheet, a graph with its three axes and one curve bound to them.
#pragma once

#include <vector>

#include "bench/Headless.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/FillBitmaps.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

namespace bench_page {

constexpr int kWidth = 1600, kHeight = 1200;
// 1440 twips to the inch over 96 pixels to the inch gives 15.
constexpr int kTwips = 15;  // a pixel at 96 dpi

// The range starts at row 0 of table 0, since the zeroed fields are left as they are.
inline CellRange Block(int32_t rows, int16_t column, int16_t columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormBlock;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = columns;
  return r;
}

// A document with a graph and its three axes, one curve, drawn on a page.
struct Page {
  explicit Page(int graphType = kGraphRect) {
    KeepHeadlessPolling();
    // The static makes the load happen once per process, however many pages are built.
    static bool loaded = LoadFillBitmaps() > 0;
    (void)loaded;
    RegisterCurveRoles();
    RegisterElementOverrides();
    doc = NewChartDoc(nullptr, 0);
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = static_cast<uint16_t>(graphType);
      g->view.scaleX = g->view.scaleY = g->view.scaleZ = 1000;
    }
    for (int role = 0; role < 3; ++role) {
      axes[role] = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
      PlaceInGraphGroup(doc, graph, axes[role]);
      DataLock<AxisRecord> a(PageObjGetData(axes[role]));
      a->axisType = static_cast<uint8_t>(role);
      // Centres the axis on its origin: it runs from -0.5 to 0.5.
      a->worldOrigin = -0.5, a->worldLength = 1.0;
    }
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = canvas.dc;
    // The mapping mode has to come first, because extents are ignored in the fixed modes. The
    // negative window extent makes y grow upwards from the bottom edge: logical y 1440 lands on
    // pixel row 1200 - 96 = 1104.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1440, -1440);
    SetViewportExt(canvas.dc, 96, 96);
    SetViewportOrg(canvas.dc, 0, kHeight);
    GfxBeginDrawing(0);
    ViewParams view{};
    // The middle of the page in twips: 1600 * 15 / 2 = 12000 across and 1200 * 15 / 2 = 9000 up.
    view.originX = kWidth * kTwips / 2, view.originY = kHeight * kTwips / 2;
    view.scaleX = view.scaleY = view.scaleZ = 1000 * kTwips;
    if (graphType != kGraphRect) view.angleX = 25, view.angleY = 30, view.flags = VP_3D;
    GfxSetViewTransform(&view);
  }
  // Axes() leaves the axis records locked, so they are released before the document that holds
  // them is deleted. The canvas is a member and outlives this body, so its DC still exists while
  // the drawing tools are freed; resetting the context then drops the last use of that DC here.
  ~Page() {
    UnlockGraphAxes();
    GfxSelectLineStyle(nullptr);
    GfxSelectFillStyle(nullptr);
    GfxFreeDrawingTools();
    AppDrawContext() = DrawContext{};
    delete doc;
  }
  // Call this before Role(), Axes() and Draw(), which all work on the handle kept in `curve`. A
  // second call makes another curve and redirects them to it.
  HGLOBAL Curve(int kind, uint8_t options = 0, uint8_t flags = 0) {
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    PlaceInGraphGroup(doc, graph, curve);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->styleOptions = options, r->curveFlags = flags;
      r->symbolWidth = 70, r->boxDepth = 50;
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      // Clears the old frame style before putting in style 1, so that no bits of the former value
      // mix with it; the other flags stay.
      r->attrs.flags =
          static_cast<uint16_t>((r->attrs.flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    }
    CurveSetSourceSheet(PageObjGetData(curve), 0);
    BuildCurveRoles(PageObjGetData(curve), -1, 0);
    return curve;
  }
  // Gives the role with this code its data range. A code that the curve's kind did not get from
  // BuildCurveRoles is ignored without notice.
  void Role(int code, const CellRange& range, bool seriesAlongRows = false) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    CCurveRole* role = RoleAt(roles, FindById(code, RoleKey::RoleCode, roles));
    if (!role) return;
    role->given = range;
    if (seriesAlongRows)
      role->scanFlags = static_cast<uint8_t>(ScanDim::Columns) | static_cast<uint8_t>(ScanDim::Rows)
                                                                     << kScanSeriesShift;
  }
  void Axes(double x0, double x1, double y0, double y1, double z0 = -1, double z1 = 1) {
    const double limits[6] = {x0, x1, y0, y1, z0, z1};
    std::vector<AxisRecord*> list;
    for (int role = 0; role < 3; ++role) {
      // A plain GlobalLock, not a DataLock: the pointers are handed to LockGraphAxes and must stay
      // valid after the loop, until the destructor calls UnlockGraphAxes.
      auto* a = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(axes[role])));
      a->rangeStart = limits[2 * role], a->rangeEnd = limits[2 * role + 1];
      list.push_back(a);
    }
    LockGraphAxes(list);
    DataLock<CurveRecord> r(PageObjGetData(curve));
    DataLock<GraphRecord> g(PageObjGetData(graph));
    PrepareGraphAxes(r.get(), g->graphType);
  }
  // The context is built and freed on each call, so a timed Draw() includes that work as well as
  // the rendering.
  void Draw(void (*render)(HGLOBAL, int)) {
    ClearUserAbort();
    HGLOBAL context = CurveContextBuild(doc, curve);
    render(context, 0);
    CurveContextFree(context);
  }
  win::test::MemoryCanvas canvas{kWidth, kHeight, true};
  ChartDoc* doc;
  Worksheet* sheet;
  HGLOBAL graph, axes[3], curve;
};

}  // namespace bench_page
