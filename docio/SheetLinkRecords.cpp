/*
 * Keeps a worksheet's link records, which live as items in its sub-heap while ws->links lists the
 * item handles, and moves them to and from their stored form. Records going out and coming in pass
 * through the same clearing, so no pointer or handle of one run reaches another. Adding and
 * removing a link also keep the cells' link flags in step with the list.
 */
#include "docio/SheetLinkRecords.h"

#include <algorithm>
#include <cstring>

#include "calc/RangeFormulas.h"
#include "sheet/CellFlags.h"
#include "sheet/CellRange.h"
#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "base/HandleList.h"

namespace {

// The record's CellRange follows the four bytes of the worksheet pointer.
constexpr size_t kRangeAt = 4;

// Pointers, the conversation and string handles, the last transaction and
// its state: nothing another run could use.
void ClearRuntimeFields(uint8_t* r) {
  std::memset(r, 0, 4);        // the worksheet
  std::memset(r + 22, 0, 4);   // the document active when pasted
  // Bytes 336 to 339, between this run and the next, are kept, and so are the last four, 350 to
  // 353.
  std::memset(r + 310, 0, 26);
  std::memset(r + 340, 0, 10);
}

// The last table, row and column the range reaches; open counts reach the
// table's extent, where no cell needs making.
bool FarCorner(const CellRange& r, int* t, int32_t* row, int* col) {
  if (r.table_count == 255 || r.row_count < 0 || r.column_count < 0) return false;
  const int32_t rows = r.row_count, first_row = r.first_row;
  const int tables = r.table_count, columns = r.column_count, first_column = r.first_column;
  *t = r.first_table + std::max(1, tables) - 1;
  *row = first_row + std::max<int32_t>(1, rows) - 1;
  *col = first_column + std::max(1, columns) - 1;
  // Three rows from row 10 end at row 12, and a count of 0 reaches one row. A corner past the
  // limits gives false, so MarkLinked then sets flags without growing the table.
  return *t < kMaxTables && *row <= kMaxRow && *col <= kMaxColumn;
}

// The table grown to the range's far corner, then its cells marked.
bool MarkLinked(Worksheet* ws, const CellRange& r) {
  int t;
  int32_t row;
  int col;
  if (FarCorner(r, &t, &row, &col)) {
    CellFlags f = 0;
    WorksheetGetCell(ws, t, row, col, &f, nullptr, nullptr);
    if (!WorksheetSetCell(ws, t, row, col, &f, nullptr, nullptr)) return false;
  }
  SetLinkFlagOverRange(ws, r, true);
  return true;
}

}  // namespace

std::string StoredSheetLinks(const Worksheet* ws, int32_t* count, const CellRange* within) {
  std::string out;
  *count = 0;
  for (HGLOBAL n = ws->links; n; n = HandleListNext(n)) {
    const uint16_t item = HandleListItem(n).Word();
    const auto* r = static_cast<const uint8_t*>(SubHeapLock(ws->sub_heap, item));
    // A record that cannot be locked is neither written nor counted, so the bytes stay exactly
    // count times 354.
    if (!r) continue;
    uint8_t record[kSheetLinkSize];
    std::memcpy(record, r, sizeof record);
    SubHeapUnlock(ws->sub_heap, item);
    CellRange range;
    std::memcpy(&range, record + kRangeAt, sizeof range);
    if (within && !RangesOverlap(range, *within)) continue;
    ClearRuntimeFields(record);
    out.append(reinterpret_cast<const char*>(record), sizeof record);
    ++*count;
  }
  return out;
}

bool AddLoadedLink(Worksheet* ws, const uint8_t* stored) {
  const uint16_t item = SubHeapAlloc(ws->sub_heap, 0, kSheetLinkSize);
  if (!item) return false;
  auto* r = static_cast<uint8_t*>(SubHeapLock(ws->sub_heap, item));
  if (!r) return SubHeapFree(ws->sub_heap, item), false;
  std::memcpy(r, stored, kSheetLinkSize);
  ClearRuntimeFields(r);
  CellRange range;
  std::memcpy(&range, r + kRangeAt, sizeof range);
  SubHeapUnlock(ws->sub_heap, item);
  // Joining the list is the last step, so after a failure of either call the item still belongs to
  // this function and is freed here.
  if (!MarkLinked(ws, range) || !HandleListAppend(&ws->links, HGLOBAL(item))) {
    SubHeapFree(ws->sub_heap, item);
    return false;
  }
  return true;
}

int RemoveLinksInRange(Worksheet* ws, const CellRange& range) {
  if (!ws) return 0;
  int removed = 0;
  for (HGLOBAL n = ws->links; n;) {
    const uint16_t item = HandleListItem(n).Word();
    CellRange r{};
    if (const auto* p = static_cast<const uint8_t*>(SubHeapLock(ws->sub_heap, item))) {
      std::memcpy(&r, p + 4, sizeof r);
      SubHeapUnlock(ws->sub_heap, item);
    }
    if (!RangesOverlap(r, range)) {
      n = HandleListNext(n);
      continue;
    }
    SetLinkFlagOverRange(ws, r, false);
    HandleListRemove(&ws->links, HGLOBAL(item));
    SubHeapFree(ws->sub_heap, item);
    // The node just removed can't be followed, so the walk restarts at the head; the list is one
    // shorter each time, which ends the loop.
    n = ws->links;
    ++removed;
  }
  return removed;
}

