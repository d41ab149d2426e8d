// Cell accessors: reading, storing, overlays, clearing, swapping and copying.
#include "sheet/CellStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sheet/NumberText.h"
#include "sheet/RangeFormula.h"
#include "sheet/SubHeap.h"
#include "base/IntlSettings.h"
#include "base/MessageBox.h"

// Stores worksheet cells in three parallel arrays per table (flag words, eight-byte values and
// overlay items) and reads them back as numbers or text. TableLock locks the arrays and turns row
// and column into a slot index, and the flag word tells how that slot's value and overlay are to
// be read. Texts and overlays live in the worksheet's sub-heap while the slots hold their item
// handles, so replacing a handle means freeing the old item. The typed setters build a value or
// item and hand it to WorksheetSetCell, which grows the table, frees what is replaced and writes
// the slot.
TableLock::TableLock(const SheetTable& t) : table(t) {
  // A pinned table already has its arrays locked, so their pointers are borrowed and pinned_ keeps
  // the destructor from unlocking them.
  if (t.pinned_flags) {
    flags = t.pinned_flags, values = t.pinned_values, overlays = t.pinned_overlays;
    slots = int64_t(t.row_capacity) * t.stride;
    pinned_ = true;
    return;
  }
  if (!t.flag_array || !t.value_array || !t.overlay_array) return;
  // The product is taken in 64 bits because capacity times stride can exceed 32. For 100 rows at a
  // stride of 20 there are 2000 slots, so the arrays must hold at least 4000, 16000 and 4000
  // bytes.
  int64_t want = int64_t(t.row_capacity) * t.stride;
  // A bounds check on every array stands for the huge-pointer read check.
  if (GlobalSize(t.flag_array) < want * 2 || GlobalSize(t.value_array) < want * 8 ||
      GlobalSize(t.overlay_array) < want * 2)
    return;
  flags = static_cast<uint16_t*>(GlobalLock(t.flag_array));
  values = static_cast<uint8_t*>(GlobalLock(t.value_array));
  overlays = static_cast<uint16_t*>(GlobalLock(t.overlay_array));
  slots = want;
  // If one lock fails, those that succeeded are undone here. Null flags then mark the whole lock
  // as failed, which is what operator bool tests and what stops the destructor from unlocking
  // again.
  if (!flags || !values || !overlays) {
    if (flags) GlobalUnlock(t.flag_array);
    if (values) GlobalUnlock(t.value_array);
    if (overlays) GlobalUnlock(t.overlay_array);
    flags = nullptr;
  }
}

TableLock::~TableLock() {
  if (!flags || pinned_) return;
  GlobalUnlock(table.flag_array);
  GlobalUnlock(table.value_array);
  GlobalUnlock(table.overlay_array);
}

// Row and column are tested against both the used extent and the allocated arrays, so a slot
// computed after this check lies inside both. A null worksheet or a negative index answers false.
bool CellInExtent(const Worksheet* ws, int table, int32_t row, int column) {
  if (!ws || table < 0 || table >= ws->table_count || row < 0 || column < 0) return false;
  const SheetTable& t = ws->tables[table];
  return row < t.rows && column < t.columns && row < t.row_capacity && column < t.stride;
}

void FreeCellText(Worksheet* ws, uint16_t item) {
  // The shared error item is counted by the cells holding it. With three such cells the first two
  // calls lower the count to 2 and 1 and return; the third reaches 0, forgets the item and falls
  // through to the real free.
  if (item && item == ws->error_text_item) {
    if (--ws->error_text_cells > 0) return;
    ws->error_text_item = 0;
  }
  SubHeapFree(ws->sub_heap, item);
}

// Goes through all allocated slots, including those beyond the used rows and columns. The type and
// overlay bits are cleared along with the free, so a second pass finds nothing to free again; the
// other flag bits stay.
void ClearTableItems(Worksheet* ws, int table) {
  TableLock lock(ws->tables[table]);
  if (!lock) return;
  for (int64_t s = 0; s < lock.slots; ++s) {
    uint16_t f = lock.flags[s];
    if ((f & kCellTypeMask) == kCellText) FreeCellText(ws, lock.TextItem(s));
    if (f & kCellOverlayMask) SubHeapFree(ws->sub_heap, lock.overlays[s]);
    lock.flags[s] = f & ~(kCellTypeMask | kCellOverlayMask);
  }
}

// The terminator comes on top of n, so the buffer needs n + 1 bytes. A null buffer just measures,
// which lets callers size a buffer first and then read; a result larger than n tells that the copy
// was cut.
int ReadHeapText(HGLOBAL heap, uint16_t item, char* buffer, size_t n) {
  if (buffer) buffer[0] = 0;
  auto* p = static_cast<const char*>(SubHeapLock(heap, item));
  if (!p) return -1;
  size_t length = std::strlen(p);
  if (buffer) {
    size_t k = std::min(length, n);
    std::memcpy(buffer, p, k);
    buffer[k] = 0;
  }
  SubHeapUnlock(heap, item);
  return static_cast<int>(length);
}

void FormatCellNumber(double value, char* buffer, size_t n) {
  char text[80];
  // %G gives six significant digits, so 1234567 becomes 1.23457E+06 before the signs are
  // localized. The result is cut to n characters, and the buffer needs room for n + 1.
  std::snprintf(text, sizeof text, "%G", value);
  const CIntlSettings& intl = AppIntlSettings();
  LocalizeNumberTextIn(text, sizeof text, intl.decimal_sign, intl.thousands_sign);
  size_t k = std::min(std::strlen(text), n);
  std::memcpy(buffer, text, k);
  buffer[k] = 0;
}

// Each output may be null when the caller does not need it, and on failure none of them is
// touched. For a text cell the value bytes hold the item handle, which still belongs to the cell.
bool WorksheetGetCell(const Worksheet* ws, int table, int32_t row, int column, CellFlags* flags,
                      uint8_t value[8], uint16_t* overlay) {
  if (!CellInExtent(ws, table, row, column)) return false;
  TableLock lock(ws->tables[table]);
  if (!lock) return false;
  int64_t s = lock.Slot(row, column);
  if (flags) *flags = lock.flags[s];
  if (value) std::memcpy(value, lock.values + s * 8, 8);
  if (overlay) *overlay = lock.overlays[s];
  return true;
}

bool WorksheetGetCellRun(const Worksheet* ws, int table, int32_t row, int column, int count, CellFlags* flags,
                         uint8_t* values, uint16_t* overlays) {
  // Checking the first and last cell is enough, since the cells of one row lie side by side in the
  // arrays. That is also why three block copies can fetch the whole run.
  if (count <= 0 || !CellInExtent(ws, table, row, column) || !CellInExtent(ws, table, row, column + count - 1))
    return false;
  TableLock lock(ws->tables[table]);
  if (!lock) return false;
  const int64_t s = lock.Slot(row, column);
  std::memcpy(flags, lock.flags + s, sizeof(CellFlags) * count);
  std::memcpy(values, lock.values + s * 8, size_t(8) * count);
  std::memcpy(overlays, lock.overlays + s, sizeof(uint16_t) * count);
  return true;
}

// The one place where the setters write a slot, creating tables, rows and columns as needed. A
// null value or overlay leaves that part of the cell as it was. Failure returns come before the
// slot is changed, so an item passed in still belongs to the caller when the answer is false.
bool WorksheetSetCell(Worksheet* ws, int table, int32_t row, int column, const CellFlags* flags,
                      const uint8_t* value, const uint16_t* overlay) {
  if (!ws || table < 0 || table >= kMaxTables || row < 0 || column < 0 || row > kMaxRow || column > kMaxColumn)
    return false;
  // A value or overlay has no meaning without the flag bits that give its kind, so flags may be
  // null only when both are null too.
  if ((value || overlay) && !flags) return false;
  ++ws->edit_stamp;
  // Cells that come into existence take the mark of a range formula over them.
  while (ws->table_count < table) {
    // Tables are added in order, so gaps are filled with tables of one cell. With 2 tables present
    // and table 4 wanted, this loop adds 2 and 3, and the branch below adds 4 at the size needed.
    int added = -1;
    if (!WorksheetAddTable(ws, 1, 1, &added)) return false;
    MarkNewRangeFormulaCells(ws, added, 0, 0);
  }
  if (ws->table_count == table) {
    int index = -1;
    if (!WorksheetAddTable(ws, row + 1, column + 1, &index) || index != table) return false;
    MarkNewRangeFormulaCells(ws, table, 0, 0);
  } else {
    SheetTable& t = ws->tables[table];
    if (row >= t.rows || column >= t.columns) {
      // The extent only grows here. Writing row 9, column 1 in a table of 5 by 4 gives 10 rows and
      // 4 columns; the arrays are enlarged only if that exceeds their capacity or stride.
      int32_t rows = std::max(t.rows, row + 1);
      int columns = std::max<int>(t.columns, column + 1);
      if (rows > t.row_capacity || columns > t.stride) {
        if (!WorksheetGrowTable(ws, table, rows, columns)) return false;
      }
      // The old extent is kept because the marking call must know which cells are new, and it runs
      // after the table has its new size.
      int32_t old_rows = t.rows;
      int old_columns = t.columns;
      t.rows = rows;
      t.columns = static_cast<int16_t>(columns);
      MarkNewRangeFormulaCells(ws, table, old_rows, old_columns);
    }
  }
  // Locked only after any growth, so that the pointers and the stride used by Slot belong to the
  // arrays as they now are.
  TableLock lock(ws->tables[table]);
  if (!lock) return false;
  int64_t s = lock.Slot(row, column);
  uint16_t old = lock.flags[s];
  // The new word is put together from parts: bits 4 to 7 come from the slot itself, whatever the
  // caller passes, the type and overlay bits from the caller only when that part is replaced, and
  // the high byte from the caller if flags are given.
  uint16_t word = old & 0x00F0;
  if (value) {
    // The old text must be released before its handle is overwritten, because the slot holds the
    // only reference this cell has to it.
    if ((old & kCellTypeMask) == kCellText) FreeCellText(ws, lock.TextItem(s));
    word |= *flags & kCellTypeMask;
    std::memcpy(lock.values + s * 8, value, 8);
  } else {
    word |= old & kCellTypeMask;
  }
  if (overlay) {
    if (old & kCellOverlayMask) SubHeapFree(ws->sub_heap, lock.overlays[s]);
    word |= *flags & kCellOverlayMask;
    lock.overlays[s] = *overlay;
  } else {
    word |= old & kCellOverlayMask;
  }
  if (flags) word |= *flags & 0xFF00;
  else word |= old & 0xFF00;
  lock.flags[s] = word;
  return true;
}

// Replaces the whole flag word of an existing cell, without creating cells, freeing items or
// advancing edit_stamp. The type and overlay bits passed must therefore still match what the
// slot's value and overlay hold.
bool WorksheetSetCellFlags(Worksheet* ws, int table, int32_t row, int column, CellFlags flags) {
  if (!CellInExtent(ws, table, row, column)) return false;
  TableLock lock(ws->tables[table]);
  if (!lock) return false;
  lock.flags[lock.Slot(row, column)] = flags;
  return true;
}

namespace {

constexpr char kErrorText[] = "ERR";

// WorksheetGetCell leaves f alone when the cell does not exist, so the caller's fresh flags come
// back for a cell yet to be created.
CellFlags CurrentFlags(const Worksheet* ws, int table, int32_t row, int column, CellFlags fresh) {
  CellFlags f = fresh;
  WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr);
  return f;
}

uint16_t NewHeapText(Worksheet* ws, const char* text, size_t length) {
  // The item size must fit in 16 bits with its terminator, so the longest text is 65534
  // characters. Zero stands for failure here, as no valid item has that handle.
  if (length + 1 > 0xFFFF) return 0;
  uint16_t item = SubHeapAlloc(ws->sub_heap, LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<UINT>(length + 1));
  if (!item) return 0;
  auto* p = static_cast<char*>(SubHeapLock(ws->sub_heap, item));
  if (!p) {
    SubHeapFree(ws->sub_heap, item);
    return 0;
  }
  std::memcpy(p, text, length);
  p[length] = 0;
  SubHeapUnlock(ws->sub_heap, item);
  return item;
}

// Takes over the item: it ends up in the cell, or is freed here if the store fails, so callers
// must not free it themselves.
bool StoreOverlayItem(Worksheet* ws, int table, int32_t row, int column, CellFlags kind, uint16_t item) {
  CellFlags f = CurrentFlags(ws, table, row, column, 0);
  f = (f & ~kCellOverlayMask) | kind;
  if (!WorksheetSetCell(ws, table, row, column, &f, nullptr, &item)) {
    SubHeapFree(ws->sub_heap, item);
    return false;
  }
  return true;
}

}  // namespace

// Replaces the cell's own value and keeps its overlay, so a cell with an overlay goes on showing
// that. An old text is freed by WorksheetSetCell.
bool WorksheetSetNumber(Worksheet* ws, int table, int32_t row, int column, double value) {
  if (!ws) return false;
  CellFlags f = CurrentFlags(ws, table, row, column, kCellNumber);
  f = (f & ~kCellTypeMask) | kCellNumber;
  uint8_t slot[8];
  std::memcpy(slot, &value, 8);
  return WorksheetSetCell(ws, table, row, column, &f, slot, nullptr);
}

bool WorksheetSetText(Worksheet* ws, int table, int32_t row, int column, const char* text) {
  if (!ws || !text) return false;
  // The position is checked before an item is allocated, so a bad address fails without touching
  // the sub-heap or raising the memory message.
  if (table < 0 || row < 0 || column < 0 || row > kMaxRow || column > kMaxColumn || table >= kMaxTables)
    return false;
  // Recalculation leaves "ERR" in every failed cell, however many there are:
  // they share one item.
  bool error_text = std::strcmp(text, kErrorText) == 0;
  uint16_t item = error_text && ws->error_text_item ? ws->error_text_item : NewHeapText(ws, text, std::strlen(text));
  if (!item) {
    NoMemoryMessage();
    return false;
  }
  // The count goes up before the store, because the store may free the same item. Writing ERR over
  // the only ERR cell raises the count to 2, then WorksheetSetCell lowers it to 1 and the item
  // survives.
  if (error_text) {
    ws->error_text_item = item;
    ++ws->error_text_cells;
  }
  CellFlags f = CurrentFlags(ws, table, row, column, kCellText);
  f = (f & ~kCellTypeMask) | kCellText;
  // The item handle fills the first two bytes of the value slot, where TextItem reads it, and the
  // other six stay zero.
  uint8_t slot[8] = {};
  std::memcpy(slot, &item, 2);
  if (!WorksheetSetCell(ws, table, row, column, &f, slot, nullptr)) {
    // Freeing through FreeCellText takes back the count added above when the text is the shared
    // one, and frees the item outright otherwise.
    FreeCellText(ws, item);
    return false;
  }
  return true;
}

bool WorksheetSetOverlayNumber(Worksheet* ws, int table, int32_t row, int column, double value) {
  if (!ws) return false;
  // An overlay number does not fit in the 16-bit overlay slot, so it gets an eight-byte item of
  // its own holding the raw double.
  uint16_t item = SubHeapAlloc(ws->sub_heap, LMEM_MOVEABLE | LMEM_ZEROINIT, 8);
  if (!item) {
    NoMemoryMessage();
    return false;
  }
  auto* p = SubHeapLock(ws->sub_heap, item);
  if (!p) {
    SubHeapFree(ws->sub_heap, item);
    return false;
  }
  std::memcpy(p, &value, 8);
  SubHeapUnlock(ws->sub_heap, item);
  return StoreOverlayItem(ws, table, row, column, kCellOverlayNumber, item);
}

bool WorksheetSetOverlayText(Worksheet* ws, int table, int32_t row, int column, const char* text) {
  if (!ws || !text) return false;
  uint16_t item = NewHeapText(ws, text, std::strlen(text));
  if (!item) {
    NoMemoryMessage();
    return false;
  }
  return StoreOverlayItem(ws, table, row, column, kCellOverlayText, item);
}

namespace {

bool ReadOverlayNumber(const Worksheet* ws, uint16_t item, double* out) {
  auto* p = SubHeapLock(ws->sub_heap, item);
  if (!p) return false;
  std::memcpy(out, p, 8);
  SubHeapUnlock(ws->sub_heap, item);
  return true;
}

// A locked cell's overlay number, else its number, into *out; else *out stays.
void SlotNumber(const Worksheet* ws, const TableLock& lock, int64_t s, double* out) {
  const CellFlags f = lock.flags[s];
  double d = 0;
  if ((f & kCellOverlayMask) == kCellOverlayNumber) {
    if (ReadOverlayNumber(ws, lock.overlays[s], &d)) *out = d;
  } else if ((f & kCellTypeMask) == kCellNumber) {
    *out = lock.Number(s);
  }
}

}  // namespace

// An overlay number takes precedence over the cell's own number. A text overlay does not hide a
// number beneath it here, although it does in the displayed text. Without a number the result is
// false and *out becomes 0.
bool WorksheetGetNumber(const Worksheet* ws, int table, int32_t row, int column, double* out) {
  double d = 0.0;
  CellFlags f;
  uint8_t value[8];
  uint16_t overlay;
  bool ok = false;
  if (WorksheetGetCell(ws, table, row, column, &f, value, &overlay)) {
    if ((f & kCellOverlayMask) == kCellOverlayNumber) {
      ok = ReadOverlayNumber(ws, overlay, &d);
      if (!ok) d = 0.0;
    } else if ((f & kCellTypeMask) == kCellNumber) {
      std::memcpy(&d, value, 8);
      ok = true;
    }
  }
  if (out) *out = d;
  return ok;
}

// Reads a row segment under a single lock instead of locking once per cell. Entries without a
// number stay NaN, including positions outside the table.
void WorksheetGetNumberRun(const Worksheet* ws, int table, int32_t row, int column, int count, double* out) {
  const double missing = std::nan("");
  for (int k = 0; k < count; ++k) out[k] = missing;
  if (!CellInExtent(ws, table, row, std::max(column, 0))) return;
  const SheetTable& t = ws->tables[table];
  TableLock lock(t);
  if (!lock) return;
  const int last = std::min<int>(column + count, std::min<int>(t.columns, t.stride));
  // Results are placed relative to the requested column, even if that is negative. For column -1
  // and count 3, out[0] stays NaN while columns 0 and 1 go to out[1] and out[2].
  for (int c = std::max(column, 0); c < last; ++c) SlotNumber(ws, lock, lock.Slot(row, c), &out[c - column]);
}

void WorksheetGetNumberColumn(const Worksheet* ws, int table, int32_t row, int column, int32_t count, double* out) {
  const double missing = std::nan("");
  for (int32_t k = 0; k < count; ++k) out[k] = missing;
  const int32_t first = std::max<int32_t>(row, 0);
  if (!CellInExtent(ws, table, first, column)) return;
  const SheetTable& t = ws->tables[table];
  TableLock lock(t);
  if (!lock) return;
  // The end is computed in 64 bits, so a large row plus count cannot overflow before it is clipped
  // to the table.
  const int64_t last = std::min<int64_t>(int64_t{row} + count, std::min<int32_t>(t.rows, t.row_capacity));
  for (int32_t r = first; r < last; ++r) SlotNumber(ws, lock, lock.Slot(r, column), &out[r - row]);
}

namespace {

// The display text of a cell (at most n characters into the buffer, which
// may be null); its full length, or -1 when the cell or its item is missing.
int DisplayText(const Worksheet* ws, int table, int32_t row, int column, char* buffer, size_t n) {
  if (buffer) buffer[0] = 0;
  CellFlags f;
  uint8_t value[8];
  uint16_t overlay;
  if (!WorksheetGetCell(ws, table, row, column, &f, value, &overlay)) return -1;
  char number[80];
  double d;
  // The overlay decides first and the cell's own value shows only when there is none. An existing
  // empty cell answers length 0, which callers can tell from the -1 of a missing one.
  switch (f & kCellOverlayMask) {
    case kCellOverlayText:
      return overlay ? ReadHeapText(ws->sub_heap, overlay, buffer, n) : -1;
    case kCellOverlayNumber:
      if (!overlay || !ReadOverlayNumber(ws, overlay, &d)) return -1;
      FormatCellNumber(d, number, 79);
      break;
    default:
      switch (f & kCellTypeMask) {
        case kCellNumber:
          std::memcpy(&d, value, 8);
          FormatCellNumber(d, number, 79);
          break;
        case kCellText: {
          uint16_t item;
          std::memcpy(&item, value, 2);
          return item ? ReadHeapText(ws->sub_heap, item, buffer, n) : -1;
        }
        default:
          return 0;
      }
  }
  size_t length = std::strlen(number);
  if (buffer) {
    size_t k = std::min(length, n);
    std::memcpy(buffer, number, k);
    buffer[k] = 0;
  }
  return static_cast<int>(length);
}

}  // namespace

// Text longer than n is cut and still counts as success; WorksheetGetTextLength gives the full
// length for sizing a buffer beforehand.
bool WorksheetGetText(const Worksheet* ws, int table, int32_t row, int column, char* buffer, size_t n) {
  if (!buffer) return false;
  int length = DisplayText(ws, table, row, column, buffer, n);
  if (length < 0) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

int WorksheetGetTextLength(const Worksheet* ws, int table, int32_t row, int column) {
  return DisplayText(ws, table, row, column, nullptr, 0);
}

// A cell outside the table counts as empty. One with only an overlay does not.
bool WorksheetIsCellEmpty(const Worksheet* ws, int table, int32_t row, int column) {
  CellFlags f;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr)) return true;
  return (f & (kCellTypeMask | kCellOverlayMask)) == 0;
}

int WorksheetOverlayKind(const Worksheet* ws, int table, int32_t row, int column) {
  CellFlags f;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr)) return 0;
  return f & kCellOverlayMask;
}

// The result tells where the text comes from: 8 for an overlay, 2 for the cell itself, 0 for no
// visible text. A number overlay hides a text beneath it.
int WorksheetCellIsText(const Worksheet* ws, int table, int32_t row, int column) {
  CellFlags f;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr)) return 0;
  if ((f & kCellOverlayMask) == kCellOverlayText) return 8;
  if ((f & kCellOverlayMask) == kCellOverlayNumber) return 0;
  return (f & kCellTypeMask) == kCellText ? 2 : 0;
}

int WorksheetCellIsNumeric(const Worksheet* ws, int table, int32_t row, int column) {
  CellFlags f;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr)) return 0;
  if ((f & kCellOverlayMask) == kCellOverlayText) return 0;
  if ((f & kCellOverlayMask) == kCellOverlayNumber) return 4;
  // Whatever is not text answers 1, so an existing cell with neither value nor overlay counts as
  // numeric too.
  return (f & kCellTypeMask) == kCellText ? 0 : 1;
}

bool WorksheetGetOverlayNumber(const Worksheet* ws, int table, int32_t row, int column, double* out) {
  double d = 0.0;
  CellFlags f;
  uint16_t overlay;
  bool ok = WorksheetGetCell(ws, table, row, column, &f, nullptr, &overlay) &&
            (f & kCellOverlayMask) == kCellOverlayNumber && ReadOverlayNumber(ws, overlay, &d);
  if (out) *out = ok ? d : 0.0;
  return ok;
}

bool WorksheetGetOverlayText(const Worksheet* ws, int table, int32_t row, int column, char* buffer, size_t n) {
  if (!buffer) return false;
  buffer[0] = 0;
  CellFlags f;
  uint16_t overlay;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, &overlay)) return false;
  if ((f & kCellOverlayMask) == kCellOverlayNumber) {
    double d;
    if (!ReadOverlayNumber(ws, overlay, &d)) return false;
    FormatCellNumber(d, buffer, n);
    return true;
  }
  if ((f & kCellOverlayMask) != kCellOverlayText) return false;
  int length = ReadHeapText(ws->sub_heap, overlay, buffer, n);
  // Unlike WorksheetGetText, an overlay text that does not fit is refused and the buffer emptied,
  // so the caller never gets part of it. A number overlay is cut to n instead.
  if (length < 0 || size_t(length) > n) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

// Clearing a cell that does not exist succeeds, as there is nothing to remove. Only the type bits
// go; the value bytes remain but are no longer read as a number or text, and the overlay stays.
bool WorksheetClearCell(Worksheet* ws, int table, int32_t row, int column) {
  if (!CellInExtent(ws, table, row, column)) return true;
  ++ws->edit_stamp;
  TableLock lock(ws->tables[table]);
  if (!lock) return true;
  int64_t s = lock.Slot(row, column);
  uint16_t f = lock.flags[s];
  if ((f & kCellTypeMask) == kCellText) FreeCellText(ws, lock.TextItem(s));
  lock.flags[s] = f & ~kCellTypeMask;
  return true;
}

bool WorksheetClearOverlay(Worksheet* ws, int table, int32_t row, int column) {
  if (!CellInExtent(ws, table, row, column)) return true;
  ++ws->edit_stamp;
  TableLock lock(ws->tables[table]);
  if (!lock) return true;
  int64_t s = lock.Slot(row, column);
  uint16_t f = lock.flags[s];
  if (f & kCellOverlayMask) {
    SubHeapFree(ws->sub_heap, lock.overlays[s]);
    lock.flags[s] = f & ~kCellOverlayMask;
  }
  return true;
}

// Turns the overlay into the cell's own value. The value is stored first and the overlay cleared
// only afterwards, so a failed store leaves the overlay in place. A cell without an overlay is
// already done and answers true.
bool WorksheetMergeCellOverlay(Worksheet* ws, int table, int32_t row, int column) {
  CellFlags f;
  uint16_t overlay;
  if (!WorksheetGetCell(ws, table, row, column, &f, nullptr, &overlay)) return false;
  bool ok = true;
  if ((f & kCellOverlayMask) == kCellOverlayText) {
    // The whole text is carried over, however long.
    int length = ReadHeapText(ws->sub_heap, overlay, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> text(size_t(length) + 1);
    ReadHeapText(ws->sub_heap, overlay, text.data(), size_t(length));
    ok = WorksheetSetText(ws, table, row, column, text.data());
  } else if ((f & kCellOverlayMask) == kCellOverlayNumber) {
    double d;
    if (!ReadOverlayNumber(ws, overlay, &d)) return false;
    ok = WorksheetSetNumber(ws, table, row, column, d);
  } else {
    return true;
  }
  if (!ok) return false;
  return WorksheetClearOverlay(ws, table, row, column);
}

bool WorksheetSwapCells(Worksheet* a, int ta, int32_t ra, int ca, Worksheet* b, int tb, int32_t rb, int cb) {
  if (!CellInExtent(a, ta, ra, ca) || !CellInExtent(b, tb, rb, cb)) return false;
  ++a->edit_stamp;
  ++b->edit_stamp;
  if (a == b && ta == tb) {
    TableLock lock(a->tables[ta]);
    if (!lock) return false;
    int64_t s = lock.Slot(ra, ca), u = lock.Slot(rb, cb);
    if (s == u) return true;
    uint16_t fs = lock.flags[s], fu = lock.flags[u];
    // Within one table the low four flag bits, the value and the overlay change places raw, while
    // the upper twelve bits stay with the position. No handle is duplicated or dropped, so nothing
    // is allocated or freed and the shared error count stays right.
    lock.flags[s] = (fs & ~0x000F) | (fu & 0x000F);
    lock.flags[u] = (fu & ~0x000F) | (fs & 0x000F);
    uint8_t tmp[8];
    std::memcpy(tmp, lock.values + s * 8, 8);
    std::memcpy(lock.values + s * 8, lock.values + u * 8, 8);
    std::memcpy(lock.values + u * 8, tmp, 8);
    std::swap(lock.overlays[s], lock.overlays[u]);
    return true;
  }
  // Across tables or worksheets the visible values travel as plain values.
  struct Visible {
    int kind = 0;  // 0 empty, 1 number, 2 text
    double number = 0;
    std::vector<char> text;
  };
  auto read = [](Worksheet* ws, int t, int32_t r, int c) {
    Visible v;
    // Text is tested first because WorksheetGetNumber would also succeed for a number lying under
    // a text overlay, which is not what the cell shows.
    if (WorksheetCellIsText(ws, t, r, c)) {
      int length = std::max(WorksheetGetTextLength(ws, t, r, c), 0);
      v.text.resize(size_t(length) + 1);
      WorksheetGetText(ws, t, r, c, v.text.data(), size_t(length));
      v.kind = 2;
    } else if (WorksheetGetNumber(ws, t, r, c, &v.number)) {
      v.kind = 1;
    }
    return v;
  };
  auto write = [](Worksheet* ws, int t, int32_t r, int c, const Visible& v) {
    if (v.kind == 2) return WorksheetSetText(ws, t, r, c, v.text.data());
    if (v.kind == 1) return WorksheetSetNumber(ws, t, r, c, v.number);
    return WorksheetClearCell(ws, t, r, c);
  };
  // Both cells are read into copies before either is written, since the first write frees the text
  // it replaces.
  Visible va = read(a, ta, ra, ca), vb = read(b, tb, rb, cb);
  bool ok = write(a, ta, ra, ca, vb);
  // The second write stands before the && so that it runs even when the first one failed.
  return write(b, tb, rb, cb, va) && ok;
}

bool WorksheetCopyCell(const Worksheet* src, int ts, int32_t rs, int cs, Worksheet* dst, int td, int32_t rd,
                       int cd) {
  CellFlags f;
  uint8_t value[8];
  if (!WorksheetGetCell(src, ts, rs, cs, &f, value, nullptr)) return false;
  // Copying a cell onto itself must stop here, as the clearing below would free the very text that
  // is to be copied.
  if (src == dst && ts == td && rs == rd && cs == cd) return true;
  WorksheetClearCell(dst, td, rd, cd);
  if ((f & kCellTypeMask) == kCellText) {
    uint16_t item;
    std::memcpy(&item, value, 2);
    // An item handle means something only in its own worksheet's sub-heap and is owned by its
    // cell, so the text is copied out and stored as a new item in the destination.
    int length = ReadHeapText(src->sub_heap, item, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> text(size_t(length) + 1);
    ReadHeapText(src->sub_heap, item, text.data(), size_t(length));
    return WorksheetSetText(dst, td, rd, cd, text.data());
  }
  // The cleared destination holds no text, so nothing of it is freed twice.
  return WorksheetSetCell(dst, td, rd, cd, &f, value, nullptr);
}
