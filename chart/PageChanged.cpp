/*
 * Passes a change to a page object on to the document's modified mark.
 */
#include "chart/PageChanged.h"

#include "chart/ChartDoc.h"

void NotifyObjectChanged(HGLOBAL) {}

void SetPageModified(HWND chart_window) {
  if (ChartDoc* doc = DocOfChartWindow(chart_window)) DocSetModified(doc, 1);
}
