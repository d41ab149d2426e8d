// One level of undo and redo for chart pages. Before an edit changes page
// objects, the operation records a snapshot of them; Undo puts it back and
// keeps what it replaced, so that the same command, now Redo, exchanges them
// again. Copies kept for undo sit in the document's object list as hidden
// undo copies, linked to their live objects, so that undo is an exchange of
// list entries rather than a rebuild.
#pragma once

#include <cstdint>

#include "chart/SelectionOps.h"
#include "win/user.h"

class ChartDoc;

// The one snapshot of the program.
struct ChartUndoState {
  HGLOBAL objects;               // HandleList of the snapshot's page objects, in recorded order
  ChartDoc* document = nullptr;  // null when there is none
  uint16_t kind = 0;             // an operation kind; 0 when there is none
};
const ChartUndoState& AppChartUndo();

// Records a snapshot of `list` (a HandleList of page objects) before an edit
// of the kind; an open in-place text editor records its own state instead
// (answering 1).
int SaveChartUndoState(HWND chart_window, int kind, HGLOBAL list);
// The same for a single object.
int SaveObjectUndoState(HWND chart_window, int kind, HGLOBAL object);
// The snapshot itself; 1 when at least one object was recorded.
int RecordChartUndo(HWND chart_window, int kind, HGLOBAL list);
// A New Object step that also changes objects that were there: `created`
// go and come back as a creation does, `changed` (recorded before they
// change) are exchanged with their copies in the same Undo. 1 when recorded.
int RecordCreationUndo(HWND chart_window, HGLOBAL created, HGLOBAL changed);
// A hidden copy of the object, inserted into its document's list and linked
// to it; 0 when it cannot be made.
HGLOBAL CloneForUndo(HGLOBAL object);
// Drops the snapshot and frees every undo copy of its document.
void DiscardChartUndo();
// One exchange of a snapshot object with what stands in its place; the
// object the new snapshot keeps, 0 on failure.
HGLOBAL SwapUndoCopy(ChartDoc* doc, HGLOBAL object);
// The Undo and Redo command; 1 when done.
int UndoChartChange();
// The Undo item's text and state as the Edit menu opens.
void UpdateChartUndoMenu(HWND chart_window, HMENU edit_menu);
// The document goes away: a snapshot of it is forgotten (its list is freed
// with the document).
void ForgetDocumentUndo(ChartDoc* doc);
// The snapshot is forgotten, whatever it belonged to; nothing is freed in a
// document.
void ForgetChartUndo();
