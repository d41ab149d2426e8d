// Graph styles: a graph is built from a row of the style list, the style
// record it names and the axis templates the record names, all resource
// tables. The same tables name the style of an existing graph, rebuild a
// graph in another style, change its type and add a curve of a style.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/KindRecords.h"
#include "win/kernel.h"

class ChartDoc;
class Worksheet;

#pragma pack(push, 1)
// A row of the style list; a style is known by its name string id.
struct GraphStyleRow {
  int16_t nameId, bitmap, framePen, record, category, threeD, processing;
};
struct GraphStyleRecord {
  int16_t sourceKind, processedKind, filled, styleByte, displayBits, processKind, processSubtype, addData;
  int16_t nameId, graphType, axisCount;
  int16_t axisType[3], scaleClass[3], axisTemplate[3];
};
// `automatic` nonzero makes the four limits and steps automatic; `tickMarks`
// is the tick-mark byte (location, major and minor shown).
struct AxisTemplate {
  int16_t scaleClass, scale, automatic, start, end, majorStep, minorStep;
  int16_t twist, tickMarks, lineFlags, gridPen, twoLevelDates;
};
#pragma pack(pop)
static_assert(sizeof(GraphStyleRow) == 14 && sizeof(GraphStyleRecord) == 40 && sizeof(AxisTemplate) == 24);

// Style list categories.
constexpr int kStyleBusiness = 1;
constexpr int kStyleStatistical = 2;
constexpr int kStyleTechnical = 3;

// ---- The tables (every index bounded by the table's size) -------------------------
// 0 for a negative index, one past the table or a null out; "Insufficient
// memory" when the table cannot be read.
int GetGraphStyle(int index, GraphStyleRecord* out);
int GetGraphStyleRow(int row, GraphStyleRow* out);
// The row whose name id is the style id; -1 when none before the end row.
int FindGraphStyleRow(int style_id, GraphStyleRow* out);
int GetAxisTemplate(int index, AxisTemplate* out);

// ---- Building ------------------------------------------------------------------------
// Where one graph is to be built: its rectangle (page twips, y up), view
// origin and perspective, the worksheet and the curve it replaces (0 for a
// new graph).
struct GraphRecreateRecord {
  int32_t rect[4];
  int32_t originX, originY, perspective;
  Worksheet* sheet;
  HGLOBAL curve;
};

// The graph, its axes and its first curve, appended to `list` when given.
// On a failure whatever was made for this graph is deleted again.
int BuildGraphFromStyle(ChartDoc* doc, int style_id, const GraphRecreateRecord& where, int sheet_index, int curve_kind,
                        int process_kind, HGLOBAL* list);
// The axis's scale class (0 value, 1 label, 2 category, 3 date) with its
// number format and label placement.
int SetAxisScaleType(ChartDoc* doc, AxisRecord* axis, int type);
HGLOBAL CreateAxisObject(ChartDoc* doc, int axis_type, const AxisTemplate* axis_template, int graph_type);
// On a 3-D graph whose curve names its series by a row of labels, the series
// axis shows those names instead of point labels.
void NameSeriesOnAxis(HGLOBAL axis, HGLOBAL curve, int graph_type);
HGLOBAL CreateCurveFromStyle(ChartDoc* doc, int record_index, int curve_kind, int graph_type);
HGLOBAL CreateLegendObject(ChartDoc* doc);
void FitViewToRect(const int32_t rect[4], ViewParams* view, int a, int b, int c);
void InitDefaultColorMap(uint8_t* color_map);
void GetDefaultGraphRect(ChartDoc* doc, int32_t out[4]);
int GetGraphFrameExtents(HGLOBAL graph, int32_t out[4]);
// Scales x, y and z by w0 / w1; kept as built when either width is 0.
void RescaleGraphView(HGLOBAL graph, int32_t w0, int32_t w1);

// ---- On graphs that exist -------------------------------------------------------------
struct GraphStyleSelection {
  uint8_t category;
  uint8_t threeD;
  char name[128];
  int16_t curveKind;
  int16_t processKind;
};
int IdentifyGraphStyle(HGLOBAL graph, GraphStyleSelection* out);
HGLOBAL AddCurveToGraph(HGLOBAL graph, Worksheet* sheet, int record_index);
// A style's processing, attached and run without its dialog; without the
// processing (a program part that does not start it) only its kind is kept.
void AttachStyleProcessing(ChartDoc* doc, HGLOBAL curve, int kind, int subtype);
int ChangeGraphType(ChartDoc* doc, HGLOBAL graph, const GraphStyleRecord& record);
// The selected curves, with every curve of a selected graph when asked; a
// new list the caller frees.
HGLOBAL CollectSelectedCurves(HGLOBAL selection, int with_graph_curves);
int FindSelectedGraph(ChartDoc* doc, HGLOBAL* out);

// Add Data: whether the graph has the axes a style record requires (a value
// or date axis for a value or date requirement, a label or category axis for
// a label or category one), and the records offered for the graph.
int StyleFitsGraphAxes(const GraphStyleRecord& record, HGLOBAL graph);
int ListAddDataStyles(HGLOBAL graph, std::vector<int>* records);
// Transpose: the side's roles swap their row and column scans, and the
// roles of slots 0 and 1 swap their identities.
int SwapFirstTwoRoles(HGLOBAL curve_data, int side);
