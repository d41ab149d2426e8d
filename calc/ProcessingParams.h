// The parameter records of the data processings: one packed layout per
// processing kind, stored by documents byte for byte behind the curve's kind
// data. Creation fills the defaults; a refresh before every run fills the
// fields that follow the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sheet/CellRange.h"
#include "win/base.h"

class ChartDoc;
class Worksheet;

// Processing kinds that have a record.
enum : int {
  kProcContour = 2,
  kProcHistogram = 4,
  kProcGridding = 5,
  kProcBoxWhisker = 6,
  kProcErrorBars = 7,
  kProcSort = 8,
  kProcRegression = 9,
  kProcSurfaceRegression = 10,
  kProcInterpolation = 12,
  kProcFft = 13,
  kProcTube = 16,
};
constexpr int kSurfaceSubtype = 6;
constexpr int kGraphTypeTwoVariable = 8;

#pragma pack(push, 1)
struct ContourParams {
  double lowest, highest, increment;
  uint8_t autoLevel, spare25;
  CellRange x, y, z;
};
struct HistogramParams {
  double xMin, xMax, yMin, yMax;
  int16_t xBins, yBins;
  uint8_t binRounding, autoBinning, densities, spare39, firstBinPriors, lastBinSuccessors, variables, spare43;
  CellRange x, y;
};
struct GriddingParams {
  uint8_t normalize, reserved1, limitX, limitY, limitRadius, spare5;
  double exponent, xMin, xMax, xLimit, yMin, yMax, yLimit, radiusLimit;
  int32_t xLines;
  int16_t yLines;
  uint16_t spare76;
  CellRange x, y, z;
};
struct BoxWhiskerParams {
  double fractions[7];
  uint8_t reserved56, spare57;
  CellRange values, names, tests;
};
struct ErrorBarParams {
  double reserved0;
  uint8_t statistic, spare9;
  CellRange x, y;
};
struct SortParams {
  uint8_t reserved[4];
  uint16_t spare4;
  CellRange key, key2, key3, titles, values;
};
struct RegressionParams {
  double xMin, xMax, yMin, yMax, cycles;
  int32_t xSamples;
  int16_t ySamples;
  uint8_t subtype, order, yOrder, spare49, sampling, xInput, spare52;
  CellRange x, y, z;
};
struct InterpolationParams {
  int32_t samples;
  uint8_t reserved4, parametric, xInput, spare7;
  CellRange x, y;
};
struct FftParams {
  uint8_t forward, scaled, magnitudePhase, degrees;
  int32_t extraZeros;
  CellRange x, y, z;
};
struct TubeParams {
  uint16_t flags;
  int16_t ringPoints;
  double radius;
  uint8_t spare12[12];
  CellRange x, y, z, radii;
};
#pragma pack(pop)

static_assert(sizeof(ContourParams) == 74 && offsetof(ContourParams, autoLevel) == 24 &&
              offsetof(ContourParams, x) == 26 && offsetof(ContourParams, z) == 58);
static_assert(sizeof(HistogramParams) == 76 && offsetof(HistogramParams, xBins) == 32 &&
              offsetof(HistogramParams, autoBinning) == 37 && offsetof(HistogramParams, variables) == 42 &&
              offsetof(HistogramParams, x) == 44 && offsetof(HistogramParams, y) == 60);
static_assert(sizeof(GriddingParams) == 126 && offsetof(GriddingParams, exponent) == 6 &&
              offsetof(GriddingParams, xMin) == 14 && offsetof(GriddingParams, yMin) == 38 &&
              offsetof(GriddingParams, radiusLimit) == 62 && offsetof(GriddingParams, xLines) == 70 &&
              offsetof(GriddingParams, yLines) == 74 && offsetof(GriddingParams, x) == 78 &&
              offsetof(GriddingParams, z) == 110);
static_assert(sizeof(BoxWhiskerParams) == 106 && offsetof(BoxWhiskerParams, reserved56) == 56 &&
              offsetof(BoxWhiskerParams, values) == 58 && offsetof(BoxWhiskerParams, tests) == 90);
static_assert(sizeof(ErrorBarParams) == 42 && offsetof(ErrorBarParams, statistic) == 8 &&
              offsetof(ErrorBarParams, x) == 10 && offsetof(ErrorBarParams, y) == 26);
static_assert(sizeof(SortParams) == 86 && offsetof(SortParams, key) == 6 && offsetof(SortParams, titles) == 54 &&
              offsetof(SortParams, values) == 70);
static_assert(sizeof(RegressionParams) == 101 && offsetof(RegressionParams, cycles) == 32 &&
              offsetof(RegressionParams, xSamples) == 40 && offsetof(RegressionParams, ySamples) == 44 &&
              offsetof(RegressionParams, subtype) == 46 && offsetof(RegressionParams, sampling) == 50 &&
              offsetof(RegressionParams, x) == 53 && offsetof(RegressionParams, z) == 85);
static_assert(sizeof(InterpolationParams) == 40 && offsetof(InterpolationParams, xInput) == 6 &&
              offsetof(InterpolationParams, x) == 8 && offsetof(InterpolationParams, y) == 24);
static_assert(sizeof(FftParams) == 56 && offsetof(FftParams, x) == 8 && offsetof(FftParams, z) == 40);
static_assert(sizeof(TubeParams) == 88 && offsetof(TubeParams, radius) == 4 && offsetof(TubeParams, x) == 24 &&
              offsetof(TubeParams, radii) == 72);

// What a record's defaults and refreshes read of the curve: the chart
// document fills it (its slot in calc/DataSeam.h).
struct ProcSource {
  int graphType;
  int sourceKind;
  bool selected;
  CellRange x, y, z;  // the selected series' ranges when selected, else the source side's roles
  Worksheet* sheet;   // the source worksheet
};

// The record's size for a processing kind; 0 for a kind without record.
size_t ProcessingRecordSize(int kind);
// 2 X values, 1 point numbers, 0 none.
int CurveKindXMode(int curveKind);
// Fills a zeroed record of the kind with its creation defaults.
void FillProcessingDefaults(int kind, int subtype, const ProcSource& source, void* record);
// Refreshes the data-dependent fields from the source worksheet.
void RefreshProcessingParams(int kind, const ProcSource& source, void* record);

HGLOBAL CreateProcessingParams(ChartDoc* doc, HGLOBAL curve, int kind, int subtype);
void SetDefaultProcessingParams(ChartDoc* doc, HGLOBAL curve, HGLOBAL record, int kind);
