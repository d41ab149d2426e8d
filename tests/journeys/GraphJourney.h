// Steps of the graph journeys: a spreadsheet typed by keys, a block selected
// by Shift and the arrows, Graph > Add Graph with a style chosen in Graph
// Selection, and the records of the graph the user
// made, read after the fact for the figures the screen shows.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/journeys/Journey.h"
#include "tests/journeys/Sheet.h"

class ChartDoc;

namespace journey {

using Table = std::vector<std::vector<std::string>>;

// Types the rows from the active cell on, down each column in turn, each
// cell ended by Down (the column's last by Enter, a formula by Enter
// first), an empty text skipping its cell; the active cell ends where it
// began.
void TypeTable(const Table& rows);
// Ctrl+Home, then Shift with the arrows over rows x columns cells.
void SelectFromA1(int rows, int columns);

// Graph > Add Graph..., the category radio and the 3-D box clicked, the
// style clicked in the list (or, out of view, reached by the arrows), OK;
// a Helpful Hints window that comes is closed. False, with a failure, when
// the dialog or the style is not there.
bool AddGraph(const std::string& category, bool three_d, const std::string& style);

// A new spreadsheet with X 1 to 10 down A and 3x^2 + 40 (43 to 340) down
// B, named in row 1; its line chart made and the windows tiled. False, with
// a failure, when a step did not come.
bool SquaresLineChart();

// From QuickStart closed: a new spreadsheet with four quarters' sales typed
// in, a column chart of them (selected) and its window maximised; null,
// with a failure, when a step does not come.
HWND QuarterlySalesChart();

// The screen's pixels over a window's client, every second one each way:
// what is compared before and after a change and its Undo.
std::vector<COLORREF> ClientPixels(HWND window);

// The chart window UNTITLED1 and its document.
HWND ChartWindow();
ChartDoc* ChartDocument();

// The automatic or fixed limits and major step of the value axis of a role
// in the last graph of the chart, as last drawn.
struct AxisLimits {
  double start = 0, end = 0, step = 0;
  bool found = false;
};
AxisLimits LastGraphAxis(int role);
// Fixes the maximum of that axis at `max` in its stored limits, as the
// axis dialog does (the automatic box unchecked).
void FixLastGraphMaximum(int role, double max);
// Fails unless the limits hold [low, high] with 2 to 12 whole steps and a
// range near the data's.
void ExpectAxisFits(const AxisLimits& limits, double low, double high, const std::string& what);

// The values the last graph's curves marked (a point, bar, slice or box
// each), read from the hit records they left as drawn: for each series,
// the points it has a mark for; the source side's when a curve shows both.
std::map<int, std::set<int>> LastGraphMarks();
// Fails unless `series` series (any number for 0) each mark points 0 to
// points - 1.
void ExpectMarks(const std::map<int, std::set<int>>& marks, int series, int points);
// How many pixels of the chart window's page, outside the last graph's
// frame and the handles on it, are not the page's white.
int InkOutsideLastGraph();

}  // namespace journey
