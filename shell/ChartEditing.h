// The chart side of editing that reaches the spreadsheet windows: a changed
// worksheet's charts follow it, and a document's unused worksheets go.
#pragma once

class ChartDoc;
class Worksheet;

// The worksheet's data changed (recalculated first with the flag): its
// spreadsheet window repaints, the document is modified, and every curve
// reading it loses its graph's scaling; the page repaints unless the
// worksheet's window has Auto Redraw off.
void NotifySheetChanged(ChartDoc* doc, Worksheet* sheet, int recalc);
// Deletes, last to first, every worksheet that no window shows and no curve
// reads.
void DocPurgeUnusedSheets(ChartDoc* doc);
void RegisterChartEditing();
