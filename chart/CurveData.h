// A curve's data as the renderers, point editing and measuring read it: the
// curve's surroundings (CurveContext), a snapshot of one side's six bound
// roles with their shapes, counts and pairing (CurveData), the reading of a
// point's values and texts, the current curve variables, and the value
// vectors and range readers of the curve fits.
#pragma once

#include <cstdint>

#include "calc/DataSeam.h"
#include "chart/KindRecords.h"
#include "sheet/CellRange.h"
#include "win/base.h"

class ChartDoc;
class Worksheet;
class CCurveRole;

// ---- CurveContext -----------------------------------------------------------------------
constexpr int kAxisRoles = 7;

struct CurveContextRecord {
  ChartDoc* doc;
  HGLOBAL curve;
  HGLOBAL graph;
  HGLOBAL legend;
  Worksheet* sheets[2];  // source side, processed side
  HGLOBAL curves;        // HandleList of the graph group's curves
  HGLOBAL axes[kAxisRoles];
};

// 0 for a null document, an object that is not a curve, or no memory.
HGLOBAL CurveContextBuild(ChartDoc* doc, HGLOBAL curve);
void CurveContextFree(HGLOBAL context);
ChartDoc* CurveContextDoc(HGLOBAL context);
HGLOBAL CurveContextCurve(HGLOBAL context);
HGLOBAL CurveContextGraph(HGLOBAL context);
HGLOBAL CurveContextLegend(HGLOBAL context);
Worksheet* CurveContextSideSheet(HGLOBAL context, int side);
// The axis the curve uses for that role (0-6); 0 when none.
HGLOBAL CurveContextAxis(HGLOBAL context, int axisRole);

// ---- CurveData ----------------------------------------------------------------------------
// The six bound roles, in record order.
enum BoundRole { kBindX = 0, kBindY, kBindZ, kBindLabels, kBindColors, kBindLegend, kBoundRoles };

// Role-present flags.
constexpr uint8_t kPresentX = 0x01, kPresentY = 0x02, kPresentZ = 0x04, kPresentLabels = 0x08, kPresentColors = 0x10,
                  kPresentLegend = 0x20, kPresentKindSet = 0x40, kStackedX = 0x80;
// The curve record's stacked and percent options (curveFlags).
constexpr uint8_t kCurveStacked = 0x01;
constexpr uint8_t kCurvePercent = 0x02;
// Pairing flags.
constexpr uint8_t kStackedY = 0x01, kPairXY = 0x02, kPairKindSet = 0x04;

struct CurveData {
  HGLOBAL graphData, curveData;
  GraphRecord* graph;
  CurveRecord* curve;
  Worksheet* sheet;
  CellRange ranges[kBoundRoles];
  int16_t shapes[kBoundRoles];
  int16_t seriesPos[3];  // X, Y, Z
  int16_t currentSeries;
  int16_t seriesCounts[kBoundRoles];
  int32_t pointCounts[kBoundRoles];
  int16_t elementSeries;
  int16_t totalSeries;
  int32_t totalPoints;
  int32_t pointStep;
  int16_t side;
  uint8_t present;
  uint8_t pairing;
  HGLOBAL legendData;
  LegendRecord* legend;
  HGLOBAL context;
  // The data ranges of the X, Y and Z axes (low, high), which the axes fill.
  double clipWindow[6];
};

// 0 when the context is null, graph or curve has no kind data, the side has
// no worksheet, or the block cannot be had ("Insufficient memory").
HGLOBAL GetCurveData(HGLOBAL context, int side);
void ReleaseCurveData(HGLOBAL data);
int CurveDataBindRole(CurveData* data, int roleCode, CellRange* range, int16_t* shape, int16_t* series,
                      int32_t* points);
int GetCurveRoleRange(HGLOBAL curveData, CellRange* out, int roleCode, int side);
void RangeShape(const CellRange& range, int16_t* shape, int16_t* series, int32_t* points);
void LegendRangeShape(const CellRange& range, int16_t* shape, int16_t* series, int32_t* points);
int32_t RangePointCount(const CellRange& range);
void PointIndexToCell(const CellRange& range, int shape, int series, int32_t point, uint8_t* table, int32_t* row,
                      int16_t* column);
void RoleSeriesRange(const CellRange& range, int shape, int series, CellRange* out);
void CurveDataSetPoint(CurveData* data, int series);
void CurveDataPointCell(CurveData* data, int series, int32_t point);
int GetCurvePointXYZ(CurveData* data, int32_t point, double* x, double* y, double* z);
int StackedPointValue(const Worksheet* sheet, HGLOBAL curveData, const CellRange& range, int shape, int seriesPos,
                      int seriesCount, int elementSeries, int32_t point, int side, double* out);
int RangeReadPointValue(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t point,
                        double* out);
// The numbers of points first .. first+count-1 of a series, NaN where
// RangeReadPointValue finds none; the points that lie down one column are
// read under one table lock.
void RangeReadPointValues(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t first,
                          int32_t count, double* out);
// `size` bytes hold size - 1 characters and the NUL.
int RangeReadPointText(const Worksheet* sheet, const CellRange& range, int shape, int series, int32_t point,
                       char* buffer, size_t size);
// The display text of the cell at the offsets (lowered to the range's last
// row and column); `size` bytes hold size - 1 characters and the NUL.
char* GetRangeCellText(const Worksheet* sheet, const CellRange* range, int32_t row, int column, char* buffer,
                       size_t size);
int GetCurvePointCells(ChartDoc* doc, HGLOBAL curve, CellRange* x, CellRange* y, CellRange* z);
int IsFaceFrontFacing(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                      double z3);

// Fills the formulas' slots that read a curve for its processing record.
void RegisterCurveData();

// ---- Current curve variables --------------------------------------------------------------------
struct CurveVariables {
  CCurveRole* xVar;
  CCurveRole* yVar;
  CCurveRole* categoryVar;
  CCurveRole* seriesVar;
  int32_t categoryCount;
  int32_t seriesCount;
  int32_t categoryStep;
  int16_t seriesStep;
  int16_t captureStep;
};
struct EditCell {
  uint8_t table;
  int32_t row;
  int16_t column;
};
// Which world axis carries a dragged point's value.
enum : int16_t { kDrawModeX = 0, kDrawModeY = 1, kDrawModeZ = 2, kDrawModePie = 3 };

// The program-wide current curve variables.
CurveVariables& CurveVars();
int16_t& CurveDrawMode();
EditCell& PointEditCell();
// Back to their start (for tests).
void ResetCurveVariables();
void PrepareCurveVariables(ChartDoc* doc, HGLOBAL curveData, int side);
// Whether a curve kind's series are named by a row of labels (the "Y-Axis
// Labels" of 3-D columns, ribbons and 3-D histograms).
bool KindNamesItsSeries(int kind);

// ---- Value vectors and readers --------------------------------------------------------------------
struct ValueVector {
  HGLOBAL self;
  uint32_t count;
  double* values;
  HGLOBAL valuesHandle;
  uint8_t* valid;
  HGLOBAL validHandle;
};

ValueVector* ValueVectorNew(int32_t count);
ValueVector* MakeIndexVector(int32_t n);
// 0 for a vector that is not live.
int FreeValueVector(ValueVector* vector);
int AlignValueVectors(ValueVector** vectors, int count);

int ReadXYPairs(const Worksheet* sheet, const CellRange& x, const CellRange& y, int flags, int xSeries, int ySeries,
                HGLOBAL* xValues, HGLOBAL* yValues, int32_t* count);
int ReadXYZTriples(const Worksheet* sheet, const CellRange& x, const CellRange& y, const CellRange* z, int flags,
                   int xSeries, int ySeries, int zSeries, HGLOBAL* xValues, HGLOBAL* yValues, HGLOBAL* zValues,
                   int32_t* count);
int ReadSeriesValues(const Worksheet* sheet, const CellRange& range, int series, HGLOBAL* values, HGLOBAL* validity,
                     int32_t* count, int indexFlag, int32_t spare);
