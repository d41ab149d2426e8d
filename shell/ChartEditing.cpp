/*
 * Carries a worksheet change over to its window and to the page that plots it, and drops the
 * worksheets a document no longer needs.
 */
#include "shell/ChartEditing.h"

#include "calc/Recalc.h"
#include "chart/ChartDoc.h"
#include "chart/PageEdits.h"
#include "sheet/SheetWindow.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetWindow.h"

void NotifySheetChanged(ChartDoc* doc, Worksheet* sheet, int recalc) {
  if (!doc || !sheet) return;
  HWND sheet_window = FindSheetWindow(sheet);
  if (recalc) RecalcRanges(sheet, nullptr);
  if (sheet_window) SheetWindowInvalidate(sheet_window, false);
  DocSetModified(doc, 1);
  HWND chart = FindPageWindow(doc);
  CSheetWindow* shown = sheet_window ? SheetWindowObject(sheet_window) : nullptr;
  // A worksheet without a window has no Auto Redraw switch to ask, so it counts as on.
  bool redraw = !shown || (shown->options & CSheetWindow::kAutoRedraw);
  // The marking stands first in the test so that the curves are marked even when redrawing is off.
  if (MarkSheetCurvesChanged(chart, doc, sheet) && redraw) InvalidatePage(chart);
}

void DocPurgeUnusedSheets(ChartDoc* doc) {
  if (!doc) return;
  // Counting down means a deletion only touches indexes already visited.
  for (int i = DocWorksheetCount(doc) - 1; i >= 0; --i)
    if (!DocIsSheetInUse(doc, i)) DocDeleteWorksheet(doc, i);
}

void RegisterChartEditing() { AppChildHandlers().sheetChanged = NotifySheetChanged; }
