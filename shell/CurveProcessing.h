// The processing of a curve's data: attaching a processing kind to a curve,
// its output worksheet and processed side, running its worker with the wait
// cursor and status text, re-running it when the data change, and the run
// into a worksheet of its own when a dialog's "&Graph output" is cleared.
#pragma once

#include "win/user.h"

class ChartDoc;
class Worksheet;

void SetCurveProcessing(HWND chartWindow, HGLOBAL curve, int kind, int subtype, int withDialog);
// 1 when the dialog was confirmed for the curve itself; 0 when cancelled,
// when the kind has no dialog or when the run went to a new worksheet.
int EditProcessingParams(HWND chartWindow, HGLOBAL curve, HGLOBAL record, int kind, int subtype);
// Runs the curve's processing into its output worksheet; always 0.
int ProcessCurveData(ChartDoc* doc, HGLOBAL curve, int kind, HGLOBAL record);
// The wait cursor and status text around the kind's worker; always 1.
int RunProcessingKind(HGLOBAL curve, HGLOBAL record, int kind, const Worksheet* source, Worksheet* out);
// The kind's base name and the first number no worksheet of the document has.
void MakeProcessSheetName(ChartDoc* doc, int kind, char* out, int size);
// Runs the kind from the curve's source into a new worksheet in its own
// window; the curve is left as it was. 1 when it ran.
int ProcessIntoNewSheet(HWND chartWindow, HGLOBAL curve, HGLOBAL record, int kind);
int ProcessPageCurves(ChartDoc* doc, int run);
void ReprocessSheetCurves(ChartDoc* doc, Worksheet* sheet);
void ResetCurveProcessing(ChartDoc* doc, HGLOBAL curve);

struct ProcessingDialogBlock;
// The parameter dialog of that id over the block's record; -1 for an id
// without one.
int RunProcessingDialog(UINT id, HWND owner, ProcessingDialogBlock* block);

// Fills the chart's processing slots and the dialog runner.
void RegisterCurveProcessing();
