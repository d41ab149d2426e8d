// Checksums of fixed-seed scenes drawn through the drawing layer. This is the
// one table of scene checksums: a change to a painter adds its scene here as a
// row (a name, a drawing function, a seed and the checksum), and a change
// that moves any pixel of an existing scene must explain the new checksum.
//
// A scene changes one setting before each shape, so a setter that stops
// marking its tool stale (the next shape then drawn with the old pen or
// brush) changes the picture. The checksum is the 64-bit FNV-1a of the
// pixels' 0xRRGGBB words, row by row; QDV_SCENE_PNG=folder writes each scene
// as a PNG to look at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <cstring>

#include "calc/DataVariable.h"
#include "chart/AxisObjectDraw.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/DrawShapes.h"
#include "chart/GraphFrameDraw.h"
#include "chart/GraphStyles.h"
#include "chart/KindRecords.h"
#include "chart/LegendDrawer.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/BarRenderers.h"
#include "curves/CurveDrawer.h"
#include "curves/CurveExtentsRegistry.h"
#include "curves/LineCurve.h"
#include "curves/Pies.h"
#include "curves/RegressionPoints.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMarks.h"
#include "axes/AxisTicks.h"
#include "gfx/FillStylePool.h"
#include "axes/GraphFrames.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/SceneList.h"
#include "gfx/StyledLine.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "shell/ObjectText.h"
#include "gfx/ViewMapping.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/Png.h"

namespace {

struct GoldenScene {
  const char* name;
  void (*draw)(std::mt19937& rng);
  unsigned seed;
  uint64_t checksum;
};

int Pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

COLORREF PickColor(std::mt19937& rng) {
  static const COLORREF kColors[] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 128, 0),  RGB(0, 0, 255),
                                     RGB(255, 255, 0), RGB(0, 255, 255), RGB(128, 0, 128)};
  return kColors[Pick(rng, std::size(kColors))];
}

// One setting of the pen or the fill, changed on its own.
void ChangeOneSetting(std::mt19937& rng) {
  switch (Pick(rng, 7)) {
    case 0: GfxSetFillColor(PickColor(rng)); break;
    case 1: GfxSetFillBackColor(PickColor(rng)); break;
    case 2: GfxSetFillPattern(static_cast<uint8_t>(1 + Pick(rng, 8))); break;
    case 3: GfxSetFillKind(Pick(rng, 3) == 0 ? 0 : 2); break;  // solid or two-colour pattern
    case 4: GfxSetPenColor(PickColor(rng)); break;
    case 5: GfxSetPenStyle(static_cast<uint8_t>(Pick(rng, 3) == 0 ? kNoLine : Pick(rng, 3))); break;
    default: GfxSetPenWidth(static_cast<int16_t>(Pick(rng, 4))); break;
  }
}

// Polygons, ellipses, pies and chords at random places on 200 x 200 pixels,
// filled with patterns, each outlined or not.
void ShapesScene(std::mt19937& rng) {
  GfxSetFillKind(2);
  GfxSetFillPattern(1);
  for (int i = 0; i < 40; ++i) {
    ChangeOneSetting(rng);
    int x = Pick(rng, 170), y = Pick(rng, 170), w = 10 + Pick(rng, 60), h = 10 + Pick(rng, 60);
    switch (Pick(rng, 4)) {
      case 0: {
        GfxMoveTo(x, y, 0);
        for (int k = 0, n = 2 + Pick(rng, 4); k < n; ++k) GfxLineTo(x + Pick(rng, w), y + Pick(rng, h), 0);
        GfxClosePath();
        GfxFillStroke();
        break;
      }
      case 1: GfxEllipse(x, y, x + w, y + h); break;
      case 2: GfxPie(x, y, x + w, y + h, x + Pick(rng, w), y, x, y + Pick(rng, h)); break;
      default: GfxChord(x, y, x + w, y + h, x + w, y + Pick(rng, h), x + Pick(rng, w), y + h); break;
    }
  }
}

// Open polylines of every pen setting.
void StrokesScene(std::mt19937& rng) {
  for (int i = 0; i < 30; ++i) {
    ChangeOneSetting(rng);
    GfxMoveTo(Pick(rng, 200), Pick(rng, 200), 0);
    for (int k = 0, n = 1 + Pick(rng, 4); k < n; ++k) GfxLineTo(Pick(rng, 200), Pick(rng, 200), 0);
    GfxStroke();
  }
}

// Wide dashed polylines as the dashed painter walks them: level, upright and
// slanted segments and repeated points, every cap, the gaps left or painted
// in the second colour, the phase carried across the vertices.
void WideDashesScene(std::mt19937& rng) {
  static const uint8_t kDashes[] = {0xCC, 0xF0, 0xA0, 0xE4};
  HDC dc = AppDrawContext().outputDC;
  for (int i = 0; i < 24; ++i) {
    LineStyle s;
    LineStyleInit(kDashes[Pick(rng, 4)], 0x80, 2 + Pick(rng, 5), 1, PickColor(rng), PickColor(rng), Pick(rng, 2),
                  Pick(rng, 3), 1 + Pick(rng, 2), 1, 1440, 1440, &s);
    POINT pts[12];
    const int n = 2 + Pick(rng, 10);
    pts[0] = POINT{Pick(rng, 200), Pick(rng, 200)};
    for (int k = 1; k < n; ++k) {
      POINT p = pts[k - 1];
      switch (Pick(rng, 4)) {
        case 0: p.x += Pick(rng, 61) - 30; break;
        case 1: p.y += Pick(rng, 61) - 30; break;
        case 2: p.x += Pick(rng, 41) - 20, p.y += Pick(rng, 41) - 20; break;
        default: break;
      }
      pts[k] = p;
    }
    StyledPolyline(dc, pts, n, &s);
    LineStyleFreeTools(&s);
  }
}

// Pages of random sizes and margins with their backdrops, drawn as the page
// window draws them, 11 inches across 200 pixels.
void PageScene(std::mt19937& rng) {
  HDC dc = AppDrawContext().outputDC;
  for (int i = 0; i < 3; ++i) {
    ChartDoc* doc = NewChartDoc(nullptr, 0);
    doc->pageSetup = {4000 + Pick(rng, 12000), 4000 + Pick(rng, 9000), Pick(rng, 1440),
                      Pick(rng, 1440),         Pick(rng, 1440),        Pick(rng, 1440)};
    DocNewObject(doc, OBJ_BACKDROP, 0, 0, 0);
    SetCurrentViewValues(200, 1056, 360 + 360 * i, -360 - 360 * i);
    SetViewMapping(dc, false);
    DrawPageObjects(dc, doc, 0, nullptr);
    delete doc;
  }
  SetCurrentViewValues(1, 1, 0, 0);
  SetMapMode(dc, MM_TEXT);
}

// A letter page with an outlined backdrop and random frames, arrows, arcs,
// polygons and Bezier curves, drawn through the registered drawers as the
// page window draws them.
void ObjectsScene(std::mt19937& rng) {
  HDC dc = AppDrawContext().outputDC;
  const PageDrawers saved = AppPageDrawers();
  RegisterDrawingObjects();
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL backdrop = DocNewObject(doc, OBJ_BACKDROP, 0, 0, 0);
  DataLock<StyleAttrs>(PageObjGetData(backdrop))->flags |= 1 << SA_FRAME_STYLE_SHIFT;
  const int kinds[] = {OBJ_FRAME, OBJ_ARROW, OBJ_ARC, OBJ_POLYGON};
  for (int i = 0; i < 16; ++i) {
    const int kind = kinds[Pick(rng, 4)];
    HGLOBAL o = DocNewObject(doc, kind, 0, 0, 0);
    ViewParams v{};
    v.originX = 1500 + Pick(rng, 12000), v.originY = -1500 - Pick(rng, 9000);
    v.scaleX = 800 + Pick(rng, 3000), v.scaleY = 800 + Pick(rng, 3000), v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    {
      DataLock<StyleAttrs> a(PageObjGetData(o));
      a->flags = static_cast<uint16_t>((Pick(rng, 2) ? SA_FILLED : 0) | (Pick(rng, 3) << SA_FRAME_STYLE_SHIFT));
      a->lineStyle = static_cast<uint8_t>(
          LineStylePoolFindOrAdd(1, PS_SOLID, 20 * Pick(rng, 4), PickColor(rng), doc->lineStyles.get()));
      a->fillStyle = static_cast<uint8_t>(
          FillStylePoolFindOrAdd(0, 0, PickColor(rng), RGB(255, 255, 255), 0, doc->fillStyles.get()));
    }
    HGLOBAL data = PageObjGetData(o);
    if (kind == OBJ_ARROW) {
      DataLock<ArrowRecord> r(data);
      r->view.scaleY = -r->view.scaleY / 2;
      r->view.angleX = static_cast<int16_t>(-Pick(rng, 2000)), r->view.angleY = static_cast<int16_t>(Pick(rng, 2000));
      r->headStyle = static_cast<uint8_t>(Pick(rng, 3));
      r->headSize = static_cast<uint8_t>(4 + Pick(rng, 10));
    } else if (kind == OBJ_ARC) {
      DataLock<ArcRecord> r(data);
      r->shape = static_cast<uint8_t>(Pick(rng, 5));
      r->startX = v.scaleX / 2, r->endY = v.scaleY / 2;
    } else if (kind == OBJ_POLYGON) {
      DataLock<PolygonRecord> r(data);
      r->shape = static_cast<uint8_t>(Pick(rng, 3));
      r->count = static_cast<uint16_t>(r->shape == 0 ? 4 : 3 + Pick(rng, 6));
      for (int k = 0; k < r->count; ++k) r->points[k] = {Pick(rng, 3000) - 1500, Pick(rng, 3000) - 1500};
    }
  }
  SetCurrentViewValues(200, 1056, 360, -360);
  SetViewMapping(dc, false);
  DrawPageObjects(dc, doc, 0, nullptr);
  delete doc;
  AppPageDrawers() = saved;
  SetCurrentViewValues(1, 1, 0, 0);
  SetMapMode(dc, MM_TEXT);
}

// Random boxes in a turned 3-D view, ordered by depth and lit from the upper
// left, 120 pixels to the unit cube.
void LitBoxesScene(std::mt19937& rng) {
  ViewParams view{};
  view.angleX = 25, view.angleY = 35, view.angleZ = 5;
  view.originX = view.originY = 100;
  view.scaleX = view.scaleY = view.scaleZ = 120;
  view.flags = VP_3D;
  GfxSetViewTransform(&view);
  LineStylePool lines;
  FillStylePool fills;
  LineStylePoolFindOrAdd(1, PS_SOLID, 0, RGB(0, 0, 0), &lines);
  for (int i = 0; i < 4; ++i) FillStylePoolFindOrAdd(0, 0, PickColor(rng), RGB(255, 255, 255), 0, &fills);
  StylePools pools{&lines, &fills, HGLOBAL(), HGLOBAL()};
  SceneList scene;
  SceneListInit(&pools, &scene);
  // Kept faces have normals of negative depth, so the light points that way.
  SceneSetLight({-0.5, -0.5, -1, 0.3, 0.6, 0.1, 6}, &scene);
  auto at = [&](int n) { return (Pick(rng, n) - n / 2) / 100.0; };
  for (int i = 0; i < 12; ++i) {
    double x = at(80), y = at(80), z = at(80);
    SceneAddBox(x, y, z, x + 0.05 + Pick(rng, 20) / 100.0, y + 0.05 + Pick(rng, 20) / 100.0,
                z + 0.05 + Pick(rng, 20) / 100.0, Pick(rng, fills.Count()), 0, 1, &scene);
  }
  SceneRender(&scene);
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  LineStylePoolFreePens(&lines);
}

// Graph frames of four types, one in each quarter, 80 pixels to the unit
// cube: a plot rectangle, a Smith disc with its rings, a turned 3-D box and
// separated raised quadrants.
void FramesScene(std::mt19937& rng) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  StylePools pools = DocStylePools(doc);
  const GraphFrameRoutine routines[] = {DrawGraphFrame2D, DrawGraphFrameSmith, DrawGraphFrameBox, DrawGraphFrameFaces};
  for (int i = 0; i < 4; ++i) {
    ViewParams view{};
    view.originX = 50 + 100 * (i % 2), view.originY = 50 + 100 * (i / 2);
    view.scaleX = view.scaleY = view.scaleZ = 70;
    if (i == 2) view.flags = VP_3D, view.angleX = 20 + Pick(rng, 10), view.angleY = 30;
    GfxSetViewTransform(&view);
    GraphRecord g{};
    g.view = view;
    g.attrs.flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT) | kSmithRings);
    g.quadrants = 3;
    GfxSetFillColor(PickColor(rng));
    routines[i](GraphFrameData{doc, graph, &g, nullptr, &pools, 0});
  }
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  delete doc;
}

// 8-point Arial for the attribute block.
void SceneFont(ChartDoc* doc, StyleAttrs* attrs) {
  LOGFONT font{};
  font.lfHeight = 160;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
  DocFindOrAddFont(doc, &attrs->font, font, 0);
}

void SetRole(HGLOBAL curve, int code, int16_t column, int16_t columns) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
  CCurveRole* role = RoleAt(roles, FindById(code, RoleKey::RoleCode, roles));
  if (!role) return;
  role->given = CellRange{};
  role->given.table_count = 1;
  role->given.flags = kRangeFormBlock;
  role->given.first_column = column;
  role->given.row_count = code == kRoleLegendLabels ? 1 : 10;
  role->given.column_count = columns;
}

// A graph at the page point with automatic axes showing their lines, major
// grid, ticks and labels in 8-point Arial.
void SceneGraph(ChartDoc* doc, int type, int x, int y, int axes, int firstRole, int scale = 4000) {
  HGLOBAL g = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  {
    DataLock<GraphRecord> r(PageObjGetData(g));
    r->graphType = static_cast<uint16_t>(type);
    r->view.originX = x, r->view.originY = y;
    r->view.scaleX = r->view.scaleY = r->view.scaleZ = scale;
    if (type == kGraphBox3D) r->view.flags = VP_3D | VP_2D_FONTS, r->view.angleX = 20, r->view.angleY = 30;
    r->attrs.flags |= 1 << SA_FRAME_STYLE_SHIFT;
  }
  for (int i = 0; i < axes; ++i) {
    HGLOBAL a = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    PageObjSetFlags(a, PageObjGetFlags(a) | OF_VISIBLE);
    DataLock<AxisRecord> r(PageObjGetData(a));
    r->axisType = static_cast<uint8_t>(type == kGraphLinkedScatter ? kAxisRoleX : firstRole + i);
    r->worldOrigin = -0.5, r->worldLength = 1;
    r->autoscale = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
    if (r->axisType == kAxisRolePolarAngle)
      r->autoscale = 0, r->rangeStart = 0, r->rangeEnd = 360, r->majorStep = 30, r->minorStep = 10;
    r->showFlags = kAxisLineShown | kAxisMajorGrid;
    r->tickFlags = kTickMajorShown | kTickMinorShown;
    r->labelFlags = kLabelMajor;
    r->majorTickLength = 10, r->minorTickLength = 5, r->labelDistance = 5;
    SceneFont(doc, &r->attrs);
    r->attrs.paragraph.autoFlag = 1;
  }
}

// A curve of the kind in the graph made last, on the first axis of each role.
HGLOBAL SceneCurve(ChartDoc* doc, int kind) {
  HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  HGLOBAL data = PageObjGetData(c);
  {
    DataLock<CurveRecord> r(data);
    r->curveKind[0] = static_cast<uint8_t>(kind);
    r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
    r->boxDepth = 100;
  }
  CurveSetSourceSheet(data, 0);
  BuildCurveRoles(data, -1, 0);
  return c;
}

// A graph with one curve over columns A-C.
void AxesGraph(ChartDoc* doc, int type, int x, int y, int axes, int firstRole = kAxisRoleX) {
  SceneGraph(doc, type, x, y, axes, firstRole);
  HGLOBAL c = SceneCurve(doc, type == kGraphLinkedScatter ? 18 : 22);
  SetRole(c, kRoleX, 0, 1);
  SetRole(c, kRoleY, 1, 1);
  SetRole(c, kRoleZ, 2, 1);
  SetRole(c, 38, 0, 3);  // the linked-scatter data values, one series a column
  SetRole(c, kRoleLegendLabels, 0, 3);
}

// A letter page of graphs over random data in columns A-C (at most
// `largest`), drawn through the registered frame and axis drawers.
void GraphPageScene(std::mt19937& rng, int largest, void (*graphs)(ChartDoc* doc), int16_t zoom = 200) {
  HDC dc = AppDrawContext().outputDC;
  const PageDrawers saved = AppPageDrawers();
  RegisterCurveRoles();
  RegisterElementOverrides();
  RegisterGraphFrames();
  RegisterAxisDrawer();
  RegisterCurveExtents();
  RegisterCurveDrawer();
  RegisterLineRenderers();
  RegisterBarRenderers();
  RegisterLegendDrawer();
  RegisterLegendServices();
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = DocFindOrAddWorksheet(nullptr, doc);
  for (int r = 0; r < 10; ++r)
    for (int16_t col = 0; col < 3; ++col) WorksheetSetNumber(sheet, 0, r, col, Pick(rng, largest) / (col + 1.0));
  DocNewObject(doc, OBJ_BACKDROP, 0, 0, 0);
  graphs(doc);
  SetCurrentViewValues(zoom, 1056, 0, 0);
  SetViewMapping(dc, false);
  DrawPageObjects(dc, doc, 0, nullptr);
  delete doc;
  AppPageDrawers() = saved;
  SetCurrentViewValues(1, 1, 0, 0);
  SetMapMode(dc, MM_TEXT);
}

// One graph in each quarter: a plot rectangle, a turned 3-D box with flat
// labels, a depth graph and a linked scatter matrix of three strips.
void AxesScene(std::mt19937& rng) {
  GraphPageScene(rng, 1000, [](ChartDoc* doc) {
    AxesGraph(doc, kGraphRect, 3960, -3060, 2);
    AxesGraph(doc, kGraphBox3D, 11880, -3060, 3);
    AxesGraph(doc, kGraphFront3D, 3960, -9180, 2);
    AxesGraph(doc, kGraphLinkedScatter, 11880, -9180, 3);
  });
}

// The axis of `role` in the graph made last.
AxisRecord* LastGraphAxis(ChartDoc* doc, int role) {
  for (int i = DocObjectTotal(doc) - 1; i >= 0; --i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) == OBJ_GRAPH) break;
    if (PageObjGetKind(o) != OBJ_AXIS) continue;
    auto* a = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(o)));
    GlobalUnlock(PageObjGetData(o));
    if (a->axisType == role) return a;
  }
  return nullptr;
}

// One graph in each quarter: an X axis broken from 40 to 60, a logarithmic
// Y axis, dates along X and a probability Y axis.
void ScalesScene(std::mt19937& rng) {
  GraphPageScene(rng, 1000, [](ChartDoc* doc) {
    AxesGraph(doc, kGraphRect, 3960, -3060, 2);
    AxisRecord* broken = LastGraphAxis(doc, kAxisRoleX);
    broken->autoscale = 0, broken->rangeStart = 0, broken->rangeEnd = 100;
    broken->majorStep = 20, broken->minorStep = 5;
    broken->breakLow = 40, broken->breakHigh = 60, broken->flags |= kAxisBreakOn;
    AxesGraph(doc, kGraphRect, 11880, -3060, 2);
    AxisRecord* log = LastGraphAxis(doc, kAxisRoleY);
    log->scale = kScaleLog, log->autoscale = 0, log->rangeStart = 1, log->rangeEnd = 1000;
    AxesGraph(doc, kGraphRect, 3960, -9180, 2);
    LastGraphAxis(doc, kAxisRoleX)->scaleClass = kAxisDate;
    AxesGraph(doc, kGraphRect, 11880, -9180, 2);
    AxisRecord* probability = LastGraphAxis(doc, kAxisRoleY);
    probability->scale = kScaleProbability, probability->autoscale = 0;
    probability->rangeStart = 0, probability->rangeEnd = 100;
  });
}

// A turned 3-D box whose tick labels lie on the planes of its axes, drawn
// from their glyph outlines.
void Axes3DScene(std::mt19937& rng) {
  GraphPageScene(
      rng, 1000,
      [](ChartDoc* doc) {
        AxesGraph(doc, kGraphBox3D, 3960, -3600, 3);
        LOGFONT font{};
        font.lfHeight = 480;
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, "Arial");
        for (int i = 0; i < DocObjectTotal(doc); ++i) {
          HGLOBAL o = DocGetObject(doc, i);
          if (PageObjGetKind(o) == OBJ_GRAPH) {
            DataLock<GraphRecord> r(PageObjGetData(o));
            r->view.flags = VP_3D;
          } else if (PageObjGetKind(o) == OBJ_AXIS) {
            DataLock<AxisRecord> a(PageObjGetData(o));
            DocFindOrAddFont(doc, &a->attrs.font, font, 0);
          }
        }
      },
      400);
}

// A polar chart with automatic radius rings and an angle scale of 30-degree
// spokes, and a Smith chart with its resistance grid and angle scale.
void CurvedAxesScene(std::mt19937& rng) {
  GraphPageScene(rng, 100, [](ChartDoc* doc) {
    AxesGraph(doc, kGraphPolar, 3960, -4000, 2, kAxisRolePolarRadius);
    AxesGraph(doc, kGraphSmith, 11880, -4000, 2, kAxisRoleSmithResistance);
  });
}

// Range (rows 0 .. rows-1, the columns) of the curve's role.
void SetRoleRows(HGLOBAL curve, int code, int16_t column, int16_t columns, int32_t rows) {
  SetRole(curve, code, column, columns);
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
  if (CCurveRole* role = RoleAt(roles, FindById(code, RoleKey::RoleCode, roles))) role->given.row_count = rows;
}

// The curve's line in a style of the document's pool.
void SceneLine(ChartDoc* doc, HGLOBAL curve, int penStyle, int twips, COLORREF color) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  r->attrs.mask |= kAttrLineStyle;
  r->attrs.lineStyle = static_cast<uint8_t>(LineStylePoolFindOrAdd(1, penStyle, twips, color, doc->lineStyles.get()));
  r->attrs.fillStyle = static_cast<uint8_t>(
      FillStylePoolFindOrAdd(0, 0, RGB(255, 255, 0), RGB(255, 255, 255), 0, doc->fillStyles.get()));
  r->lineMode = 1;
  r->symbolIncrement = 1;
  r->labelIncrement = 1;
  r->labelDistance = 16;
}

// Lines of two series at 1 pixel with their legend; an X-Y curve at 3
// pixels, mitred, over a filled area with a circle at each point; a closed
// dashed curve in a polar graph; a regression line with its residuals up
// or down to the measured values, symbols at both ends. Twice the page's
// size at 200 pixels: the page's upper left quarter.
void LinesScene(std::mt19937& rng) {
  GraphPageScene(
      rng, 1000,
      [](ChartDoc* doc) {
        Worksheet* sheet = DocGetWorksheet(doc, 0);
        WorksheetSetText(sheet, 0, 0, 3, "North");
        WorksheetSetText(sheet, 0, 0, 4, "South");
        for (int r = 0; r < 10; ++r) {
          WorksheetSetNumber(sheet, 0, r, 5, 10.0 * r);          // sorted X
          WorksheetSetNumber(sheet, 0, r, 6, 100.0 + 60.0 * r);  // the fitted line
        }
        SceneGraph(doc, kGraphRect, 1700, -1700, 2, kAxisRoleX, 2400);
        HGLOBAL lines = SceneCurve(doc, 0);
        SetRoleRows(lines, kRoleY, 1, 2, 10);
        SetRoleRows(lines, kRoleLegendLabels, 3, 2, 1);
        SceneLine(doc, lines, PS_SOLID, 0, RGB(0, 0, 255));
        HGLOBAL legend = CreateLegendObject(doc);
        {
          DataLock<LegendRecord> l(PageObjGetData(legend));
          l->view.originX = 3300, l->view.originY = -300;
          l->view.scaleX = l->view.scaleY = 1000;
          SceneFont(doc, &l->attrs);
        }
        SceneGraph(doc, kGraphRect, 5900, -1700, 2, kAxisRoleX, 2400);
        HGLOBAL xy = SceneCurve(doc, 4);
        SetRoleRows(xy, kRoleX, 5, 1, 10);
        SetRoleRows(xy, kRoleY, 0, 1, 10);
        SceneLine(doc, xy, PS_SOLID, 120, RGB(255, 0, 0));
        {
          DataLock<CurveRecord> r(PageObjGetData(xy));
          r->attrs.flags |= SA_FILLED;
          r->attrs.mask |= kAttrFilled;
          r->areaMode = 1;
          r->symbolWord = (kSymbolShape << kSymbolClassShift) | 1;
          r->symbolSize = 24;
        }
        SceneGraph(doc, kGraphPolar, 1700, -5900, 2, kAxisRolePolarRadius, 2400);
        {
          // Ten points round the circle: the angle scale runs 0 to 10.
          DataLock<AxisRecord> a(PageObjGetData(DocGetObject(doc, DocObjectTotal(doc) - 1)));
          a->rangeEnd = 10, a->majorStep = 1, a->minorStep = 0.5;
        }
        HGLOBAL polar = SceneCurve(doc, 0);
        SetRoleRows(polar, kRoleY, 2, 1, 10);
        SceneLine(doc, polar, PS_DASH, 0, RGB(0, 128, 0));
        {
          DataLock<CurveRecord> r(PageObjGetData(polar));
          r->lineMode = 0x81;
        }
        SceneGraph(doc, kGraphRect, 5900, -5900, 2, kAxisRoleX, 2400);
        HGLOBAL fit = SceneCurve(doc, 30);
        SetRoleRows(fit, kRoleX, 5, 1, 10);
        SetRoleRows(fit, kRoleY, 6, 1, 10);
        SetRoleRows(fit, kRoleInputValues, 0, 1, 10);
        SceneLine(doc, fit, PS_SOLID, 40, RGB(128, 0, 128));
        {
          DataLock<CurveRecord> r(PageObjGetData(fit));
          r->displayByte = kShowResiduals;
          r->symbolWord = (kSymbolShape << kSymbolClassShift) | 2;
          r->symbolSize = 16;
        }
      },
      400);
}

// Labels of every point shown, at the position bits given.
void SceneLabels(HGLOBAL curve, uint8_t label) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(r.get());
  const int slot = FindOrAddOverride(-1, -1, -1, 0, list);
  if (slot < 0) return;
  OverrideAt(list, slot)->record.elementMask |= kElemLabel;
  OverrideAt(list, slot)->record.labelByte = label;
}

// A curve of bar-like `kind` with a fill colour of its own and framed bars.
HGLOBAL SceneBarCurve(ChartDoc* doc, int kind, uint8_t options, COLORREF fill) {
  HGLOBAL c = SceneCurve(doc, kind);
  DataLock<CurveRecord> r(PageObjGetData(c));
  r->styleOptions = options;
  r->symbolWidth = 70;
  r->attrs.mask |= kAttrFilled;
  r->attrs.flags = static_cast<uint16_t>((r->attrs.flags & ~SA_FRAME_STYLE_MASK) | SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
  r->attrs.fillStyle =
      static_cast<uint8_t>(FillStylePoolFindOrAdd(0, 0, fill, RGB(255, 255, 255), 0, doc->fillStyles.get()));
  return c;
}

// Columns of three series with their values above them; a lit 3-D pie of
// 24 slices, the first exploded, over its shadow; 3-D column rows, deep
// enough to hide one another; a grid of columns seen from the right.
void BarsScene(std::mt19937& rng) {
  GraphPageScene(
      rng, 1000,
      [](ChartDoc* doc) {
        Worksheet* sheet = DocGetWorksheet(doc, 0);
        for (int r = 0; r < 24; ++r) WorksheetSetNumber(sheet, 0, r, 4, 1 + (r * 7) % 5);
        SceneGraph(doc, kGraphRect, 3960, -3060, 2, kAxisRoleX);
        HGLOBAL columns = SceneBarCurve(doc, 2, 0, RGB(0, 128, 255));
        SetRoleRows(columns, kRoleY, 0, 3, 6);
        SceneLabels(columns, 0x30);
        SceneGraph(doc, kGraphBox3D, 11880, -3060, 3, kAxisRoleX);
        HGLOBAL pie = SceneBarCurve(doc, 3, kPieOptionBevel, RGB(255, 160, 0));
        SetRoleRows(pie, 39, 4, 1, 24);
        {
          DataLock<CurveRecord> r(PageObjGetData(pie));
          r->boxDepth = 20;
          r->colorOptions |= kIndexFillColors;
          r->attrs.flags = static_cast<uint16_t>((r->attrs.flags & ~0x0F00) | (2 << 8));  // shadowed
          r->attrs.shadowColor = RGB(90, 90, 90);
          CurvePtrArray* list = CurveOverrideList(r.get());
          const int slot = FindOrAddOverride(0, 0, 0, 0, list);
          OverrideAt(list, slot)->record.elementMask |= kElemValue1;
          OverrideAt(list, slot)->record.values[0] = 20;
        }
        SceneGraph(doc, kGraphBox3D, 3960, -9180, 3, kAxisRoleX);
        HGLOBAL rows = SceneBarCurve(doc, 26, 0, RGB(0, 160, 0));
        SetRoleRows(rows, kRoleY, 0, 2, 8);
        {
          DataLock<CurveRecord> r(PageObjGetData(rows));
          r->boxDepth = 200;
          r->colorOptions |= kIndexFillColors;
        }
        SceneGraph(doc, kGraphBox3D, 11880, -9180, 3, kAxisRoleX);
        HGLOBAL grid = SceneBarCurve(doc, 24, 0, RGB(70, 130, 200));
        SetRoleRows(grid, kRoleZ, 0, 3, 6);
        {
          DataLock<GraphRecord> g(PageObjGetData(DocGetObject(doc, DocObjectTotal(doc) - 5)));
          g->view.angleY = -30;
        }
      });
}

// An override of one element of the curve: its label byte, or hidden.
CElementOverride* ElementOverride(HGLOBAL curve, int part, int series, int32_t point) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(r.get());
  const int slot = list ? FindOrAddOverride(part, series, point, 0, list) : -1;
  return slot >= 0 ? OverrideAt(list, slot) : nullptr;
}

CElementOverride* PointOverride(HGLOBAL curve, int32_t point) { return ElementOverride(curve, 0, 0, point); }

// The statistics renderers on one page: a histogram with its bell curve and
// a label on every bar in cycled colours; x and y error bars with dashed
// stems, wings and envelopes, a symbol at each mean, one point labelled by
// its override and one in a line style of its own; hi-lo-close in gain and
// loss colours with one point hidden and one in a line style of its own;
// candlesticks labelled at every point.
void StatsScene(std::mt19937& rng) {
  GraphPageScene(
      rng, 40,
      [](ChartDoc* doc) {
        RegisterStatsRenderers();
        Worksheet* sheet = DocGetWorksheet(doc, 0);
        for (int r = 0; r < 10; ++r) {
          const double t = (r - 4.5) / 2.0, bell = 20 * std::exp(-t * t / 2);
          const double y = 5 + 3 * std::sin(r * 0.8), mid = 20 + 6 * std::sin(r * 0.7);
          const double open = mid + ((r * 7) % 5 - 2), close = mid - ((r * 3) % 5 - 2);
          const double v[] = {std::round(bell + (r * 7 % 5) - 2),
                              bell,
                              r - 0.3,
                              double(r),
                              r + 0.3,
                              0.3,
                              y - 1 - r % 3 * 0.4,
                              y,
                              y + 1 + r % 2 * 0.5,
                              1,
                              double(r),
                              std::max(open, close) + 2,
                              std::min(open, close) - 2,
                              open,
                              close};
          for (int c = 0; c < 15; ++c) WorksheetSetNumber(sheet, 0, r, 3 + c, v[c]);
        }
        SceneGraph(doc, kGraphRect, 1700, -1700, 2, kAxisRoleX, 2400);
        HGLOBAL histogram = SceneCurve(doc, 12);
        SetRole(histogram, 34, 3, 1);
        SetRole(histogram, 57, 4, 1);
        SetRole(histogram, kRoleDataLabels, 3, 1);
        SceneLine(doc, histogram, PS_SOLID, 0, RGB(0, 0, 128));
        {
          DataLock<CurveRecord> r(PageObjGetData(histogram));
          r->displayByte = 0x05;
          r->labelByte = 0x10;
          r->colorOptions = kIndexFillColors;
          r->symbolWidth = 80;
          r->attrs.flags |= SA_FILLED;
          r->attrs.mask |= kAttrFilled;
          SceneFont(doc, &r->attrs);
        }
        SceneGraph(doc, kGraphRect, 5900, -1700, 2, kAxisRoleX, 2400);
        HGLOBAL errors = SceneCurve(doc, 21);
        const int errorRoles[8] = {43, 33, 46, 40, 44, 34, 47, 41};
        for (int i = 0; i < 8; ++i) SetRole(errors, errorRoles[i], static_cast<int16_t>(5 + i), 1);
        SetRole(errors, kRoleDataLabels, 10, 1);
        SceneLine(doc, errors, PS_DASH, 0, RGB(160, 0, 0));
        {
          DataLock<CurveRecord> r(PageObjGetData(errors));
          r->styleOptions = 0x1F;
          r->symbolWidth = 4;
          r->symbolWord = (kSymbolShape << kSymbolClassShift) | 2;
          r->symbolSize = 16;
          SceneFont(doc, &r->attrs);
        }
        if (CElementOverride* o = PointOverride(errors, 3))
          o->record.elementMask |= kElemLabel, o->record.labelByte = 0x10;
        if (CElementOverride* o = PointOverride(errors, 5)) {
          o->record.attrs.mask |= kAttrLineStyle;
          o->record.attrs.lineStyle =
              static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 0, RGB(0, 0, 255), doc->lineStyles.get()));
        }
        for (int kind : {8, 36}) {
          SceneGraph(doc, kGraphRect, kind == 8 ? 1700 : 5900, -5900, 2, kAxisRoleX, 2400);
          HGLOBAL stock = SceneCurve(doc, kind);
          const int stockRoles[5] = {33, 47, 44, 62, 63};
          for (int i = 0; i < 5; ++i) SetRole(stock, stockRoles[i], static_cast<int16_t>(13 + i), 1);
          SceneLine(doc, stock, PS_SOLID, 0, RGB(0, 110, 0));
          {
            DataLock<CurveRecord> r(PageObjGetData(stock));
            r->styleOptions = 0x07;
            r->symbolWidth = 50;
            r->attrs.secondColor = RGB(210, 30, 30);
            r->attrs.mask |= kAttrSecondColor;
            SceneFont(doc, &r->attrs);
            if (kind == 36) {
              r->labelByte = 0x10;
              r->attrs.flags |= SA_FILLED;
              r->attrs.mask |= kAttrFilled;
            }
          }
          if (kind == 36) {
            SetRole(stock, kRoleDataLabels, 17, 1);
            continue;
          }
          if (CElementOverride* o = PointOverride(stock, 6)) o->record.elementMask |= kElemFlag2 | kElemFlag2Value;
          if (CElementOverride* o = PointOverride(stock, 4)) {
            o->record.attrs.mask |= kAttrLineStyle;
            o->record.attrs.lineStyle =
                static_cast<uint8_t>(LineStylePoolFindOrAdd(1, PS_SOLID, 40, RGB(0, 0, 255), doc->lineStyles.get()));
          }
        }
      },
      400);
}

// More statistics renderers: notched boxes with their samples, one sample
// labelled and one hidden by its overrides; a 3-D histogram of three series
// labelled at every column; ribbons with sides, one point labelled by its
// override.
void Stats2Scene(std::mt19937& rng) {
  GraphPageScene(
      rng, 40,
      [](ChartDoc* doc) {
        RegisterStatsRenderers();
        Worksheet* sheet = DocGetWorksheet(doc, 0);
        for (int b = 0; b < 4; ++b) {
          const double stats[8] = {1, 3, 3.8, 4.5, 5.2, 6, 8.5, 4.6};
          for (int k = 0; k < 10; ++k) {
            WorksheetSetNumber(sheet, 0, k, 3 + b, k < 8 ? stats[k] + b * 0.8 : 0);
            WorksheetSetNumber(sheet, 0, k, 7 + b, 1.2 + b * 0.8 + (k * 37 % 70) / 10.0);
            WorksheetSetNumber(sheet, 0, k, 11 + b, 2 + 3 * std::sin(k * 0.6 + b) + b);
          }
        }
        SceneGraph(doc, kGraphRect, 1700, -1700, 2, kAxisRoleX, 2400);
        HGLOBAL boxes = SceneCurve(doc, 6);
        SetRole(boxes, 60, 3, 1);
        SetRole(boxes, 61, 3, 4);
        SetRole(boxes, 34, 7, 4);
        SetRole(boxes, kRoleDataLabels, 7, 1);
        SceneLine(doc, boxes, PS_SOLID, 0, RGB(20, 20, 80));
        {
          DataLock<CurveRecord> r(PageObjGetData(boxes));
          r->styleOptions = 0x1F;
          r->symbolWidth = 60;
          r->symbolWord = (kSymbolShape << kSymbolClassShift) | 1;
          r->symbolSize = 16;
          r->attrs.flags |= SA_FILLED;
          r->attrs.mask |= kAttrFilled;
          SceneFont(doc, &r->attrs);
        }
        const int kSample = 1;
        if (CElementOverride* o = ElementOverride(boxes, kSample, 1, 3))
          o->record.elementMask |= kElemLabel, o->record.labelByte = 0x10;
        if (CElementOverride* o = ElementOverride(boxes, kSample, 2, 5))
          o->record.elementMask |= kElemFlag2 | kElemFlag2Value;
        for (int kind : {13, 25}) {
          SceneGraph(doc, kGraphBox3D, kind == 13 ? 5900 : 1700, kind == 13 ? -1700 : -5900, 3, kAxisRoleX, 2400);
          HGLOBAL curve = SceneCurve(doc, kind);
          SetRole(curve, kind == 13 ? 35 : kRoleZ, 11, 3);
          SetRole(curve, kRoleDataLabels, 11, 3);
          SceneLine(doc, curve, PS_SOLID, 0, RGB(30, 30, 30));
          {
            DataLock<CurveRecord> r(PageObjGetData(curve));
            r->displayByte = 0x01;
            r->symbolWidth = 60;
            r->colorOptions = kIndexFillColors;
            r->attrs.flags |= SA_FILLED;
            r->attrs.mask |= kAttrFilled;
            if (kind == 13) r->labelByte = 0x10;
            SceneFont(doc, &r->attrs);
          }
          if (kind == 25)
            if (CElementOverride* o = ElementOverride(curve, 0, 1, 4))
              o->record.elementMask |= kElemLabel, o->record.labelByte = 0x10;
        }
      },
      400);
}

const GoldenScene kGoldenScenes[] = {
    {"Shapes1", ShapesScene, 1, 0x80956359946bc4d8ull},
    {"Shapes2", ShapesScene, 2, 0xed03a4192d3071afull},
    {"Strokes1", StrokesScene, 1, 0xb745a7833fca86d6ull},
    {"Page1", PageScene, 1, 0xe77ff0c2a5d11d25ull},
    {"Objects1", ObjectsScene, 1, 0xb46fa5d9a80d5fbbull},
    {"LitBoxes1", LitBoxesScene, 1, 0xe763dd68b0fb051bull},
    {"Frames1", FramesScene, 1, 0x1dce913897c2cb21ull},
    {"Axes1", AxesScene, 1, 0x09ae6d6f9aad0275ull},
    {"CurvedAxes1", CurvedAxesScene, 1, 0x90b42347dca6bb1cull},
    {"Lines1", LinesScene, 1, 0x4cf8f50bdedc3af2ull},
    {"Axes3D1", Axes3DScene, 1, 0x47e3cc105be82ac5ull},
    {"Scales1", ScalesScene, 1, 0x273ec73e076f2dacull},
    {"Bars1", BarsScene, 1, 0x41bc1ef4b4ed25baull},
    {"Stats1", StatsScene, 1, 0xf0bb3d1e65108333ull},
    {"Stats2", Stats2Scene, 1, 0x2c8b8dc9e384df61ull},
    {"WideDashes1", WideDashesScene, 1, 0xa3bd2017bdb1ab2bull},
    {"WideDashes2", WideDashesScene, 2, 0x7cba209cc8251757ull},
};

void PrintTo(const GoldenScene& scene, std::ostream* out) { *out << scene.name; }

class GoldenSceneTest : public GfxTest, public ::testing::WithParamInterface<GoldenScene> {
 protected:
  uint64_t Checksum() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        COLORREF c = At(x, y);
        uint32_t word = (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
        for (int b = 0; b < 4; ++b) {
          h ^= (word >> (8 * b)) & 0xFF;
          h *= 0x100000001b3ull;
        }
      }
    return h;
  }
};

TEST_P(GoldenSceneTest, DrawsTheSamePixelsAsWhenTheChecksumWasTaken) {
  const GoldenScene& scene = GetParam();
  // The drawing pass starts every setting but the second fill colour.
  GfxSetFillBackColor(kWhite);
  std::mt19937 rng(scene.seed);
  scene.draw(rng);
  Fresh();
  if (const char* folder = std::getenv("QDV_SCENE_PNG")) {
    std::string path = std::string(folder) + "/" + scene.name + ".png";
    EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
  }
  char got[32];
  std::snprintf(got, sizeof got, "0x%016llxull", static_cast<unsigned long long>(Checksum()));
  char want[32];
  std::snprintf(want, sizeof want, "0x%016llxull", static_cast<unsigned long long>(scene.checksum));
  EXPECT_STREQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenSceneTest, ::testing::ValuesIn(kGoldenScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
