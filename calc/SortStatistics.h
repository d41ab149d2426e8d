// Three processings that copy or summarise a curve's data into its output
// worksheet: rows sorted by a key column, the percentiles and mean of each
// box-whisker test column, and per-row error-bar statistics of X and Y.
#pragma once

#include <cstdint>

#include "calc/ProcessingParams.h"

class Worksheet;

// Each reads the source worksheet, writes the cleared output and answers 1.
int SortCurveData(const Worksheet* source, const SortParams* params, Worksheet* out);
int BoxWhiskerStatistics(const Worksheet* source, const BoxWhiskerParams* params, Worksheet* out);
int ErrorBarStatistics(const Worksheet* source, const ErrorBarParams* params, Worksheet* out);

// Sorts that run of cells of table 0 in place: numbers first, descending,
// equal numbers and the cells without a number in their order.
void ShellSortColumn(Worksheet* ws, int column, int32_t firstRow, int32_t count);
