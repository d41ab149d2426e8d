// CellRange: how every part of the program names a cell or a block of cells,
// and the spreadsheet window's selection record.
#pragma once

#include <cstddef>
#include <cstdint>

class Worksheet;

// Limits of a worksheet.
constexpr int kMaxTable = 254;          // last table an open table count reaches
constexpr int32_t kMaxRow = 0x7FFFFFE;  // last row
constexpr int16_t kMaxColumn = 2046;    // last column
constexpr uint8_t kOpenTables = 255;    // table count: through the last table
constexpr int32_t kOpenRows = -1;       // row count: through the last row
constexpr int16_t kOpenColumns = -1;    // column count: through the last column

// CellRange flags.
constexpr uint8_t kRangeFirstColumnAbs = 0x01;
constexpr uint8_t kRangeFirstRowAbs = 0x02;
constexpr uint8_t kRangeFirstTableAbs = 0x04;
constexpr uint8_t kRangeFromSelection = 0x08;
constexpr uint8_t kRangeLastColumnAbs = 0x10;
constexpr uint8_t kRangeLastRowAbs = 0x20;
constexpr uint8_t kRangeLastTableAbs = 0x40;
constexpr uint8_t kRangeIsRange = 0x80;
// The forms the program makes itself.
constexpr uint8_t kRangeFormCell = 0x77;
constexpr uint8_t kRangeFormColumn = 0xD5;
constexpr uint8_t kRangeFormRow = 0xE6;
constexpr uint8_t kRangeFormBlock = 0xC4;

#pragma pack(push, 1)
struct CellRange {
  uint8_t first_table;
  uint8_t table_count;  // 255: through the last table
  uint8_t flags;
  uint8_t spare;
  int32_t first_row;
  int16_t first_column;
  int32_t row_count;     // -1: through the last row
  int16_t column_count;  // -1: through the last column
};

struct SheetSelection {
  uint8_t anchor_table;
  uint8_t active_table;
  int32_t anchor_row;
  int32_t active_row;
  int16_t anchor_column;
  int16_t active_column;
};
#pragma pack(pop)
static_assert(sizeof(CellRange) == 16);
static_assert(sizeof(SheetSelection) == 14);

// The last table, row and column a range reaches, open counts at their limits.
int RangeLastTable(const CellRange& r);
int32_t RangeLastRow(const CellRange& r);
int RangeLastColumn(const CellRange& r);

// The letters of a 0-based column, base-26 numerals without a zero digit:
// A to Z, AA to ZZ, AAA ...; a negative column gives "". The buffer holds
// kColumnLettersSize characters.
constexpr size_t kColumnLettersSize = 8;
char* ColumnLetters(int column, char* buffer);

bool RangeContains(int table, int32_t row, int column, const CellRange& range);
bool RangesOverlap(const CellRange& a, const CellRange& b);

// The selection as a range; open counts only when it runs from 0 to the limit.
bool SelectionToRange(const SheetSelection& selection, CellRange* out);
void RangeToSelection(const CellRange& range, SheetSelection* out);
// The selection as the cells it names, as cell entry and printing take it:
// a count opens when the selection's far end reaches the limit, wherever it
// starts; flags kRangeFromSelection, with kRangeIsRange for more than a cell.
void SelectionToCellRange(const SheetSelection& selection, CellRange* out);
// A copy of the range whose table count opens when it reaches the
// worksheet's last table and whose row and column counts open when they
// reach the end of the first table's rows or columns in use, so that it
// grows with the data; a range starting outside that area is kept as it is.
void ClipRangeToUsedArea(const Worksheet* ws, const CellRange& range, CellRange* out);
// Orders the selection in place; answers the last row.
int32_t SelectionNormalize(SheetSelection* selection);

// Resolves open counts against the worksheet's extents.
bool ClipRangeToSheet(const Worksheet* ws, const CellRange& range, CellRange* out);
// Sets or clears low-byte flag bits on the existing cells of a resolved range.
void SetRangeCellFlags(Worksheet* ws, const CellRange& range, uint8_t bits, bool set);

// Ranges of generated worksheets whose first row and column hold labels.
void MakeRangeSpec213(int column, CellRange* out);
void MakeRangeSpec230(int32_t row, CellRange* out);
void MakeRangeSpec196(int table, CellRange* out);

// Whether formula code (records of u8 opcode, u16 payload length, payload)
// holds a reference overlapping the range. Stops at the end of the code; a
// reference record too short for its range or a record running past the end
// ends the walk.
bool FormulaCodeReferencesRange(const uint8_t* code, size_t length, const CellRange& range);
constexpr uint8_t kOpcodeReference = 24;

bool CellIsLinked(const Worksheet* ws, int table, int32_t row, int column);
bool CellInRangeFormula(const Worksheet* ws, int table, int32_t row, int column);
// A link's range begins exactly at this cell.
bool IsLinkAnchor(const Worksheet* ws, int table, int32_t row, int column);
bool IsRangeFormulaAnchor(const Worksheet* ws, int table, int32_t row, int column);
bool RangeHasLinkedCell(const Worksheet* ws, const CellRange& range);
