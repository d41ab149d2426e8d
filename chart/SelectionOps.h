// Operations on the selection as a whole: widening it to what an operation
// really acts on (a curve's graph, a graph's group) before the undo snapshot,
// deleting it with its pages, and repainting an object's area.
#pragma once

#include "win/user.h"

class ChartDoc;

// Operation kinds, as the undo snapshot names them.
constexpr int kOperationFormatting = 1;
constexpr int kOperationNewObject = 2;
constexpr int kOperationDeletion = 3;
constexpr int kOperationOrdering = 4;
constexpr int kOperationMovement = 5;
constexpr int kOperationResizing = 6;
constexpr int kOperationRotation = 7;

void AdjustSelectionForOperation(HWND chart_window, int kind);
// The undo snapshot of a formatting command: the selection widened for
// formatting is recorded, then the selection the user made is put back, so
// that the command changes only what was selected.
void SaveFormattingUndo(HWND chart_window);
// What one selected object stands for under the operation kind, appended to
// `out` when not in it yet. 0 after "Insufficient memory".
int AdjustSelectionForKind(ChartDoc* doc, HGLOBAL object, int kind, HGLOBAL selection, HGLOBAL* out);
// Clear: the selected objects and the selected pages.
void DeleteSelection(HWND chart_window);
// Invalidates the drawing window over the object (and a graph's legends).
void InvalidateObjectArea(HWND chart_window, HGLOBAL object);
