// Edit Paste of the chart's own object stream: the objects (or whole pages)
// recreated on the current page and, pasted into another document, their
// fonts, styles, number formats, pictures, worksheets and function plots
// carried over from the document they were copied from.
#pragma once

#include "win/base.h"

class ChartDoc;
class IndexMap;
struct StyleRef;

// Pastes an object stream onto the document's current page; with the
// fix-up flag the references are renumbered against the copying document.
// 1, or 0 for a null argument, a damaged stream, too many pages or when
// memory runs out making an object (the objects made so far stay).
int PasteChartObjects(ChartDoc* doc, HGLOBAL block, int fixup);
// The same against a given source document (null: the copying one).
int PasteChartObjectsFrom(ChartDoc* doc, HGLOBAL block, int fixup, ChartDoc* source);
// The listed objects of one document made again on the other's current page,
// in their places, their references carried over; the new objects' list
// (the caller frees it), 0 when none could be made.
HGLOBAL CarryObjectsOver(ChartDoc* source, ChartDoc* target, HGLOBAL objects);
// Paste of the program's own objects from the open clipboard into the chart
// window; when the copying document is gone the "Native" copy stands in for
// it. 1 when something was pasted.
int PasteClipboardObjects(HWND window, int fixup);

// The fix-up visitors: the context is an IndexMap; an index not mapped yet
// is copied into the target and the pair added. A reference that cannot be
// carried over becomes 0.
int MapLineStyleRef(StyleRef* ref, void* map);
int MapFillStyleRef(StyleRef* ref, void* map);
int MapFontRef(StyleRef* ref, void* map);
int MapNumberFormatRef(StyleRef* ref, void* map);
int MapPictureRef(StyleRef* ref, void* map);

// Each copies entry `index` of the source into the target; the new index, or
// -1 when it cannot.
int PasteCopyLineStyle(ChartDoc* source, ChartDoc* target, int index);
int PasteCopyFillStyle(ChartDoc* source, ChartDoc* target, int index);
int PasteCopyFont(ChartDoc* source, ChartDoc* target, int index);
int PasteCopyNumberFormat(ChartDoc* source, ChartDoc* target, int index);
int PasteCopyPicture(ChartDoc* source, ChartDoc* target, int index);
int PasteCopyWorksheet(ChartDoc* source, ChartDoc* target, int index);

// The formulas side's copy of a function plot of the source into the target:
// the new id, or -1. Empty: a pasted function-plot curve loses its mark.
struct PasteSlots {
  int (*pasteCopyFunctionPlot)(ChartDoc* source, ChartDoc* target, int id) = nullptr;
};
PasteSlots& AppPasteSlots();
