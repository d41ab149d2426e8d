/*
 * Packs the worksheet state an edit will overwrite into one movable global block, and swaps it
 * back on request. SaveUndoSnapshot stores the block, its kind and the worksheet's edit stamp in
 * the window object; UndoSheet goes on only while that stamp still matches. Take and Restore
 * choose between the two block layouts, a range or a whole worksheet, so what one writes the other
 * must read. The edit itself runs between SaveUndoSnapshot and a call of NoteUndoBaseline.
 */
#include "sheet/window/SheetUndo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/HandleList.h"
#include "calc/SheetVariables.h"
#include "chart/SheetEdits.h"
#include "docio/WorksheetSection.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

#pragma pack(push, 1)
// The head of a range snapshot's block; the snapshot's bytes follow.
struct RangeHead {
  CellRange range;
  int32_t counts[6];
  int32_t sizes[6];
  // Kept here because the cells' bytes have no total of their own: RestoreRange finds where they
  // end by counting these bytes back from the block's end.
  int32_t variableBytes;  // SheetVariable records after the snapshot's bytes
};
#pragma pack(pop)
// 16 bytes of range, two arrays of 24 and 4 for variableBytes; the head is copied as raw bytes, so
// padding would shift what follows.
static_assert(sizeof(RangeHead) == 68);

// The variables touching the range, which Clear, Cut and Transpose remove.
std::string VariablesIn(const Worksheet* ws, const CellRange& range) {
  std::string out;
  for (HGLOBAL node = ws->variables; node; node = HandleListNext(node)) {
    DataLock<const SheetVariable> v(HandleListItem(node));
    if (v && RangesOverlap(v->range, range)) out.append(reinterpret_cast<const char*>(v.get()), sizeof *v);
  }
  return out;
}

// Variables now in the range go first, so names defined since the snapshot do not survive it; then
// the saved records are defined again.
void RestoreVariables(Worksheet* ws, const CellRange& range, const std::string& saved) {
  while (DeleteSheetVariableInRange(ws, range)) {
  }
  // Steps by whole records; a remainder shorter than one is ignored.
  for (size_t at = 0; at + sizeof(SheetVariable) <= saved.size(); at += sizeof(SheetVariable)) {
    SheetVariable v;
    std::memcpy(&v, saved.data() + at, sizeof v);
    // Ends the name even if the saved bytes fill the array.
    v.name[sizeof v.name - 1] = 0;
    DefineSheetVariable(ws, v.name, v.range);
  }
}

HGLOBAL BlockOf(const std::string& bytes) {
  // At least one byte, since a movable GlobalAlloc of size 0 gives a discarded block that cannot
  // be locked.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::max<size_t>(bytes.size(), 1)));
  if (DataLock<char> p(block); p) std::memcpy(p.get(), bytes.data(), bytes.size());
  return block;
}

std::string BytesOf(HGLOBAL block) {
  DataLock<const char> p(block);
  return p ? std::string(p.get(), GlobalSize(block)) : std::string();
}

// A range snapshot packed into one block.
HGLOBAL PackRange(const Worksheet* ws, const CellRange& range) {
  SheetRangeSnapshot snap;
  if (!SnapshotSheetRange(&snap, ws, range)) return HGLOBAL();
  const std::string variables = VariablesIn(ws, range);
  RangeHead head{snap.range, {}, {}, static_cast<int32_t>(variables.size())};
  std::memcpy(head.counts, snap.counts, sizeof head.counts);
  std::memcpy(head.sizes, snap.sizes, sizeof head.sizes);
  std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
  if (snap.block) bytes += BytesOf(snap.block);
  FreeSheetRangeSnapshot(&snap);
  return BlockOf(bytes + variables);
}

bool RestoreRange(Worksheet* ws, HGLOBAL block) {
  const std::string bytes = BytesOf(block);
  if (bytes.size() < sizeof(RangeHead)) return false;
  RangeHead head;
  std::memcpy(&head, bytes.data(), sizeof head);
  // The sign is tested before the cast, and the subtraction cannot wrap because the block is
  // already known to hold a head.
  if (head.variableBytes < 0 || size_t(head.variableBytes) > bytes.size() - sizeof head) return false;
  // With 500 bytes and variableBytes 100 this is 400: the cells take bytes 68 to 399, the
  // variables the rest.
  const size_t cells_end = bytes.size() - size_t(head.variableBytes);
  SheetRangeSnapshot snap;
  snap.range = head.range;
  std::memcpy(snap.counts, head.counts, sizeof snap.counts);
  std::memcpy(snap.sizes, head.sizes, sizeof snap.sizes);
  if (cells_end > sizeof head) {
    snap.block = BlockOf(bytes.substr(sizeof head, cells_end - sizeof head));
    if (!snap.block) return false;
  }
  const bool ok = RestoreSheetRangeSnapshot(ws, snap) != 0;
  FreeSheetRangeSnapshot(&snap);
  // Variables follow only a successful restore of the cells, so a failure leaves them as they
  // were.
  if (ok) RestoreVariables(ws, head.range, bytes.substr(cells_end));
  return ok;
}

CellRange RangeOfSnapshot(HGLOBAL block) {
  RangeHead head{};
  if (DataLock<const RangeHead> p(block); p && GlobalSize(block) >= sizeof head) head = *p;
  return head.range;
}

// The whole worksheet: the section's size, the section, then the curve ranges.
HGLOBAL PackWorksheet(Worksheet* ws) {
  int32_t size = 0;
  HGLOBAL section = WorksheetToGlobalBlock(ws, &size);
  if (!section) return HGLOBAL();
  std::string bytes(reinterpret_cast<const char*>(&size), sizeof size);
  // Cut to the reported size, as the block may be larger; the curve ranges start right behind.
  // With size 1000 the section is bytes 4 to 1003 and they begin at 1004.
  bytes += BytesOf(section).substr(0, size_t(size));
  GlobalFree(section);
  bytes += SaveCurveRanges(ws);
  return BlockOf(bytes);
}

bool RestoreWorksheet(Worksheet* ws, HGLOBAL block) {
  const std::string bytes = BytesOf(block);
  int32_t size = 0;
  if (bytes.size() < sizeof size) return false;
  std::memcpy(&size, bytes.data(), sizeof size);
  if (size < 0 || bytes.size() - sizeof size < size_t(size)) return false;
  HGLOBAL section = BlockOf(bytes.substr(sizeof size, size_t(size)));
  const bool ok = section && WorksheetFromGlobalBlock(ws, section);
  if (section) GlobalFree(section);
  if (ok) RestoreCurveRanges(ws, bytes.substr(sizeof size + size_t(size)));
  return ok;
}

HGLOBAL Take(Worksheet* ws, int kind, const CellRange* range) {
  // Kinds other than kUndoRange ignore the range and pack the whole worksheet.
  if (kind == kUndoRange) return range ? PackRange(ws, *range) : HGLOBAL();
  return PackWorksheet(ws);
}

bool Restore(Worksheet* ws, int kind, HGLOBAL block) {
  return kind == kUndoRange ? RestoreRange(ws, block) : RestoreWorksheet(ws, block);
}

}  // namespace

bool SaveUndoSnapshot(CSheetWindow* object, int kind, const CellRange* range) {
  if (!object) return false;
  FreeSheetUndo(object);
  if (kind == kUndoNone || !object->worksheet) return true;
  object->undoSnapshot = Take(object->worksheet, kind, range);
  if (!object->undoSnapshot) return false;
  object->undoKind = static_cast<int16_t>(kind);
  // This stamp is from before the change. If the change moves edit_stamp, NoteUndoBaseline must be
  // called again afterwards or Undo stays unavailable.
  NoteUndoBaseline(object);
  return true;
}

void NoteUndoBaseline(CSheetWindow* object) {
  if (object && object->worksheet) object->undoStamp = object->worksheet->edit_stamp;
}

bool SheetUndoAvailable(const CSheetWindow* object) {
  return object && object->undoSnapshot && object->worksheet && object->worksheet->edit_stamp == object->undoStamp;
}

bool UndoSheet(CSheetWindow* object) {
  if (!SheetUndoAvailable(object)) {
    FreeSheetUndo(object);
    return false;
  }
  Worksheet* ws = object->worksheet;
  const int kind = object->undoKind;
  const CellRange range = kind == kUndoRange ? RangeOfSnapshot(object->undoSnapshot) : CellRange{};
  // Taken before the restore overwrites it, and over the old snapshot's own range, so that the two
  // blocks cover the same cells.
  HGLOBAL now = Take(ws, kind, &range);
  // The old snapshot is still in place and the worksheet untouched.
  if (!now) return false;
  if (!Restore(ws, kind, object->undoSnapshot)) {
    // Whatever the failed restore left gives way to what was there.
    Restore(ws, kind, now);
    GlobalFree(now);
    // The restores may have moved the stamp; noting it again keeps the old snapshot usable.
    NoteUndoBaseline(object);
    return false;
  }
  GlobalFree(object->undoSnapshot);
  // undoKind stays as it is, since both blocks have the same layout.
  object->undoSnapshot = now;
  NoteUndoBaseline(object);
  return true;
}

void FreeSheetUndo(CSheetWindow* object) {
  if (!object) return;
  if (object->undoSnapshot) GlobalFree(object->undoSnapshot);
  // Cleared so that a second call does not free the block twice.
  object->undoSnapshot = HGLOBAL();
  object->undoKind = kUndoNone;
}
