// The Axis dialog: tabbed pages editing one working copy of an axis and the
// graph settings it shows (the frame style, 3-D thickness, the frame line);
// OK stores them all, Cancel leaves every byte as it was.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/KindRecords.h"
#include "gfx/StyleRecords.h"
#include "win/base.h"

class ChartDoc;

// The lines the dialog edits, each with the pool index it came from and the
// fields the user changed.
enum AxisDialogLine {
  kLineFrame,
  kLineAxis,
  kLineGridMajor,
  kLineGridMinor,
  kLineTickMajor,
  kLineTickMinor,
  kAxisLines
};
struct AxisDialogLineEdit {
  LineStyleRecord record;
  uint8_t changed;  // kLineWidth, kLineColor of the line changes
  int index;        // -1 when it named no style
};

// The limits the pages keep for each scaling while the user switches.
enum AxisLimitPair { kPairLinear, kPairLog, kPairDate, kLimitPairs };

constexpr uint16_t kAxisOfXYZGraph = 0x01;
constexpr uint16_t kAxisUsedByCurves = 0x02;

struct AxisDialogState {
  ChartDoc* doc;
  AxisRecord copy;
  double limits[kLimitPairs][2];
  uint8_t frameStyle;
  uint16_t frameThickness;
  uint8_t twoDFonts;
  AxisDialogLineEdit lines[kAxisLines];
  uint16_t flags;
};

// Fills the state from the axis and its graph (null: no graph settings);
// `flags` are kAxisOfXYZGraph and kAxisUsedByCurves.
void OpenAxisDialogState(ChartDoc* doc, const AxisRecord& axis, const GraphRecord* graph, uint16_t flags,
                         AxisDialogState* out);
// Stores the state into the axis and the graph: the edited lines found or
// added in the document's pool (a full pool keeps the old style and says
// "Insufficient memory" once).
void CloseAxisDialogState(const AxisDialogState& state, AxisRecord* axis, GraphRecord* graph);

// Runs the dialog on an axis's kind data; `start_title` names the first
// page by its tab title. 1 on OK. `before_store` runs after OK, before
// anything is stored (the caller's undo snapshot), so that Cancel leaves
// the last step's undo as it was.
int RunAxisDialog(ChartDoc* doc, HGLOBAL axis_data, int used_by_curves, HGLOBAL graph, UINT start_title,
                  const std::function<void()>& before_store = {});
