#include "calc/Contour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "calc/ContourTracer.h"
#include "calc/FormulaMessages.h"
#include "calc/ProcessOutput.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int kMaxLineTables = 255;

// The grid read once, column by column: Z by offsets into the Z range, X
// down the X range's rows, Y along the Y range's columns; cells without a
// finite number are NaN (Z) or 0 (X and Y).
void ReadGrid(const Worksheet* source, const ContourParams& p, ContourGrid* g) {
  CellRange x, y, z;
  if (!ClipRangeToSheet(source, p.z, &z) || z.row_count <= 0 || z.column_count <= 0) return;
  ClipRangeToSheet(source, p.x, &x);
  ClipRangeToSheet(source, p.y, &y);
  g->rows = z.row_count;
  g->columns = z.column_count;
  const double missing = std::nan("");
  g->z.assign(static_cast<size_t>(g->rows) * g->columns, missing);
  g->x.assign(g->rows, 0.0);
  g->y.assign(g->columns, 0.0);
  double v = 0;
  // A few rows at a time, so that each column of the grid is written a run
  // of cells at a time.
  constexpr int32_t kRowsRead = 16;
  std::vector<double> rows(static_cast<size_t>(kRowsRead) * g->columns);
  for (int32_t i0 = 0; i0 < g->rows; i0 += kRowsRead) {
    const int32_t n = std::min(kRowsRead, g->rows - i0);
    for (int32_t k = 0; k < n; ++k) {
      WorksheetGetNumberRun(source, z.first_table, z.first_row + i0 + k, z.first_column, g->columns,
                            &rows[static_cast<size_t>(k) * g->columns]);
      if (RangeGetNumber(source, &x, 0, i0 + k, 0, &v) && std::isfinite(v)) g->x[i0 + k] = v;
    }
    for (int32_t j = 0; j < g->columns; ++j) {
      double* column = &g->z[static_cast<size_t>(j) * g->rows + i0];
      for (int32_t k = 0; k < n; ++k) {
        const double cell = rows[static_cast<size_t>(k) * g->columns + j];
        if (std::isfinite(cell)) column[k] = cell;
      }
    }
  }
  for (int32_t j = 0; j < g->columns; ++j) {
    if (RangeGetNumber(source, &y, 0, 0, j, &v) && std::isfinite(v)) g->y[j] = v;
  }
}

// The levels from the lowest by the increment; a count that the increment's
// rounding leaves just short of a whole number still reaches the highest.
double LevelCount(const ContourParams& p) {
  const double low = p.lowest, high = p.highest, step = p.increment;
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(step)) return 1;
  if (step == 0 || (high < low && step > 0) || (high > low && step < 0)) return 1;
  const double count = (high - low) / step + 1;
  return std::floor(count * (1 + 1e-9));
}

void ShowProgress(double k, double count, int* shown) {
  const int percent = static_cast<int>(100 * k / count);
  if (k <= 0 || percent == *shown) return;
  *shown = percent;
  char text[64];
  std::snprintf(text, sizeof text, "Contouring %d%% complete...", percent);
  SetStatusText(text);
}

// The line as the next table; false when the tables are used up.
bool WriteLine(Worksheet* out, int table, int levelNumber, double level, const std::vector<double>& xs,
               const std::vector<double>& ys) {
  if (table >= kMaxLineTables) {
    MessageBoxId(FormulaFrameWindow(), MB_ICONEXCLAMATION, IDS_MAX_TABLES);
    return false;
  }
  EnsureOutputTables(out, table + 1);
  char name[64];
  std::snprintf(name, sizeof name, FormulaString(IDS_CONTOUR_LEVEL).c_str(), levelNumber);
  SetTableName(name, out, table);
  SetOutputText(out, table, 0, 0, "X");
  SetOutputText(out, table, 0, 1, "Y");
  SetOutputText(out, table, 0, 2, "Z");
  // The last row first, so that the table grows once.
  WorksheetSetNumber(out, table, static_cast<int32_t>(xs.size()), 2, level);
  for (size_t k = 0; k < xs.size(); ++k) {
    const int32_t row = static_cast<int32_t>(k + 1);
    WorksheetSetNumber(out, table, row, 0, xs[k]);
    WorksheetSetNumber(out, table, row, 1, ys[k]);
    WorksheetSetNumber(out, table, row, 2, level);
  }
  return true;
}

}  // namespace

int ContourCurveData(const Worksheet* source, const ContourParams* params, Worksheet* out) {
  if (!source || !params || !out) return 0;
  const ContourParams& p = *params;
  ContourGrid grid;
  try {
    ReadGrid(source, p, &grid);
  } catch (const std::bad_alloc&) {
    WarningId(IDS_NO_MEMORY);
    return 0;
  }
  if (grid.rows == 0) return 1;
  std::vector<double> xs, ys;
  std::optional<ContourTracer> made;
  try {
    xs.reserve(kMaxContourPoints);
    ys.reserve(kMaxContourPoints);
    made.emplace(grid);
  } catch (const std::bad_alloc&) {
    WarningId(IDS_NO_MEMORY);
    return 0;
  }
  ContourTracer& tracer = *made;
  TablePinScope pin(out);  // one lock of the output for all its cells
  double zMin, zMax;
  tracer.ValueRange(&zMin, &zMax);
  const double count = LevelCount(p);
  const double step = count > 1 ? p.increment : 0;
  // Levels outside the data give no lines: the walk starts at the first
  // level inside and stops after the last.
  double k = 0;
  // (One level early: the division may round up past a level on the data.)
  if (step > 0 && p.lowest < zMin) k = std::max(0.0, std::ceil((zMin - p.lowest) / step) - 1);
  if (step < 0 && p.lowest > zMax) k = std::max(0.0, std::ceil((zMax - p.lowest) / step) - 1);
  int tables = 0, levelsWithLines = 0, shown = -1;
  double previous = NAN;
  for (; k < count; ++k) {
    const double level = p.lowest + k * step;
    if ((step > 0 && level > zMax) || (step < 0 && level < zMin)) break;
    // Levels too far apart from the lowest for the step to move them (a
    // record of any bytes) would repeat for ever.
    if (level == previous || k + 1 == k) break;
    previous = level;
    if (CheckUserAbort()) break;
    ShowProgress(k, count, &shown);
    if (level < zMin || level > zMax) continue;
    tracer.BeginLevel(level);
    bool counted = false;
    while (tracer.NextLine(&xs, &ys)) {
      if (xs.size() < 2) continue;
      if (!counted) ++levelsWithLines, counted = true;
      if (!WriteLine(out, tables, levelsWithLines, level, xs, ys)) return 1;
      ++tables;
    }
  }
  return 1;
}
