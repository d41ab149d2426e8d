// The program's switches and the defaults with which new chart elements are
// created, read from the settings file at start-up and written back by the
// options dialog.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "win/base.h"

// Element kinds: indexes of the per-kind defaults.
enum ElementKind {
  ELEM_CAPTION = 0,
  ELEM_BULLET = 1,
  ELEM_AXIS_LINE = 2,
  ELEM_AXIS_LABEL = 3,
  ELEM_AXIS_TITLE = 4,
  ELEM_DATA = 5,
  ELEM_GRAPH = 6,
  ELEM_LEGEND = 7,
  ELEM_NONE = 8,
  ELEM_COUNT = 9
};

struct AppOptions {
  uint16_t handle;  // the block's own handle
  int16_t showMousePos;
  int16_t noSpreadsheet;  // key OpenSpreadsheet, inverted
  int16_t quickStart;
  int16_t processAutoRecalc;
  FontRecord fonts[ELEM_COUNT];
  COLORREF textColors[ELEM_COUNT];
  ParagraphLayout paragraphs[ELEM_COUNT];
  uint8_t numberFormatFlags[ELEM_COUNT];
  uint8_t numberFormatKind[ELEM_COUNT];
  uint8_t numberFormatDecimals[ELEM_COUNT];
  int16_t graphWidth;        // twips
  int16_t graphHeight;       // twips
  int16_t graphLineWeight;   // points
  int16_t perspective;       // twips
  int16_t filledBackground;
  COLORREF graphLineColor;
  COLORREF graphFillColor;
  int16_t axisLineWeight;    // points
  int16_t gridWeight;        // points
  int16_t tickWeight;        // points
  int16_t tickLength;        // points
  COLORREF axisLineColor;
  int16_t axisLabelDistance;  // points
  int16_t axisTitleDistance;  // points
};

// The options of the running program, which start-up takes from
// LoadSettings; null until then (objects are then made without defaults).
extern AppOptions* g_appOptions;

// A new locked block with the defaults, overlaid with the settings file; null
// after "Insufficient memory".
AppOptions* LoadSettings();
// Writes the switches and every element key; answers 0.
int SaveSettings(const AppOptions* options);
void SaveOptionSwitches(const AppOptions* options);
// Fills the defaults of the table, without reading anything.
void SetDefaultOptions(AppOptions* options);
void FreeSettings(AppOptions* options);
