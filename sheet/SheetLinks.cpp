/*
 * Answers whether cells are linked, by walking the worksheet's link list and reading each record's
 * range from the sub-heap. A data file settles the question for the whole worksheet before any
 * link is looked at.
 */
#include "sheet/SheetLinks.h"

#include <cstring>

#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "base/HandleList.h"

namespace {

constexpr size_t kLinkRangeOffset = 4;

// Calls f(range) for each link until it answers true; answers whether one did.
template <class F>
bool AnyLinkRange(const Worksheet* ws, F&& f) {
  for (HGLOBAL n = ws->links; n; n = HandleListNext(n)) {
    uint16_t item = HandleListItem(n).Word();
    auto* record = static_cast<const uint8_t*>(SubHeapLock(ws->sub_heap, item));
    // A record that cannot be locked is passed over, and the search goes on with the next link.
    if (!record) continue;
    CellRange range;
    std::memcpy(&range, record + kLinkRangeOffset, sizeof range);
    // The range has been copied out, so the item is unlocked before f runs and no early return can
    // leave it locked.
    SubHeapUnlock(ws->sub_heap, item);
    if (f(range)) return true;
  }
  return false;
}

// Counts of 0 and 1 both pass as one cell; a negative row or column count does not, which sends
// open ranges to the overlap test.
bool IsSingleCell(const CellRange& r) {
  return r.table_count <= 1 && r.row_count >= 0 && r.row_count <= 1 && r.column_count >= 0 &&
         r.column_count <= 1;
}

}  // namespace

// True only for the first cell of a link's range, not for the others it covers.
bool IsLinkAnchor(const Worksheet* ws, int table, int32_t row, int column) {
  if (!ws) return false;
  return AnyLinkRange(ws, [&](const CellRange& r) {
    return r.first_table == table && r.first_row == row && r.first_column == column;
  });
}

bool WorksheetHasDataFile(const Worksheet* ws) { return ws && ws->file_type != kNoDataFile; }

bool CellTakesOverlay(const Worksheet* ws, int table, int32_t row, int column) {
  return WorksheetHasDataFile(ws) || CellIsLinked(ws, table, row, column);
}

bool SelectionHasLinks(const Worksheet* ws, const CellRange& range) {
  if (!ws) return false;
  if (WorksheetHasDataFile(ws)) return true;
  if (IsSingleCell(range)) return CellIsLinked(ws, range.first_table, range.first_row, range.first_column);
  return AnyLinkRange(ws, [&](const CellRange& r) { return RangesOverlap(r, range); });
}
