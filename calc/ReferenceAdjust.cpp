/*
 * Keeps stored ranges pointing at the right cells when cells are inserted, deleted or pasted.
 * Adjust does the arithmetic one dimension at a time: it unpacks a range into a 64-bit span,
 * shifts it as a structural edit or as a paste, and packs it back. The worksheet functions apply
 * the edit form to variables, links, the ranges of range formulas and the references inside their
 * code. A range that no longer exists is reported as lost: its owner is deleted, while a reference
 * in code is voided in place. Cell marks are cleared over an old range and set over the new one.
 */
#include "calc/ReferenceAdjust.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "calc/RangeFormulas.h"
#include "calc/SheetVariables.h"
#include "sheet/RangeFormula.h"
#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// LinkRange and SetLinkRange both read and write the range at this byte offset in a link's
// sub-heap item, so the two must agree.
constexpr size_t kLinkRangeOffset = 4;

// One dimension of a range, in 64 bits so that no shift wraps.
struct Span {
  int64_t first, last;  // last is meaningless when open
  bool open;
  bool absFirst, absLast;
};

enum Dim { kRows, kColumns, kTables };

int64_t Limit(Dim d) { return d == kRows ? kMaxRow : d == kColumns ? kMaxColumn : kMaxTable; }

Span GetSpan(const CellRange& r, Dim d) {
  switch (d) {
    case kRows:
      return {r.first_row, int64_t(r.first_row) + r.row_count - 1, r.row_count == kOpenRows,
              (r.flags & kRangeFirstRowAbs) != 0, (r.flags & kRangeLastRowAbs) != 0};
    case kColumns:
      return {r.first_column, int64_t(r.first_column) + r.column_count - 1, r.column_count == kOpenColumns,
              (r.flags & kRangeFirstColumnAbs) != 0, (r.flags & kRangeLastColumnAbs) != 0};
    default:
      return {r.first_table, int64_t(r.first_table) + r.table_count - 1, r.table_count == kOpenTables,
              (r.flags & kRangeFirstTableAbs) != 0, (r.flags & kRangeLastTableAbs) != 0};
  }
}

void PutSpan(const Span& s, Dim d, CellRange* r) {
  // For an open span this count means nothing; the stored open count is left alone so that the
  // range stays open.
  const int64_t count = s.last - s.first + 1;
  switch (d) {
    case kRows:
      r->first_row = static_cast<int32_t>(s.first);
      if (!s.open) r->row_count = static_cast<int32_t>(count);
      break;
    case kColumns:
      r->first_column = static_cast<int16_t>(s.first);
      if (!s.open) r->column_count = static_cast<int16_t>(count);
      break;
    default:
      r->first_table = static_cast<uint8_t>(s.first);
      if (!s.open) r->table_count = static_cast<uint8_t>(count);
      break;
  }
}

int64_t Delta(const RangeShift& s, Dim d) { return d == kRows ? s.rows : d == kColumns ? s.columns : s.tables; }

int64_t RegionFirst(const CellRange& region, Dim d) {
  return d == kRows ? region.first_row : d == kColumns ? region.first_column : region.first_table;
}

// A structural edit from index e on: an insert of n = delta, or a delete of
// the span [e, e - delta - 1].
bool EditSpan(Span* s, int64_t e, int64_t delta) {
  // The last index moves without a test because Adjust has already turned away ranges that miss
  // the region, so a closed span reaches e or beyond. Inserting 2 at 6 turns 5..7 into 5..9;
  // inserting at 5 gives 7..9.
  if (delta > 0) {
    if (s->first >= e) s->first += delta;
    if (!s->open) s->last += delta;
  } else {
    // Four cases: a span past the deletion slides back; one wholly inside it is lost; one losing
    // its head restarts at e; one losing its middle or tail shrinks. Deleting 3..6 from 5..9
    // leaves 3..5, the old 7..9. Deleting 8..11 from it leaves 5..7. An open span is never lost
    // here, since it always has indexes after the deletion.
    const int64_t n = -delta, end = e + n;  // first index after the deleted span
    if (s->first >= end) {
      s->first -= n;
      if (!s->open) s->last -= n;
    } else if (s->first >= e) {
      if (!s->open && s->last < end) return false;
      s->first = e;
      if (!s->open) s->last -= n;
    } else if (!s->open) {
      s->last = s->last >= end ? s->last - n : e - 1;
    }
  }
  return true;
}

// A paste's move: relative indexes by the offset, absolute ones stay.
bool MoveSpan(Span* s, int64_t delta) {
  if (!s->absFirst) s->first += delta;
  if (!s->open && !s->absLast) s->last += delta;
  // With one end absolute the ends can cross: a relative 2 and an absolute 5 moved by 4 give 6..5,
  // which names no cells.
  return s->open || s->last >= s->first;
}

// Works on a copy, so the caller's range is written only for Moved. A Lost result found in a later
// dimension leaves it whole, and callers can still use the old value. move_absolute selects the
// structural edit; without it the region is not consulted at all.
RangeFate Adjust(const CellRange& region, const RangeShift& shift, bool move_absolute, CellRange* range) {
  if (move_absolute && !RangesOverlap(*range, region)) return RangeFate::Unchanged;
  CellRange out = *range;
  bool moved = false;
  for (Dim d : {kRows, kColumns, kTables}) {
    const int64_t delta = Delta(shift, d);
    if (delta == 0) continue;
    Span s = GetSpan(out, d);
    if (!(move_absolute ? EditSpan(&s, RegionFirst(region, d), delta) : MoveSpan(&s, delta))) return RangeFate::Lost;
    // A first index off the sheet loses the range, but a last index beyond the edge is merely cut
    // back to it.
    if (s.first < 0 || s.first > Limit(d)) return RangeFate::Lost;
    if (!s.open) s.last = std::min(s.last, Limit(d));
    PutSpan(s, d, &out);
    moved = true;
  }
  if (!moved) return RangeFate::Unchanged;
  *range = out;
  return RangeFate::Moved;
}

// A reference that names nothing: its cell fails to evaluate and shows ERR.
void VoidReference(CellRange* r) {
  // The counts, not the position, mark the reference as void; the reader index in Recalc.cpp skips
  // references with a zero count, so a voided one creates no dependency.
  r->table_count = 0;
  r->row_count = 0;
  r->column_count = 0;
}

// If the item cannot be locked the result is an all-zero range.
CellRange LinkRange(const Worksheet* ws, uint16_t item) {
  CellRange r{};
  if (const auto* p = static_cast<const uint8_t*>(SubHeapLock(ws->sub_heap, item))) {
    std::memcpy(&r, p + kLinkRangeOffset, sizeof r);
    SubHeapUnlock(ws->sub_heap, item);
  }
  return r;
}

void SetLinkRange(Worksheet* ws, uint16_t item, const CellRange& r) {
  if (auto* p = static_cast<uint8_t*>(SubHeapLock(ws->sub_heap, item))) {
    std::memcpy(p + kLinkRangeOffset, &r, sizeof r);
    SubHeapUnlock(ws->sub_heap, item);
  }
}

}  // namespace

// Always the structural form, so absolute ends move too. A null range counts as unchanged.
RangeFate AdjustRangeRef(const CellRange& region, const RangeShift& shift, CellRange* range) {
  return range ? Adjust(region, shift, true, range) : RangeFate::Unchanged;
}

CellRange WholeSheetRegion() { return CellRange{0, kOpenTables, kRangeIsRange, 0, 0, 0, kOpenRows, kOpenColumns}; }

// Rewrites references in place; record lengths never change, so the code keeps its size. Returns
// true when a reference was moved or voided.
bool ShiftFormulaReferences(uint8_t* code, size_t length, const CellRange& region, const RangeShift& shift,
                            bool move_absolute) {
  if (!code) return false;
  bool changed = false;
  size_t at = 0;
  while (at + 3 <= length) {
    const uint8_t opcode = code[at];
    // Each record is an opcode byte, a 16-bit payload length with the low byte first, and the
    // payload. Length bytes 16 and 1 mean 16 + 256 = 272.
    const size_t payload = size_t(code[at + 1]) | (size_t(code[at + 2]) << 8);
    at += 3;
    // A record running past the end stops the walk, and edits already made to earlier references
    // stay.
    if (payload > length - at) break;
    if (opcode == kOpcodeReference) {
      if (payload < sizeof(CellRange)) break;
      CellRange ref;
      std::memcpy(&ref, code + at, sizeof ref);
      const RangeFate fate = Adjust(region, shift, move_absolute, &ref);
      if (fate == RangeFate::Lost) VoidReference(&ref);
      if (fate != RangeFate::Unchanged) {
        std::memcpy(code + at, &ref, sizeof ref);
        changed = true;
      }
    }
    at += payload;
  }
  return changed;
}

void AdjustVariableRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift) {
  if (!ws) return;
  // Names are copied and the deletions wait until the walk is over, when no variable is locked and
  // no node is still needed to find the next one.
  std::vector<std::string> lost;
  for (HGLOBAL node = ws->variables; node; node = HandleListNext(node)) {
    DataLock<SheetVariable> v(HandleListItem(node));
    if (v && AdjustRangeRef(region, shift, &v->range) == RangeFate::Lost)
      lost.emplace_back(v->name, strnlen(v->name, sizeof v->name));
  }
  for (const std::string& name : lost) DeleteSheetVariable(ws, name.c_str());
}

void AdjustLinkRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift) {
  if (!ws) return;
  // Lost links are collected for the same reason: removing a node during the walk would take away
  // the one HandleListNext continues from.
  std::vector<uint16_t> lost;
  for (HGLOBAL node = ws->links; node; node = HandleListNext(node)) {
    const uint16_t item = HandleListItem(node).Word();
    const CellRange old = LinkRange(ws, item);
    CellRange moved = old;
    const RangeFate fate = AdjustRangeRef(region, shift, &moved);
    if (fate == RangeFate::Unchanged) continue;
    SetLinkFlagOverRange(ws, old, false);
    if (fate == RangeFate::Lost) {
      lost.push_back(item);
      continue;
    }
    SetLinkRange(ws, item, moved);
    SetLinkFlagOverRange(ws, moved, true);
  }
  for (uint16_t item : lost) {
    HandleListRemove(&ws->links, HGLOBAL(item));
    SubHeapFree(ws->sub_heap, item);
  }
}

void AdjustRangeFormulaRanges(Worksheet* ws, const CellRange& region, const RangeShift& shift) {
  if (!ws) return;
  std::vector<HGLOBAL> lost;
  const std::vector<HGLOBAL> list = ws->range_formulas;
  // Every old mark goes before any new one is set, so that a formula moving
  // onto another's old place keeps its marks.
  std::vector<std::pair<HGLOBAL, CellRange>> moved;
  for (HGLOBAL item : list) {
    CellRange r{};
    // The lock ends with this statement, so the record is no longer held while marks are changed
    // or its range is rewritten.
    if (DataLock<const RangeFormula> rf(item); rf) r = rf->range;
    CellRange to = r;
    const RangeFate fate = AdjustRangeRef(region, shift, &to);
    if (fate == RangeFate::Unchanged) continue;
    SetFormulaFlagOverRange(ws, r, false);
    if (fate == RangeFate::Lost)
      lost.push_back(item);
    else
      moved.emplace_back(item, to);
  }
  // If a formula moves from rows 1..2 to 3..4 while another leaves 3..4 for 5..6, clearing the
  // second one's old marks after this step would wipe the first one's new ones.
  for (const auto& [item, to] : moved) {
    SetRangeFormulaRange(ws, item, to);
    SetFormulaFlagOverRange(ws, to, true);
  }
  for (HGLOBAL item : lost) {
    // Unlinked before it is freed, so that the worksheet's list never holds a dead handle.
    UnlinkRangeFormula(ws, item);
    GlobalFree(item);
  }
}

void AdjustRangeFormulaCode(Worksheet* ws, const CellRange& region, const RangeShift& shift) {
  if (!ws) return;
  bool changed = false;
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<RangeFormula> rf(item);
    if (!rf) continue;
    // The code bytes directly follow the fixed record header.
    auto* code = reinterpret_cast<uint8_t*>(rf.get() + 1);
    // The compound assignment always makes the call; a short-circuiting || would skip every
    // formula after the first change.
    changed |= ShiftFormulaReferences(code, rf->code_length, region, shift, true);
  }
  // The cached reader index was built from the old references and would find the wrong dependents.
  // A recalculation already holding the cache keeps its own reference to it.
  if (changed) ws->formula_cache.reset();
}

// Formula ranges go before formula code, so that lost formulas are already freed and only
// surviving code is rewritten. A null worksheet is turned away by each step.
void AdjustWorksheetReferences(Worksheet* ws, const CellRange& region, const RangeShift& shift) {
  AdjustVariableRanges(ws, region, shift);
  AdjustLinkRanges(ws, region, shift);
  AdjustRangeFormulaRanges(ws, region, shift);
  AdjustRangeFormulaCode(ws, region, shift);
}
