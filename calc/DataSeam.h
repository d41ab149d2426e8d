// What data variables need of the chart document and of the element
// overrides, which sit above the formulas: the document's worksheets and
// whether an element of a curve is hidden. Their owners fill the slots at
// start-up (RegisterCurveRoles, RegisterElementOverrides, RegisterAxisRange).
#pragma once

#include <cstdint>

#include "win/base.h"

class ChartDoc;
class Worksheet;
struct ProcSource;
struct CellRange;

// Flags of the curve readers.
constexpr int kReadIndexAsX = 0x01;  // the point number instead of the X cell
constexpr int kSkipEmptyX = 0x02;

struct DataVariableServices {
  // The document's worksheet of that index (-1: the default worksheet); null
  // when there is none.
  Worksheet* (*docWorksheet)(ChartDoc* doc, int index) = nullptr;
  // Whether an override of the curve (by its kind data) hides the element
  // {part 0, series, point, side}.
  bool (*elementHidden)(HGLOBAL curveData, int series, int32_t point, int side) = nullptr;
  // What a processing record reads of its curve; false when it is no curve.
  bool (*procSource)(ChartDoc* doc, HGLOBAL curve, ProcSource* out) = nullptr;
  // The curve's display-options byte (bit 0 shows residuals).
  void (*setDisplayByte)(HGLOBAL curve, uint8_t value) = nullptr;
  // Rounds a range outward to a tidy step (the axes' rounding).
  void (*niceAxisRange)(double* low, double* high, double* step) = nullptr;
  // The curve readers' triples (z may be null for pairs): the cells where all
  // are numbers, into new blocks the caller frees; 0 when the read failed.
  int (*readXYZTriples)(const Worksheet* sheet, const CellRange& x, const CellRange& y, const CellRange* z,
                        int flags, int xSeries, int ySeries, int zSeries, HGLOBAL* xValues, HGLOBAL* yValues,
                        HGLOBAL* zValues, int32_t* count) = nullptr;
  // One series of a resolved range with a validity byte per point (0 empty,
  // 1 number, 2 anything else), into new blocks the caller frees (`spare`
  // more slots); 0 when the read failed.
  int (*readSeriesValues)(const Worksheet* sheet, const CellRange& range, int series, HGLOBAL* values,
                          HGLOBAL* validity, int32_t* count, int indexFlag, int32_t spare) = nullptr;
};

DataVariableServices& AppDataVariableServices();

// Through the slots: null and false when they are empty.
Worksheet* DataDocWorksheet(ChartDoc* doc, int index);
bool DataElementHidden(HGLOBAL curveData, int series, int32_t point, int side);
