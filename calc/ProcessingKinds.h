// The curve-data processing kinds: for each, the dialog that edits its
// record, the status text shown while it runs, the base name of its output
// worksheet and its worker. The parameter dialogs live elsewhere and are run
// through one slot their owner fills at start-up (empty: no dialog).
#pragma once

#include <cstdint>

#include "win/base.h"

class ChartDoc;
class Worksheet;

// The template of the kind's dialog (for curve regression, of its subtype);
// 0 when it has none.
UINT ProcessingDialogOf(int kind, int subtype);
// The status text's string id; 0 for a kind without worker.
UINT ProcessingStatusOf(int kind);
// The output worksheet's base name ("Process_Data" for unknown kinds).
UINT ProcessingOutputNameOf(int kind);
// Whether the kind has a worker built.
bool ProcessingHasWorker(int kind);

// Runs the kind's worker from `source` into `out` with the record, which is
// checked to be of the kind's size; the worker's own messages report its
// failures. A kind without worker does nothing.
void RunProcessingWorker(int kind, HGLOBAL curve, HGLOBAL record, const Worksheet* source, Worksheet* out);

// What a parameter dialog is given: the document, the curve and the record
// it edits in place.
struct ProcessingDialogBlock {
  ChartDoc* doc;
  HGLOBAL curve;
  HGLOBAL record;
};
struct ProcessingDialogs {
  // Runs dialog `id` modally over `owner`; IDOK, IDCANCEL or -1.
  int (*run)(UINT id, HWND owner, ProcessingDialogBlock* block) = nullptr;
};
ProcessingDialogs& AppProcessingDialogs();

// A copy of the record that a dialog whose "&Graph output" box was cleared
// leaves for a run into a new worksheet; 0 otherwise.
HGLOBAL& DetachedParams();
