// The worksheet object, its tables and their growth.
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "res/misc.h"
#include "sheet/CellStore.h"
#include "sheet/RangeFormula.h"
#include "sheet/RangeFormulaIndex.h"
#include "sheet/SheetClipboard.h"
#include "sheet/SubHeap.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "win/kernel/DataLock.h"
#include "win/user/Cursor.h"

namespace {

// A table's arrays hold at most this many slots (12 bytes each): a store far
// out refuses with "Insufficient memory" instead of asking for gigabytes.
constexpr uint64_t kMaxTableSlots = uint64_t(1) << 25;
// What a file being read may make tables grow by: 2 Mi slots (24 MB) and 16
// per byte of the file.
constexpr uint64_t kReadFloorSlots = uint64_t(1) << 21, kReadSlotsPerByte = 16;

// One process-wide state, read by every table growth. `left` counts slots rather than bytes, and
// `said` keeps a read that is refused many times to a single message box.
struct GrowthLimit {
  bool active = false;
  uint64_t left = 0;
  bool said = false;
};
GrowthLimit g_growth;

// Cuts by bytes and always ends the result with a NUL: "Sales" into room 4 gives "Sal". A null
// source gives an empty string, and room 0 leaves the destination untouched.
void CopyCut(char* dest, size_t room, const char* src) {
  if (!room) return;
  size_t n = src ? std::min(std::strlen(src), room - 1) : 0;
  if (n) std::memcpy(dest, src, n);
  dest[n] = 0;
}

// All three arrays or none: on failure the handles are null again. The slot cap also keeps the
// byte sizes within a DWORD, the largest being 2^25 * 8 = 2^28 bytes.
bool AllocArrays(SheetTable& t, uint64_t slots) {
  if (slots > kMaxTableSlots) return false;
  const UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT;
  t.flag_array = GlobalAlloc(flags, static_cast<DWORD>(slots * 2));
  t.value_array = GlobalAlloc(flags, static_cast<DWORD>(slots * 8));
  t.overlay_array = GlobalAlloc(flags, static_cast<DWORD>(slots * 2));
  if (t.flag_array && t.value_array && t.overlay_array) return true;
  GlobalFree(t.flag_array);
  GlobalFree(t.value_array);
  GlobalFree(t.overlay_array);
  t.flag_array = t.value_array = t.overlay_array = HGLOBAL();
  return false;
}

// The arrays' sizes must match the layout before anything reads them raw.
bool ArraysFitLayout(const SheetTable& t) {
  if (!t.flag_array || !t.value_array || !t.overlay_array) return false;
  // Computed in 64 bits because the largest layout, 0x7FFFFFF rows of 2047 slots, overflows 32
  // bits.
  const int64_t want = int64_t(t.row_capacity) * t.stride;
  return GlobalSize(t.flag_array) >= want * 2 && GlobalSize(t.value_array) >= want * 8 &&
         GlobalSize(t.overlay_array) >= want * 2;
}

// Pins all three arrays or none. A table already pinned is left alone, so its arrays do not gather
// a second lock that UnpinTable would not release. Failure is silent: the pinned pointers stay
// null.
void PinTable(SheetTable& t) {
  if (t.pinned_flags || !ArraysFitLayout(t)) return;
  auto* f = static_cast<uint16_t*>(GlobalLock(t.flag_array));
  auto* v = static_cast<uint8_t*>(GlobalLock(t.value_array));
  auto* o = static_cast<uint16_t*>(GlobalLock(t.overlay_array));
  if (f && v && o) {
    t.pinned_flags = f, t.pinned_values = v, t.pinned_overlays = o;
    return;
  }
  // One array could not be locked, so the locks that succeeded are given back.
  if (f) GlobalUnlock(t.flag_array);
  if (v) GlobalUnlock(t.value_array);
  if (o) GlobalUnlock(t.overlay_array);
}

// True when the table was pinned.
bool UnpinTable(SheetTable& t) {
  // `pinned_flags` stands for all three pointers, since PinTable sets them together.
  if (!t.pinned_flags) return false;
  GlobalUnlock(t.flag_array);
  GlobalUnlock(t.value_array);
  GlobalUnlock(t.overlay_array);
  t.pinned_flags = nullptr, t.pinned_values = nullptr, t.pinned_overlays = nullptr;
  return true;
}

// A growth moves the arrays: the pin is taken off for it and put back after.
class RepinAfter {
 public:
  explicit RepinAfter(SheetTable& t) : t_(t), pinned_(UnpinTable(t)) {}
  // Runs on every way out of the growth, failed ones included. PinTable checks the sizes again, so
  // it pins against whatever layout the table has by then.
  ~RepinAfter() {
    if (pinned_) PinTable(t_);
  }
  RepinAfter(const RepinAfter&) = delete;
  RepinAfter& operator=(const RepinAfter&) = delete;

 private:
  SheetTable& t_;
  bool pinned_;
};

// The locks come off before the blocks are freed. The zeroed table has no capacity, no handles and
// no pinned pointers left to use by mistake.
void FreeArrays(SheetTable& t) {
  UnpinTable(t);
  GlobalFree(t.flag_array);
  GlobalFree(t.value_array);
  GlobalFree(t.overlay_array);
  t = SheetTable{};
}

void ShowNoMemory() { WarningIdOwner(AppMessageWindows().frame, IDS_NO_MEMORY); }

// Takes `slots` from the limit of the file being read, if any; past it the
// growth is refused, said once for the whole read.
bool AllowGrowth(uint64_t slots) {
  // With no read under way everything is granted and nothing is counted. A refused request leaves
  // `left` as it was, so a smaller one may still pass.
  if (!g_growth.active || slots <= g_growth.left) {
    if (g_growth.active) g_growth.left -= slots;
    return true;
  }
  if (!g_growth.said) ShowNoMemory();
  g_growth.said = true;
  return false;
}

// Rounds up to whole quanta: 0 stays 0, 1 gives 512, 513 gives 1024. The sum is 64-bit, so a row
// count near the int32 limit cannot overflow before the cap applies.
int32_t RoundUpRows(int64_t rows) {
  int64_t cap = (rows + kRowQuantum - 1) / kRowQuantum * kRowQuantum;
  return static_cast<int32_t>(std::min<int64_t>(cap, kMaxRowCapacity));
}

}  // namespace

Worksheet::Worksheet(uint32_t value) : construction_value(value) {
  print_range = CellRange{0, kOpenTables, kRangeFormBlock, 0, 0, 0, kOpenRows, kOpenColumns};
  sub_heap = SubHeapCreate(0);
}

// The contents go first, because freeing texts, links and advises needs the sub-heap still
// standing. The clipboard's source pointer is cleared so that it does not outlast the sheet.
Worksheet::~Worksheet() {
  WorksheetFreeContents(this);
  SubHeapDestroy(sub_heap);
  sub_heap = HGLOBAL();
  if (ClipboardSourceSheet == this) ClipboardSourceSheet = nullptr;
}

// The table count is forced into 1 to 255, so 0 gives one table and 300 gives 255. Each table
// starts with room for 512 rows of one column while its rows and columns in use stay 0.
Worksheet* WorksheetCreate(const char* path, uint8_t file_type, int table_count) {
  auto* ws = new (std::nothrow) Worksheet(0);
  if (!ws) return nullptr;
  CopyCut(ws->path, sizeof ws->path, path);
  ws->file_type = file_type;
  if (table_count <= 0) table_count = 1;
  if (table_count > kMaxTables) table_count = kMaxTables;
  ws->table_count = static_cast<uint8_t>(table_count);
  for (int i = 0; i < table_count; ++i) {
    SheetTable& t = ws->tables[i];
    t.row_capacity = kRowQuantum;
    t.stride = 1;
    // A table whose arrays cannot be had keeps null handles and holds no cells.
    if (!AllocArrays(t, kRowQuantum)) {
      // Zero capacity matches the null handles. WorksheetGrowTable can still give the table arrays
      // later, as it allocates where a handle is null.
      t.row_capacity = 0;
      t.stride = 0;
    }
  }
  return ws;
}

void WorksheetPinTables(Worksheet* ws) {
  // The count rises on each call, but the arrays are locked on the first one alone; nested calls
  // just add to it.
  if (!ws || ws->table_pins++ > 0) return;
  for (int i = 0; i < ws->table_count; ++i) PinTable(ws->tables[i]);
}

void WorksheetUnpinTables(Worksheet* ws) {
  // The last matching call releases the arrays. A call without an open pin is ignored, so the
  // count cannot drop below zero.
  if (!ws || ws->table_pins <= 0 || --ws->table_pins > 0) return;
  for (int i = 0; i < ws->table_count; ++i) UnpinTable(ws->tables[i]);
}

bool WorksheetDelete(Worksheet* ws) {
  delete ws;
  return true;
}

// Empties the sheet but keeps the object and its sub-heap; the destructor relies on that order.
bool WorksheetFreeContents(Worksheet* ws) {
  if (!ws) return false;
  // The heap stays, so the cells' texts and overlay items go back to it.
  for (int i = 0; i < ws->table_count; ++i) {
    // The cells' items are reached through the arrays, so they must be released before the arrays
    // are.
    ClearTableItems(ws, i);
    FreeArrays(ws->tables[i]);
  }
  ws->table_count = 0;
  // Many cells may share this one text, so it is freed here once, after the tables have been
  // cleared.
  if (ws->error_text_item) SubHeapFree(ws->sub_heap, ws->error_text_item);
  ws->error_text_item = 0;
  ws->error_text_cells = 0;
  HandleListFreeAll(&ws->variables);
  // The map holds the same handles as the list just freed, so its entries must not survive it.
  ws->variable_names.clear();
  for (HGLOBAL item : ws->range_formulas) GlobalFree(item);
  ws->range_formulas.clear();
  ws->formula_index.reset();
  ws->formula_index_stale = false;
  ws->formula_cache.reset();
  for (HGLOBAL* list : {&ws->links, &ws->advises}) {
    // The item words are sub-heap handles, so the records go back to the sub-heap. The list nodes
    // are still intact at this point, which lets the walk read the next one.
    for (HGLOBAL n = *list; n; n = HandleListNext(n)) SubHeapFree(ws->sub_heap, HandleListItem(n).Word());
    HandleListRemove(list, HGLOBAL());
  }
  HandleListFreeAll(&ws->cell_styles);
  HandleListFreeAll(&ws->number_formats);
  HandleListFreeAll(&ws->fonts);
  BlockListFree(&ws->table_formats);
  BlockListFree(&ws->column_formats);
  BlockListFree(&ws->cell_formats);
  return true;
}

// Row 0 holds the heading in column 1; rows 1 to 4 hold a label in column 0 and its number in
// column 1, so i = 2 puts "Q3" and 260 in row 3. The first store that fails ends the filling, and
// the partly filled sheet is deleted.
Worksheet* CreateDefaultWorksheet() {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  if (!ws) return nullptr;
  static const char* const kQuarters[] = {"Q1", "Q2", "Q3", "Q4"};
  static const double kSales[] = {45, 165, 260, 305};
  bool ok = WorksheetSetText(ws, 0, 0, 1, "Sales");
  for (int i = 0; ok && i < 4; ++i)
    ok = WorksheetSetText(ws, 0, i + 1, 0, kQuarters[i]) && WorksheetSetNumber(ws, 0, i + 1, 1, kSales[i]);
  if (!ok) {
    WorksheetDelete(ws);
    return nullptr;
  }
  return ws;
}

bool WorksheetGetName(const Worksheet* ws, char* buffer, size_t n) {
  if (!ws || !buffer) return false;
  CopyCut(buffer, n, ws->name);
  return true;
}

bool WorksheetSetName(Worksheet* ws, const char* name) {
  if (!ws) return false;
  CopyCut(ws->name, sizeof ws->name, name);
  return true;
}

bool WorksheetGetPath(const Worksheet* ws, char* buffer, size_t n) {
  if (!ws || !buffer) return false;
  CopyCut(buffer, n, ws->path);
  return true;
}

bool WorksheetSetPath(Worksheet* ws, const char* path) {
  if (!ws) return false;
  CopyCut(ws->path, sizeof ws->path, path);
  return true;
}

uint8_t WorksheetGetFileType(const Worksheet* ws) { return ws ? ws->file_type : kNoDataFile; }

bool WorksheetSetFileType(Worksheet* ws, uint8_t type) {
  if (!ws) return false;
  ws->file_type = type;
  return true;
}

int WorksheetTableCount(const Worksheet* ws) { return ws ? ws->table_count : 0; }

// Saves the limit in force and installs a fresh one, so limits must end in the reverse order of
// their creation, as scoped objects do.
TableGrowthLimit::TableGrowthLimit(uint64_t file_bytes)
    : active_(g_growth.active), left_(g_growth.left), said_(g_growth.said) {
  // Capping the file size at 2^40 keeps the product from overflowing. A 1000-byte file gets
  // 2097152 + 16000 = 2113152 slots.
  const uint64_t allowance = kReadFloorSlots + std::min<uint64_t>(file_bytes, uint64_t(1) << 40) * kReadSlotsPerByte;
  g_growth = GrowthLimit{true, allowance, false};
}

// The outer read gets back the allowance it had; what the inner read took is not charged to it.
TableGrowthLimit::~TableGrowthLimit() { g_growth = GrowthLimit{active_, left_, said_}; }

bool TableGrowthLimit::Refused() { return g_growth.active && g_growth.said; }

bool WorksheetAddTable(Worksheet* ws, int32_t rows, int columns, int* out_table) {
  if (!ws || ws->table_count >= kMaxTables || rows < 0 || columns < 0) return false;
  SheetTable t{};
  t.rows = std::min(rows, kMaxRowCapacity);
  t.columns = static_cast<int16_t>(std::min(columns, kMaxColumn + 1));
  t.row_capacity = rows ? RoundUpRows(rows) : 0;
  // One spare column is reserved, so the first added column need not rearrange the rows. 100 rows
  // by 3 columns take 512 * 4 = 2048 slots.
  t.stride = static_cast<int16_t>(columns ? std::min(columns + 1, int(kMaxStride)) : 0);
  const uint64_t slots = uint64_t(t.row_capacity) * uint64_t(t.stride);
  // A table beyond kMaxTableSlots skips the allowance and is refused by AllocArrays, so it uses up
  // nothing of the read's limit.
  if ((slots <= kMaxTableSlots && !AllowGrowth(slots)) || !AllocArrays(t, slots)) return false;
  int index = ws->table_count;
  // The sheet is pinned, so the new table joins in. The copy below takes the pinned pointers along
  // with the handles.
  if (ws->table_pins > 0) PinTable(t);
  ws->tables[index] = t;
  ws->table_count = static_cast<uint8_t>(index + 1);
  ++ws->edit_stamp;
  if (out_table) *out_table = index;
  return true;
}

// Enlarges the capacity and stride but leaves the rows and columns in use to the caller. Neither
// dimension shrinks, and a request that already fits returns at once.
bool WorksheetGrowTable(Worksheet* ws, int table, int32_t rows, int columns) {
  if (!ws || table < 0 || table >= ws->table_count) return false;
  SheetTable& t = ws->tables[table];
  int32_t capacity = std::max(t.row_capacity, RoundUpRows(std::max(rows, 0)));
  int16_t stride = static_cast<int16_t>(std::max<int>(t.stride, std::clamp(columns, 0, int(kMaxStride))));
  if (capacity <= t.row_capacity && stride <= t.stride) return true;
  WaitCursor wait;
  RepinAfter repin(t);
  const uint64_t slots = uint64_t(capacity) * uint64_t(stride);
  const uint64_t old_slots = uint64_t(t.row_capacity) * uint64_t(t.stride);
  if (slots > kMaxTableSlots) {
    ShowNoMemory();
    return false;
  }
  // Only the increase is charged: going from 512 * 1 to 1024 * 3 slots takes 3072 - 512 = 2560.
  if (!AllowGrowth(slots - std::min(slots, old_slots))) return false;
  // Each array that grows keeps its new size on a later failure; the old layout
  // stays valid inside the larger blocks.
  const UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT;
  HGLOBAL* arrays[3] = {&t.flag_array, &t.value_array, &t.overlay_array};
  const DWORD widths[3] = {2, 8, 2};
  for (int i = 0; i < 3; ++i) {
    HGLOBAL grown = *arrays[i] ? GlobalReAlloc(*arrays[i], static_cast<DWORD>(slots * widths[i]), flags)
                               : GlobalAlloc(flags, static_cast<DWORD>(slots * widths[i]));
    // A failed GlobalReAlloc leaves the old block valid, so the table's handle is replaced only
    // after this check.
    if (!grown) {
      ShowNoMemory();
      return false;
    }
    *arrays[i] = grown;
  }
  if (stride != t.stride) {
    DataLock<uint16_t> flags(t.flag_array);
    DataLock<uint64_t> values(t.value_array);
    DataLock<uint16_t> overlays(t.overlay_array);
    uint16_t* f = flags.get();
    uint64_t* v = values.get();
    uint16_t* o = overlays.get();
    // Rows move from the last to the first, so no row is overwritten before it
    // moved; every slot outside the old extent reads zero afterwards.
    const int64_t used_rows = std::min<int64_t>(t.rows, t.row_capacity);
    const int64_t used_cols = std::min<int64_t>(t.columns, t.stride);
    const int64_t os = t.stride, ns = stride;
    const int64_t stale_end = std::min<int64_t>(old_slots, slots);
    // Clears what the old layout left beyond the new used rows. The stride has grown, so no row
    // still to be moved lies there: 3 used rows going from stride 2 to 4 have their data in slots
    // 0 to 5, and clearing starts at slot 12.
    if (used_rows * ns < stale_end) {
      std::fill(f + used_rows * ns, f + stale_end, 0);
      std::fill(v + used_rows * ns, v + stale_end, 0);
      std::fill(o + used_rows * ns, o + stale_end, 0);
    }
    // With two columns going from stride 2 to 3, row 1 moves from slots 2-3 to 3-4, then slot 5 is
    // cleared. Row 0 clears slot 2 afterwards; done first, that would wipe row 1's first cell.
    // Source and target can overlap, hence memmove.
    for (int64_t i = used_rows - 1; i >= 0; --i) {
      std::memmove(f + i * ns, f + i * os, used_cols * 2);
      std::memmove(v + i * ns, v + i * os, used_cols * 8);
      std::memmove(o + i * ns, o + i * os, used_cols * 2);
      std::fill(f + i * ns + used_cols, f + (i + 1) * ns, 0);
      std::fill(v + i * ns + used_cols, v + (i + 1) * ns, 0);
      std::fill(o + i * ns + used_cols, o + (i + 1) * ns, 0);
    }
  }
  // With the stride unchanged every slot keeps its place and the new tail reads zero.
  t.row_capacity = capacity;
  // The new layout is recorded after the moves, which need the old stride, and before RepinAfter
  // checks the arrays against it.
  t.stride = stride;
  return true;
}

// Later tables move down one place, so their indexes change: deleting table 1 of 4 makes table 2
// the new 1 and table 3 the new 2.
bool WorksheetDeleteTable(Worksheet* ws, int table) {
  if (!ws || table < 0 || table >= ws->table_count) return false;
  // The table's texts and overlay items go with it.
  ClearTableItems(ws, table);
  FreeArrays(ws->tables[table]);
  for (int i = table; i + 1 < ws->table_count; ++i) ws->tables[i] = ws->tables[i + 1];
  ws->table_count = static_cast<uint8_t>(ws->table_count - 1);
  // The vacated slot still names the arrays of the table that moved down. It is reset without
  // freeing them, so each array keeps one owner.
  ws->tables[ws->table_count] = SheetTable{};
  ++ws->edit_stamp;
  return true;
}

// Either out pointer may be null; on failure the sizes given are 0.
bool WorksheetTableSize(const Worksheet* ws, int table, int32_t* rows, int16_t* columns) {
  bool ok = ws && table >= 0 && table < ws->table_count;
  if (rows) *rows = ok ? ws->tables[table].rows : 0;
  if (columns) *columns = ok ? ws->tables[table].columns : 0;
  return ok;
}
