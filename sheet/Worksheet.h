// The worksheet: up to 255 tables of cells, each cell empty, a number or a
// text, optionally with an overlay value over it, and a flag word. Every
// other part reads and writes cells only through the accessors here. Rows
// are 0-based i32, columns 0-based i16, tables 0-based u8. Every accessor
// accepts a null worksheet and gives the failure result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheet/BlockList.h"
#include "sheet/CellFlags.h"
#include "sheet/CellRange.h"
#include "win/kernel.h"

class ChartDoc;
class RangeFormulaIndex;

// What the recalculation derives from the range formulas (their code and who
// reads what) and keeps between passes; every change of the formula list, a
// formula's range or its code drops it.
struct FormulaCache {
  virtual ~FormulaCache() = default;
};

struct SheetTable {
  int32_t rows;          // rows in use
  int16_t columns;       // columns in use
  int32_t row_capacity;  // a multiple of 512, capped at 0x7FFFFFF
  int16_t stride;        // columns per row in the arrays, at most 2047
  HGLOBAL flag_array;    // one CellFlags word per slot
  HGLOBAL value_array;   // one 8-byte slot per cell
  HGLOBAL overlay_array; // one sub-heap handle per cell (0: none)
  // While the worksheet's tables are pinned the three arrays stay locked and
  // these point into them, so a cell access need not go through the handles.
  uint16_t* pinned_flags;
  uint8_t* pinned_values;
  uint16_t* pinned_overlays;
};

constexpr int kMaxTables = 255;
constexpr int32_t kMaxRowCapacity = 0x7FFFFFF;
constexpr int16_t kMaxStride = 2047;
constexpr int32_t kRowQuantum = 512;

// Print flags.
constexpr uint8_t kPrintGridlines = 0x01;
constexpr uint8_t kPrintHeadings = 0x02;
constexpr uint8_t kPrintLandscape = 0x08;
// Display flags.
constexpr uint8_t kDisplayGridlines = 0x02;
// Calculation flags.
constexpr uint8_t kCalcDegrees = 0x08;
constexpr uint8_t kCalcEdited = 0x10;

// The data-file type byte: which reader fills a worksheet linked to a data
// file. The codes are those of the data formats in the file-type index.
enum DataFileType : uint8_t {
  kDataFileNative = 0,  // .DAT, the one the program also writes
  kDataFileText = 1,
  kDataFileDif = 2,
  kDataFileLotus = 3,
  kDataFileExcel = 4,
  kDataFileQuattro = 9,  // offered, but no reader takes it
  kNoDataFile = 255,
};

class Worksheet {
 public:
  explicit Worksheet(uint32_t construction_value = 0);
  virtual ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  uint32_t construction_value = 0;
  char name[128] = {};
  char path[258] = {};
  uint8_t file_type = kNoDataFile;
  uint8_t table_count = 0;
  SheetTable tables[256] = {};
  HGLOBAL sub_heap;
  // Handle lists (heads of HandleList, 0 when empty).
  HGLOBAL variables;       // SheetVariable blocks
  // The same blocks by name, so that one is found among many at once.
  std::map<std::string, HGLOBAL, std::less<>> variable_names;
  std::vector<HGLOBAL> range_formulas;  // RangeFormula blocks, in the order defined
  HGLOBAL links;           // SheetLink records: sub-heap handles in the item words
  HGLOBAL advises;         // SheetAdvise records: sub-heap handles in the item words
  HGLOBAL cell_styles;     // CellStyle blocks
  HGLOBAL number_formats;  // NumberFormat blocks of the file form
  HGLOBAL fonts;           // font records of the file form
  // Format records by level.
  BlockListHead table_formats = nullptr;
  BlockListHead column_formats = nullptr;
  BlockListHead cell_formats = nullptr;
  uint16_t margins[4] = {1440, 1440, 1440, 1440};  // bottom, left, right, top (twips)
  uint8_t print_flags = kPrintGridlines | kPrintHeadings;
  uint8_t display_flags = 0x0E;
  uint8_t calc_flags = 0x0D;
  int16_t default_row_height = 0;    // twips, 0: the built-in default
  int16_t default_column_width = 0;  // twips, 0: the built-in default
  // Kept with the file form; nothing else reads them.
  int16_t settings_words[6] = {};
  uint8_t settings_bytes[2] = {};
  int16_t settings_words2[2] = {};
  int32_t settings_longs[2] = {};
  uint8_t settings_record[14] = {};
  CellRange print_range;
  // The one sub-heap text "ERR" that cells holding that text share, and how
  // many cells hold it.
  uint16_t error_text_item = 0;
  int32_t error_text_cells = 0;
  // Where the range formulas lie; built from the list when null or stale.
  std::unique_ptr<RangeFormulaIndex> formula_index;
  bool formula_index_stale = false;
  std::shared_ptr<FormulaCache> formula_cache;  // a pass holds it while it runs
  int table_pins = 0;  // open WorksheetPinTables calls
  // Grows with every change of a cell's value or overlay and of the tables,
  // so that a window's undo snapshot knows when others changed the sheet.
  uint32_t edit_stamp = 0;
  // The chart document whose worksheet list holds it; only that list sets it.
  ChartDoc* document = nullptr;
};

// While one lives (a file being read), the tables of every worksheet may grow
// by at most a fixed allowance and a few slots per byte of the file, so that
// the sizes and far cells a file names cannot take much more memory than its
// data. A growth past it fails before anything is allocated, with one
// "Insufficient memory" for the whole read. A file read inside another brings
// its own allowance.
class TableGrowthLimit {
 public:
  explicit TableGrowthLimit(uint64_t file_bytes);
  ~TableGrowthLimit();
  // Whether the read under way was refused a growth, its box already shown:
  // a reader that stops for it has nothing more to say.
  static bool Refused();
  TableGrowthLimit(const TableGrowthLimit&) = delete;
  TableGrowthLimit& operator=(const TableGrowthLimit&) = delete;

 private:
  bool active_;
  uint64_t left_;
  bool said_;
};

// ---- The worksheet as a whole ---------------------------------------------------
// Null without a message when memory runs out.
Worksheet* WorksheetCreate(const char* path, uint8_t file_type, int table_count);
bool WorksheetDelete(Worksheet* ws);
bool WorksheetFreeContents(Worksheet* ws);
// Keeps every table's arrays locked, as one lock, until the matching unpin:
// for a run of many cell accesses such as a recalculation. Tables added or
// grown meanwhile are pinned too; calls nest.
void WorksheetPinTables(Worksheet* ws);
void WorksheetUnpinTables(Worksheet* ws);
class TablePinScope {
 public:
  explicit TablePinScope(Worksheet* ws) : ws_(ws) { WorksheetPinTables(ws_); }
  ~TablePinScope() { WorksheetUnpinTables(ws_); }
  TablePinScope(const TablePinScope&) = delete;
  TablePinScope& operator=(const TablePinScope&) = delete;

 private:
  Worksheet* ws_;
};
// The default worksheet's sample: "Sales" over Q1..Q4 and four numbers.
Worksheet* CreateDefaultWorksheet();

bool WorksheetGetName(const Worksheet* ws, char* buffer, size_t n);
bool WorksheetSetName(Worksheet* ws, const char* name);
bool WorksheetGetPath(const Worksheet* ws, char* buffer, size_t n);
bool WorksheetSetPath(Worksheet* ws, const char* path);
uint8_t WorksheetGetFileType(const Worksheet* ws);
bool WorksheetSetFileType(Worksheet* ws, uint8_t type);
int WorksheetTableCount(const Worksheet* ws);
// False on user abort.
bool WorksheetClearAllCells(Worksheet* ws);
void WorksheetMergeOverlays(Worksheet* ws);

// ---- Tables ------------------------------------------------------------------------
bool WorksheetAddTable(Worksheet* ws, int32_t rows, int columns, int* out_table);
bool WorksheetGrowTable(Worksheet* ws, int table, int32_t rows, int columns);
bool WorksheetDeleteTable(Worksheet* ws, int table);
bool WorksheetTableSize(const Worksheet* ws, int table, int32_t* rows, int16_t* columns);

// ---- Cells ---------------------------------------------------------------------------
// The one reader: true when the cell exists. Each out may be null.
bool WorksheetGetCell(const Worksheet* ws, int table, int32_t row, int column,
                      CellFlags* flags, uint8_t value[8], uint16_t* overlay);
// The same for `count` cells of a row from `column` on, the table locked once:
// value k fills bytes 8k to 8k + 7. False, writing nothing, unless every one
// of them exists.
bool WorksheetGetCellRun(const Worksheet* ws, int table, int32_t row, int column, int count, CellFlags* flags,
                         uint8_t* values, uint16_t* overlays);
// Stores bits 0-1 with the value, bits 2-3 with the overlay and the high byte
// always; bits 4-7 of the old word stay. Grows the table as needed.
bool WorksheetSetCell(Worksheet* ws, int table, int32_t row, int column,
                      const CellFlags* flags, const uint8_t* value, const uint16_t* overlay);
bool WorksheetSetCellFlags(Worksheet* ws, int table, int32_t row, int column, CellFlags flags);
bool WorksheetSetNumber(Worksheet* ws, int table, int32_t row, int column, double value);
// False when the sub-heap has no room for the text (after "Insufficient memory").
bool WorksheetSetText(Worksheet* ws, int table, int32_t row, int column, const char* text);
bool WorksheetSetOverlayNumber(Worksheet* ws, int table, int32_t row, int column, double value);
bool WorksheetSetOverlayText(Worksheet* ws, int table, int32_t row, int column, const char* text);

// The overlay number, else the plain number; otherwise 0.0 and false.
bool WorksheetGetNumber(const Worksheet* ws, int table, int32_t row, int column, double* out);
// The numbers of `count` cells of a row from `column` on, as WorksheetGetNumber
// reads them, NaN where a cell holds none; the table locked once.
void WorksheetGetNumberRun(const Worksheet* ws, int table, int32_t row, int column, int count, double* out);
// The same down `count` cells of a column from `row` on.
void WorksheetGetNumberColumn(const Worksheet* ws, int table, int32_t row, int column, int32_t count, double* out);
// The display text: at most n characters and a NUL, so the buffer holds n + 1
// bytes. True with an empty text for an existing empty cell.
bool WorksheetGetText(const Worksheet* ws, int table, int32_t row, int column, char* buffer, size_t n);
// Length of the display text; -1 when the cell does not exist.
int WorksheetGetTextLength(const Worksheet* ws, int table, int32_t row, int column);
bool WorksheetIsCellEmpty(const Worksheet* ws, int table, int32_t row, int column);
int WorksheetOverlayKind(const Worksheet* ws, int table, int32_t row, int column);
int WorksheetCellIsText(const Worksheet* ws, int table, int32_t row, int column);
int WorksheetCellIsNumeric(const Worksheet* ws, int table, int32_t row, int column);
bool WorksheetGetOverlayNumber(const Worksheet* ws, int table, int32_t row, int column, double* out);
bool WorksheetGetOverlayText(const Worksheet* ws, int table, int32_t row, int column, char* buffer, size_t n);
bool WorksheetClearCell(Worksheet* ws, int table, int32_t row, int column);
bool WorksheetClearOverlay(Worksheet* ws, int table, int32_t row, int column);
bool WorksheetMergeCellOverlay(Worksheet* ws, int table, int32_t row, int column);
bool WorksheetSwapCells(Worksheet* a, int ta, int32_t ra, int ca, Worksheet* b, int tb, int32_t rb, int cb);
bool WorksheetCopyCell(const Worksheet* src, int ts, int32_t rs, int cs, Worksheet* dst, int td, int32_t rd, int cd);

// ---- Ranges (resolved counts: ClipRangeToSheet first) -----------------------------------
bool CopyRangeCells(const Worksheet* src, const CellRange& range, Worksheet* dst, int table, int32_t row, int column);
bool RangeMinMax(const Worksheet* ws, const CellRange& range, double* min, double* max, int32_t* count);
void RangeCellAddress(const CellRange& range, int table_offset, int32_t row_offset, int column_offset,
                      int* table, int32_t* row, int* column);
bool RangeGetNumber(const Worksheet* ws, const CellRange* range, int table_offset, int32_t row_offset,
                    int column_offset, double* out);
bool RangeGetText(const Worksheet* ws, const CellRange* range, int table_offset, int32_t row_offset,
                  int column_offset, char* buffer, size_t size);
bool RangeCountCells(const Worksheet* ws, const CellRange& range, int32_t* count);
// A new block of the range's numbers (caller frees it); handle 0 for none.
bool CollectRangeNumbers(const Worksheet* ws, const CellRange& range, HGLOBAL* block, int32_t* count);
int RangeHasTextCell(const Worksheet* ws, const CellRange& range);
