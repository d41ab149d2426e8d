// Steps shared by journeys on a chart with data: a worksheet typed in by
// keys and a graph made from it through Graph Selection.
#pragma once

#include <string>
#include <vector>

#include "tests/journeys/Journey.h"
#include "tests/journeys/Sheet.h"

namespace journey {

// Types the rows into the active worksheet from A1, cell by cell, each
// entry closed by an arrow key.
void TypeRows(const std::vector<std::vector<std::string>>& rows);
// Clicks the list item with this text in a dialog's list (scrolled to first).
bool ClickListItem(HWND dialog, const std::string& text);
// From a worksheet window with its data selected: Graph > Add Graph...,
// the style picked by a click, OK; the chart window is then brought to the
// top by a click on its caption. The chart window.
HWND AddGraphFromSheet(const std::string& style);
// The worksheet window chosen in the Window menu and closed by Ctrl+F4.
void CloseWorksheetWindow(const std::string& caption);

}  // namespace journey
