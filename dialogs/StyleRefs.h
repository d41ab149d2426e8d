// Walks over every place a page object stores an index into its document's
// shared tables, handing each to a callback that may read, count or replace
// it; the renumbering and counting callbacks; and the purges of unused
// entries, which count and renumber with them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/StyleRef.h"
#include "win/classlib/Object.h"
#include "win/kernel.h"

class ChartDoc;

// Which reference of an axis a StyleRef stands for.
enum AxisRef : int16_t {
  kAxisLabels = 0,  // own block: font, number format
  kAxisLine = 1,    // own block: line and fill style
  kAxisTitle = 2,   // title block
  kAxisGridMajor = 4,
  kAxisGridMinor = 5,
  kAxisTickMajor = 6,
  kAxisTickMinor = 7,
};

// Groups nest at most this deep; a deeper one stops the visit.
constexpr int kMaxGroupDepth = 32;

// ---- One object -----------------------------------------------------------------------
// (object, selected only, all, callback, context) -> the last callback result,
// 0 when a callback stopped the visit or the object has no attribute block.
// Selected only limits axes to the parts their selected-element records name
// and curves to the overrides matching their selected elements; the all flag
// hands curve overrides that do not set the field over with the element's
// effective index.
int VisitFontRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitNumberFormatRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitLineStyleRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitFillStyleRefs(HGLOBAL object, int selected_only, int all, StyleRefCallback callback, void* context);
// Pictures: those of picture fills (when asked; a new picture index is
// stored as a fill style found or added for it) and of picture symbols.
int VisitPictureRefs(HGLOBAL object, int selected_only, int include_fill_pictures, int all, StyleRefCallback callback,
                     void* context);

// ---- The whole document: the selection, or every object in array order ------------------
// The font and number-format walkers then visit the worksheets' cell styles
// too, in the whole-document mode only.
int VisitAllLineStyleRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitAllFillStyleRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitAllFontRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context);
int VisitAllNumberFormatRefs(ChartDoc* doc, int selected_only, int all, StyleRefCallback callback, void* context);

// ---- Renumbering and counting -----------------------------------------------------------
// Old index in the low word of each entry, the new one in the high word.
class IndexMap : public CObject {
  DECLARE_DYNAMIC(IndexMap)

 public:
  IndexMap(ChartDoc* source, ChartDoc* target) : source(source), target(target) {}
  ~IndexMap() override = default;

  std::vector<uint32_t> entries;
  ChartDoc* source;
  ChartDoc* target;
};
// Appends an entry; 0 when the map cannot grow.
int IndexMapAdd(int old_index, int new_index, IndexMap* map);
// The first entry for the old index.
bool IndexMapLookup(int old_index, int* new_index, const IndexMap* map);

// Context: an IndexMap. A mapped index is stored when it differs; an index the
// map lacks becomes 0.
int RenumberStyleRef(StyleRef* ref, void* map);
struct RefCount {
  int index;
  int count;
};
// Context: a RefCount, whose count grows by the references to its index.
int CountStyleRef(StyleRef* ref, void* counter);

// ---- Purges: each unused entry, from the last down, removed and the rest renumbered -------
void PurgeUnusedLineStyles(ChartDoc* doc);
void PurgeUnusedFillStyles(ChartDoc* doc);
// Counts the worksheets' cell styles too.
void PurgeUnusedFonts(ChartDoc* doc);
