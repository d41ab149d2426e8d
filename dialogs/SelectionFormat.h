// Formats carried from the tool bar switches and the format dialogs to the
// selection of a chart page: attribute blocks merged into objects, into the
// parts of an axis and into the selected elements of a curve (through
// overrides with exactly their keys); Clear Format of one element. In
// point-edit mode each operation works on the edited point alone.
#pragma once

#include <functional>
#include <vector>

#include "chart/KindRecords.h"
#include "dialogs/ElementAttrs.h"
#include "win/user.h"

class ChartDoc;
struct PointEditState;

// The keys of a curve's selected elements: one per element record; a curve
// selected without records (by a band or Tab) gives its header's selected
// element.
std::vector<ElementKey> CurveSelectedKeys(HGLOBAL curve_object);
// The curve's selected element as its header names it.
ElementKey CurveHeaderKey(HGLOBAL curve_object);
// The curve's override list handed to `use` with its record locked; 0
// without one, else what `use` answers.
int OverrideList(HGLOBAL curve, const std::function<int(CurveRecord*, CurvePtrArray*)>& use);

// The edited point's own override, found or added and handed to `change`;
// the curve is repainted and the page marked. 0 when the curve has no
// override list or the override cannot be made.
int ChangeEditedPointOverride(PointEditState* state, const std::function<void(ElementAttrs&)>& change);

// The effective attributes of the edited element; 1.
int GetEditPointAttrs(const PointEditState* state, StyleAttrs* out);
// Merges the block's masked fields into the edited element's override (none
// without an override list), repaints the curve and marks the page; 1.
int SetEditPointAttrs(PointEditState* state, const StyleAttrs& block);

// Merges the masked block into every selected object by its kind (graphs,
// arrows, frames, legends, backdrops, polygons, arcs and OLE objects their
// own block; texts refitted; axes by their selected parts; curves the
// overrides of their selected elements); pictures and groups stay as they
// are. The caller has taken the undo snapshot. 1 when the selection was
// not empty.
int ApplyAttrsToSelection(ChartDoc* doc, const StyleAttrs& block);
// An axis by its selected parts (labels and line its own block, the title
// the title block, the grid both grid line styles), or all of it. 0 for a
// null object.
int ApplyAttrsToAxis(HGLOBAL axis, const StyleAttrs& block);
// A text object's own block, the object refitted to its text; 0 for other kinds.
int ApplyAttrsToTextObject(HGLOBAL text, const StyleAttrs& block);
// Merges the record into the overrides of every selected element of the
// curve; 0 when an override could not be made.
int ApplyAttrsToListedElements(HGLOBAL curve, const ElementAttrs& record);

// Each selected element of a curve (or the edited point) gets an override
// with exactly its key; 0 when one cannot be made. 1 for other objects.
int EnsureElementOverrides(HGLOBAL object);
// 1 when the selected element of the curve (or the edited point) has an
// override with exactly its key: Clear Format is then offered.
int SelectedElementHasOverride(HGLOBAL object);
// Clear Format: the override of exactly the selected element's key goes,
// recorded for undo. 1 when one was removed.
int ClearSelectedElementFormat(HWND chart_window);

// Fills the chart commands' slots for the attribute switches and Clear Format.
void RegisterSelectionFormat();
